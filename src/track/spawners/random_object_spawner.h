#pragma once
// The content of a segment that the clone builder repeats along the track: each time the segment is shown
// its rotating parts get a speed that grows with the run's distance (or stop, one time in twenty), its chance
// objects and pairs are re-drawn, and its track objects are reset and shown with a chance. The player
// entering it moves the clone builder refresher's window on.
#include <vector>

#include "platform/core/mono_behaviour.h"
#include "platform/math/vector3.h"
#include "track/spawners/variant_records.h"

namespace trackway {

class Collider;
class Fields;
class FixedStepTurner;
class LinkObstacle;
class Pickup;
class TrackRunner;

class RandomObjectSpawner : public MonoBehaviour {
  TRACKWAY_COMPONENT(RandomObjectSpawner, MonoBehaviour)

 public:
  static constexpr float kStopChance = 0.05f;
  static constexpr float kMaxDistanceFactor = 2.5f;
  static constexpr float kDistancePerFactor = 3000.0f;
  static constexpr float kBoost = 1.5f;
  static constexpr float kSpread = 0.5f;

  float TrackObjectChance = 1.0f;
  std::vector<ChanceObject> ChanceObjects;
  std::vector<ObjectPair> ObjectPairs;
  std::vector<Ref<Pickup>> TrackObjects;
  std::vector<Ref<LinkObstacle>> ResetTrackObjects;
  std::vector<Ref<FixedStepTurner>> Rotators;
  Vector3 BaseRotation = Vector3::up();
  Ref<TrackRunner> Runner;

  // The distance factor k at a total distance, with the integer draw (0..99) that decides the boost:
  // min(2.5, distance / 3000), times 1.5 when above 0 and the draw beats distance / -200 + 80.
  static float DistanceFactor(float totalDistance, int draw);

  void Reflect(Fields& f) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnTriggerEnter(Collider* other) override;

  void Randomize();
};

}  // namespace trackway
