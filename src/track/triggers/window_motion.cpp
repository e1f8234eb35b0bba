/*
 * Moves objects in fixed steps, each step first refreshing the window and then acting on its
 * state. The two simple movers translate along their forward axis. The other two run in phases
 * that share Progress: it first counts seconds of the opening effect, is set back to zero, then
 * grows by Rate as the blend towards the target. Closing the window rearms both phases but leaves
 * the object where it got to.
 */
#include "track/triggers/window_motion.h"

#include "platform/core/fields.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/math/mathf.h"

namespace trackway {

void WindowMover::FixedUpdate() {
  UpdateWindow();
  const float dt = Time::fixedDeltaTime();
  // At 3 units per second squared, reaching 5 takes about 1.67 s, and so does coasting from there
  // to rest. Clamping at zero stops the mover from rolling backwards.
  if (IsActive())
    Speed = Mathf::Min(kTopSpeed, Speed + kAcceleration * dt);
  else if (Speed > 0.0f)
    Speed = Mathf::Max(0.0f, Speed - kAcceleration * dt);
  else
    return;
  transform()->Translate(Vector3::forward() * dt * Speed);
}

void WindowConstantMover::Reflect(Fields& f) {
  Super::Reflect(f);
  f("Speed", Speed);
}

void WindowConstantMover::FixedUpdate() {
  UpdateWindow();
  if (IsActive()) transform()->Translate(Vector3::forward() * Time::fixedDeltaTime() * Speed);
}

void DistanceWindowScaler::Reflect(Fields& f) {
  Super::Reflect(f);
  f("TargetPoint", TargetPoint);
  f("Popup", Popup);
  f("Rate", Rate);
}

void DistanceWindowScaler::Awake() {
  if (TargetPoint) TargetPosition = TargetPoint->transform()->position();
  if (Popup) {
    PopupRestScale = Popup->transform()->localScale();
    Popup->SetActive(false);
  }
  PopupPending = true;
  Super::Awake();
}

void DistanceWindowScaler::FixedUpdate() {
  UpdateWindow();
  const float dt = Time::fixedDeltaTime();
  if (!IsActive()) {
    Progress = 0.0f;
    PopupPending = true;
    if (Popup) Popup->SetActive(false);
    return;
  }
  if (Progress >= 1.0f) return;
  if (PopupPending) {
    if (Content) Content->SetActive(false);
    if (Popup) {
      // Over one second the factor climbs from 0.1 to nearly 4.1 times the popup's rest scale.
      Popup->transform()->setLocalScale(PopupRestScale * (Progress * 4.0f + 0.1f));
      Popup->SetActive(true);
    }
    Progress += dt;
    if (Progress >= 1.0f) {
      PopupPending = false;
      Progress = 0.0f;
    }
    return;
  }
  Progress += dt * Rate;
  Transform* t = transform();
  // Blends from the current position, not the starting one, so the steps compound: with Rate 1 and
  // a step of 0.02 s the first covers 2% of the remaining way and the second 4% of what is then
  // left.
  t->setPosition(Vector3::Lerp(t->position(), TargetPosition, Progress));
  if (Content && !Content->activeSelf() && Vector3::Distance(t->position(), TargetPosition) < 1.0f)
    Content->SetActive(true);
}

void WindowAnimator::Reflect(Fields& f) {
  Super::Reflect(f);
  f("TargetPoint", TargetPoint);
  f("Rate", Rate);
  f("ShakePending", ShakePending);
}

void WindowAnimator::Awake() {
  if (TargetPoint) TargetPosition = TargetPoint->transform()->position();
  RestLocalPosition = transform()->localPosition();
  // ShakePending is used up by each shake, so its configured value is kept here to rearm it when
  // the window closes.
  ShakeOnOpen = ShakePending;
  Super::Awake();
}

void WindowAnimator::FixedUpdate() {
  UpdateWindow();
  const float dt = Time::fixedDeltaTime();
  if (!IsActive()) {
    Progress = 0.0f;
    ShakePending = ShakeOnOpen;
    return;
  }
  if (Progress >= 1.0f) return;
  Transform* t = transform();
  if (Progress < 0.5f && ShakePending) {
    if (Content) Content->SetActive(false);
    // The swing widens with Progress, from 0.01 to about 0.4. The added 0.01 keeps the length
    // above zero on the first step, where Progress is 0.
    ShakeOffset.x = Mathf::PingPong(Time::time() * 100.0f * Progress, Progress + 0.01f);
    t->setLocalPosition(RestLocalPosition + ShakeOffset);
    Progress += dt;
    if (Progress >= kShakeEnd) {
      ShakePending = false;
      Progress = 0.0f;
      if (Content) Content->SetActive(true);
    }
    return;
  }
  Progress += dt * Rate;
  t->setPosition(Vector3::Lerp(t->position(), TargetPosition, Progress));
}

}  // namespace trackway
