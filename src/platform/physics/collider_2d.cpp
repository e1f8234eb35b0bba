/*
 * Keeps a list of live 2-D colliders and tests single rays against boxes and circles in the x-y
 * plane. Each collider enters the list when constructed and leaves it when destroyed, using its
 * stored index. The ray tests take their pose from the transform on every call, so there is no
 * cached shape to invalidate. They expect a unit direction, as the ray parameter is returned
 * directly as the distance.
 */
#include "platform/physics/collider_2d.h"

#include <cmath>

#include "platform/core/fields.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/physics/rigidbody_2d.h"

namespace trackway {

namespace {

std::vector<Collider2D*>& Registry() {
  // A function-local static is created on first use, so the list exists even if a collider is
  // constructed during static initialisation.
  static std::vector<Collider2D*> all;
  return all;
}

}  // namespace

Collider2D::Collider2D() {
  // The size before the push is the slot this collider is about to take.
  registryIndex_ = Registry().size();
  Registry().push_back(this);
}

Collider2D::~Collider2D() {
  std::vector<Collider2D*>& all = Registry();
  // Removal in constant time: the last entry moves into the freed slot and its stored index is
  // corrected before the pop. Removing slot 1 of 4 moves the entry from slot 3 to slot 1, so list
  // order is not stable. If this collider is itself last, the assignments change nothing.
  all[registryIndex_] = all.back();
  all[registryIndex_]->registryIndex_ = registryIndex_;
  all.pop_back();
}

const std::vector<Collider2D*>& Collider2D::All() { return Registry(); }

Rigidbody2D* Collider2D::attachedRigidbody() const {
  for (Transform* t = transform(); t; t = t->parent())
    if (auto* rb = t->gameObject()->GetComponent<Rigidbody2D>()) return rb;
  return nullptr;
}

bool Collider2D::Participates() const {
  GameObject* go = gameObject();
  return go && enabled() && !go->isAsset() && go->activeInHierarchy();
}

Vector2 Collider2D::WorldCenter() const {
  // The offset passes through the whole transform, so it is scaled and turned with the object;
  // only then is the depth dropped.
  const Vector3 c = transform()->TransformPoint(Vector3(offset_.x, offset_.y, 0.0f));
  return Vector2(c.x, c.y);
}

float Collider2D::WorldAngle() const { return transform()->eulerAngles().z; }

Vector2 Collider2D::WorldScale() const {
  const Vector3 s = transform()->lossyScale();
  // A mirrored object has a negative scale; the absolute value keeps half sizes and radii from
  // turning negative.
  return Vector2(std::fabs(s.x), std::fabs(s.y));
}

void Collider2D::Reflect(Fields& f) {
  Behaviour::Reflect(f);
  f("offset", offset_);
  f("isTrigger", isTrigger_);
}

bool BoxCollider2D::Raycast(Vector2 origin, Vector2 direction, float maxDistance, float& distance,
                            Vector2& normal) const {
  // The ray in the box's own frame: turned back by the box's angle, around its centre.
  const float a = -WorldAngle() * Mathf::Deg2Rad;
  const float ca = std::cos(a), sa = std::sin(a);
  auto turn = [](Vector2 v, float c, float s) { return Vector2(v.x * c - v.y * s, v.x * s + v.y * c); };
  const Vector2 o = turn(origin - WorldCenter(), ca, sa);
  const Vector2 d = turn(direction, ca, sa);
  const Vector2 scale = WorldScale();
  const Vector2 half(size_.x * scale.x * 0.5f, size_.y * scale.y * 0.5f);
  float tEnter = -Mathf::Infinity, tExit = Mathf::Infinity;
  Vector2 n;
  const float oc[2] = {o.x, o.y}, dc[2] = {d.x, d.y}, hc[2] = {half.x, half.y};
  for (int k = 0; k < 2; ++k) {
    // The ray runs parallel to this pair of sides, so dividing would be meaningless. It misses if
    // it lies outside them; otherwise this axis sets no limit.
    if (std::fabs(dc[k]) < 1e-12f) {
      if (oc[k] < -hc[k] || oc[k] > hc[k]) return false;
      continue;
    }
    // Distances to the two sides. With half size 1, origin -3 and direction 1 they are 2 and 4,
    // and the ray enters through the negative side.
    float t0 = (-hc[k] - oc[k]) / dc[k], t1 = (hc[k] - oc[k]) / dc[k];
    float side = -1.0f;
    if (t0 > t1) {
      std::swap(t0, t1);
      side = 1.0f;
    }
    if (t0 > tEnter) {
      tEnter = t0;
      n = k == 0 ? Vector2(side, 0.0f) : Vector2(0.0f, side);
    }
    tExit = std::min(tExit, t1);
    if (tEnter > tExit) return false;
  }
  // A negative entry means that the ray starts inside the box or that the box lies behind it.
  if (tEnter < 0.0f || tEnter > maxDistance) return false;
  distance = tEnter;
  // Negating the sine reverses the earlier turn and brings the normal back to world axes.
  normal = turn(n, ca, -sa);
  return true;
}

void BoxCollider2D::Reflect(Fields& f) {
  Collider2D::Reflect(f);
  f("size", size_);
}

bool CircleCollider2D::Raycast(Vector2 origin, Vector2 direction, float maxDistance, float& distance,
                               Vector2& normal) const {
  const Vector2 scale = WorldScale();
  // The larger scale is used so that the shape stays a circle: radius 0.5 under scale (2, 3)
  // becomes 1.5.
  const float r = radius_ * std::max(scale.x, scale.y);
  const Vector2 c = WorldCenter();
  const Vector2 m = origin - c;
  const float b = Vector2::Dot(m, direction);
  const float q = Vector2::Dot(m, m) - r * r;
  if (q <= 0.0f) return false;  // starts inside
  const float disc = b * b - q;
  // With the origin outside, a positive b means the ray points away; a negative discriminant means
  // its line passes the circle by.
  if (b > 0.0f || disc < 0.0f) return false;
  // The smaller root is the entry. From 3 units away, aimed at the centre of a circle of radius 1,
  // b is -3, q is 8 and disc is 1, so t is 2.
  const float t = -b - std::sqrt(disc);
  if (t > maxDistance) return false;
  distance = t;
  normal = (origin + direction * t - c).normalized();
  return true;
}

void CircleCollider2D::Reflect(Fields& f) {
  Collider2D::Reflect(f);
  f("radius", radius_);
}

}  // namespace trackway
