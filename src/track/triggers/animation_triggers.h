#pragma once
// Track objects that start Animator states when the craft enters their trigger, once until the next reset.
//
// AnimationTriggerZone: plays StateName on each of its Animators (at once, or Animator i after (i + 1) x
// StepDelay seconds), plays its sound, switches its collider off, and shakes the main camera ShakeDelay
// seconds of fixed time after the entry. With StopOnCrash a crash freezes the animators, stops the sounds and
// drops the pending shake and the plays still waiting. A reset plays ResetStateName (or stops the playback
// when it is empty), arms the collider again and drops the plays still waiting.
//
// AnimatedTriggerObstacle: the same for one Animator, without the step delay; its Fire also triggers its
// AnimatorFloatDriver. AnimatorFloatDriver: fired by an obstacle, it fires its target obstacle, plays its
// toggle state there and flips the float parameter's goal between 0 and 1 (easing the parameter towards it
// every frame), and swaps the target's state name with its own. An obstacle already firing in the current
// chain is not fired again, so drivers and obstacles that lead back to each other stop.
#include <string>
#include <vector>

#include "flow/run/track_object.h"
#include "platform/core/coroutine.h"
#include "platform/core/fields.h"
#include "platform/math/color.h"
#include "platform/math/vector3.h"
#include "track/track_config.h"

namespace trackway {

class Animator;
class AudioSource;
class AnimatorFloatDriver;

// What the two animation triggers share: the shake after the entry, the crash stop and the reset.
class AnimationTriggerBase : public TrackObject {
  TRACKWAY_COMPONENT(AnimationTriggerBase, TrackObject)

 public:
  std::string StateName;
  std::string ResetStateName = track_config::kTriggerResetState;
  float ShakeDelay = 0.0f;
  float ShakeDuration = 1.0f;
  Vector3 ShakeParams{1.0f, 1.0f, 0.0f};
  Ref<AudioSource> Sound;
  bool StopOnCrash = false;
  float SavedShakeDelay = 0.0f;
  bool Triggered = false;
  Ref<trackway::Collider> Collider;

  void Reflect(Fields& f) override;
  void ResetState(bool keepProgress) override;

  void Start() override;
  void FixedUpdate() override;
  void OnDrawGizmos() {}

 protected:
  virtual std::vector<Animator*> TriggerAnimators() const = 0;
};

class AnimationTriggerZone : public AnimationTriggerBase {
  TRACKWAY_COMPONENT(AnimationTriggerZone, AnimationTriggerBase)

 public:
  Color GizmoColour{0.5f, 0.2f, 0.2f, 0.75f};
  std::vector<Ref<Animator>> Animators;
  float StepDelay = 0.0f;

  void Reflect(Fields& f) override;
  void OnTriggerEnter(trackway::Collider* other) override;

 protected:
  std::vector<Animator*> TriggerAnimators() const override;

 private:
  Coroutine PlayLater(Ref<Animator> animator, float delay);
};

class AnimatedTriggerObstacle : public AnimationTriggerBase {
  TRACKWAY_COMPONENT(AnimatedTriggerObstacle, AnimationTriggerBase)

 public:
  Color GizmoColour{0.4f, 0.1f, 0.1f, 0.75f};
  Ref<trackway::Animator> Animator;
  Ref<AnimatorFloatDriver> Driver;

  void Reflect(Fields& f) override;
  // Its driver's trigger, its sound, its collider off, triggered; refused (with a log line) while this
  // obstacle is already firing further up the chain.
  void Fire();
  void PlayAnimation();
  void OnTriggerEnter(trackway::Collider* other) override;

 protected:
  std::vector<trackway::Animator*> TriggerAnimators() const override;

 private:
  bool firing_ = false;
};

class AnimatorFloatDriver : public TrackObject {
  TRACKWAY_COMPONENT(AnimatorFloatDriver, TrackObject)

 public:
  Ref<AnimatedTriggerObstacle> Target;
  std::string SwapStateName;
  std::string ToggleStateName;
  float RiseRate = 0.0f;
  float FallRate = 0.0f;
  std::string SavedStateName;
  bool Rising = false;
  float TargetValue = 0.0f;
  float CurrentValue = 0.0f;

  void Reflect(Fields& f) override;
  void Trigger();
  // The target's state name as it was at Start, the first time only (the argument is ignored).
  void ResetState(bool keepProgress) override;

  void Start() override;
  void Update() override;

 private:
  trackway::Animator* TargetAnimator() const;
};

}  // namespace trackway
