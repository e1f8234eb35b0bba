/*
 * Orients and places scenery and sets playback speeds, with each component working alone on its
 * own object. The aiming and following ones read a target's transform and write their own, and
 * leave it untouched without a target. The animation ones look up their player on the same object
 * at Start and do nothing if it has none.
 */
#include "track/scenery/scenery_aim.h"

#include "flow/craft/craft_controller.h"
#include "platform/anim/animation.h"
#include "platform/anim/animator.h"
#include "platform/core/fields.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/math/quaternion.h"
#include "platform/math/random.h"

namespace trackway {

void LookAtTarget::Reflect(Fields& f) {
  Super::Reflect(f);
  f("Target", Target);
  f("TurnRate", TurnRate);
}

bool LookAtTarget::RefreshAim() {
  if (!Target) return false;
  Vector3 p = Target->position();
  // Only z is scaled: a target at (4, 2, 20) is aimed at as (4, 2, 5).
  Aim = {p.x, p.y, p.z * 0.25f};
  return true;
}

void LookAtTarget::Start() {
  if (RefreshAim()) transform()->setRotation(Quaternion::LookRotation(Aim - transform()->position()));
}

void LookAtTarget::Update() {
  if (!RefreshAim()) return;
  Transform* t = transform();
  // The weight is a share of the remaining turn, so the motion slows near the aim: rate 6 with a
  // 0.02 s frame covers 12% of it.
  t->setRotation(Quaternion::Slerp(t->rotation(), Quaternion::LookRotation(Aim - t->position()),
                                   Time::deltaTime() * TurnRate));
}

void LookAtCraft::Start() {
  // The search runs once, so a craft created after this Start is not picked up.
  if (auto* craft = Object::FindObjectOfType<CraftController>()) Target = craft->transform();
}

void LookAtCraft::Update() {
  if (Target) transform()->LookAt(Target.get(), Vector3::up());
}

void PositionFollower::Reflect(Fields& f) {
  Super::Reflect(f);
  f("Target", Target);
}

void PositionFollower::Update() {
  if (Target) transform()->setPosition(Target->position());
}

void LocalPositionFollower::Reflect(Fields& f) {
  Super::Reflect(f);
  f("Target", Target);
}

void LocalPositionFollower::Update() {
  // The raw local values are copied, so the two objects coincide in the world only when their
  // parents' frames do.
  if (Target) transform()->setLocalPosition(Target->transform()->localPosition());
}

void AnimationSpeedSetter::Reflect(Fields& f) {
  Super::Reflect(f);
  f("Speed", Speed);
}

void AnimationSpeedSetter::Start() {
  Animation = GetComponent<trackway::Animation>();
  if (!Animation) return;
  for (auto& clip : Animation->clips) clip.speed = Speed;
}

void AnimatorSpeedRandomizer::Reflect(Fields& f) {
  Super::Reflect(f);
  f("Delay", Delay);
}

void AnimatorSpeedRandomizer::Start() {
  Animator = GetComponent<trackway::Animator>();
  if (Animator) Animator->setSpeed(static_cast<float>(Random::Range(0, kMaxStartSpeed)));
  Delay = kStartDelay;
}

void AnimatorSpeedRandomizer::Update() {
  if (Delay > 0.0f) {
    Delay -= Time::deltaTime();
    // The frame that uses up the delay still returns here; speed 1 is set from the next frame on.
    return;
  }
  if (Animator) Animator->setSpeed(1.0f);
}

}  // namespace trackway
