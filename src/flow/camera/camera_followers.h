#pragma once
// Small followers and rotators that scene objects use: SmoothFollowCamera eases toward a point between two
// transforms (optionally looking back past the second), SlerpFollow damps toward a target's position and
// turns toward its rotation, LocalRotationLerp turns its object to a fixed local rotation one second after
// Start, CameraTilt turns its child objects with the follow camera's yaw and the main camera's motion, and
// TrackObjectMarker is a member-less track object that marks objects for lookups by type.
#include <vector>

#include "flow/run/track_object.h"
#include "platform/core/mono_behaviour.h"
#include "platform/math/quaternion.h"
#include "platform/math/vector3.h"

namespace trackway {

class Fields;

class SmoothFollowCamera : public MonoBehaviour {
  TRACKWAY_COMPONENT(SmoothFollowCamera, MonoBehaviour)

 public:
  Ref<Transform> PointA;
  Ref<Transform> PointB;
  float Mix = 0.2f;
  float Smoothing = 0.0f;
  bool LookAtPoint = false;
  Ref<Transform> Self;

  void Reflect(Fields& f) override;
  void Awake() override { Self = transform(); }
  void Update() override;
};

class SlerpFollow : public MonoBehaviour {
  TRACKWAY_COMPONENT(SlerpFollow, MonoBehaviour)

 public:
  Ref<Transform> Target;
  float Smooth = 0.3f;
  Vector3 Velocity;

  void Reflect(Fields& f) override;
  void Update() override;
};

class LocalRotationLerp : public MonoBehaviour {
  TRACKWAY_COMPONENT(LocalRotationLerp, MonoBehaviour)

 public:
  Vector3 TargetEuler;
  float Remaining = 0.0f;
  Quaternion TargetRotation;
  Quaternion StartRotation;
  float Duration = 0.0f;

  void Reflect(Fields& f) override;
  void Start() override;
  // The factor is the time since Start in seconds: the turn completes after one second and is written on
  // until Remaining runs out.
  void FixedUpdate() override;
};

class CameraTilt : public MonoBehaviour {
  TRACKWAY_COMPONENT(CameraTilt, MonoBehaviour)

 public:
  float TiltX = 0.0f;
  // The object's direct children.
  std::vector<Ref<Transform>> Children;
  Vector3 Euler;
  std::vector<Vector3> InitialAngles;
  Vector3 RefStartAngles;
  Ref<Transform> Reference;
  Vector3 LastCameraAngles;

  void Reflect(Fields& f) override;
  void Start() override;
  void Update() override;
};

class TrackObjectMarker : public TrackObject {
  TRACKWAY_COMPONENT(TrackObjectMarker, TrackObject)
};

}  // namespace trackway
