/*
 * Drives a carrier along a spline in fixed steps. Attach stores the start values of a ride and
 * sets Moving; FixedUpdate then runs MoveStep until the end of the spline or a new control press,
 * when EndRide takes over. Ramp and Catchup start at zero and grow with time, so that the gaps in
 * speed and position close gradually. Attach must come first, since MoveStep blends from the speed
 * and body position it stores.
 */
#include "track/spline/track_follower.h"

#include "flow/craft/craft_controller.h"
#include "flow/run/game_state.h"
#include "flow/run/run_controller.h"
#include "flow/run/track_runner.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/math/mathf.h"
#include "platform/physics/primitive_colliders.h"
#include "platform/render/renderer.h"
#include "platform/spline/track_spline.h"
#include "track/triggers/follower_attach_trigger.h"

namespace trackway {

void TrackFollower::Reflect(Fields& f) {
  Super::Reflect(f);
  f("CarrierRenderer", CarrierRenderer);
  f("Craft", Craft);
  f("Box", Box);
  f("Body", Body);
}

void TrackFollower::Awake() {
  if (!Box) return;
  const Vector3 s = Box->size();
  const Vector3 c = Box->center();
  // A box of size (2, 2, 4) gives (2, 1, 4) in the air and (1, 2, 2) on the ground. Both are taken
  // here, before ShapeCollider overwrites the box's own size.
  AirSize = Vector3(s.x, s.y * 0.5f, s.z);
  GroundSize = Vector3(s.x * 0.5f, s.y, s.z * 0.5f);
  GroundCenter = c;
  AirCenter = Vector3(c.x, kAirCentreHeight, c.z);
}

void TrackFollower::Attach(TrackSpline* spline, FollowerAttachTrigger* trigger, float speed) {
  Hold = true;
  Rider = trigger;
  ExitLean = trigger ? trigger->ExitLean : 0;
  Spline = spline;
  Fraction = StartFraction = spline ? spline->NearestFraction(transform()->position()) : 0.0f;
  Value = 0.0f;
  Moving = true;
  Speed = speed;
  TargetSpeed = trigger ? trigger->TargetSpeed : speed;
  Ramp = 0.0f;
  Riding = false;
  Catchup = 0.0f;
  BodyRest = Body ? Body->position() : transform()->position();
}

void TrackFollower::ResetCarrier() {
  ShowCarrier(false);
  Moving = false;
  Fraction = 0.0f;
  Spline = nullptr;
  Rider = nullptr;
}

void TrackFollower::ShowCarrier(bool shown) {
  if (CarrierRenderer) CarrierRenderer->setEnabled(shown);
}

void TrackFollower::ShapeCollider() {
  if (!Box) return;
  const bool air = Craft && Craft->CraftState == CraftController::kInAir;
  const Vector3& size = air ? AirSize : GroundSize;
  if (Box->size() != size) {
    Box->setCenter(air ? AirCenter : GroundCenter);
    Box->setSize(size);
  }
}

void TrackFollower::FixedUpdate() {
  ShapeCollider();
  if (!Moving) return;
  RunController* rc = RunController::Instance();
  const bool anyHeld = rc && (rc->LeftPressed || rc->RightPressed);
  if (Fraction != 1.0f && (Hold || !anyHeld)) {
    GameState* state = GameState::Instance();
    // This returns before Hold is cleared, so letting go of the controls while the game is not
    // running does not arm the exit.
    if (!state || state->State != GameState::kRunning) return;
    if (!anyHeld) Hold = false;
    MoveStep(Time::fixedDeltaTime());
    Value = Fraction - StartFraction;
    ShowCarrier(true);
    Riding = true;
    return;
  }
  EndRide();
}

void TrackFollower::MoveStep(float dt) {
  TrackSpline* spline = Spline.get();
  if (!spline || !spline->isInitialized()) return;
  Transform* carrier = transform();
  Ramp += 5.0f * dt;
  // Ramp rises by 0.1 per 0.02 s step, so Speed is at TargetSpeed after about ten steps.
  Speed = Mathf::Lerp(Speed, TargetSpeed, Ramp);
  Target = spline->FastMoveClamped(Fraction, Speed * dt);
  if (Rider && Rider->HeightOffset > 0.0f) Target += carrier->up() * Rider->HeightOffset;
  Catchup += 2.0f * dt;
  carrier->setPosition(Vector3::Lerp(carrier->position(), Target, (Ramp + Catchup) * 2.0f));
  // BodyRest stays fixed during the ride; it is the growing weight that brings Body to the
  // carrier.
  if (Body)
    Body->setPosition(Vector3::Lerp(BodyRest, carrier->position(), dt * (Ramp + Catchup * Catchup) * 60.0f));
  carrier->setRotation(spline->OrientationAt(Fraction));
  // Back to 0 before FixedUpdate tests for 1, which would end the ride.
  if (Fraction >= 1.0f && spline->closed()) Fraction = 0.0f;
}

void TrackFollower::EndRide() {
  if (FollowerAttachTrigger* trigger = Rider.get()) trigger->Block(kBlockTime);
  Rider = nullptr;
  ShowCarrier(false);
  Moving = false;
  Catchup = 0.0f;
  Ramp = 0.0f;
  CraftController* craft = Craft.get();
  // A carrier speed of 30 against a MaxSpeed of 25 nudges it by 5; a slower carrier changes
  // nothing.
  if (TrackRunner* runner = craft ? craft->Runner.get() : nullptr; runner && Speed > runner->MaxSpeed)
    runner->NudgeMaxSpeed(Speed - runner->MaxSpeed);
  if (craft) craft->AttachToFollower(false, nullptr, nullptr);
}

}  // namespace trackway
