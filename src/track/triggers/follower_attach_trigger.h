#pragma once
// The zone where the craft attaches to the level's track follower and rides it along Spline (while not
// blocked: the carrier blocks the zone for a moment after a ride ends).
#include "flow/run/track_object.h"
#include "platform/core/fields.h"

namespace trackway {

class CraftController;
class TrackSpline;

class FollowerAttachTrigger : public TrackObject {
  TRACKWAY_COMPONENT(FollowerAttachTrigger, TrackObject)

 public:
  Ref<TrackSpline> Spline;
  int ExitLean = 0;
  float TargetSpeed = 35.0f;
  // Lift of the carrier along its up axis (when above 0).
  float HeightOffset = 0.0f;
  Ref<CraftController> Craft;
  bool Blocked = false;
  float BlockTime = 0.0f;

  void Reflect(Fields& f) override;

  void Block(float seconds) {
    Blocked = true;
    BlockTime = seconds;
  }
  // The carrier lets go of this zone's ride (the argument is ignored).
  void ResetState(bool keepProgress) override;

  void Awake() override;
  void Update() override;
  void OnTriggerEnter(Collider* other) override { Touch(other); }
  void OnTriggerStay(Collider* other) override { Touch(other); }

 private:
  void Touch(Collider* other);
};

}  // namespace trackway
