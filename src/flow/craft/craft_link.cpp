// The craft's links, its rides on a track follower and its brake mode.
#include "flow/camera/follow_camera.h"
#include "flow/craft/craft_controller.h"
#include "flow/craft/rider.h"
#include "flow/run/run_controller.h"
#include "flow/run/track_runner.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/render/camera.h"
#include "track/hazards/link_obstacle.h"
#include "track/spline/track_follower.h"

namespace trackway {

namespace {

// The rig above the main camera.
FollowCamera* MainRig() {
  Camera* main = Camera::main();
  return main ? main->GetComponentInParent<FollowCamera>() : nullptr;
}

}  // namespace

// Clearing ActiveLink makes the next TakeLink treat a non-null target as new, even if it is the
// one just used, so the boost, the sounds and the link clock start again.
void CraftController::SetLinkTarget(LinkObstacle* target, bool resetTimeScale) {
  LinkTarget = target;
  ActiveLink = nullptr;
  CraftState = kSideStepping;
  if (resetTimeScale) Time::setTimeScale(1.0f);
}

void CraftController::ToggleBrake() {
  BrakeEnabled = !BrakeEnabled;
  if (Runner) Runner->BrakeEnabled = BrakeEnabled;
}

// Attaching needs a follower that accepts the trigger and does nothing during a ride. Detaching
// has no such test: it puts the craft in the air from any state but kWrecked, so the caller
// decides when a ride ends.
void CraftController::AttachToFollower(bool attach, TrackSpline* spline, FollowerAttachTrigger* trigger) {
  if (CraftState == kWrecked || (CraftState == kOnFollower && attach)) return;
  TrackFollower* follower = Follower.get();
  if (attach) {
    if (!follower || !follower->IsOtherRider(trigger)) return;
    if (FollowCamera* rig = MainRig()) rig->SetFollowRate(8.0f);
    PlaySound(9);
    if (Rider) Rider->Lean = 0.0f;
    CraftState = kOnFollower;
    // Launched must be read before it is cleared below, because only a craft that arrives in
    // mid-launch finishes its stunt here.
    if (Launched) LandStunt();
    Launched = false;
    FallRecovery = HeightBlend = AlignBlend = ModelBlend = 0.0f;
    follower->Attach(spline, trigger, Runner ? Runner->Speed : 0.0f);
    Reversed = false;
    if (Rider) Rider->SetAnimState(PlayerRider::kOnFollower, 0);
    return;
  }
  LaunchIndex = 0;
  if (Model) Model->setLocalPosition(ModelRestPosition);
  RunController* rc = RunController::Instance();
  // Left wins when both controls are held. With an ExitLean of 5 the lean becomes 21 on left, -11
  // on right and 5 with neither.
  const int side = rc && rc->LeftPressed ? 16 : (rc && rc->RightPressed ? -16 : 0);
  if (Rider) Rider->Lean = static_cast<float>(side + (follower ? follower->ExitLean : 0));
  CraftState = kInAir;
  // The runner is brought to the craft's own position, so both go on from the point where the ride
  // ended.
  if (Runner) Runner->PlaceAt(transform()->position());
  EaseTrackOffset(4);
  SurfaceTag = flow_config::kFollowerExitTag;
  FollowerExit = true;
}

}  // namespace trackway
