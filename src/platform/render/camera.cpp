/*
 * Projects world points onto the view and casts rays back through it with one pinhole model: the
 * tangent of half the vertical field of view gives the half height at depth 1, and the aspect
 * turns that into the half width. The screen versions convert pixels and hand the rest to the
 * viewport ones. The static lookups give null, an empty list or 0 when there is no render system.
 */
#include "platform/render/camera.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/fields.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/math/mathf.h"
#include "platform/math/quaternion.h"
#include "platform/render/render_system.h"
#include "platform/render/screen.h"

namespace trackway {

Camera* Camera::main() {
  RenderSystem* system = RenderSystem::Of(Engine::CurrentOrNull());
  return system ? system->mainCamera() : nullptr;
}

std::vector<Camera*> Camera::allCameras() {
  RenderSystem* system = RenderSystem::Of(Engine::CurrentOrNull());
  return system ? system->enabledCameras() : std::vector<Camera*>{};
}

int Camera::allCamerasCount() {
  RenderSystem* system = RenderSystem::Of(Engine::CurrentOrNull());
  return system ? static_cast<int>(system->enabledCameras().size()) : 0;
}

void Camera::setFieldOfView(float degrees) {
  // Keeps the half angle above 0 and below 90 degrees, where the tangent used by the projections
  // is finite and non-zero; 200 becomes 179, and NaN or infinity falls back to 60.
  fieldOfView_ = std::isfinite(degrees) ? Mathf::Clamp(degrees, 1e-5f, 179.0f) : 60.0f;
}

float Camera::aspect() const {
  if (aspect_ > 0.0f) return aspect_;
  return Screen::aspectRatio();
}

void Camera::setAspect(float aspect) { aspect_ = std::isfinite(aspect) && aspect > 0.0f ? aspect : 0.0f; }

Vector3 Camera::WorldToViewportPoint(const Vector3& worldPoint) const {
  const Transform* t = transform();
  // Into the camera's own frame, unscaled: x right, y up, z forward.
  const Vector3 local = Quaternion::Inverse(t->rotation()) * (worldPoint - t->position());
  if (local.z == 0.0f) return Vector3(0.5f, 0.5f, 0.0f);
  // With a 60 degree view and depth 10 the half height is about 5.77, so a point 5.77 up lands at
  // y = 1. Behind the camera the depth is negative, which mirrors x and y.
  const float halfHeight = std::tan(fieldOfView_ * 0.5f * Mathf::Deg2Rad) * local.z;
  const float halfWidth = halfHeight * aspect();
  return Vector3(0.5f + 0.5f * local.x / halfWidth, 0.5f + 0.5f * local.y / halfHeight, local.z);
}

Vector3 Camera::WorldToScreenPoint(const Vector3& worldPoint) const {
  const Vector3 v = WorldToViewportPoint(worldPoint);
  return Vector3(v.x * static_cast<float>(Screen::width()), v.y * static_cast<float>(Screen::height()), v.z);
}

Ray Camera::ViewportPointToRay(const Vector3& viewportPoint) const {
  const Transform* t = transform();
  const float tanHalf = std::tan(fieldOfView_ * 0.5f * Mathf::Deg2Rad);
  // The direction in the camera's frame for a depth of 1, then the start on the near plane.
  const Vector3 local((viewportPoint.x - 0.5f) * 2.0f * tanHalf * aspect(),
                      (viewportPoint.y - 0.5f) * 2.0f * tanHalf, 1.0f);
  const Vector3 direction = t->rotation() * local;
  // The direction has depth 1 along the forward axis, so scaling it by the near distance lands on
  // the near plane.
  return Ray(t->position() + direction * nearClipPlane_, direction);
}

Ray Camera::ScreenPointToRay(const Vector3& screenPoint) const {
  return ViewportPointToRay(Vector3(screenPoint.x / static_cast<float>(Screen::width()),
                                    screenPoint.y / static_cast<float>(Screen::height()), 0.0f));
}

void Camera::Reflect(Fields& f) {
  Super::Reflect(f);
  f("fieldOfView", fieldOfView_);
  f("aspect", aspect_);
  f("nearClipPlane", nearClipPlane_);
  f("farClipPlane", farClipPlane_);
  f("backgroundColor", backgroundColor_);
  f("cullingMask", cullingMask_);
  // Reading fills the fields directly, so both go through their setters again to restore their
  // ranges.
  if (f.reading()) {
    setFieldOfView(fieldOfView_);
    setAspect(aspect_);
  }
}

}  // namespace trackway
