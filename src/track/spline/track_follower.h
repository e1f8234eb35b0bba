#pragma once
// The carrier that the craft can ride along a spline of its own (a rail, a current, a lift). The craft
// attaches through a FollowerAttachTrigger; the carrier then runs along the trigger's spline, its speed
// blending from the runner's to the trigger's target, and the companion body (the craft) catches up with it.
// The ride ends at the end of an open spline (a closed one starts over) or when a control is pressed after
// both were released; the trigger is then blocked for kBlockTime so that the craft does not attach again at
// once, and the craft leaves with a launch.
//
// The carrier's collider is half as high while the craft is in the air and half as wide and deep on the
// ground, with its centre at kAirCentreHeight in the air.
#include "platform/core/fields.h"
#include "platform/core/mono_behaviour.h"
#include "platform/math/vector3.h"

namespace trackway {

class BoxCollider;
class CraftController;
class FollowerAttachTrigger;
class Renderer;
class TrackSpline;
class Transform;

class TrackFollower : public MonoBehaviour {
  TRACKWAY_COMPONENT(TrackFollower, MonoBehaviour)

 public:
  static constexpr float kBlockTime = 0.5f;
  static constexpr float kAirCentreHeight = 0.15f;

  // ---- scene data ----
  Ref<trackway::Renderer> CarrierRenderer;
  Ref<CraftController> Craft;
  Ref<BoxCollider> Box;
  Ref<Transform> Body;
  // ---- state ----
  float Speed = 0.0f;
  float Ramp = 0.0f;
  bool Moving = false;
  Ref<TrackSpline> Spline;
  Ref<FollowerAttachTrigger> Rider;
  float Fraction = 0.0f;
  // Progress of the current ride: the spline fraction reached minus the fraction where it began.
  float Value = 0.0f;
  bool Riding = false;
  // The lean that the ride's trigger adds to the rider's lean when the craft leaves the carrier.
  int ExitLean = 0;
  Vector3 AirSize;
  Vector3 GroundSize;
  Vector3 GroundCenter;
  Vector3 AirCenter;
  float StartFraction = 0.0f;
  bool Hold = false;
  float Catchup = 0.0f;
  Vector3 BodyRest;
  float TargetSpeed = 0.0f;
  Vector3 Target;

  void Reflect(Fields& f) override;

  // A ride along the spline from the point nearest the carrier, starting at the speed given.
  void Attach(TrackSpline* spline, FollowerAttachTrigger* trigger, float speed);
  // Whether the trigger is not the one whose ride the carrier carries.
  bool IsOtherRider(const FollowerAttachTrigger* trigger) const { return Rider.get() != trigger; }
  void ReleaseRider(const FollowerAttachTrigger* trigger) {
    if (Rider.get() == trigger) Rider = nullptr;
  }
  // The carrier back to idle: hidden, no ride, at the start of no spline.
  void ResetCarrier();

  void Awake() override;
  void FixedUpdate() override;

 private:
  void ShapeCollider();
  void MoveStep(float dt);
  void EndRide();
  void ShowCarrier(bool shown);
};

}  // namespace trackway
