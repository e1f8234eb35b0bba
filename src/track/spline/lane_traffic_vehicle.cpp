/*
 * Takes one vehicle through a cycle on each step: wait out WaitTimer, appear ahead of the runner,
 * then drive until MoveAlong starts a new wait. Two positions are kept apart: the object's
 * transform follows the spline through Fraction, while the local x of Body holds the lane. Drive
 * settles LaneState, Speed and the lane first, and MoveAlong then travels with that Speed in the
 * same step. Cruise leaves its state through TryLaneChange, which sets LaneTarget, or by setting
 * MatchSpeed for a vehicle found with Probe.
 */
#include "track/spline/lane_traffic_vehicle.h"

#include <cmath>

#include "flow/run/track_runner.h"
#include "platform/core/application.h"
#include "platform/core/fields.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/math/mathf.h"
#include "platform/math/random.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/primitive_colliders.h"
#include "platform/spline/track_spline.h"
#include "track/spline/track_lanes.h"
#include "track/track_config.h"

namespace trackway {

void LaneTrafficVehicle::Reflect(Fields& f) {
  Super::Reflect(f);
  f("Spline", Spline);
  f("Clamping", Clamping);
  f("StartFraction", StartFraction);
  f("Speed", Speed);
  f("Forward", Forward);
  f("UpdateMode", UpdateMode);
  f("Body", Body);
  f("Calm", Calm);
  f("Lane", Lane);
  f("Eager", Eager);
}

float LaneTrafficVehicle::LaneWidth() const { return Lanes ? Lanes->LaneWidth : 0.0f; }
float LaneTrafficVehicle::RunDistance() const { return Runner ? Runner->TotalDistance : 0.0f; }

void LaneTrafficVehicle::Start() { StartCoroutine(StartRoutine()); }

Coroutine LaneTrafficVehicle::StartRoutine() {
  Runner = Object::FindObjectOfType<TrackRunner>();
  Lanes = Spline ? Spline->GetComponent<TrackLanes>() : nullptr;
  Fraction = StartFraction;
  Speed = Mathf::Abs(Speed);
  SpeedCap = Speed;
  CachedTransform = transform();
  transform()->setPosition(kHiddenPosition);
  Timer = Random::Range(0.1f, 2.0f);
  WaitTimer = static_cast<float>(Random::Range(0, 12));
  // The quarter turn about y lays the body's local x axis along the track, which is why BodyLength
  // is read from the box's x size further down.
  if (Body) Body->setLocalRotation(Quaternion::Euler(0.0f, Forward ? 90.0f : -90.0f, 0.0f));
  if (!Spline) co_return;
  while (Spline && !Spline->isInitialized()) co_await NextFrame{};
  if (!Spline || !Body) co_return;
  if (auto* box = Body->gameObject()->GetComponent<BoxCollider>()) BodyLength = box->size().x;
}

void LaneTrafficVehicle::Step() {
  if (!Spline || !Spline->isInitialized() || !Application::isPlaying()) return;
  const float dt = Time::fixedDeltaTime();
  if (WaitTimer > 0.0f) {
    WaitTimer -= dt;
    if (WaitTimer <= 0.0f) ShowAhead(direction(), Random::Range(0.08f, 0.1f));
    return;
  }
  if (!Placed) {
    const float w = LaneWidth();
    if (!(w > 0.0f) || !Body) return;
    const float s = static_cast<float>(direction());
    const float lanes = static_cast<float>(Lane) + 1.0f;
    Vector3 p = Body->localPosition();
    p.x = -(w * s * lanes - lanes);
    Body->setLocalPosition(p);
    Speed = SpeedCap + static_cast<float>(Random::Range(-2, 2));
    ProbeRadius = 1.5f * w;
    Placed = true;
  }
  Drive();
  MoveAlong();
}

void LaneTrafficVehicle::ShowAhead(int direction, float lead) {
  Fraction = (Runner ? Runner->TrackPosition : 0.0f) + lead;
  int dir = direction;
  Vector3 p = Spline->MoveByDistance(Fraction, dir, Speed * Time::deltaTime(),
                                     SplineClampingFromCode(Clamping), true);
  transform()->SetPositionAndRotation(p, Spline->OrientationAt(Fraction));
  Speed = SpeedCap + static_cast<float>(Random::Range(-2, 2));
  if (TryLaneChange()) {
    Body->setLocalPosition(LaneTarget);
    LaneState = kCruising;
    Timer = static_cast<float>(Random::Range(1, 3));
  }
}

// At a distance of 4000 x is 6, so the wait lies between 3 and 6; from 10000 on x is 0 or less and
// MoveAlong has to raise the result.
float LaneTrafficVehicle::NewWait() const {
  const float x = 10.0f - RunDistance() / 1000.0f;
  return Random::Range(0.5f * x, x);
}

void LaneTrafficVehicle::MoveAlong() {
  int dir = direction();
  Vector3 p = Spline->MoveByDistance(Fraction, dir, Speed * Time::deltaTime(),
                                     SplineClampingFromCode(Clamping), true);
  Forward = dir >= 0;
  transform()->SetPositionAndRotation(p, Spline->OrientationAt(Fraction));
  // A positive gap means the runner is ahead. Oncoming vehicles are also tested with one spline
  // length added, for a runner who has just passed the seam: with length 1000, the runner at 5 and
  // the vehicle at 940, the gap of -935 becomes 65 and falls into the 60 to 70 window.
  const float gap = (Runner ? Runner->SplineDistance : 0.0f) - Spline->DistanceAt(Fraction);
  const float len = Spline->length();
  bool recycle;
  if (Forward)
    recycle = gap > kForwardRecycleGap;
  else
    recycle = (kOncomingRecycleMin < gap + len && gap + len < kOncomingRecycleMax) ||
              (kOncomingRecycleMin < gap && gap < kOncomingRecycleMax);
  // A wait of 0 or less (late in a long run) would never count down: the vehicle is shown at the next step.
  if (recycle) WaitTimer = Mathf::Max(NewWait(), kShortestWait);
}

// The rays start at the front end of the body, or at its centre when BodyLength is 0. The middle
// ray is tried first and the first one to hit ends the search, so the hit need not be the nearest
// of the three.
bool LaneTrafficVehicle::Probe(float length, RaycastHit& hit) const {
  if (!Body) return false;
  const Vector3 heading = transform()->forward() * static_cast<float>(direction());
  const Vector3 o = Body->position() + heading * BodyLength * 0.5f;
  const float quarter = 0.25f * LaneWidth();
  const Vector3 origins[] = {o, o + Vector3::forward() * quarter, o + Vector3::back() * quarter};
  for (const Vector3& origin : origins)
    if (Physics::Raycast(origin, heading, hit, length, Physics::AllLayers)) return true;
  return false;
}

LaneTrafficVehicle* LaneTrafficVehicle::VehicleOf(const RaycastHit& hit) {
  Collider* c = hit.collider();
  return c ? c->GetComponentInParent<LaneTrafficVehicle>() : nullptr;
}

bool LaneTrafficVehicle::TryLaneChange() {
  const float w = LaneWidth();
  if (!(w > 0.0f) || !Body) return false;
  // Lanes are counted outwards from local x = 0. For a forward vehicle and a lane width of 4, x =
  // -6 gives e = 1; h = -1 then gives f = 3 and a target around -9, which is lane 2.
  const int e = Mathf::FloorToInt(Mathf::Abs(Body->localPosition().x) / w);
  int h;
  int f;
  Vector3 side;
  if (e == 1 || e == 2) {
    const int r = Random::RandomRangeInt(0, 100);
    // About four times in five the last direction is repeated; a try that turns out blocked still
    // counts as the last one.
    const bool back = LastLaneDir == -1 ? r > 20 : r > 80;
    h = back ? -1 : 1;
    LastLaneDir = h;
    f = e - h + 1;
    side = transform()->right() * static_cast<float>(h);
  } else if (e == 3) {
    h = 1;
    f = 3;
    side = transform()->right();
  } else {
    h = -1;
    f = 2;
    side = -transform()->right();
  }
  const float s = static_cast<float>(direction());
  side = side * s;
  const Vector3 o = Body->position() + side * 1.2f;
  // Seven rays cover the side ahead of, beside and behind the body: with BodyLength 4 and Speed 20
  // they are 6 apart and reach 18 each way. Any collider hit, not just a vehicle, cancels the
  // change before LaneTarget or LaneState is touched.
  for (int i = -3; i <= 3; ++i) {
    const Vector3 origin = o + transform()->forward() * (static_cast<float>(i) * (BodyLength + Speed * 0.1f));
    if (Physics::Raycast(origin, side, ProbeRadius, Physics::AllLayers)) return false;
  }
  const float lanes = static_cast<float>(f);
  LaneTarget = Body->localPosition();
  LaneTarget.x = Random::Range(-0.35f * w, 0.35f * w) - s * (lanes * w - lanes);
  LaneState = kChangingLanes;
  return true;
}

void LaneTrafficVehicle::Drive() {
  const float dt = Time::fixedDeltaTime();
  RaycastHit hit;
  switch (LaneState) {
    case kChangingLanes: {
      // Timer is the blend factor here but a countdown while cruising, so it is drawn anew before
      // the state goes back.
      Timer += dt * 0.05f;
      Body->setLocalPosition(Vector3::Lerp(Body->localPosition(), LaneTarget, Timer));
      if (Probe(Speed * 0.3f + 7.0f, hit) && hit.distance < 4.0f)
        if (LaneTrafficVehicle* v = VehicleOf(hit))
          Speed = Mathf::Lerp(Speed, v->Speed, Time::deltaTime() * 3.0f);
      if (Mathf::Abs(Body->localPosition().x - LaneTarget.x) <= 0.05f) {
        LaneState = kCruising;
        Body->setLocalPosition(LaneTarget);
        Timer = static_cast<float>(Random::Range(1, 6));
      }
      break;
    }
    case kMatching:
      // MatchSpeed was taken once in Cruise and does not follow the other vehicle. While one is
      // still close ahead it drops by 1 per step until it is 2 or less.
      Speed = Mathf::Lerp(Speed, MatchSpeed, Time::deltaTime() * 5.0f);
      if (Mathf::Abs(Speed - MatchSpeed) <= 0.05f) {
        LaneState = kCruising;
        Speed = MatchSpeed;
        Timer = Random::Range(0.1f, 3.0f);
      } else if (MatchSpeed > 2.0f && Probe(Speed * 0.1f + 1.0f, hit) && VehicleOf(hit)) {
        MatchSpeed -= 1.0f;
      }
      break;
    default: Cruise(); break;
  }
}

void LaneTrafficVehicle::Cruise() {
  const float dt = Time::fixedDeltaTime();
  RaycastHit hit;
  if (SpeedCap < kSpeedCapLimit) SpeedCap += RunDistance() * kSpeedCapGrowth;
  if (Timer > 0.0f && !Calm) {
    Timer -= dt;
    if (Timer <= 0.0f) {
      Timer = static_cast<float>(Random::Range(1, 3));
      if (Eager) {
        if (TryLaneChange()) return;
      } else if (Speed > 3.0f && Random::RandomRangeInt(0, 100) > 40) {
        if (TryLaneChange()) return;
      } else if (Speed < SpeedCap && !Probe(2.0f, hit)) {
        Speed += static_cast<float>(Random::Range(1, 2));
      }
    }
  }
  if (Speed < SpeedCap && !Probe(3.0f, hit))
    Speed = Mathf::Lerp(Speed, Speed + 0.15f, Time::fixedTime() * 40.0f);
  if (!Probe(Speed * 0.3f + 7.0f, hit)) return;
  Collider* c = hit.collider();
  LaneTrafficVehicle* v = VehicleOf(hit);
  if (!c || !v || !c->gameObject()->CompareTag(track_config::kVehicleTag)) return;
  if (!(v->Speed < Speed || hit.distance < 4.0f)) return;
  const int r = Random::RandomRangeInt(0, 100);
  if (Eager || (r > 80 && !Calm)) {
    if (TryLaneChange()) return;
  }
  MatchSpeed = v->Speed;
  // The distance that counts as close grows with the speed difference: at 15 behind a vehicle at
  // 10 it is 9. If the collider's parent bears this object's name, Speed then drops to 11 and
  // MatchSpeed to 10; a result of 0 or less becomes 1.1, which keeps the vehicle rolling.
  if (hit.distance < Mathf::Abs(Speed - v->Speed) + 4.0f) {
    Transform* parent = c->transform()->parent();
    const bool sameName = parent && parent->gameObject()->name() == gameObject()->name();
    const float g = sameName ? Speed - 4.0f : Speed;
    if (sameName || g <= 0.0f) {
      Speed = g <= 0.0f ? 1.1f : g;
      MatchSpeed = Speed - 1.0f;
    }
  }
  LaneState = kMatching;
}

// Clearing Placed makes Step set the lane and draw the speed again once the wait is over; SpeedCap
// keeps what it has grown to.
void LaneTrafficVehicle::ResetState(bool /*keepProgress*/) {
  Fraction = StartFraction;
  Placed = false;
  LaneState = kCruising;
  WaitTimer = static_cast<float>(Random::Range(0, 12));
  transform()->setPosition(kHiddenPosition);
}

}  // namespace trackway
