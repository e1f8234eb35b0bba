// The craft in the air: leaving the ground (a launch, or rolling off an edge), the flight with gravity, air
// steering, the turn toward the landing and the spin stunt, and the graded landing.
#include "flow/craft/craft_audio.h"
#include "flow/craft/craft_controller.h"
#include "flow/craft/rider.h"
#include "flow/craft/stunt_picker.h"
#include "flow/run/run_controller.h"
#include "flow/run/track_runner.h"
#include "platform/core/debug.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/math/mathf.h"
#include "platform/math/quaternion.h"
#include "platform/physics/physics.h"
#include "track/spline/track_follower.h"

namespace trackway {

// VerticalSpeed is positive downward: a launch sets it negative and gravity raises it through 0
// into the fall. Until Launched is set, a step either turns the craft upright or launches it; the
// flight itself starts with the following step.
void CraftController::AirStep() {
  Transform* t = transform();
  const float dt = Time::deltaTime();
  if (!Launched) {
    if (Airborne && !IsLaunchTag(SurfaceTag)) {
      // Rolled off an edge without a launch: turn upright; the position stays.
      if (t->up() != Vector3::up()) {
        // The blend grows by 2 per second and is applied to the rotation already reached, so the
        // craft is upright after half a second at the latest. A value other than 0 also tells
        // Launch to give no side speed.
        FallRecovery += 2.0f * dt;
        t->setRotation(Quaternion::Slerp(
            t->rotation(), Quaternion::LookRotation(TrackForward(), Vector3::up()), FallRecovery));
      }
      return;
    }
    Launch();
    return;
  }

  AirTime += dt;
  const Vector3 position = t->position();
  // The probes sit one unit along the world's z axis, not the craft's, so the spin does not swing
  // them around.
  FrontProbePosition = position + Vector3(0.0f, 0.0f, 1.0f);
  BackProbePosition = position + Vector3(0.0f, 0.0f, -1.0f);
  if (AirProbeFront) AirProbeFront->setPosition(FrontProbePosition);
  if (AirProbeBack) AirProbeBack->setPosition(BackProbePosition);

  RaycastHit d;
  const bool dHit = Ray(position, -t->up(), d, 99.0f);
  // With nothing hit the distance counts as 0, which rules out the spin and, once the fall is
  // faster than 3, the side steering as well.
  const float dDistance = dHit ? d.distance : 0.0f;
  // Taken before gravity is added, so this step moves by the old speed and the gain shows in the
  // next one.
  const Vector3 fall = t->up() * -VerticalSpeed * dt;
  if (VerticalSpeed < kMaxFallSpeed) VerticalSpeed += kGravity * dt;

  StuntPicker* picker = StuntPicker::Instance();
  // ClearAhead is reached only when the craft falls faster than 3, and it can write the rider's
  // lean, so the order of this test matters.
  if ((VerticalSpeed <= 3.0f || ClearAhead()) && dDistance >= 1.0f && picker && picker->TotalAngle() >= 1)
    Spin();

  if (dHit && dDistance < 3.0f && VerticalSpeed > 3.0f) {
    // Turn toward the landing, facing whichever way along the track is nearer.
    const Vector3 runnerForward = Runner ? Runner->transform()->forward() : t->forward();
    // With 120 degrees to the runner's forward and 60 to its backward the craft counts as
    // reversed.
    Reversed = Mathf::Abs(Vector3::Angle(t->forward(), -runnerForward)) <
               Mathf::Abs(Vector3::Angle(t->forward(), runnerForward));
    const float y0 = t->eulerAngles().y;
    AlignBlend += 2.5f * dt;
    t->setRotation(
        Quaternion::Slerp(t->rotation(), Quaternion::LookRotation(TrackForward(), d.normal), AlignBlend));
    // The turn made by the alignment counts toward the stunt, since LandStunt grades SpinAngle.
    // DeltaAngle handles the wrap: from 359 to 1 degrees is +2.
    SpinAngle += Mathf::DeltaAngle(y0, t->eulerAngles().y);
  }
  // A launch tag still set when AirStep next runs with Launched false would launch the craft
  // again.
  if (dHit && dDistance < 1.0f && VerticalSpeed > 3.0f) SurfaceTag.clear();
  if (VerticalSpeed > -3.0f && Model) {
    const Vector3 runnerDown = Runner ? -Runner->transform()->up() : Vector3::down();
    if (Ray(t->position(), runnerDown, 30.0f)) {
      ModelBlend += 5.0f * dt;
      Model->setRotation(Quaternion::Lerp(Model->rotation(), t->rotation(), ModelBlend));
    }
  }

  RunController* rc = RunController::Instance();
  // Left adds and right subtracts 12.5 per second; the limit is tested before the step.
  if (rc && rc->LeftPressed && SideSpeed < kAirSteerLimit)
    SideSpeed += 25.0f * dt * 0.5f;
  else if (rc && rc->RightPressed && SideSpeed > -kAirSteerLimit)
    SideSpeed -= 25.0f * dt * 0.5f;

  if (SideSpeed == 0.0f || (dDistance <= 1.0f && VerticalSpeed > 3.0f)) {
    t->setPosition(t->position() + fall);
  } else {
    const float s = dt * SideSpeed;
    // Steering costs height: at SideSpeed 5 and dt 0.02, s is 0.1 and the fall speed grows by 0.1
    // on top of gravity.
    if (VerticalSpeed < kMaxFallSpeed) VerticalSpeed += Mathf::Abs(s);
    Vector3 p = t->position() + fall;
    const Vector3 probe = SideSpeed > 0.0f ? (AirProbeBack ? AirProbeBack->position() : BackProbePosition)
                                           : (AirProbeFront ? AirProbeFront->position() : FrontProbePosition);
    if (!Ray(probe, -t->up(), kEdgeRay)) {
      // Nothing below the side it moves to: no steering.
      SideSpeed = 0.0f;
    } else {
      Transform* along = AirProbeBack ? AirProbeBack.get() : (Runner ? Runner->transform() : t);
      const Vector3 dir = SideSpeed <= 0.0f ? -along->right() : along->right();
      // Looks one unit to the side from the probe and from the new position; a hit at either
      // cancels the side move but keeps the fall already in p.
      if (Ray(probe, dir, 1.0f) || Ray(p, dir, 1.0f)) {
        SideSpeed = 0.0f;
      } else {
        // The parent's right is used because the craft's own turns with the spin, which would bend
        // the steering round in a circle.
        Transform* parent = t->parent();
        p += (parent ? parent->right() : t->right()) * s;
      }
    }
    t->setPosition(p);
  }
  CraftState = kInAir;
}

// Looks down from one unit along world x. No hit within 2 units, or a face turned almost straight
// toward -x, counts as clear; otherwise the side speed is handed to the rider as lean.
bool CraftController::ClearAhead() {
  Transform* t = transform();
  RaycastHit hit;
  if (Ray(t->position() + Vector3::right(), -t->up(), hit, 2.0f) && hit.normal.x > -0.9f) {
    if (Rider) Rider->Lean = SideSpeed;
    return false;
  }
  return true;
}

void CraftController::Spin() {
  StuntPicker* picker = StuntPicker::Instance();
  // The absolute value is compared because a reversed craft spins toward negative angles. The last
  // step may go past the total.
  if (!picker || !(Mathf::Abs(SpinAngle) < static_cast<float>(picker->TotalAngle()))) return;
  const float d = Time::deltaTime() * static_cast<float>(picker->TurnRate() * (Reversed ? -1 : 1));
  SpinAngle += d;
  transform()->Rotate(Vector3::up(), d, Space::Self);
}

void CraftController::Launch() {
  CraftState = kLaunched;
  PlaySound(7);
  if (LaunchIndex < 0 || LaunchIndex >= static_cast<int>(LaunchTable.size())) {
    Debug::LogError("CraftController on {}: launch index {} is out of range", gameObject()->name(),
                    LaunchIndex);
    LaunchIndex = 0;
  }
  VerticalSpeed = static_cast<float>(LaunchTable[static_cast<size_t>(LaunchIndex)]);
  if (SurfaceTag == flow_config::kHopTag) VerticalSpeed = -4.0f;
  Launched = true;
  const float lean = Rider ? Rider->Lean : 0.0f;
  // Half the lean becomes side speed, mirrored when the craft faces backward: a lean of 4 gives -2
  // when reversed.
  SideSpeed = FallRecovery != 0.0f ? 0.0f : (Reversed ? -lean : lean) * 0.5f;
  if (Rider) Rider->Lean = 0.0f;
  AlignBlend = ModelBlend = 0.0f;
  AirTime = SpinAngle = 0.0f;

  StuntPicker* picker = StuntPicker::Instance();
  int kind = 0;
  if (SurfaceTag == flow_config::kFollowerExitTag || FollowerExit) {
    // A long ride on a carrier earns a picked stunt, a short one the first.
    if (picker) kind = Follower && Follower->Value > 0.9f ? picker->Pick() : picker->PickFirst();
  } else if (SurfaceTag == flow_config::kJumpTag) {
    if (picker) kind = picker->Pick();
  } else {
    VerticalSpeed = -7.0f;
    if (picker) kind = picker->PickDefault();
  }
  if (Rider) Rider->SetAnimState(PlayerRider::kStuntLaunch, kind);
  FollowerExit = false;
}

// The tag is set first because Launch chooses the stunt and the speed by it.
void CraftController::LaunchFrom(const std::string& tag) {
  SurfaceTag = tag;
  Launch();
}

void CraftController::Land(const RaycastHit& hit) {
  PlaySound(8);
  GameObject* surface = hit.gameObject();
  LandingEffect = LandingEffects[surface && surface->CompareTag(flow_config::kLandingEffectTag) ? 1 : 0];
  if (GameObject* effect = LandingEffect.get()) {
    // The effect takes the normal's components as Euler degrees.
    effect->transform()->setRotation(Quaternion::Euler(hit.normal.x, hit.normal.y, hit.normal.z));
    effect->transform()->setPosition(hit.point + hit.normal * 0.2f);
    effect->SetActive(true);
  }
  LandStunt();
}

// Grades the spin and ends the flight. The miss must be taken before SpinAngle is cleared.
// DeltaAngle works round the circle, so 340 against 360 misses by 20, and no spin at all misses by
// 0. On a follower there is no boost, landing pose or fall, but the flight state is still reset.
void CraftController::LandStunt() {
  if (Rider && Reversed) Rider->Lean = -Rider->Lean;
  LaunchIndex = 0;
  // A flip of direction in the air counts a half turn as the full stunt.
  const float goal = Reversed != LastReversed ? 180.0f : 360.0f;
  const float miss = Mathf::DeltaAngle(SpinAngle, goal);
  AirTime = SpinAngle = 0.0f;
  if (CraftState != kOnFollower) {
    StuntPicker* picker = StuntPicker::Instance();
    if (picker && picker->CurrentValue() >= 1 && Runner)
      Runner->StartBoost(kLandingBoost, Runner->MaxSpeed * kLandingBoostSpeed);
    if (Rider) {
      Rider->SetAnimState(PlayerRider::kLanding, Reversed ? 1 : 0);
      if (Mathf::Abs(miss) > kLandingMiss) Rider->Fall();
    }
  }
  FallRecovery = 0.0f;
  Launched = false;
  // The next landing compares with this facing to tell whether the craft flipped during that
  // flight.
  LastReversed = Reversed;
}

}  // namespace trackway
