#include "platform/render/camera.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/fields.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/math/mathf.h"
#include "platform/math/quaternion.h"

namespace trackway {

Camera* Camera::main() {
  for (Camera* c : Object::FindObjectsOfType<Camera>())
    if (c->enabled() && c->gameObject()->CompareTag(kMainCameraTag)) return c;
  return nullptr;
}

void Camera::setFieldOfView(float degrees) {
  fieldOfView_ = std::isfinite(degrees) ? Mathf::Clamp(degrees, 1e-5f, 179.0f) : 60.0f;
}

void Camera::setAspect(float aspect) {
  aspect_ = std::isfinite(aspect) && aspect > 0.0f ? aspect : 16.0f / 9.0f;
}

Vector3 Camera::WorldToViewportPoint(const Vector3& worldPoint) const {
  const Transform* t = transform();
  // Into the camera's own frame, unscaled: x right, y up, z forward.
  const Vector3 local = Quaternion::Inverse(t->rotation()) * (worldPoint - t->position());
  if (local.z == 0.0f) return Vector3(0.5f, 0.5f, 0.0f);
  const float halfHeight = std::tan(fieldOfView_ * 0.5f * Mathf::Deg2Rad) * local.z;
  const float halfWidth = halfHeight * aspect_;
  return Vector3(0.5f + 0.5f * local.x / halfWidth, 0.5f + 0.5f * local.y / halfHeight, local.z);
}

void Camera::Reflect(Fields& f) {
  Super::Reflect(f);
  f("fieldOfView", fieldOfView_);
  f("aspect", aspect_);
  f("nearClipPlane", nearClipPlane_);
  f("farClipPlane", farClipPlane_);
  if (f.reading()) {
    setFieldOfView(fieldOfView_);
    setAspect(aspect_);
  }
}

}  // namespace trackway
