#pragma once
// The track runner carries the player's anchor along the track spline. Each frame it advances the anchor by
// its speed (through spline connections at junctions), turns it along the spline and, on a closed spline,
// keeps the run's distance. It also owns the start of a run: it idles until the first steer that comes at
// least 0.5 s after it became idle, then sets game state 4.
//
// Own states (RunState): 0 idle, 1 accelerate (0 to MaxSpeed in 1 s), 2 cruise, 3 decelerate (MaxSpeed to 0
// in 1 s), 4 countdown.
#include <string>
#include <vector>

#include "flow/run/track_object.h"
#include "platform/core/coroutine.h"

namespace trackway {

class CraftController;
class Fields;
class TrackEndPlacer;
class TrackSpline;

class TrackRunner : public TrackObject {
  TRACKWAY_COMPONENT(TrackRunner, TrackObject)

 public:
  enum OwnState { kIdle = 0, kAccelerate = 1, kCruise = 2, kDecelerate = 3, kCountdown = 4 };
  static constexpr float kIdleWait = 0.5f;             // seconds idle before a steer starts the run
  static constexpr float kDistanceJumpLimit = 100.0f;  // a larger distance step in one frame is not counted
  static constexpr float kSpeedupLimit = 40.0f;        // the distance speed-up grows only below this speed

  // ---- fields (scene data: the references, the start position and the brake switch) ----
  Ref<TrackSpline> Spline;
  float StartPosition = 0.0f;
  float Speed = 0.0f;
  bool Forward = true;
  bool BrakeEnabled = false;
  Ref<TrackEndPlacer> EndPlacer;
  Ref<CraftController> Craft;
  float MaxSpeed = 0.0f;
  float BaseMaxSpeed = 0.0f;
  float SplineDistance = 0.0f;
  float TotalDistance = 0.0f;
  float BoostTime = 0.0f;
  float BoostAmount = 1.0f;
  float BoostTarget = 0.0f;
  bool Halted = false;
  float SlowStart = 0.0f;
  float SlowFactor = 0.0f;
  bool Slowing = false;
  int RunState = kIdle;
  float StateTimer = 0.0f;
  float PreviousSplineDistance = 0.0f;
  float BonusTimer = 0.0f;
  int BonusMultiplier = 0;
  bool IsReady = false;
  float TrackPosition = 0.0f;
  float ExtraSpeed = 0.0f;
  float BonusDistance = 0.0f;

  void Reflect(Fields& f) override;

  // ---- read by others ----
  float CurrentSpeed() const { return Speed + ExtraSpeed; }
  int DirectionSign() const { return Forward ? 1 : -1; }
  bool IsBoostingAboveMax() const { return BoostTime > 0.0f && Speed > MaxSpeed; }
  void SetTrackPosition(float position) { TrackPosition = position; }
  // Forward when the value is 0 or more.
  void SetDirection(int direction) { Forward = direction >= 0; }

  // ---- operations ----
  // Ready, accelerating, not halted, and game state 4 (the built-in scenes start so without a steer).
  void StartRun();
  // Decelerates to a stop; on a closed spline the run ends with the total distance as its score.
  void StopRun();
  // Waits for the main camera's fly-in (its duration minus 1.25 s) before idling.
  void StartCountdown();
  // A target of -1 means 1.5 times the maximum speed. A boost while a ramp runs replaces only amount and
  // target.
  void StartBoost(float amount, float targetSpeed);
  // Speed to the maximum and the anchor onto the spline point nearest to a world point.
  void PlaceAt(const Vector3& worldPoint);
  // The anchor onto the spline at the start position (position and rotation, each only when it differs).
  void PlaceAtStart();
  void ResetSpeed();
  void ResetDistance();
  // Eases the maximum speed towards the base maximum plus x.
  void NudgeMaxSpeed(float x);
  // The brake: only when BrakeEnabled.
  void Brake(bool held);
  // Slows towards 20 (never below 0.1) while held, back to the maximum after release.
  void LeanSlowdown(bool held, float rate);
  // A distance bonus of 3 s with the multiplier raised by n.
  void AddDistanceBonus(int n);
  void AddStuntDistance(float x);
  // Quadratic ease-in-out over the duration.
  static float EaseInOut(float t, float start, float change, float duration);

  // The connection tags of the current spline for the side the craft rides on (kept until the spline, its
  // name or the side changes).
  const std::vector<std::string>& JunctionTags() const;
  // The boost ramp, or the ease back to the maximum speed after it.
  void EaseSpeed();
  // The distance update on closed splines.
  void AdvanceDistance();

  void Start() override;
  void Update() override;

 private:
  void SwitchSlowing(bool held);
  Coroutine StartRoutine();
  void Move();

  mutable std::vector<std::string> tags_;
  mutable const TrackSpline* tagsSpline_ = nullptr;
  mutable std::string tagsName_;
  // The name and side the tags are split from, and the room each text is made with.
  mutable std::string tagsText_;
  static constexpr size_t kTagRoom = 64;
  mutable bool tagsFar_ = false;
};

}  // namespace trackway
