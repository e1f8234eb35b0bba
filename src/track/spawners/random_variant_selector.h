#pragma once
// One obstacle group of the pool that the spline object placer moves along the track. Shown, it snaps its
// anchors onto the spline and re-draws its content (chance objects, pairs, its pickups with a chance) and
// resets its link obstacles; hidden, it resets its pickups and trigger obstacles and speeds its rotating
// parts up by kReuseSpeedUp, until RestoreRotations puts the steps back as they were at wake.
#include <vector>

#include "platform/core/mono_behaviour.h"
#include "platform/math/vector3.h"
#include "track/spawners/variant_records.h"

namespace trackway {

class AnimatedTriggerObstacle;
class Fields;
class FixedStepTurner;
class LinkObstacle;
class Pickup;
class TrackSpline;
class VariantAnchor;

class RandomVariantSelector : public MonoBehaviour {
  TRACKWAY_COMPONENT(RandomVariantSelector, MonoBehaviour)

 public:
  static constexpr float kReuseSpeedUp = 1.05f;

  int Size = 0;
  float TrackObjectChance = 1.0f;
  std::vector<ChanceObject> ChanceObjects;
  std::vector<ObjectPair> ObjectPairs;
  bool InUse = false;
  // The pickups shown with a chance (collected by the placer's start routine).
  std::vector<Ref<Pickup>> ChildTrackObjects;
  // The link obstacles reset whenever the group is shown.
  std::vector<Ref<LinkObstacle>> ResetTrackObjects;
  std::vector<Ref<VariantAnchor>> Anchors;
  std::vector<Ref<FixedStepTurner>> Rotators;
  std::vector<Vector3> SavedRotations;
  std::vector<Ref<AnimatedTriggerObstacle>> Obstacles;
  Ref<TrackSpline> Spline;

  void Reflect(Fields& f) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  void SetSpline(TrackSpline* spline);
  void RestoreRotations();
  // Collects the pickups below the group, inactive ones included.
  void CollectChildTrackObjects();
};

}  // namespace trackway
