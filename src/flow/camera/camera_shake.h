#pragma once
// A decaying random shake of its object's local position: Shake starts one (ignored while one runs), each
// fixed step moves the object by a random offset within ShakeAmount that fades to nothing over the duration,
// and the object returns to where it rested. Entering the respawn (game state 2 or 3) stops a shake where it
// is.
#include "platform/core/mono_behaviour.h"
#include "platform/math/vector3.h"

namespace trackway {

class Fields;

class CameraShake : public MonoBehaviour {
  TRACKWAY_COMPONENT(CameraShake, MonoBehaviour)

 public:
  Vector3 ShakeAmount;
  float Remaining = 0.0f;
  Vector3 RestPosition;
  Vector3 Offset;
  float Duration = 0.0f;

  void Reflect(Fields& f) override;

  void Shake(float duration, const Vector3& amount);
  // The same, keeping ShakeAmount.
  void Shake(float duration) { Shake(duration, ShakeAmount); }
  void FixedUpdate() override;
};

}  // namespace trackway
