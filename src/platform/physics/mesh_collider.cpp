/*
 * Answers ray and box queries on a triangle mesh through a bounding volume tree kept in local
 * space. New geometry only sets bakeNeeded_ and reports a shape change; BuildWorldShape later
 * bakes the triangles and stores the matrix with its inverse. Since the tree stays local, a moved
 * object needs new matrices but no new tree. Both queries carry their input into local space and
 * hand results back in world space, so they see a change only after BuildWorldShape has run.
 */
#include "platform/physics/mesh_collider.h"

#include <cmath>

#include "platform/core/debug.h"
#include "platform/core/fields.h"
#include "platform/core/game_object.h"
#include "platform/render/mesh.h"

namespace trackway {

using namespace physics_geometry;

namespace {

// A local normal through the inverse transpose of the local-to-world matrix.
Vector3 NormalToWorld(const Matrix4x4& worldToLocal, const Vector3& n) {
  // The swapped indices apply the transpose. With a scale of (2, 1, 1) the normal (1, 1, 0)
  // becomes (0.5, 1, 0) before normalizing, which stays perpendicular to the stretched surface
  // direction (2, -1, 0).
  return Vector3{worldToLocal(0, 0) * n.x + worldToLocal(1, 0) * n.y + worldToLocal(2, 0) * n.z,
                 worldToLocal(0, 1) * n.x + worldToLocal(1, 1) * n.y + worldToLocal(2, 1) * n.z,
                 worldToLocal(0, 2) * n.x + worldToLocal(1, 2) * n.y + worldToLocal(2, 2) * n.z}
      .normalized();
}

}  // namespace

MeshCollider::MeshCollider() = default;
MeshCollider::~MeshCollider() = default;

Mesh* MeshCollider::sharedMesh() const { return sharedMesh_.get(); }

void MeshCollider::setSharedMesh(Mesh* mesh) {
  sharedMesh_ = mesh;
  bakeNeeded_ = true;
  ShapeChanged();
}

// Takes the lists unchecked, since Bake leaves out triangles with bad indices. While a shared mesh
// is set they are stored, but Bake reads the mesh instead.
void MeshCollider::SetTriangles(std::vector<Vector3> vertices, std::vector<int> triangles) {
  vertices_ = std::move(vertices);
  triangles_ = std::move(triangles);
  bakeNeeded_ = true;
  ShapeChanged();
}

// Neither the baked tree nor the world shape depends on this flag, so no new bake is asked for.
void MeshCollider::setConvex(bool convex) { convex_ = convex; }

size_t MeshCollider::triangleCount() const {
  Refresh();
  return bvh_.size();
}

void MeshCollider::Reflect(Fields& f) {
  Super::Reflect(f);
  f("sharedMesh", sharedMesh_);
  f("vertices", vertices_);
  f("triangles", triangles_);
  f("convex", convex_);
  if (f.reading()) {
    // Data is held to a stricter rule than SetTriangles: a bad list throws here, before a bake is
    // requested. With 4 vertices the valid indices are 0 to 3.
    if (triangles_.size() % 3 != 0)
      throw ContentError(
          fmt::format("triangles: {} indices is not a whole number of triangles", triangles_.size()));
    for (size_t i = 0; i < triangles_.size(); ++i)
      if (triangles_[i] < 0 || static_cast<size_t>(triangles_[i]) >= vertices_.size())
        throw ContentError(
            fmt::format("triangles: index {} names vertex {} of {}", i, triangles_[i], vertices_.size()));
    bakeNeeded_ = true;
    ShapeChanged();
  }
}

void MeshCollider::Bake() {
  bakeNeeded_ = false;
  const Mesh* mesh = sharedMesh_.get();
  const std::vector<Vector3>& verts = mesh ? mesh->vertices() : vertices_;
  const std::vector<int>& tris = mesh ? mesh->triangles() : triangles_;
  std::vector<Triangle> list;
  list.reserve(tris.size() / 3);
  size_t skipped = 0;
  // The bound i + 2 drops an incomplete tail: 7 indices give triangles at 0 and 3, and the last
  // index is ignored.
  for (size_t i = 0; i + 2 < tris.size(); i += 3) {
    int a = tris[i], b = tris[i + 1], c = tris[i + 2];
    auto valid = [&](int v) { return v >= 0 && static_cast<size_t>(v) < verts.size(); };
    if (!valid(a) || !valid(b) || !valid(c)) {
      ++skipped;
      continue;
    }
    list.push_back(
        {verts[static_cast<size_t>(a)], verts[static_cast<size_t>(b)], verts[static_cast<size_t>(c)]});
  }
  if (skipped > 0)
    Debug::LogWarning("MeshCollider on {}: {} triangles name vertices that do not exist and were left out",
                      gameObject() ? gameObject()->name() : name(), skipped);
  bvh_.Build(std::move(list));
}

void MeshCollider::BuildWorldShape(const Matrix4x4& m, const Quaternion& rotation, const Vector3&) {
  // Baking waits until here, so several changes in a row cost one bake.
  if (bakeNeeded_) Bake();
  localToWorld_ = m;
  worldToLocal_ = m.inverse();
  shape_.kind = WorldShape::Kind::Mesh;
  const Aabb local = bvh_.empty() ? Aabb{} : bvh_.bounds();
  Vector3 localCentre = (local.min + local.max) * 0.5f, localHalf = (local.max - local.min) * 0.5f;
  const Vector3 units[3] = {Vector3::right(), Vector3::up(), Vector3::forward()};
  for (int i = 0; i < 3; ++i) {
    Vector3 col = m.MultiplyVector(units[i]);
    float len = col.magnitude();
    // The column's length is the scale along that axis: a local half of 1.5 with length 2 gives 3.
    // An axis scaled to nearly zero cannot be normalized, so its direction comes from the
    // rotation.
    shape_.box.axis[i] = len > 1e-12f ? col / len : rotation * units[i];
    shape_.box.half[i] = localHalf[i] * len;
  }
  shape_.box.center = m.MultiplyPoint3x4(localCentre);
  // PhysicsWorld files the collider in its broad phase under this box, so it has to enclose the
  // whole oriented box.
  worldBox_ = BoundsOf(shape_.box);
}

bool MeshCollider::RaycastWorld(const RaySegment& ray, float maxDistance, bool hitBackfaces,
                                RaycastHit& hit) const {
  if (bvh_.empty()) return false;
  // In the mesh's own space the ray parameter still measures world distance (the map is affine).
  Vector3 o = worldToLocal_.MultiplyPoint3x4(ray.origin);
  // Must not be normalized: at a scale of 2 a unit direction becomes 0.5 long, so t = 4 covers 2
  // local units, which are 4 in the world.
  Vector3 d = worldToLocal_.MultiplyVector(ray.direction);
  RaySegment local(o, d, maxDistance);
  int best = -1;
  float bestT = maxDistance;
  bool bestFront = true;
  bvh_.RayCast(local, [&](int i, float limit) {
    float t = 0;
    bool front = true;
    // Back faces are dropped here, not after the walk, so that an ignored one cannot hide a front
    // face behind it. The first hit counts even at exactly maxDistance; later ones must be
    // strictly nearer.
    if (RayTriangle(o, d, bvh_.triangle(i), limit, t, front) && (front || hitBackfaces) &&
        (best < 0 || t < bestT)) {
      best = i;
      bestT = t;
      bestFront = front;
    }
    return best >= 0 ? bestT : limit;
  });
  if (best < 0) return false;
  const Triangle& tri = bvh_.triangle(best);
  Vector3 n = NormalToWorld(worldToLocal_, Vector3::Cross(tri.b - tri.a, tri.c - tri.a));
  hit.distance = bestT;
  hit.normal = bestFront ? n : -n;  // a back face reports the side the ray came from
  // Uses the world ray with the t found in local space, which holds because d was left
  // unnormalized.
  hit.point = ray.origin + ray.direction * bestT;
  hit.triangleIndex = best;
  hit.setCollider(const_cast<MeshCollider*>(this));
  return true;
}

bool MeshCollider::ForEachWorldTriangle(const Aabb& worldBox,
                                        const std::function<bool(const Triangle&)>& visit) const {
  if (bvh_.empty()) return false;
  Vector3 corners[8];
  // The bits of i pick the corner: i = 5 takes max x, min y and max z.
  for (int i = 0; i < 8; ++i)
    corners[i] = worldToLocal_.MultiplyPoint3x4({i & 1 ? worldBox.max.x : worldBox.min.x,
                                                 i & 2 ? worldBox.max.y : worldBox.min.y,
                                                 i & 4 ? worldBox.max.z : worldBox.min.z});
  // Under rotation the box around the transformed corners is larger than the world box itself.
  // Nothing is missed, but visit may be given triangles outside worldBox and has to do its own
  // exact test.
  Aabb local{corners[0], corners[0]};
  for (const Vector3& c : corners) local = {Vector3::Min(local.min, c), Vector3::Max(local.max, c)};
  bool stopped = false;
  bvh_.Query(local, [&](int i) {
    // The callback returns nothing and so cannot end the query; the flag turns the remaining calls
    // into no-ops.
    if (stopped) return;
    const Triangle& t = bvh_.triangle(i);
    Triangle w{localToWorld_.MultiplyPoint3x4(t.a), localToWorld_.MultiplyPoint3x4(t.b),
               localToWorld_.MultiplyPoint3x4(t.c)};
    if (visit(w)) stopped = true;
  });
  return stopped;
}

}  // namespace trackway
