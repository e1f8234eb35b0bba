#pragma once
// Window objects that move while their window is open: a mover that speeds up to 5 units per second and
// coasts to a stop once closed, a mover at a constant speed, a pop-up that then flies to a target point, and
// a shake that then flies to a target point. Each step is a fixed step.
#include "platform/math/vector3.h"
#include "track/triggers/track_window_activator.h"

namespace trackway {

class Fields;
class GameObject;

class WindowMover : public TrackWindowActivator {
  TRACKWAY_COMPONENT(WindowMover, TrackWindowActivator)

 public:
  static constexpr float kTopSpeed = 5.0f;
  static constexpr float kAcceleration = 3.0f;  // units per second per second, up and down

  float Speed = 0.0f;

  void FixedUpdate() override;
};

class WindowConstantMover : public TrackWindowActivator {
  TRACKWAY_COMPONENT(WindowConstantMover, TrackWindowActivator)

 public:
  float Speed = 40.0f;

  void Reflect(Fields& f) override;
  void FixedUpdate() override;
};

// Pops a child up from scale 0.1 (while the content hides), then flies to the target point and shows the
// content near it.
class DistanceWindowScaler : public TrackWindowActivator {
  TRACKWAY_COMPONENT(DistanceWindowScaler, TrackWindowActivator)

 public:
  Ref<GameObject> TargetPoint;
  Ref<GameObject> Popup;
  float Rate = 1.0f;
  Vector3 TargetPosition = Vector3::zero();
  float Progress = 0.0f;
  Vector3 PopupRestScale = Vector3::one();
  bool PopupPending = true;

  void Reflect(Fields& f) override;
  void Awake() override;
  void FixedUpdate() override;
};

// Shakes on x for 0.4 s (while the content hides), then flies to the target point.
class WindowAnimator : public TrackWindowActivator {
  TRACKWAY_COMPONENT(WindowAnimator, TrackWindowActivator)

 public:
  static constexpr float kShakeEnd = 0.4f;

  Ref<GameObject> TargetPoint;
  float Rate = 1.0f;
  Vector3 TargetPosition = Vector3::zero();
  float Progress = 0.0f;
  bool ShakePending = false;
  Vector3 ShakeOffset = Vector3::zero();
  Vector3 RestLocalPosition = Vector3::zero();
  bool ShakeOnOpen = false;

  void Reflect(Fields& f) override;
  void Awake() override;
  void FixedUpdate() override;
};

}  // namespace trackway
