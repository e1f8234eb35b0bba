/*
 * Re-draws a repeated segment whenever it is enabled, with the runner's total distance setting how
 * fast its rotators turn. Awake finds the runner and the link obstacles before the first draw.
 * Disabling resets the track objects, and the player's entry is passed to the refresher above the
 * segment.
 */
#include "track/spawners/random_object_spawner.h"

#include <algorithm>

#include "flow/run/track_runner.h"
#include "platform/core/fields.h"
#include "platform/math/random.h"
#include "platform/physics/collider.h"
#include "track/hazards/link_obstacle.h"
#include "track/pickups/pickup.h"
#include "track/scenery/fixed_step_motion.h"
#include "track/spawners/clone_builder_refresher.h"
#include "track/track_config.h"

namespace trackway {

void RandomObjectSpawner::Reflect(Fields& f) {
  Super::Reflect(f);
  f("TrackObjectChance", TrackObjectChance);
  f("ChanceObjects", ChanceObjects);
  f("ObjectPairs", ObjectPairs);
  f("TrackObjects", TrackObjects);
  f("Rotators", Rotators);
  f("BaseRotation", BaseRotation);
}

float RandomObjectSpawner::DistanceFactor(float totalDistance, int draw) {
  float k = std::min(kMaxDistanceFactor, totalDistance / kDistancePerFactor);
  // At 3000 the factor is 1 and the limit 65, so draws of 66 to 99 raise it to 1.5. The boost
  // comes after the cap, so the factor can reach 3.75; beyond 16000 the limit is below 0 and each
  // draw boosts.
  if (k > 0.0f && static_cast<float>(draw) > totalDistance / -200.0f + 80.0f) k *= kBoost;
  return k;
}

void RandomObjectSpawner::Awake() {
  Runner = Object::FindObjectOfType<TrackRunner>();
  ResetTrackObjects = variant_draws::Collect<LinkObstacle>(*this, false);
}

void RandomObjectSpawner::OnEnable() { Randomize(); }

void RandomObjectSpawner::OnDisable() { variant_draws::Reset(TrackObjects, false); }

void RandomObjectSpawner::OnTriggerEnter(Collider* other) {
  if (!other || !other->CompareTag(track_config::kPlayerTag)) return;
  if (auto* refresher = GetComponentInParent<CloneBuilderRefresher>()) refresher->AdvanceWindow();
}

void RandomObjectSpawner::Randomize() {
  for (const Ref<FixedStepTurner>& r : Rotators) {
    if (!r) continue;
    if (Random::value() < kStopChance) {
      r->setEnabled(false);
      continue;
    }
    // Needed for a rotator that an earlier draw stopped.
    r->setEnabled(true);
    float k = 0.0f;
    if (Runner) {
      k = std::min(kMaxDistanceFactor, Runner->TotalDistance / kDistancePerFactor);
      // The draw for the boost is made only when the distance gives a factor above 0.
      if (k > 0.0f) k = DistanceFactor(Runner->TotalDistance, Random::Range(0, 100));
    }
    // A factor of 1 gives a speed of 2 to 2.5 times the base; without a runner it is 1 to 1.5
    // times.
    const float factor = Random::Range(k + 1.0f, k + 1.0f + kSpread);
    const float sign = Random::value() < 0.5f ? 1.0f : -1.0f;
    // Computed from BaseRotation and not from the old step, so repeated showings do not add up.
    r->Step = BaseRotation * factor * sign;
  }
  variant_draws::ShowByChance(ChanceObjects);
  variant_draws::ShowOneOfEachPair(ObjectPairs);
  variant_draws::Reset(ResetTrackObjects, false);
  variant_draws::ResetAndShowByChance(TrackObjects, TrackObjectChance);
}

}  // namespace trackway
