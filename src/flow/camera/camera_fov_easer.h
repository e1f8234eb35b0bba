#pragma once
// The main camera's fly-in at the start of a level: the camera's object is moved from far behind (away from
// the craft) to where it stands, in real time, while the field of view widens from BaseFov - FovDrop back to
// BaseFov. The runner's countdown reads Duration.
#include "platform/core/mono_behaviour.h"

namespace trackway {

class Camera;
class Fields;

class CameraFovEaser : public MonoBehaviour {
  TRACKWAY_COMPONENT(CameraFovEaser, MonoBehaviour)

 public:
  // The position tween ends this much before Duration.
  static constexpr float kTweenLead = 0.45f;
  // The tween's ease code (a fast start that settles gently).
  static constexpr int kEaseCode = 11;

  float Duration = 4.0f;
  float Remaining = 0.0f;
  Ref<trackway::Camera> Camera;
  float BaseFov = 0.0f;
  float FovDrop = 0.0f;

  void Reflect(Fields& f) override;

  // Starts the fly-in: over duration, from distance units further from the craft, with the view narrowed
  // by fovDrop degrees at first.
  void SetTarget(float duration, float distance, float fovDrop);
  // The field of view while the fly-in runs: the drop shrinks with the square of the time left.
  void Update() override;
};

}  // namespace trackway
