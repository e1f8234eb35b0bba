#pragma once
// Fixed-step motion of scenery: each fixed step the object moves (translator) or turns (turner) by a step
// vector in its own space, and the step eases towards a target set at run time. Either can be held still
// outside the running state.
#include "platform/core/mono_behaviour.h"
#include "platform/math/vector3.h"

namespace trackway {

class Fields;

class FixedStepTranslator : public MonoBehaviour {
  TRACKWAY_COMPONENT(FixedStepTranslator, MonoBehaviour)

 public:
  bool OnlyWhileRunning = false;
  Vector3 Step = Vector3::zero();  // units per fixed step, local space
  float EaseRate = 1.0f;
  Vector3 TargetStep = Vector3::zero();
  float EaseProgress = 1.0f;

  void Reflect(Fields& f) override;
  void SetTargetStep(float x, float y, float z, float rate);
  void SetTargetStep(const Vector3& target, float rate) { SetTargetStep(target.x, target.y, target.z, rate); }

  void Start() override;
  void FixedUpdate() override;
};

class FixedStepTurner : public MonoBehaviour {
  TRACKWAY_COMPONENT(FixedStepTurner, MonoBehaviour)

 public:
  bool OnlyWhileRunning = false;
  Vector3 Step = Vector3::zero();  // degrees per fixed step, Euler angles in local space
  float EaseRate = 1.0f;
  Vector3 TargetStep = Vector3::zero();
  float EaseProgress = 1.0f;

  void Reflect(Fields& f) override;
  void SetTargetStep(float x, float y, float z, float rate);
  void SetTargetStep(const Vector3& target, float rate) { SetTargetStep(target.x, target.y, target.z, rate); }

  void Start() override;
  void FixedUpdate() override;
};

}  // namespace trackway
