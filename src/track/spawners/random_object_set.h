#pragma once
// The content of a segment of a randomised layout, re-drawn whenever the segment is shown or rebuilt: its
// pickups are reset, chance objects and pairs drawn, its active trigger obstacles reset and fired, its link
// obstacles reset and its collectibles put back. The player entering it moves the layout's window on.
#include <vector>

#include "platform/core/mono_behaviour.h"
#include "track/spawners/variant_records.h"

namespace trackway {

class AnimatedTriggerObstacle;
class Collider;
class Fields;
class LinkObstacle;
class Pickup;
class RandomVariantCollectible;

class RandomObjectSet : public MonoBehaviour {
  TRACKWAY_COMPONENT(RandomObjectSet, MonoBehaviour)

 public:
  std::vector<ChanceObject> ChanceObjects;
  std::vector<ObjectPair> ObjectPairs;
  std::vector<Ref<AnimatedTriggerObstacle>> Obstacles;
  std::vector<Ref<LinkObstacle>> ResetObjects;
  std::vector<Ref<Pickup>> TrackObjects;
  std::vector<Ref<RandomVariantCollectible>> Collectibles;

  void Reflect(Fields& f) override;
  void Awake() override;
  void OnEnable() override;
  void OnTriggerEnter(Collider* other) override;

  void Randomize();
};

}  // namespace trackway
