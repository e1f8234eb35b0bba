// Rides on the level's track follower: attaching in its zone, the speed blend, the ends of a ride and the
// block after it.
#include <gtest/gtest.h>

#include "flow/craft/rider.h"
#include "platform/physics/primitive_colliders.h"
#include "platform/render/renderer.h"
#include "platform/spline/track_spline.h"
#include "track/spline/track_follower.h"
#include "track/track_level.h"
#include "track/triggers/follower_attach_trigger.h"

namespace trackway::testing {
namespace {

class FollowerTest : public TrackLevel {
 protected:
  // The carrier rides a rail of length 40 beside the track (closed: a square loop); its zone is far from
  // the craft, so only the test touches it.
  void Build(bool closedRail) {
    LoadLevel(R"([
      {"id": 20, "name": "Carrier", "position": [0, 0.5, 0], "components": [
        {"type": "TrackFollower", "Box": {"ref": 20, "type": "BoxCollider"},
         "CarrierRenderer": {"ref": 20, "type": "MeshRenderer"}},
        {"type": "BoxCollider", "size": [2, 2, 4], "center": [0, 1, 0]}, {"type": "MeshRenderer", "enabled": false}]},
      {"id": 21, "name": "Rail", "components": [{"type": "TrackSpline", "ControlPoints": [[0,0.5,0],[40,0.5,0]]}]},
      {"id": 22, "name": "Loop", "components": [{"type": "TrackSpline", "Closed": true,
        "ControlPoints": [[0,0.5,0],[10,0.5,0],[10,0.5,10],[0,0.5,10]]}]},
      {"id": 23, "name": "Zone", "position": [500, 0, 0], "components": [{"type": "BoxCollider", "isTrigger": true},
        {"type": "FollowerAttachTrigger", "Spline": {"ref": 21, "type": "TrackSpline"}, "ExitLean": 3}]}])");
    RunFrames(1);
    carrier = GameObject::Find("Carrier")->GetComponent<TrackFollower>();
    zone = GameObject::Find("Zone")->GetComponent<FollowerAttachTrigger>();
    if (closedRail) zone->Spline = GameObject::Find("Loop")->GetComponent<TrackSpline>();
    craft()->Follower = carrier;
    carrier->Craft = craft();
    carrier->Body = craft()->transform();
    SetRunning();
  }
  void Hold(bool left, bool right) {
    controls()->LeftPressed = left;
    controls()->RightPressed = right;
  }
  bool Shown() { return carrier->CarrierRenderer->enabled(); }

  TrackFollower* carrier = nullptr;
  FollowerAttachTrigger* zone = nullptr;
};

TEST_F(FollowerTest, TheRideBlendsToTheTargetSpeedEndsAtTheRailsEndAndBlocksTheZoneBriefly) {
  Build(false);
  runner()->Speed = 20.0f;
  zone->OnTriggerEnter(craftCollider());
  EXPECT_EQ(craft()->CraftState, CraftController::kOnFollower);
  EXPECT_TRUE(carrier->Moving);
  EXPECT_EQ(carrier->Speed, 20.0f) << "starts at the runner's speed";
  EXPECT_EQ(carrier->ExitLean, 3);
  RunFrames(1);
  EXPECT_GT(carrier->Speed, 20.0f);
  EXPECT_LT(carrier->Speed, 35.0f);
  EXPECT_TRUE(Shown());
  RunSeconds(0.3f);
  EXPECT_EQ(carrier->Speed, 35.0f) << "the blend clock passes 1 after 0.2 s";
  EXPECT_GT(carrier->Value, 0.0f);
  EXPECT_EQ(carrier->Value, carrier->Fraction - carrier->StartFraction);

  ASSERT_TRUE(RunUntil([&] { return !carrier->Moving; }, 3.0f));
  EXPECT_EQ(carrier->Fraction, 1.0f);
  EXPECT_FALSE(Shown());
  // Off the carrier in the air, the craft launches from the follower exit in the same frame.
  EXPECT_EQ(craft()->SurfaceTag, flow_config::kFollowerExitTag);
  EXPECT_TRUE(craft()->Launched);
  EXPECT_TRUE(zone->Blocked);

  craft()->CraftState = CraftController::kGrounded;
  zone->OnTriggerStay(craftCollider());
  EXPECT_NE(craft()->CraftState, CraftController::kOnFollower) << "blocked";
  RunSeconds(0.55f);
  EXPECT_FALSE(zone->Blocked);
  craft()->CraftState = CraftController::kGrounded;
  zone->OnTriggerStay(craftCollider());
  EXPECT_EQ(craft()->CraftState, CraftController::kOnFollower);
}

TEST_F(FollowerTest, AControlHeldAtTheStartEndsNothingThePressAfterBothWereReleasedDoes) {
  Build(true);
  Hold(true, false);
  zone->OnTriggerEnter(craftCollider());
  RunSeconds(0.5f);
  EXPECT_TRUE(carrier->Moving);
  EXPECT_TRUE(carrier->Hold);
  Hold(false, false);
  RunSeconds(0.2f);
  EXPECT_FALSE(carrier->Hold);
  RunSeconds(3.0f);
  EXPECT_TRUE(carrier->Moving) << "a closed rail never ends the ride";
  Hold(false, true);
  RunFrames(1);
  EXPECT_FALSE(carrier->Moving);
  EXPECT_TRUE(craft()->Launched);
}

TEST_F(FollowerTest, TheCarriersColliderIsFlatAndWideInTheAir) {
  Build(false);
  auto* box = carrier->GetComponent<BoxCollider>();
  EXPECT_EQ(box->size(), Vector3(1, 2, 2));
  craft()->CraftState = CraftController::kInAir;
  RunFrames(1);
  EXPECT_EQ(box->size(), Vector3(2, 1, 4));
  EXPECT_EQ(box->center(), Vector3(0, 0.15f, 0));
}

// Leaving the carrier leans the rider 16 towards the held control (the left one wins) plus the zone's exit
// lean; the launch from the follower exit in the same frame turns that lean into the craft's side speed.
// Leaving the carrier leans the rider 16 towards the held control (the left one wins) plus the zone's exit
// lean; the launch from the follower exit in the same frame turns that lean into the craft's side speed.
TEST_F(FollowerTest, LeavingTheCarrierLeansTheRiderTowardsTheHeldControlPlusTheExitLean) {
  Build(true);
  auto* rider = craft()->gameObject()->AddComponent<PlayerRider>();
  craft()->Rider = rider;
  struct Case {
    bool left, right;
    float lean;
  };
  for (Case c : {Case{false, false, 3.0f}, Case{true, false, 19.0f}, Case{false, true, -13.0f},
                 Case{true, true, 19.0f}}) {
    SCOPED_TRACE(::testing::Message() << "left " << c.left << " right " << c.right);
    // The zone attaches again only once the carrier no longer carries its ride.
    carrier->ResetCarrier();
    rider->Lean = 5.0f;
    zone->OnTriggerEnter(craftCollider());
    ASSERT_EQ(craft()->CraftState, CraftController::kOnFollower);
    EXPECT_EQ(rider->Lean, 0.0f) << "attaching straightens the rider";
    Hold(c.left, c.right);
    craft()->AttachToFollower(false, nullptr, nullptr);
    EXPECT_EQ(rider->Lean, c.lean);
    EXPECT_EQ(craft()->CraftState, CraftController::kInAir);
  }

  // Through a ride: released, then the right control ends it.
  carrier->ResetCarrier();
  Hold(false, false);
  zone->OnTriggerEnter(craftCollider());
  RunSeconds(0.5f);
  Hold(false, true);
  RunFrames(1);
  EXPECT_FALSE(carrier->Moving);
  EXPECT_TRUE(craft()->Launched);
  EXPECT_EQ(craft()->SideSpeed, -13.0f * 0.5f);
}

}  // namespace
}  // namespace trackway::testing
