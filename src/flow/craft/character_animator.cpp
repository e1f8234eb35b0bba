/*
 * Runs a walking figure frame by frame from the game state. Update picks the branch: a crash or
 * the end of the run lets go of the trail and the stumble, the reserved state rewrites the idle
 * row, and running advances the timers and turns a sine of the time into Speed. Animation states
 * come in through SetAnimationState, from callers or from an expired StateTimer. The two paths
 * meet in animState_: while it is kJumping the sine no longer walks the figure, Speed brakes to 0
 * and the trail stays on.
 */
#include "flow/craft/character_animator.h"

#include <cmath>

#include "flow/craft/ground_walker.h"
#include "flow/flow_config.h"
#include "flow/run/game_state.h"
#include "platform/anim/animator.h"
#include "platform/core/fields.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "track/visuals/material_flash.h"

namespace trackway {

// The ids are looked up by Param value, so kFigureParams must list its names in the order of that
// enum.
CharacterAnimator::CharacterAnimator() {
  for (size_t i = 0; i < ParameterIds.size(); ++i)
    ParameterIds[i] = trackway::Animator::StringToHash(flow_config::kFigureParams[i]);
}

void CharacterAnimator::Reflect(Fields& f) {
  Super::Reflect(f);
  f("Animator", Animator);
  f("Speed", Speed);
  f("EffectAnchor", EffectAnchor);
  f("MoveIndicator", MoveIndicator);
  f("EffectPrefab", EffectPrefab);
}

void CharacterAnimator::Start() {
  if (Animator) Layer = Animator->GetLayerIndex(flow_config::kFigureLayer);
  Walker = GetComponent<GroundWalker>();
}

void CharacterAnimator::ResetState(bool keepProgress) {
  Super::ResetState(keepProgress);
  SetEffect(false);
  Speed = 0.0f;
}

void CharacterAnimator::Update() {
  GameState* state = GameState::Instance();
  if (!state) return;
  switch (state->State) {
    case GameState::kCrashed:
    case GameState::kRunOver:
      SetEffect(false);
      SetBool(kStumble, false);
      StumbleTimer = 0.0f;
      break;
    case GameState::kReserved: IdleReset(); break;
    case GameState::kRunning: RunStep(Time::deltaTime()); break;
    default: break;
  }
}

// Runs every frame of the reserved state. SetAnimationState returns early when the figure is
// already idle, so the parameters outside its row are written here directly.
void CharacterAnimator::IdleReset() {
  Speed = 0.0f;
  SetBool(kWalkBack, false);
  SetBool(kWalkForward, false);
  SetBool(kFlagA, false);
  SetBool(kFacing, false);
  if (Animator) Animator->SetFloat(ParameterIds[kBlend], 0.0f);
  SetBool(kStumble, false);
  SetBool(kStateFourParam, false);
  SetAnimationState(kIdle, 0);
}

void CharacterAnimator::RunStep(float dt) {
  if (StateTimer > 0.0f) {
    StateTimer -= dt;
    if (StateTimer <= 0.0f) SetAnimationState(kIdle, 0);
  }
  // sin(2t) repeats about every 3.14 s. With the threshold at 0.3 the figure walks about 1.27 s,
  // stands about 0.3 s, then does the same the other way. The phase comes from the global time, so
  // it does not restart with the run.
  const float s = std::sin(kWalkFrequency * Time::time());
  const bool positive = s > kWalkThreshold;
  const bool negative = s < -kWalkThreshold;
  SetEffect(positive || negative || animState_ == kJumping);
  if (StumbleTimer > 0.0f) {
    StumbleTimer -= dt;
    if (StumbleTimer <= 0.0f) SetBool(kStumble, false);
  }
  const bool walking = (positive || negative) && animState_ != kJumping;
  if (walking) {
    if (MoveIndicator && !MoveIndicator->activeSelf()) MoveIndicator->SetActive(true);
    // Exactly one of positive and negative holds here, so backward can be the plain opposite of
    // forward; Flipped swaps which half of the sine is forward.
    const bool flipped = Walker && Walker->Flipped;
    const bool forward = flipped ? negative : positive;
    const bool backward = !forward;
    SetBool(kWalkBack, backward);
    SetBool(kWalkForward, forward);
    // The limit is tested before the step, so Speed can pass it by one step: at dt 0.02 it goes
    // 2.8, 3.2 and then holds.
    if (forward && Speed < kWalkLimit)
      Speed += kWalkAcceleration * dt;
    else if (backward && Speed > -kWalkLimit)
      Speed -= kWalkAcceleration * dt;
  } else {
    if (MoveIndicator && MoveIndicator->activeSelf()) MoveIndicator->SetActive(false);
    const float brake = kWalkBraking * dt;
    // Clamping at 0 keeps the brake from reversing the figure: Speed 0.1 with a brake of 0.2 gives
    // 0, not -0.1.
    Speed = Speed > 0.0f ? std::max(0.0f, Speed - brake) : std::min(0.0f, Speed + brake);
    SetBool(kWalkBack, false);
    SetBool(kWalkForward, false);
  }
}

// RunStep calls this every frame, so both directions do nothing when the trail is already in the
// wanted state.
void CharacterAnimator::SetEffect(bool on) {
  if (on) {
    if (EffectInstance || !EffectPrefab || !EffectAnchor) return;
    Transform* anchor = EffectAnchor->transform();
    EffectInstance = Object::Instantiate(EffectPrefab.get(), anchor->position(), anchor->rotation(), anchor);
    return;
  }
  GameObject* effect = EffectInstance.get();
  if (!effect) return;
  if (MaterialFlash* flash = effect->GetComponent<MaterialFlash>()) flash->MarkDone();
  // Under the game state's object the effect stays where it is while it finishes.
  if (GameState* state = GameState::Instance()) effect->transform()->SetParent(state->transform(), true);
  // Forgetting the instance lets the next walk attach a new trail while the old one is still
  // finishing.
  EffectInstance = nullptr;
}

void CharacterAnimator::Stumble() {
  SetBool(kStumble, true);
  StumbleTimer = kStumbleTime;
}

void CharacterAnimator::SetAnimationState(int state, int argument) {
  if (state == animState_) return;
  trackway::Animator* a = Animator.get();
  auto setLayer = [&](float weight) {
    if (a && Layer >= 0) a->SetLayerWeight(Layer, weight);
  };
  int jumpMode = 0;
  bool onLaunch = false;
  bool landing = false;
  // Cleared before the new state sets its own hold, so that a launch hold still running cannot
  // throw a jump back to idle.
  StateTimer = 0.0f;
  switch (state) {
    case kOnLaunch:
      setLayer(1.0f);
      onLaunch = true;
      SetBool(kFacing, argument == 1);
      StateTimer = kLaunchHold;
      break;
    case kJumping:
      setLayer(1.0f);
      jumpMode = argument;
      SetBool(kStateFourParam, false);
      break;
    case kLanding:
      landing = true;
      SetBool(kStateFourParam, false);
      SetBool(kFacing, argument == 1);
      StateTimer = kLandHold;
      break;
    case kStateFour:
      SetBool(kFlagA, false);
      SetBool(kStateFourParam, true);
      SetBool(kFacing, false);
      break;
    default:
      if (animState_ == kLanding) setLayer(0.0f);
      break;
  }
  if (a) a->SetInteger(ParameterIds[kJumpMode], jumpMode);
  SetBool(kOnLaunchParam, onLaunch);
  SetBool(kLandingParam, landing);
  // Stored last because the default case still needs the state being left: the layer is lowered
  // only when idle follows a landing.
  animState_ = state;
}

void CharacterAnimator::SetBool(Param p, bool value) {
  if (Animator) Animator->SetBool(ParameterIds[static_cast<size_t>(p)], value);
}

}  // namespace trackway
