#pragma once
// The small effect that a pickup shows for two seconds where it was collected: placed, shown with its
// Animator's show state, and deactivated again when its countdown runs out.
#include "platform/anim/animator.h"
#include "platform/core/mono_behaviour.h"
#include "platform/math/quaternion.h"
#include "platform/math/vector3.h"

namespace trackway {

class Fields;

class TimedActivator : public MonoBehaviour {
  TRACKWAY_COMPONENT(TimedActivator, MonoBehaviour)

 public:
  // Seconds an effect stays shown.
  static constexpr float kShowSeconds = 2.0f;
  // The show state's name hash, computed once.
  static int ShowStateHash();

  Ref<trackway::Animator> Animator;
  float Countdown = 0.0f;

  void Reflect(Fields& f) override;

  // Local position and world rotation, activated, the Animator enabled and its show state played from the
  // start; shown for two seconds.
  void Show(const Vector3& localPosition, const Quaternion& rotation);

  void FixedUpdate() override;
};

}  // namespace trackway
