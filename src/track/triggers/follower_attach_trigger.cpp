/*
 * Hands the craft found at Awake to the track follower when a player collider touches the zone,
 * and releases it on reset. Entering and staying both lead to Touch, so a craft still inside when
 * a block ends attaches then.
 */
#include "track/triggers/follower_attach_trigger.h"

#include "flow/craft/craft_controller.h"
#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/spline/track_spline.h"
#include "track/spline/track_follower.h"
#include "track/triggers/craft_contact.h"

namespace trackway {

void FollowerAttachTrigger::Reflect(Fields& f) {
  Super::Reflect(f);
  f("Spline", Spline);
  f("ExitLean", ExitLean);
  f("TargetSpeed", TargetSpeed);
  f("HeightOffset", HeightOffset);
}

void FollowerAttachTrigger::Awake() {
  Craft = Object::FindObjectOfType<CraftController>();
  Blocked = false;
}

void FollowerAttachTrigger::Update() {
  if (!(BlockTime > 0.0f)) return;
  // Counts in frame time, and only while a block is running.
  BlockTime -= Time::deltaTime();
  if (BlockTime < 0.0f) Blocked = false;
}

void FollowerAttachTrigger::Touch(Collider* other) {
  if (Blocked || !IsPlayer(other) || !Craft) return;
  Craft->AttachToFollower(true, Spline.get(), this);
}

void FollowerAttachTrigger::ResetState(bool keepProgress) {
  (void)keepProgress;
  // Passes this zone, the same one given when attaching.
  if (Craft && Craft->Follower) Craft->Follower->ReleaseRider(this);
}

}  // namespace trackway
