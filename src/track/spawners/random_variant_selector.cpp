/*
 * Prepares an obstacle group for each use through its enabling and disabling. Awake collects the
 * parts and saves the rotator speeds, OnEnable places the anchors and draws the content, and
 * OnDisable resets parts and speeds up the rotators for the next use. RestoreRotations takes that
 * gain back.
 */
#include "track/spawners/random_variant_selector.h"

#include <algorithm>

#include "platform/core/fields.h"
#include "platform/spline/track_spline.h"
#include "track/hazards/link_obstacle.h"
#include "track/pickups/pickup.h"
#include "track/scenery/fixed_step_motion.h"
#include "track/spawners/variant_anchor.h"
#include "track/triggers/animation_triggers.h"

namespace trackway {

void RandomVariantSelector::Reflect(Fields& f) {
  Super::Reflect(f);
  f("Size", Size);
  f("TrackObjectChance", TrackObjectChance);
  f("ChanceObjects", ChanceObjects);
  f("ObjectPairs", ObjectPairs);
}

void RandomVariantSelector::Awake() {
  ResetTrackObjects = variant_draws::Collect<LinkObstacle>(*this, false);
  Anchors = variant_draws::Collect<VariantAnchor>(*this, false);
  Rotators = variant_draws::Collect<FixedStepTurner>(*this, false);
  Obstacles = variant_draws::Collect<AnimatedTriggerObstacle>(*this, false);
  SavedRotations.clear();
  // A null rotator still gets an entry, so that both lists keep matching indices.
  for (const Ref<FixedStepTurner>& r : Rotators) SavedRotations.push_back(r ? r->Step : Vector3::zero());
}

// Separate from Awake, so until this is called OnEnable and OnDisable work on an empty pickup
// list.
void RandomVariantSelector::CollectChildTrackObjects() {
  ChildTrackObjects = variant_draws::Collect<Pickup>(*this, true);
}

void RandomVariantSelector::OnEnable() {
  // The anchors get the spline as it is now, so SetSpline has to come before the group is shown.
  for (const Ref<VariantAnchor>& a : Anchors)
    if (a) a->Place(Spline.get());
  variant_draws::ShowByChance(ChanceObjects);
  variant_draws::ShowOneOfEachPair(ObjectPairs);
  variant_draws::Reset(ResetTrackObjects, false);
  variant_draws::ResetAndShowByChance(ChildTrackObjects, TrackObjectChance);
}

void RandomVariantSelector::OnDisable() {
  variant_draws::Reset(ChildTrackObjects, false);
  // The factor multiplies the current step, so it compounds: after three uses the saved speed has
  // been multiplied by it three times.
  for (const Ref<FixedStepTurner>& r : Rotators)
    if (r) r->Step = r->Step * kReuseSpeedUp;
  variant_draws::Reset(Obstacles, false);
}

void RandomVariantSelector::SetSpline(TrackSpline* spline) { Spline = spline; }

void RandomVariantSelector::RestoreRotations() {
  // The shorter length bounds the loop, should the two lists ever differ.
  const size_t n = std::min(Rotators.size(), SavedRotations.size());
  for (size_t i = 0; i < n; ++i)
    if (Rotators[i]) Rotators[i]->Step = SavedRotations[i];
}

}  // namespace trackway
