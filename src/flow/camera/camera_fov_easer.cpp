/*
 * Runs a camera's opening move in two parts that SetTarget starts together. A tween brings the
 * object in from further out, and Update restores the field of view. The tween ignores the time
 * scale, while Update counts Time::deltaTime.
 */
#include "flow/camera/camera_fov_easer.h"

#include "flow/craft/craft_controller.h"
#include "flow/flow_config.h"
#include "platform/core/engine.h"
#include "platform/core/fields.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/math/mathf.h"
#include "platform/render/camera.h"
#include "platform/tween/tween_manager.h"

namespace trackway {

void CameraFovEaser::Reflect(Fields& f) {
  Super::Reflect(f);
  f("Duration", Duration);
}

void CameraFovEaser::SetTarget(float duration, float distance, float fovDrop) {
  Duration = duration;
  Camera = GetComponent<trackway::Camera>();
  // The present view becomes the one to return to, so SetTarget expects a camera that is not
  // already narrowed.
  BaseFov = Camera ? Camera->fieldOfView() : 0.0f;
  FovDrop = fovDrop;
  const Vector3 here = transform()->position();
  CraftController* craft = Object::FindObjectOfType<CraftController>();
  const Vector3 away = craft ? (here - craft->transform()->position()).normalized() : Vector3::zero();
  TweenParms parms;
  parms.Prop(flow_config::kCameraFlyInProperty, here + away * distance)
      .SetEase(EaseFromCode(kEaseCode))
      .SetUpdateType(UpdateType::TimeScaleIndependentUpdate);
  TweenManager::From(transform(), Mathf::Max(duration - kTweenLead, 0.0f), parms);
  Remaining = Duration;
}

void CameraFovEaser::Update() {
  if (!(Remaining > 0.0f)) return;
  Remaining -= Time::deltaTime();
  if (!Camera) return;
  // With Duration 4 and 2 left, left is 0.5 and a quarter of FovDrop remains. Clamping makes the
  // last step land exactly on BaseFov.
  const float left = Duration > 0.0f ? Mathf::Clamp01(Remaining / Duration) : 0.0f;
  Camera->setFieldOfView(BaseFov - FovDrop * left * left);
}

}  // namespace trackway
