#pragma once
// A camera as state: where it looks from (its transform, looking along its forward axis), its perspective,
// clip planes, background colour and culling mask. No pixels are drawn; it answers where a world point falls
// on the view and on the screen (a pinhole projection over the Screen's size) and which ray a screen point
// casts.
#include <vector>

#include "platform/core/component.h"
#include "platform/math/color.h"
#include "platform/math/ray.h"
#include "platform/math/vector3.h"

namespace trackway {

class Camera : public Behaviour {
  TRACKWAY_COMPONENT(Camera, Behaviour)

 public:
  // The engine tag of the main camera.
  static constexpr const char* kMainCameraTag = "MainCamera";

  // The first enabled camera on an active object tagged MainCamera, in creation order; null when none.
  static Camera* main();
  // Every enabled camera on an active object, in creation order.
  static std::vector<Camera*> allCameras();
  static int allCamerasCount();

  // Vertical field of view in degrees.
  float fieldOfView() const { return fieldOfView_; }
  void setFieldOfView(float degrees);
  // Width over height of the view: the Screen's unless set.
  float aspect() const;
  void setAspect(float aspect);
  // Follow the Screen's aspect again.
  void ResetAspect() { aspect_ = 0.0f; }
  float nearClipPlane() const { return nearClipPlane_; }
  void setNearClipPlane(float d) { nearClipPlane_ = d; }
  float farClipPlane() const { return farClipPlane_; }
  void setFarClipPlane(float d) { farClipPlane_ = d; }
  Color backgroundColor() const { return backgroundColor_; }
  void setBackgroundColor(const Color& c) { backgroundColor_ = c; }
  // The layers the camera draws, one bit per layer (all by default).
  int cullingMask() const { return cullingMask_; }
  void setCullingMask(int mask) { cullingMask_ = mask; }

  // The point in viewport space: x and y 0..1 across the view (0, 0 bottom left), z the distance in front of
  // the camera along its forward axis. A point in the camera's own plane gives (0.5, 0.5, 0).
  Vector3 WorldToViewportPoint(const Vector3& worldPoint) const;
  // The same in pixels of the Screen: x 0..width, y 0..height (0, 0 bottom left), z the distance in front.
  Vector3 WorldToScreenPoint(const Vector3& worldPoint) const;
  // The ray from the near plane through a viewport point (x, y 0..1; z ignored).
  Ray ViewportPointToRay(const Vector3& viewportPoint) const;
  // The ray from the near plane through a screen point in pixels (z ignored).
  Ray ScreenPointToRay(const Vector3& screenPoint) const;

  void Reflect(Fields& f) override;

 private:
  float fieldOfView_ = 60.0f;
  float aspect_ = 0.0f;  // 0: the Screen's
  float nearClipPlane_ = 0.3f;
  float farClipPlane_ = 1000.0f;
  Color backgroundColor_ = Color(0.192f, 0.302f, 0.475f, 0.0f);
  int cullingMask_ = -1;
};

}  // namespace trackway
