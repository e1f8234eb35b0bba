#pragma once
// Keeps the spawn registry's set of scenery changing, through three routines that start together, wait
// kFirstWait and then step every kRepeatWait: churn (above kMaxSpawned objects despawn a random one with
// everything hung under it, else spawn a random prefab near the origin), re-parent (with more than
// kReparentAbove objects, hang the first under another random one) and rescale (give a random scene object
// a random local scale). A step without the objects it needs is skipped.
#include "platform/core/coroutine.h"
#include "platform/core/mono_behaviour.h"

namespace trackway {

class SceneryScatter : public MonoBehaviour {
  TRACKWAY_COMPONENT(SceneryScatter, MonoBehaviour)

 public:
  static constexpr float kFirstWait = 3.0f;
  static constexpr float kRepeatWait = 1.0f;
  static constexpr int kMaxSpawned = 9;
  static constexpr int kReparentAbove = 4;
  static constexpr float kSpawnRadius = 10.0f;

  void Start() override;

  // One step of each routine.
  static void ChurnStep();
  static void ReparentStep();
  static void RescaleStep();

 private:
  Coroutine Repeat(void (*step)());
};

}  // namespace trackway
