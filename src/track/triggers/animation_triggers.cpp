/*
 * Plays animations, sound and a delayed camera shake when the player enters a trigger.
 * OnTriggerEnter sets Triggered and disables the collider; FixedUpdate then counts down to the
 * shake or freezes the animators on a crash, and ResetState makes the trigger ready again. An
 * obstacle may also set off a driver, which fires its target obstacle in turn, swaps state names
 * and can ease an Animator parameter. Start must run first, as it saves the shake delay and finds
 * the collider.
 */
#include "track/triggers/animation_triggers.h"

#include "flow/camera/camera_shake.h"
#include "flow/run/game_state.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/core/debug.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "track/track_config.h"
#include "track/triggers/craft_contact.h"

namespace trackway {

namespace {

// An empty animator slot is skipped here, so callers pass references unchecked.
void PlayFromStart(Animator* animator, const std::string& state) {
  if (animator) animator->Play(state, -1, 0.0f);
}

}  // namespace

// ---- the shared frame ----

void AnimationTriggerBase::Reflect(Fields& f) {
  Super::Reflect(f);
  f("StateName", StateName);
  f("ResetStateName", ResetStateName);
  f("ShakeDelay", ShakeDelay);
  f("ShakeDuration", ShakeDuration);
  f("ShakeParams", ShakeParams);
  f("Sound", Sound);
  f("StopOnCrash", StopOnCrash);
}

void AnimationTriggerBase::Start() {
  // FixedUpdate counts ShakeDelay itself down, so ResetState needs this copy.
  SavedShakeDelay = ShakeDelay;
  Collider = GetComponent<trackway::Collider>();
}

void AnimationTriggerBase::FixedUpdate() {
  if (!Triggered) return;
  GameState* state = GameState::Instance();
  if (StopOnCrash && state && state->State == GameState::kCrashed) {
    // The crash freezes everything and drops what was still to come.
    StopAllCoroutines();
    for (Animator* a : TriggerAnimators()) {
      a->setSpeed(0.0f);
      if (auto* source = a->GetComponent<AudioSource>()) source->Stop();
    }
    if (Sound) Sound->Stop();
    // With Triggered false the shake countdown stops too; a collider disabled by the trigger stays
    // so until ResetState.
    Triggered = false;
    return;
  }
  // A delay of 0.05 s with 0.02 s steps shakes on the third step; the delay is then below 0 and
  // this test ends the later steps, so the shake comes once. A delay of 0 gives no shake.
  if (!(ShakeDelay > 0.0f)) return;
  ShakeDelay -= Time::fixedDeltaTime();
  if (ShakeDelay > 0.0f) return;
  Camera* main = Camera::main();
  if (auto* shake = main ? main->GetComponent<CameraShake>() : nullptr)
    shake->Shake(ShakeDuration, ShakeParams);
}

void AnimationTriggerBase::ResetState(bool keepProgress) {
  (void)keepProgress;
  // Plays still waiting would start the animators after the respawn.
  StopAllCoroutines();
  for (Animator* a : TriggerAnimators()) {
    if (ResetStateName.empty()) {
      a->StopPlayback();
    } else {
      a->Play(ResetStateName, -1, 0.0f);
      // Undoes the zero speed that a crash leaves.
      a->setSpeed(1.0f);
    }
  }
  if (Collider) Collider->setEnabled(true);
  Triggered = false;
  ShakeDelay = SavedShakeDelay;
}

// ---- the zone ----

void AnimationTriggerZone::Reflect(Fields& f) {
  Super::Reflect(f);
  f("GizmoColour", GizmoColour);
  f("Animators", Animators);
  f("StepDelay", StepDelay);
}

std::vector<Animator*> AnimationTriggerZone::TriggerAnimators() const {
  std::vector<Animator*> out;
  for (const auto& a : Animators)
    if (a) out.push_back(a.get());
  return out;
}

Coroutine AnimationTriggerZone::PlayLater(Ref<Animator> animator, float delay) {
  // StateName is read after the wait, so a change made meanwhile takes effect; the animator
  // reference and the delay are the coroutine's own copies.
  co_await WaitForSeconds{delay};
  PlayFromStart(animator.get(), StateName);
}

void AnimationTriggerZone::OnTriggerEnter(trackway::Collider* other) {
  if (Triggered || !IsPlayer(other)) return;
  for (size_t i = 0; i < Animators.size(); ++i) {
    // A StepDelay of 0.2 starts three animators at 0.2, 0.4 and 0.6 s: the first waits too, and an
    // empty slot still takes up its turn.
    if (StepDelay > 0.0f)
      StartCoroutine(PlayLater(Animators[i], static_cast<float>(i + 1) * StepDelay));
    else
      PlayFromStart(Animators[i].get(), StateName);
  }
  if (Sound) Sound->Play();
  if (Collider) Collider->setEnabled(false);
  Triggered = true;
}

// ---- the obstacle ----

void AnimatedTriggerObstacle::Reflect(Fields& f) {
  Super::Reflect(f);
  f("GizmoColour", GizmoColour);
  f("Animator", Animator);
  f("Driver", Driver);
}

std::vector<trackway::Animator*> AnimatedTriggerObstacle::TriggerAnimators() const {
  if (!Animator) return {};
  return {Animator.get()};
}

void AnimatedTriggerObstacle::PlayAnimation() { PlayFromStart(Animator.get(), StateName); }

void AnimatedTriggerObstacle::OnTriggerEnter(trackway::Collider* other) {
  if (Triggered || !IsPlayer(other)) return;
  // Played before Fire, because a driver aimed at this obstacle swaps StateName.
  PlayAnimation();
  Fire();
}

void AnimatedTriggerObstacle::Fire() {
  // A driver's Trigger calls Fire on its target, which can be this same obstacle or lead back to
  // it through others; the flag ends that loop.
  if (firing_) {
    Debug::Log("AnimatedTriggerObstacle {}: already firing in this chain; not fired again", name());
    return;
  }
  firing_ = true;
  if (Driver) Driver->Trigger();
  firing_ = false;
  if (Sound) Sound->Play();
  if (Collider) Collider->setEnabled(false);
  Triggered = true;
}

// ---- the driver ----

void AnimatorFloatDriver::Reflect(Fields& f) {
  Super::Reflect(f);
  f("Target", Target);
  f("SwapStateName", SwapStateName);
  f("ToggleStateName", ToggleStateName);
  f("RiseRate", RiseRate);
  f("FallRate", FallRate);
}

trackway::Animator* AnimatorFloatDriver::TargetAnimator() const {
  return Target ? Target->Animator.get() : nullptr;
}

void AnimatorFloatDriver::Start() {
  if (ToggleStateName.empty()) return;
  TargetValue = CurrentValue = 0.0f;
  if (Target) SavedStateName = Target->StateName;
  if (Animator* a = TargetAnimator()) {
    a->Play(ToggleStateName, -1, 0.0f);
    a->SetFloat(track_config::kDriverFloatParameter, 0.0f);
  }
}

void AnimatorFloatDriver::Trigger() {
  AnimatedTriggerObstacle* target = Target.get();
  if (!target) return;
  target->Fire();
  Animator* a = TargetAnimator();
  if (!ToggleStateName.empty()) {
    if (a) a->Play(ToggleStateName);
    Rising = !Rising;
    // Flips between 0 and 1 at each trigger, as Rising flips too, which picks Update's rate and
    // clamp.
    TargetValue = TargetValue == 1.0f ? 0.0f : 1.0f;
  } else if (a) {
    a->Play(target->StateName);
  }
  // Swapped after the play, so this trigger used the old name and the next one uses the other; a
  // second swap brings the first back.
  std::swap(target->StateName, SwapStateName);
}

void AnimatorFloatDriver::Update() {
  // Exact equality is enough, since min and max stop at TargetValue itself. With a RiseRate of 2
  // the way from 0 to 1 takes half a second.
  if (TargetValue == CurrentValue) return;
  const float dt = Time::deltaTime();
  if (Rising)
    CurrentValue = std::min(CurrentValue + dt * RiseRate, TargetValue);
  else
    CurrentValue = std::max(CurrentValue - FallRate * dt, TargetValue);
  if (Animator* a = TargetAnimator()) a->SetFloat(track_config::kDriverFloatParameter, CurrentValue);
}

void AnimatorFloatDriver::ResetState(bool keepProgress) {
  (void)keepProgress;
  if (SavedStateName.empty()) return;
  if (Target) Target->StateName = SavedStateName;
  SavedStateName.clear();
}

}  // namespace trackway
