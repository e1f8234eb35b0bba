#pragma once
// Drives the Animator of a walking scenery figure and holds its signed walk speed, which the ground walker
// on the same object moves it by. While the run plays, a sine of the time walks the figure one way, stands,
// walks it back and stands again, with a trail effect attached while it moves and a move indicator shown.
// The walker requests animation states at launch surfaces, take-offs and landings; each state is a row of
// Animator parameters and the weight of one layer, and two of them fall back to idle after a time.
#include <array>

#include "flow/run/track_object.h"

namespace trackway {

class Animator;
class Fields;
class GroundWalker;

class CharacterAnimator : public TrackObject {
  TRACKWAY_COMPONENT(CharacterAnimator, TrackObject)

 public:
  // The animation states of AnimState.
  enum AnimStateCode : int {
    kIdle = 0,
    kOnLaunch = 1,  // on a launch or slide surface; back to idle after kLaunchHold
    kJumping = 2,   // until another state is requested
    kLanding = 3,   // back to idle after kLandHold
    kStateFour = 4,
  };
  // The parameters by their place in ParameterIds.
  enum Param : int {
    kWalkBack = 0,
    kWalkForward,
    kStumble,
    kFlagA,
    kBlend,
    kFacing,
    kStateFourParam,
    kJumpMode,
    kLandingParam,
    kOnLaunchParam,
    kParamCount,
  };
  static constexpr float kLaunchHold = 3.0f;
  static constexpr float kLandHold = 0.6f;
  static constexpr float kStumbleTime = 0.5f;
  // The walk input: sin(kWalkFrequency × time) beyond ±kWalkThreshold walks.
  static constexpr float kWalkFrequency = 2.0f;
  static constexpr float kWalkThreshold = 0.3f;
  // Walking accelerates by kWalkAcceleration per second while below kWalkLimit; standing brakes by
  // kWalkBraking per second down to 0.
  static constexpr float kWalkAcceleration = 20.0f;
  static constexpr float kWalkLimit = 3.0f;
  static constexpr float kWalkBraking = 10.0f;

  Ref<trackway::Animator> Animator;
  float Speed = 0.0f;
  Ref<GameObject> EffectAnchor;
  Ref<GameObject> MoveIndicator;
  Ref<GameObject> EffectInstance;
  Ref<GameObject> EffectPrefab;
  Ref<GroundWalker> Walker;
  float StateTimer = 0.0f;
  float StumbleTimer = 0.0f;
  std::array<int, kParamCount> ParameterIds{};
  int Layer = -1;

  CharacterAnimator();
  void Reflect(Fields& f) override;

  int AnimState() const { return animState_; }
  void SetAnimState(int state) { animState_ = state; }

  void Start() override;
  void Update() override;
  // Releases the trail and stops the figure (the flag is ignored).
  void ResetState(bool keepProgress) override;

  // Applies the state's row of parameters (an AnimStateCode; other codes take the idle row); nothing when
  // it is the current state.
  void SetAnimationState(int state, int argument);
  // The stumble parameter on for kStumbleTime.
  void Stumble();
  // On attaches the trail at the anchor when there is none; off lets it finish where it is.
  void SetEffect(bool on);

 private:
  void RunStep(float dt);
  void IdleReset();
  void SetBool(Param p, bool value);
  int animState_ = kIdle;
};

}  // namespace trackway
