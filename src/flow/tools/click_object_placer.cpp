/*
 * Places prefab copies on surfaces found by ray casts, either one at the hit or a scattered batch.
 * Both paths first call FindGroup, which sets the container that PlaceCopy then parents to, and
 * both ask AcceptsSlope before placing. The batch path moves a reusable cursor object over the
 * surface and casts a fresh ray for each copy, so copies follow uneven ground.
 */
#include "flow/tools/click_object_placer.h"

#include <algorithm>

#include "flow/flow_config.h"
#include "platform/core/fields.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/math/mathf.h"
#include "platform/math/quaternion.h"
#include "platform/math/random.h"
#include "platform/physics/physics.h"

namespace trackway {

void ClickObjectPlacer::Reflect(Fields& f) {
  Super::Reflect(f);
  f("Origin", Origin);
  f("Prefabs", Prefabs);
  f("Lift", Lift);
  f("BrushScale", BrushScale);
  f("KeepOwnUp", KeepOwnUp);
  f("UseSlopeLimit", UseSlopeLimit);
  f("InvertSlope", InvertSlope);
  f("UseCustomUp", UseCustomUp);
  f("CustomUp", CustomUp);
  f("RandomRotation", RandomRotation);
  f("ScaleOffset", ScaleOffset);
}

void ClickObjectPlacer::Start() {
  if (!Origin) Origin = transform();
  // This replaces a value that came in through Reflect, so a different scale has to be set after
  // Start.
  BrushScale = kDefaultBrushScale;
}

void ClickObjectPlacer::SetCount(int count) {
  // Clamping comes before the narrowing cast, so -1 becomes 1 instead of wrapping round to 65535.
  count_ = static_cast<uint16_t>(std::clamp(count, kMinCount, kMaxCount));
}
void ClickObjectPlacer::SetInterval(float seconds) {
  interval_ = Mathf::Clamp(seconds, kMinInterval, kMaxInterval);
}
void ClickObjectPlacer::SetBrushSize(float percent) { brushSize_ = std::max(percent, kMinBrushSize); }
void ClickObjectPlacer::SetSurfaceAlign(float percent) {
  surfaceAlign_ = Mathf::Clamp(percent, 0.0f, 100.0f);
}
void ClickObjectPlacer::SetSlopeLimit(float degrees) { slopeLimit_ = Mathf::Clamp(degrees, 0.0f, kMaxSlope); }
void ClickObjectPlacer::SetScaleRange(const std::array<float, 4>& range) {
  for (size_t i = 0; i < range.size(); ++i) scaleRange_[i] = std::max(range[i], kMinScale);
}

bool ClickObjectPlacer::AcceptsSlope(const Vector3& normal) const {
  // With the limit unused, the angle is set to the end of the range that passes the comparison
  // below for limits strictly between 0 and 180. With a limit of 30 in use, a 20 degree slope
  // passes normally and fails when inverted; exactly 30 fails both ways.
  float angle = InvertSlope ? kMaxSlope : 0.0f;
  if (UseSlopeLimit) angle = Vector3::Angle(normal, UseCustomUp ? CustomUp : Vector3::up());
  return InvertSlope ? angle > slopeLimit_ : angle < slopeLimit_;
}

void ClickObjectPlacer::AddScaleOffset(GameObject* object) const {
  if (!object) return;
  // The floor of -0.9 leaves a scale of 1 at 0.1 or more after one call. Repeated calls add up.
  const Vector3 offset =
      Vector3::Max(ScaleOffset, Vector3(kMinScaleOffset, kMinScaleOffset, kMinScaleOffset));
  Transform* t = object->transform();
  t->setLocalScale(t->localScale() + offset);
}

void ClickObjectPlacer::FindGroup(const RaycastHit& hit) {
  Transform* hitTransform = hit.transform();
  if (!hitTransform) return;
  Transform* group = hitTransform->Find(flow_config::kPlacerGroupName);
  if (!group) {
    GameObject* made = GameObject::Create(flow_config::kPlacerGroupName);
    // The container takes the hit object's position and rotation before it is parented, so the two
    // share an origin.
    made->transform()->SetPositionAndRotation(hitTransform->position(), hitTransform->rotation());
    made->transform()->SetParent(hitTransform);
    group = made->transform();
  }
  Group = group->gameObject();
  GroupTransform = group;
}

void ClickObjectPlacer::PlaceCopy(const Vector3& point, const Vector3& normal) {
  if (Prefabs.empty()) return;
  // The upper bound is exclusive for integers, so the size itself is not drawn.
  const int slot = Random::Range(0, static_cast<int>(Prefabs.size()));
  GameObject* prefab = slot >= 0 && static_cast<size_t>(slot) < Prefabs.size()
                           ? Prefabs[static_cast<size_t>(slot)].get()
                           : nullptr;
  // An empty slot (reported at start) places nothing.
  if (!prefab) return;
  Instance = Object::Instantiate(prefab, point, Quaternion::LookRotation(normal));
  if (!Instance) return;
  Transform* t = Instance->transform();
  InstanceTransform = t;
  // LookRotation has turned forward onto the normal, so forward stands for the normal here and
  // must be read before setUp turns the copy. Alignment 100 gives the normal, 0 the chosen up
  // direction, and 50 the midpoint of the two.
  t->setUp(Vector3::Lerp(KeepOwnUp ? t->up() : Vector3::up(), t->forward(), surfaceAlign_ * 0.01f));
  if (GroupTransform) t->SetParent(GroupTransform.get());
  const float a = Random::Range(scaleRange_[kHorizontalMin], scaleRange_[kHorizontalMax]);
  const float b = Random::Range(scaleRange_[kVerticalMin], scaleRange_[kVerticalMax]);
  // One value serves x and z, which keeps the footprint even. The prefab's own scale is replaced,
  // not multiplied.
  t->setLocalScale(Vector3(a, b, a));
  // A percentage becomes degrees: 25 allows a turn of up to 90, and 100 a full circle.
  t->Rotate(Vector3(0.0f, Random::Range(0.0f, Mathf::Clamp(RandomRotation, 0.0f, 100.0f) * 3.6f), 0.0f));
  // Lift counts hundredths of a unit, so 5 raises the copy by 0.05 along the normal.
  t->Translate(normal.normalized() * Lift * 0.01f, Space::World);
}

void ClickObjectPlacer::PlaceOne(const RaycastHit& hit) {
  FindGroup(hit);
  if (AcceptsSlope(hit.normal)) PlaceCopy(hit.point, hit.normal);
}

void ClickObjectPlacer::PlaceAtHit(const RaycastHit& hit) {
  // Size 1 at scale 75 gives a radius of 0.75.
  BrushRadius = brushSize_ * 0.01f * BrushScale;
  if (!Cursor) {
    Cursor = GameObject::Create(flow_config::kPlacerCursorName);
    CursorTransform = Cursor->transform();
    if (Origin) CursorTransform->setPosition(Origin->position());
    if (Transform* hitTransform = hit.transform()) CursorTransform->SetParent(hitTransform);
  }
  FindGroup(hit);
  Transform* cursor = CursorTransform.get();
  if (!cursor) return;
  const float r = BrushRadius;
  for (int i = 0; i < count_; ++i) {
    // The cursor returns to the centre for each copy; otherwise the offsets would accumulate.
    cursor->setPosition(hit.point + hit.normal * kCursorLift);
    cursor->setRotation(Quaternion::LookRotation(hit.normal));
    // Up now lies along the normal, so the local x and z offsets below run along the surface.
    cursor->setUp(cursor->forward());
    const Vector2 c1 = Random::insideUnitCircle();
    const Vector2 c2 = Random::insideUnitCircle();
    const Vector2 c3 = Random::insideUnitCircle();
    const Vector2 c4 = Random::insideUnitCircle();
    // Both bounds are random themselves, which draws copies towards the centre. With r 0.75, c1.x
    // 0.4 and c2.x 0.8, x falls between -0.3 and 0.6.
    const float x = Random::Range(-(c1.x * r), c2.x * r);
    const float z = Random::Range(-(c3.y * r), c4.y * r);
    cursor->Translate(Vector3(x, 0.0f, z));
    // The ray starts 0.5 above the hit plane and so reaches 2 units below it. A miss or a rejected
    // slope uses up its turn without a retry.
    if (Physics::Raycast(cursor->position(), -hit.normal, Hit, kBrushRay) && AcceptsSlope(Hit.normal))
      PlaceCopy(Hit.point, Hit.normal);
  }
}

}  // namespace trackway
