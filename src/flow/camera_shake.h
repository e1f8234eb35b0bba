#pragma once
// A shake of the main camera's rig: the request that track objects make (a duration and an amount on each
// axis). A request while a shake runs is ignored. The shake itself does not move the camera.
#include "platform/core/mono_behaviour.h"
#include "platform/core/time.h"
#include "platform/math/vector3.h"

namespace trackway {

class CameraShake : public MonoBehaviour {
  TRACKWAY_COMPONENT(CameraShake, MonoBehaviour)

 public:
  Vector3 ShakeAmount;
  float Remaining = 0.0f;
  float Duration = 0.0f;

  void Shake(float duration, const Vector3& amount) {
    if (Remaining > 0.0f) return;
    Duration = Remaining = duration;
    ShakeAmount = amount;
  }
  void Shake(float duration) { Shake(duration, ShakeAmount); }
  void FixedUpdate() override {
    if (Remaining > 0.0f) Remaining -= Time::fixedDeltaTime();
  }
};

}  // namespace trackway
