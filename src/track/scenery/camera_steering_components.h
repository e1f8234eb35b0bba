#pragma once
// Scene components that act on the camera or on the run controls: CameraShakeSource shakes the main camera
// the harder the closer the craft comes, within a band of distance; CameraZoom zooms a camera with an axis
// and turns its own yaw while the pointer is held, within limits; AutoSteerDriver weaves the craft left and
// right by writing the run controller's steering flags directly while it raises a mover and drops it back.
#include "platform/core/mono_behaviour.h"
#include "platform/math/vector3.h"

namespace trackway {

class AudioSource;
class Camera;
class CraftController;
class Fields;
class TrackRunner;

class CameraShakeSource : public MonoBehaviour {
  TRACKWAY_COMPONENT(CameraShakeSource, MonoBehaviour)

 public:
  // The band of the shake amount c = Strength x 100 / distance, both ends excluded.
  static constexpr float kLeastAmount = 0.05f;
  static constexpr float kMostAmount = 1.5f;

  float Strength = 1.0f;
  float Duration = 1.0f;
  Ref<CraftController> Craft;

  void Reflect(Fields& f) override;
  void Start() override;
  // While running or crashed: a shake of (c, c, 0) on the main camera's shake when c lies in the band.
  void Update() override;
};

class CameraZoom : public MonoBehaviour {
  TRACKWAY_COMPONENT(CameraZoom, MonoBehaviour)

 public:
  Ref<trackway::Camera> Camera;
  float MinYaw = -360.0f;
  float MaxYaw = 360.0f;
  float TurnSpeed = 50.0f;
  float MinFov = 0.0f;
  float MaxFov = 0.0f;
  float ZoomSpeed = 12.0f;
  float YawDelta = 0.0f;
  Ref<AudioSource> Sound;
  float LastTurnAxis = 0.0f;

  void Reflect(Fields& f) override;
  void Start() override;
  void Update() override;
};

class AutoSteerDriver : public MonoBehaviour {
  TRACKWAY_COMPONENT(AutoSteerDriver, MonoBehaviour)

 public:
  Vector3 RiseStep{0.0f, 0.3f, 0.0f};
  Ref<Transform> Mover;
  float ResetHeight = 0.0f;
  Ref<TrackRunner> Runner;
  float Timer = -1.0f;
  bool SteerLeft = false;
  Vector3 StartPosition;
  float Swing = 5.0f;

  void Reflect(Fields& f) override;
  void Start() override;
  // In game state 4 only: silent for the first second, then holds one side until the craft has drifted past
  // the swing on that side's far end.
  void FixedUpdate() override;
};

}  // namespace trackway
