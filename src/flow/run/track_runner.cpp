/*
 * Moves the runner along its spline and measures the distance it covers. StartRoutine waits for
 * the GameState and the spline before placing it. Update measures first, then lets the game state
 * cut the frame short, and last steps RunState, which goes from countdown to idle, accelerate and
 * cruise, with decelerate entered by StopRun. Move does the travelling. Speed is shared: boosts,
 * brakes and leaning all write it, and SlowFactor decides whether Move may ease it as well.
 */
#include "flow/run/track_runner.h"

#include <algorithm>

#include "flow/camera/camera_fov_easer.h"
#include "flow/camera/follow_camera.h"
#include "flow/craft/craft_controller.h"
#include "flow/flow_config.h"
#include "flow/run/game_state.h"
#include "flow/run/run_controller.h"
#include "flow/run/run_stats.h"
#include "flow/screens/game_flow_manager.h"
#include "platform/core/application.h"
#include "platform/core/fields.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/math/mathf.h"
#include "platform/spline/track_spline.h"
#include "track/spawners/track_end_placer.h"

namespace trackway {

namespace {

// The main camera's object: the first active object with the main-camera tag.
GameObject* MainCameraObject() { return GameObject::FindWithTag(flow_config::kMainCameraTag); }

}  // namespace

void TrackRunner::Reflect(Fields& f) {
  Super::Reflect(f);
  f("Spline", Spline);
  f("StartPosition", StartPosition);
  f("BrakeEnabled", BrakeEnabled);
  f("EndPlacer", EndPlacer);
  f("Craft", Craft);
}

void TrackRunner::Start() { StartCoroutine(StartRoutine()); }

Coroutine TrackRunner::StartRoutine() {
  TrackPosition = StartPosition;
  while (!GameState::Instance()) co_await NextFrame{};
  const float start = Mathf::Abs(GameState::Instance()->StartSpeed);
  Speed = MaxSpeed = BaseMaxSpeed = start;
  IsReady = false;
  RunState = kIdle;
  StateTimer = 0.0f;
  Halted = true;
  if (!Spline) co_return;
  while (Spline && !Spline->isInitialized()) co_await NextFrame{};
  // Tested again because the spline can go away while the coroutine is suspended.
  if (!Spline) co_return;
  PlaceAtStart();
  if (Application::isPlaying() && !Spline->closed()) {
    // An open track starts from rest, while MaxSpeed keeps the start speed as the goal of the
    // acceleration.
    Speed = 0.0f;
    if (EndPlacer) EndPlacer->Place(Spline.get());
  }
}

void TrackRunner::Update() {
  TrackSpline* spline = Spline.get();
  if (!spline || !spline->isInitialized()) return;
  if (!Application::isPlaying()) {
    PlaceAtStart();
    return;
  }
  GameState* state = GameState::Instance();
  if (!state) return;
  // Runs before Move, so it measures the position reached in the previous frame.
  if (spline->closed()) AdvanceDistance();
  switch (state->State) {
    case GameState::kCrashed:
    case GameState::kRespawning:
      Halted = true;
      RunState = kIdle;
      StateTimer = 0.0f;
      ResetSpeed();
      return;
    case GameState::kRunOver: ResetSpeed(); return;
    case GameState::kPaused: return;
    case GameState::kFinished:
      // Finished: coast to a stop within a second, without the boost easing.
      StateTimer += Time::deltaTime();
      Speed = Mathf::Lerp(MaxSpeed, 0.0f, StateTimer);
      // A factor above 0 keeps Move from calling EaseSpeed, which would pull the speed back up
      // towards MaxSpeed.
      SlowFactor = 1.0f;
      break;
    default: break;
  }

  // This return also bypasses the RunState steps, so StateTimer stands still there, and PlaceAt
  // sets Speed to MaxSpeed on each such frame.
  if (CraftController* craft = Craft.get(); craft && craft->CraftState == CraftController::kOnFollower) {
    // On a track follower the anchor follows the craft.
    PlaceAt(craft->transform()->position());
    return;
  }
  const float dt = Time::deltaTime();
  switch (RunState) {
    case kIdle: {
      GameFlowManager* flow = GameFlowManager::Instance();
      if (flow && !flow->LevelSceneLoaded && flow->NotInGamePanel()) return;
      StateTimer += dt;
      if (StateTimer > kIdleWait) {
        IsReady = true;
        RunController* rc = RunController::Instance();
        // The flags are tested as held, not as fresh presses, so a button already down when the
        // wait ends starts the run.
        if (rc && (rc->RightPressed || rc->LeftPressed)) {
          RunState = kAccelerate;
          StateTimer = 0.0f;
          Speed = 0.0f;
          Halted = false;
          JunctionTags();  // made now, not in the ride's first move
          state->SetState(GameState::kRunning);
        }
      }
      return;
    }
    case kAccelerate:
      if (Halted) return;
      StateTimer += dt;
      // The speed rises linearly over one second: with a MaxSpeed of 40 it is 20 after half a
      // second.
      Speed = Mathf::Lerp(0.0f, MaxSpeed, StateTimer);
      if (StateTimer > 1.0f) {
        RunState = kCruise;
        StateTimer = 0.0f;
      }
      Move();
      return;
    case kCruise: Move(); return;
    case kDecelerate:
      StateTimer += dt;
      Speed = Mathf::Lerp(MaxSpeed, 0.0f, StateTimer);
      Move();
      return;
    case kCountdown:
      StateTimer -= dt;
      if (StateTimer < 0.0f) RunState = kIdle;
      return;
    default: return;
  }
}

void TrackRunner::Move() {
  // While a brake or lean holds SlowFactor above 0, easing towards MaxSpeed would work against it.
  if (SlowFactor <= 0.0f) EaseSpeed();
  if (GameFlowManager* flow = GameFlowManager::Instance(); flow && flow->SceneBActive) {
    Speed = 30.0f;
    ExtraSpeed = 0.0f;
  }
  TrackSpline* before = Spline.get();
  // The call below can replace the spline, the position and the direction at a junction, so all
  // three go in as locals and are read back afterwards.
  TrackSpline* spline = before;
  int direction = Forward ? 1 : -1;
  float position = TrackPosition;
  Vector3 point =
      before->MoveThroughConnections(spline, position, direction, (Speed + ExtraSpeed) * Time::deltaTime(),
                                     SplineClamping::Clamp, JunctionTags());
  TrackPosition = position;
  transform()->setPosition(point);
  if (spline != before) {
    Spline = spline;
    // The camera lags behind at the junction and catches up.
    if (GameObject* cam = MainCameraObject())
      if (auto* follow = cam->GetComponentInParent<FollowCamera>()) follow->SetFollowRate(6.0f);
  }
  transform()->setRotation(spline->OrientationAt(TrackPosition));
  Forward = direction >= 0;
  // Both ends of a closed spline are the same point. Without the step back to 0, a forward runner
  // would stay clamped at the end of the loop.
  if (spline->closed() && TrackPosition == 1.0f) TrackPosition = 0.0f;
}

// The tags are rebuilt only when the spline, its name or the craft's side changes. The side
// compares world z, not positions along the spline. The returned reference is to a shared buffer
// that a later call may overwrite.
const std::vector<std::string>& TrackRunner::JunctionTags() const {
  TrackSpline* spline = Spline.get();
  if (!spline) {
    tags_.clear();
    tagsSpline_ = nullptr;
    return tags_;
  }
  CraftController* craft = Craft.get();
  const bool far = craft && craft->transform()->position().z > transform()->position().z;
  const std::string& name = spline->gameObject()->name();
  if (spline == tagsSpline_ && far == tagsFar_ && name == tagsName_) return tags_;
  tagsSpline_ = spline;
  tagsFar_ = far;
  tagsName_ = name;
  // The words of the name and the side, written over the last tags in their memory (made with room for a
  // usual name), so that a craft changing sides or splines allocates nothing.
  if (tagsText_.capacity() < kTagRoom) tagsText_.reserve(kTagRoom);
  tagsText_.assign(name).append(flow_config::kJunctionMiddle);
  tagsText_.append(far ? flow_config::kJunctionFarSide : flow_config::kJunctionNearSide);
  constexpr const char* kSpaces = " \t\n\v\f\r";
  size_t count = 0;
  for (size_t at = tagsText_.find_first_not_of(kSpaces); at != std::string::npos;
       at = tagsText_.find_first_not_of(kSpaces, at)) {
    // For the last word find_first_of returns npos; the minimum turns that into the text's size,
    // so end - at is the word's length.
    const size_t end = std::min(tagsText_.find_first_of(kSpaces, at), tagsText_.size());
    if (count == tags_.size()) tags_.emplace_back().reserve(kTagRoom);
    tags_[count++].assign(tagsText_, at, end - at);
    at = end;
  }
  // Drops tags left over from an earlier name with more words.
  tags_.resize(count);
  return tags_;
}

void TrackRunner::EaseSpeed() {
  const float dt = Time::deltaTime();
  // The factor grows by 0.5 per second: with a BoostAmount of 1 it is 0.5 after one second, and
  // the boost ends after two. It is applied to the current Speed each frame, so the approach is
  // faster than a plain linear ramp.
  if (BoostTime > 0.0f) {
    BoostTime -= 0.5f * dt;
    Speed = Mathf::Lerp(Speed, BoostTarget, BoostAmount - BoostTime);
  } else if (Mathf::Abs(Speed - MaxSpeed) > 0.02f) {
    // After a boost the factor towards the maximum grows by 0.25 per second.
    BoostTime -= 0.25f * dt;
    // BoostTime runs below 0 here, hence the absolute value. StartBoost accepts such a value as
    // "no boost running".
    Speed = Mathf::Lerp(Speed, MaxSpeed, Mathf::Abs(BoostTime));
  }
}

void TrackRunner::AdvanceDistance() {
  TrackSpline* spline = Spline.get();
  GameState* state = GameState::Instance();
  if (!spline || !state) return;
  if (BonusTimer > 0.0f) {
    BonusTimer -= Time::fixedDeltaTime();
    if (BonusTimer <= 0.0f)
      if (RunController* rc = RunController::Instance()) rc->SetBonusColour(0);
  }
  // The extra speed grows with the distance: 1000 gives 2 and 5000 gives 10. It is added to Speed
  // only inside Move.
  if (state->DistanceSpeedup && Speed < kSpeedupLimit) ExtraSpeed = TotalDistance * 0.002f;
  const float d = spline->DistanceAt(TrackPosition);
  SplineDistance = d;
  // On a loop of length 1000, going from 990 to 5 gives -985; if that is below the negative limit,
  // it is corrected to 5 + 1000 - 990 = 15.
  float delta = d - PreviousSplineDistance;
  // The parameter wrapped past the end of the loop.
  if (delta < -kDistanceJumpLimit) delta = d + spline->length() - PreviousSplineDistance;
  if (BonusTimer > 0.0f) {
    // Only the surplus is added here, since the plain delta follows below. With a multiplier of 3
    // and a delta of 2, the bonus is 4 and the total grows by 6.
    float bonus = delta * static_cast<float>(BonusMultiplier - 1);
    BonusDistance += bonus;
    TotalDistance += bonus;
  }
  // A jump (a warp, a respawn) adds nothing.
  if (delta < kDistanceJumpLimit) TotalDistance += delta;
  if (RunStats* stats = RunStats::Instance()) stats->SetScore(TotalDistance);
  PreviousSplineDistance = d;
}

// Starts the ride directly, without the idle wait and the steering press that Update asks for.
void TrackRunner::StartRun() {
  IsReady = true;
  RunState = kAccelerate;
  StateTimer = 0.0f;
  Halted = false;
  // The junction tags of the spline the run starts on are made now, not in the ride's first move.
  JunctionTags();
  if (GameState* state = GameState::Instance()) state->SetState(GameState::kRunning);
}

// TotalDistance is kept because EndRun needs it. On an open spline this only slows the runner
// down; ending the run is left to the caller, as CompleteObjective does.
void TrackRunner::StopRun() {
  RunState = kDecelerate;
  BonusDistance = 0.0f;
  StateTimer = 0.0f;
  PreviousSplineDistance = 0.0f;
  if (Spline && Spline->closed())
    if (RunStats* stats = RunStats::Instance()) stats->EndRun(TotalDistance);
}

void TrackRunner::StartCountdown() {
  RunState = kCountdown;
  float duration = 0.0f;
  if (GameObject* cam = MainCameraObject())
    if (auto* easer = cam->GetComponent<CameraFovEaser>()) duration = easer->Duration;
  // A Duration of 5 gives a countdown of 3.75 seconds. Without an easer the timer starts at -1.25,
  // so the next countdown step goes straight to idle.
  StateTimer = duration - 1.25f;
}

// A target of -1 asks for one and a half times MaxSpeed, so 40 becomes 60. A boost already running
// takes the new amount and target but keeps its remaining time.
void TrackRunner::StartBoost(float amount, float targetSpeed) {
  if (targetSpeed == -1.0f) targetSpeed = 1.5f * MaxSpeed;
  BoostAmount = amount;
  BoostTarget = targetSpeed;
  if (BoostTime <= 0.0f) BoostTime = amount;
}

// Speed is set before the spline check, so it changes even when there is no spline to be placed
// on.
void TrackRunner::PlaceAt(const Vector3& worldPoint) {
  Speed = MaxSpeed;
  TrackSpline* spline = Spline.get();
  if (!spline || !spline->isInitialized()) return;
  TrackPosition = spline->NearestFraction(worldPoint);
  transform()->SetPositionAndRotation(spline->PositionAt(TrackPosition),
                                      spline->OrientationAt(TrackPosition));
}

void TrackRunner::PlaceAtStart() {
  TrackSpline* spline = Spline.get();
  if (!spline || !spline->isInitialized()) return;
  Vector3 p = spline->PositionAt(StartPosition);
  if (transform()->position() != p) transform()->setPosition(p);
  Quaternion q = spline->OrientationAt(StartPosition);
  if (transform()->rotation() != q) transform()->setRotation(q);
}

// BoostTarget is reset together with MaxSpeed so that no old boost goal remains. Closed splines
// restart from a maximum of 10, whatever the start speed was.
void TrackRunner::ResetSpeed() {
  MaxSpeed = BoostTarget = Spline && Spline->closed() ? 10.0f : BaseMaxSpeed;
  Speed = 0.0f;
  ExtraSpeed = 0.0f;
  BoostTime = 0.0f;
}

// TrackPosition and the transform stay as they are; moving the runner back is up to the caller.
void TrackRunner::ResetDistance() {
  TotalDistance = 0.0f;
  BonusDistance = 0.0f;
  PreviousSplineDistance = 0.0f;
  ResetSpeed();
  RunState = kIdle;
}

// Meant for repeated calls, as each covers one frame's share of the way. With a base of 40, an x
// of 10 heads for 50, and an x of 0 heads back to 40 at four times that rate.
void TrackRunner::NudgeMaxSpeed(float x) {
  const float k = x == 0.0f ? 2.0f : 0.5f;
  MaxSpeed = Mathf::Lerp(MaxSpeed, BaseMaxSpeed + x, k * Time::deltaTime());
}

// Brake and lean slowdowns share one ramp: a change of the held flag restarts it from where it is.
void TrackRunner::SwitchSlowing(bool held) {
  // Pressing starts the ramp at 0 and cancels a boost. Releasing keeps SlowFactor and remembers it
  // in SlowStart, so the recovery factor SlowStart - SlowFactor begins at 0 and the speed does not
  // jump.
  if (held == Slowing) return;
  SlowStart = SlowFactor;
  if (held) {
    SlowFactor = 0.0f;
    BoostTime = 0.0f;
  }
  Slowing = held;
}

void TrackRunner::Brake(bool held) {
  if (!BrakeEnabled) return;
  const float dt = Time::deltaTime();
  SwitchSlowing(held);
  if (held && SlowFactor < 1.0f) {
    SlowFactor += 0.25f * dt;
    Speed = Mathf::Lerp(Speed, 0.0f, SlowFactor);
  } else if (!held && SlowFactor > -1.0f) {
    // Released at 0.5, SlowFactor reaches 0 after two seconds, with a recovery factor of 0.5; from
    // then on Move eases the speed as well.
    SlowFactor -= 0.25f * dt;
    Speed = Mathf::Lerp(Speed, MaxSpeed, SlowStart - SlowFactor);
  }
}

void TrackRunner::LeanSlowdown(bool held, float rate) {
  const float dt = Time::deltaTime();
  SwitchSlowing(held);
  if (held && SlowFactor < 1.0f) {
    const float x = 2.0f * (SlowFactor + dt * rate);
    // A quadratic ease in and out whose halves meet at 0.5 when x is 1. From a SlowFactor of 0
    // with dt * rate at 0.1, x is 0.2, e is 0.02 and the new factor is 0.02.
    const float e = x < 1.0f ? 0.5f * x * x : -0.5f * ((x - 1.0f) * (x - 3.0f) - 1.0f);
    SlowFactor = 0.8f * SlowFactor + e;
    Speed = Mathf::Max(0.1f, Mathf::Lerp(Speed, 20.0f, SlowFactor));
  } else if (!held && SlowFactor > -1.0f) {
    SlowFactor -= 0.5f * dt;
    Speed = Mathf::Lerp(Speed, MaxSpeed, SlowStart - SlowFactor);
  }
}

// A second bonus sets the timer back to 3 instead of adding to it, while the multipliers add up.
void TrackRunner::AddDistanceBonus(int n) {
  BonusTimer = 3.0f;
  BonusMultiplier += n;
  if (RunController* rc = RunController::Instance()) rc->SetBonusColour(n);
}

void TrackRunner::AddStuntDistance(float x) {
  if (!(x > 0.0f)) return;
  const int m = BonusTimer > 0.0f ? BonusMultiplier : 1;
  // Rounded up to whole units: an x of 50 gives 2.5 and so 3, and with a running multiplier of 3
  // it gives 7.5 and so 8.
  const float added = static_cast<float>(Mathf::CeilToInt(x * 0.05f * static_cast<float>(m)));
  BonusDistance += added;
  TotalDistance += added;
}

// A duration that is not above 0 returns the end value and avoids a division by zero. From 0 with
// a change of 10 over 2 seconds, t = 0.5 gives 1.25 and t = 1 gives 5. t is not clamped, so
// callers must stop at the duration.
float TrackRunner::EaseInOut(float t, float start, float change, float duration) {
  if (!(duration > 0.0f)) return start + change;
  t /= duration / 2.0f;
  if (t < 1.0f) return change / 2.0f * t * t + start;
  t -= 1.0f;
  return -change / 2.0f * (t * (t - 2.0f) - 1.0f) + start;
}

}  // namespace trackway
