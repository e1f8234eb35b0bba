/*
 * Collects the attached objects below it once at Awake, inactive ones included, so children added
 * later are not repositioned by a reset.
 */
#include "track/triggers/spline_window_object.h"

#include "track/spline/spline_attached_object.h"

namespace trackway {

void SplineWindowObject::Awake() {
  Super::Awake();
  Attached.clear();
  for (auto* a : GetComponentsInChildren<SplineAttachedObject>(true)) Attached.emplace_back(a);
}

void SplineWindowObject::ResetState(bool keepProgress) {
  Super::ResetState(keepProgress);
  for (const auto& a : Attached)
    if (a) a->SetPosition();
}

}  // namespace trackway
