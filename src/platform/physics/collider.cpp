/*
 * Registers colliders with the physics world and answers ray and overlap queries against a single
 * shape. Shapes are held in world space, so a query first goes through Refresh, which lets the
 * world apply its pending changes, or builds the shape from the transform when the world has not
 * done so. A ray then goes to the virtual RaycastWorld. An overlap must pass a cheap world-box
 * test before an exact test is picked from the two shape kinds, with a mesh tested triangle by
 * triangle against the other side's solid form.
 */
#include "platform/physics/collider.h"

#include "platform/core/engine.h"
#include "platform/core/fields.h"
#include "platform/core/game_object.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace trackway {

using namespace physics_geometry;

Collider::Collider() {
  // With no current engine there may be no world; world_ then stays null and later calls take the
  // paths that work without one.
  world_ = PhysicsWorld::Of(Engine::CurrentOrNull());
  if (world_) world_->Register(this);
}

Collider::~Collider() {
  if (world_) world_->Unregister(this);
}

void Collider::Reflect(Fields& f) {
  Behaviour::Reflect(f);
  f("isTrigger", isTrigger_);
}

void Collider::ShapeChanged() {
  if (world_)
    world_->MarkDirty(this);
  else
    built_ = false;
}

void Collider::Refresh() const {
  // Sync runs before built_ is read, because it may be what builds this shape. Without a world the
  // shape is rebuilt on each call, since nothing reports that the transform has moved.
  if (world_) {
    world_->Sync();
    if (built_) return;
  }
  // Outside a world (or a prefab asset, which the world leaves out): build from the transform now.
  auto* self = const_cast<Collider*>(this);
  // With no transform there is no pose to build from, so the previous shape and box stay as they
  // were.
  if (Transform* t = transform()) {
    self->BuildWorldShape(t->localToWorldMatrix(), t->rotation(), t->lossyScale());
    self->built_ = true;
  }
}

bool Collider::Participates() const {
  GameObject* go = gameObject();
  if (!go || !enabled() || go->isAsset()) return false;
  return go->activeInHierarchy();
}

Bounds Collider::bounds() const {
  Refresh();
  Bounds b;
  b.SetMinMax(worldBox_.min, worldBox_.max);
  return b;
}

Rigidbody* Collider::attachedRigidbody() const {
  // bodyKnown_ is separate from body_ so that "searched and found none" is remembered too; a null
  // body_ alone could not tell that from "not searched yet".
  if (bodyKnown_) return body_;
  Rigidbody* found = nullptr;
  for (Transform* t = transform(); t && !found; t = t->parent())
    // A body that has left its world is on its way out.
    if (auto* rb = t->gameObject()->GetComponent<Rigidbody>(); rb && !(rb->world_ && rb->registryIndex_ < 0))
      found = rb;
  // Kept only where the world tells of the changes that would alter it.
  if (world_ && gameObject()) {
    body_ = found;
    bodyKnown_ = true;
  }
  return found;
}

bool Collider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
  // Written as a negated comparison so that a NaN distance is refused along with negative ones.
  if (!Participates() || !(maxDistance >= 0.0f)) return false;
  Vector3 d = ray.direction.normalized();
  // A direction without length cannot give a unit vector, and the ray tests below measure distance
  // in units of a unit direction.
  if (d == Vector3::zero()) return false;
  Refresh();
  RaySegment segment(ray.origin, d, maxDistance);
  bool backfaces = world_ ? world_->queriesHitBackfaces : false;
  return RaycastWorld(segment, maxDistance, backfaces, hit);
}

// Handles the solid kinds, for which the back-face flag has no meaning and so goes unnamed. The
// Mesh kind finds nothing here. The hit is written only after a test succeeds, so a miss leaves
// the caller's value untouched.
bool Collider::RaycastWorld(const RaySegment& ray, float maxDistance, bool, RaycastHit& hit) const {
  RayResult r;
  bool found = false;
  switch (shape_.kind) {
    case WorldShape::Kind::Box: found = RayObb(ray.origin, ray.direction, shape_.box, maxDistance, r); break;
    case WorldShape::Kind::Sphere:
      found = RaySphere(ray.origin, ray.direction, shape_.sphere, maxDistance, r);
      break;
    case WorldShape::Kind::Capsule:
      found = RayCapsule(ray.origin, ray.direction, shape_.capsule, maxDistance, r);
      break;
    case WorldShape::Kind::Mesh: break;
  }
  if (!found) return false;
  hit.distance = r.distance;
  hit.normal = r.normal;
  hit.point = ray.origin + ray.direction * r.distance;
  // Solid shapes have no triangles, and -1 says so.
  hit.triangleIndex = -1;
  hit.setCollider(const_cast<Collider*>(this));
  return true;
}

namespace {

using Kind = Collider::WorldShape::Kind;

// A solid shape against one world triangle.
bool SolidTouchesTriangle(const Collider::WorldShape& s, const Triangle& t) {
  switch (s.kind) {
    case Kind::Box: return TriangleOverlapsObb(t, s.box);
    case Kind::Sphere: return SphereOverlapsTriangle(s.sphere, t);
    case Kind::Capsule: return CapsuleOverlapsTriangle(s.capsule, t);
    // A mesh on the solid side is represented by its oriented bounds box.
    case Kind::Mesh: return TriangleOverlapsObb(t, s.box);
  }
  return false;
}

bool SolidsOverlap(const Collider::WorldShape& a, const Collider::WorldShape& b) {
  // For a box these read the unused capsule radius; the values matter only in the
  // round-against-round case below.
  const float ra = a.kind == Kind::Sphere ? a.sphere.radius : a.capsule.radius;
  const float rb = b.kind == Kind::Sphere ? b.sphere.radius : b.capsule.radius;
  // Spheres are capsules of zero length.
  auto segment = [](const Collider::WorldShape& s, Vector3& p, Vector3& q) {
    if (s.kind == Kind::Sphere) {
      p = q = s.sphere.center;
    } else {
      p = s.capsule.a;
      q = s.capsule.b;
    }
  };
  bool aRound = a.kind == Kind::Sphere || a.kind == Kind::Capsule;
  bool bRound = b.kind == Kind::Sphere || b.kind == Kind::Capsule;
  if (aRound && bRound) {
    Vector3 p1, q1, p2, q2;
    segment(a, p1, q1);
    segment(b, p2, q2);
    // Comparing squares avoids a square root, and touching counts as overlap: radii 1 and 0.5 with
    // segments 1.5 apart give 2.25 <= 2.25.
    return SqDistanceSegmentSegment(p1, q1, p2, q2) <= (ra + rb) * (ra + rb);
  }
  if (!aRound && !bRound) return ObbOverlapsObb(a.box, b.box);
  // Exactly one side is round from here on, so the pair is sorted into box and round and the
  // argument order stops mattering.
  const Collider::WorldShape& box = aRound ? b : a;
  const Collider::WorldShape& round = aRound ? a : b;
  float r = round.kind == Kind::Sphere ? round.sphere.radius : round.capsule.radius;
  if (round.kind == Kind::Sphere)
    return (ClosestPointOnObb(round.sphere.center, box.box) - round.sphere.center).sqrMagnitude() <= r * r;
  return SqDistanceSegmentObb(round.capsule.a, round.capsule.b, box.box) <= r * r;
}

Vector3 ShapeCentre(const Collider::WorldShape& s) {
  switch (s.kind) {
    case Kind::Sphere: return s.sphere.center;
    case Kind::Capsule: return (s.capsule.a + s.capsule.b) * 0.5f;
    default: return s.box.center;
  }
}

bool InsideObb(const Vector3& p, const Obb& box) {
  // A point inside the box is its own closest point; the tolerance of 1e-12 on the square allows
  // about 1e-6 of rounding in distance.
  return (ClosestPointOnObb(p, box) - p).sqrMagnitude() <= 1e-12f;
}

}  // namespace

// Both shapes are refreshed before anything is compared, since either may have moved. Participates
// is not consulted, so disabled colliders can be tested too.
bool Collider::Overlaps(const Collider& other) const {
  Refresh();
  other.Refresh();
  if (!worldBox_.Overlaps(other.worldBox_)) return false;
  const auto* meshA = shape_.kind == Kind::Mesh ? dynamic_cast<const MeshCollider*>(this) : nullptr;
  const auto* meshB = other.shape_.kind == Kind::Mesh ? dynamic_cast<const MeshCollider*>(&other) : nullptr;
  if (!meshA && !meshB) return SolidsOverlap(shape_, other.shape_);
  // One side as triangles, the other as its solid shape (a second mesh as its bounds box).
  const MeshCollider* mesh = meshA ? meshA : meshB;
  const Collider& solid = meshA ? other : *this;
  const WorldShape& s = solid.shape_;
  // A touching triangle must reach into the region shared by both world boxes, so only that region
  // is searched. Boxes spanning 0 to 4 and 3 to 9 on x leave 3 to 4.
  Aabb box = Aabb{Vector3::Max(worldBox_.min, other.worldBox_.min),
                  Vector3::Min(worldBox_.max, other.worldBox_.max)};
  if (mesh->ForEachWorldTriangle(box, [&](const Triangle& t) { return SolidTouchesTriangle(s, t); }))
    return true;
  // A convex mesh also holds what lies wholly inside it.
  if (mesh->convex()) return InsideObb(ShapeCentre(s), mesh->worldShape().box);
  return false;
}

}  // namespace trackway
