#pragma once
// A camera as state: where it looks from (its transform, looking along its forward axis), its perspective and
// its clip planes. No pixels are drawn; it answers where a world point falls on the view.
#include "platform/core/component.h"
#include "platform/math/vector3.h"

namespace trackway {

class Camera : public Behaviour {
  TRACKWAY_COMPONENT(Camera, Behaviour)

 public:
  // The engine tag of the main camera.
  static constexpr const char* kMainCameraTag = "MainCamera";

  // The first enabled camera on an active object tagged MainCamera, in creation order; null when none.
  static Camera* main();

  // Vertical field of view in degrees.
  float fieldOfView() const { return fieldOfView_; }
  void setFieldOfView(float degrees);
  // Width over height of the view (there is no screen: 16:9 unless set).
  float aspect() const { return aspect_; }
  void setAspect(float aspect);
  float nearClipPlane() const { return nearClipPlane_; }
  void setNearClipPlane(float d) { nearClipPlane_ = d; }
  float farClipPlane() const { return farClipPlane_; }
  void setFarClipPlane(float d) { farClipPlane_ = d; }

  // The point in viewport space: x and y 0..1 across the view (0, 0 bottom left), z the distance in front of
  // the camera along its forward axis. A point in the camera's own plane gives (0.5, 0.5, 0).
  Vector3 WorldToViewportPoint(const Vector3& worldPoint) const;

  void Reflect(Fields& f) override;

 private:
  float fieldOfView_ = 60.0f;
  float aspect_ = 16.0f / 9.0f;
  float nearClipPlane_ = 0.3f;
  float farClipPlane_ = 1000.0f;
};

}  // namespace trackway
