#pragma once
// The click placer's input: while the place key is held it casts a ray from the mouse position into the
// scene and hands the hit to the placer on the same object (added at start when missing), then waits the
// placer's interval; every prefab slot must be filled in scene data, and each empty one is reported at
// start.
#include <vector>

#include "platform/core/mono_behaviour.h"
#include "platform/math/ray.h"
#include "platform/physics/raycast_hit.h"

namespace trackway {

class ClickObjectPlacer;
class Fields;

class ClickPlacementInput : public MonoBehaviour {
  TRACKWAY_COMPONENT(ClickPlacementInput, MonoBehaviour)

 public:
  // The brush the input configures its placer with.
  static constexpr float kBrushSize = 10.0f;
  static constexpr int kCount = 7;
  static constexpr float kInterval = 0.2f;
  static constexpr float kRandomRotation = 100.0f;
  static constexpr float kLift = 1.5f;
  static constexpr float kBrushScale = 75.0f;

  Ref<ClickObjectPlacer> Placer;
  trackway::Ray MouseRay;
  RaycastHit Hit;
  std::vector<Ref<GameObject>> Prefabs{nullptr, nullptr};

  void Reflect(Fields& f) override;
  void Start() override;

  // One press of the place key: the mouse ray into the scene and, when it hits, a brush placement. True
  // when the ray hit.
  bool PlaceAtMouse();

 private:
  Coroutine InputRoutine();
};

}  // namespace trackway
