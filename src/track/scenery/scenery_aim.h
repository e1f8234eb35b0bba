#pragma once
// Scenery that follows or faces something: turning smoothly towards a target point, facing the craft,
// copying a target's world or local position, and setting animation speeds.
#include "platform/core/mono_behaviour.h"
#include "platform/math/vector3.h"

namespace trackway {

class Animation;
class Animator;
class Fields;
class GameObject;
class Transform;

// Turns towards the target's position with its z quartered.
class LookAtTarget : public MonoBehaviour {
  TRACKWAY_COMPONENT(LookAtTarget, MonoBehaviour)

 public:
  Ref<Transform> Target;
  float TurnRate = 6.0f;
  Vector3 Aim = Vector3::zero();

  void Reflect(Fields& f) override;
  void Start() override;
  void Update() override;

 private:
  // Refreshes Aim from the target; false without one.
  bool RefreshAim();
};

// Faces the craft every frame.
class LookAtCraft : public MonoBehaviour {
  TRACKWAY_COMPONENT(LookAtCraft, MonoBehaviour)

 public:
  Ref<Transform> Target;

  void Start() override;
  void Update() override;
};

// Copies the target's world position every frame.
class PositionFollower : public MonoBehaviour {
  TRACKWAY_COMPONENT(PositionFollower, MonoBehaviour)

 public:
  Ref<Transform> Target;

  void Reflect(Fields& f) override;
  void Update() override;
};

// Copies the target object's local position every frame.
class LocalPositionFollower : public MonoBehaviour {
  TRACKWAY_COMPONENT(LocalPositionFollower, MonoBehaviour)

 public:
  Ref<GameObject> Target;

  void Reflect(Fields& f) override;
  void Update() override;
};

// Sets the speed of every clip of its legacy Animation at Start.
class AnimationSpeedSetter : public MonoBehaviour {
  TRACKWAY_COMPONENT(AnimationSpeedSetter, MonoBehaviour)

 public:
  float Speed = 1.0f;
  Ref<trackway::Animation> Animation;

  void Reflect(Fields& f) override;
  void Start() override;
};

// Runs its Animator at a random high speed for a moment, then at speed 1, so that copies of one prefab
// start their cycles at scattered phases.
class AnimatorSpeedRandomizer : public MonoBehaviour {
  TRACKWAY_COMPONENT(AnimatorSpeedRandomizer, MonoBehaviour)

 public:
  static constexpr int kMaxStartSpeed = 2000;  // the start speed is a whole number below this
  static constexpr float kStartDelay = 0.1f;

  float Delay = kStartDelay;
  Ref<trackway::Animator> Animator;

  void Reflect(Fields& f) override;
  void Start() override;
  void Update() override;
};

}  // namespace trackway
