/*
 * Fills a slot with one obstacle group and gives the group back later. Update fills the slot by
 * itself when its control point is 1 and the placer's spline is ready; a caller can also hand its
 * own candidates to Place. The InUse flag on a group keeps two slots from taking it at once, and
 * Release clears it.
 */
#include "track/spawners/placed_object_slot.h"

#include "platform/core/debug.h"
#include "platform/core/fields.h"
#include "platform/core/transform.h"
#include "platform/math/random.h"
#include "track/spawners/random_variant_selector.h"
#include "track/spawners/spline_object_placer.h"
#include "track/spline/spline_attached_object.h"

namespace trackway {

void PlacedObjectSlot::Reflect(Fields& f) {
  Super::Reflect(f);
  f("ControlPoint", ControlPoint);
}

void PlacedObjectSlot::Awake() { Placer = GetComponentInParent<SplineObjectPlacer>(); }

void PlacedObjectSlot::Update() {
  if (Placed || !Placer || ControlPoint != kFirstFilledControlPoint) return;
  const TrackSpline* spline = Placer->Spline.get();
  if (!spline || !spline->isInitialized()) return;
  std::vector<RandomVariantSelector*> all;
  for (const Ref<RandomVariantSelector>& s : Placer->Selectors)
    if (s) all.push_back(s.get());
  Place(all);
}

void PlacedObjectSlot::Place(const std::vector<RandomVariantSelector*>& candidates) {
  if (candidates.empty()) return;
  // Set before the pick is tested, so a slot that draws a used group stays empty and Update does
  // not draw again.
  Placed = true;
  // The upper bound of the integer range is exclusive, so the index stays below the candidate
  // count.
  RandomVariantSelector* pick =
      candidates[static_cast<size_t>(Random::Range(0, static_cast<int>(candidates.size())))];
  if (!pick || pick->InUse) return;
  pick->InUse = true;
  Transform* group = pick->transform();
  const Vector3 at = transform()->position();
  group->setPosition(at);
  const TrackSpline* spline = Placer ? Placer->Spline.get() : nullptr;
  const Quaternion orientation =
      spline ? spline->ControlPointOrientation(ControlPoint) : transform()->rotation();
  auto* attached = pick->GetComponent<SplineAttachedObject>();
  if (Placer && Placer->AttachToSpline && attached) {
    attached->setEnabled(true);
    group->setPosition(at);
    attached->Place(at);
    Debug::Log(SplineObjectPlacer::kAttachedLog);
  }
  group->setRotation(orientation);
  group->SetParent(transform(), true);
  // The turn is about the group's own axis, so it has to follow the spline orientation; setting
  // the rotation afterwards would wipe it out.
  group->Rotate(Vector3::up(), kGroupTurn, Space::Self);
  CurrentObject = pick->gameObject();
  // Shown last, so that an inactive group's OnEnable places its anchors and draws its content with
  // the final pose.
  pick->gameObject()->SetActive(true);
}

void PlacedObjectSlot::Release() {
  if (!CurrentObject) return;
  // Frees the group for another draw; it stays a child of this slot until it is placed elsewhere.
  if (auto* s = CurrentObject->GetComponent<RandomVariantSelector>()) s->InUse = false;
  CurrentObject->SetActive(false);
  CurrentObject = nullptr;
}

}  // namespace trackway
