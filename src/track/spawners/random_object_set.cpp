/*
 * Gathers a segment's pickups, obstacles and collectibles once in Awake and re-draws them in
 * Randomize each time the segment is enabled. Awake comes before the first OnEnable, so the lists
 * are filled by then. The trigger handler reports the player's entry to the layout above, which
 * may in turn enable further segments.
 */
#include "track/spawners/random_object_set.h"

#include "platform/core/fields.h"
#include "platform/physics/collider.h"
#include "track/hazards/link_obstacle.h"
#include "track/pickups/pickup.h"
#include "track/pickups/random_variant_collectible.h"
#include "track/spawners/level_layout_randomizer.h"
#include "track/track_config.h"
#include "track/triggers/animation_triggers.h"

namespace trackway {

void RandomObjectSet::Reflect(Fields& f) {
  Super::Reflect(f);
  f("ChanceObjects", ChanceObjects);
  f("ObjectPairs", ObjectPairs);
}

void RandomObjectSet::Awake() {
  TrackObjects = variant_draws::Collect<Pickup>(*this, false);
  Collectibles = variant_draws::Collect<RandomVariantCollectible>(*this, true);
  ResetObjects = variant_draws::Collect<LinkObstacle>(*this, false);
  Obstacles = variant_draws::Collect<AnimatedTriggerObstacle>(*this, false);
}

void RandomObjectSet::OnEnable() { Randomize(); }

void RandomObjectSet::OnTriggerEnter(Collider* other) {
  if (!other || !other->CompareTag(track_config::kPlayerTag)) return;
  // A segment placed outside a randomised layout simply has no window to move.
  if (auto* layout = GetComponentInParent<LevelLayoutRandomizer>()) layout->AdvanceWindow();
}

void RandomObjectSet::Randomize() {
  variant_draws::Reset(TrackObjects, true);
  variant_draws::ShowByChance(ChanceObjects);
  variant_draws::ShowOneOfEachPair(ObjectPairs);
  for (const Ref<AnimatedTriggerObstacle>& o : Obstacles) {
    // Runs after the draws, because an obstacle they have just hidden must not be fired.
    if (!o || !o->gameObject()->activeSelf()) continue;
    // The reset comes before the firing, which would otherwise start from the state of the last
    // showing.
    o->ResetState(true);
    o->Fire();
    o->PlayAnimation();
  }
  variant_draws::Reset(ResetObjects, false);
  for (const Ref<RandomVariantCollectible>& c : Collectibles)
    if (c) c->Activate();
}

}  // namespace trackway
