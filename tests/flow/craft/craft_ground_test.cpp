#include <gtest/gtest.h>

#include "flow/craft_fixture.h"
#include "platform/physics/physics.h"
#include "track/spline/track_follower.h"

namespace trackway::testing {
namespace {

class CraftGroundTest : public CraftFixture {
 protected:
  // The rider's own update off, so that the lean stays as the test and the craft set it.
  void QuietRider() { rider()->setEnabled(false); }
};

TEST_F(CraftGroundTest, RidesAtRideHeightAboveTheGroundHit) {
  LoadCraftLevel(Quad(60, "Ground", -50, 50, -10, 10, -2.0f));
  // Ready: one snap puts the craft 0.8 above the hit at once, with the anchor's rotation.
  RunFrames(1);
  EXPECT_NEAR(craftPos().y, -1.2f, 1e-4f);
  EXPECT_TRUE(craftT()->rotation() == runner()->transform()->rotation());

  // Running: a ground that sinks under the craft is followed; the height correction eases in.
  HoldAnchorAndRun();
  object("Ground")->transform()->setPosition({0, -1.0f, 0});  // the surface now at -3.0
  RunFrames(1);
  const float first = craftPos().y;
  EXPECT_LT(first, -1.2f);
  EXPECT_GT(first, -2.2f);
  RunSeconds(1.0f);
  EXPECT_NEAR(craftPos().y, -2.2f, 1e-3f);
  EXPECT_EQ(craft()->CraftState, CraftController::kGrounded);
  EXPECT_FALSE(craft()->Airborne);
  EXPECT_EQ(craft()->SurfaceTag, "Untagged");
}

TEST_F(CraftGroundTest, AJumpSurfaceWithinOneKeepsTheCraftGroundedLeavingItLaunches) {
  struct Case {
    const char* what;
    bool lower;  // the surface moves more than 1 away; otherwise it loses its jump tag
  };
  for (const Case c :
       {Case{"surface more than 1 away", true}, Case{"surface no longer a jump surface", false}}) {
    SCOPED_TRACE(c.what);
    LoadCraftLevel(Quad(60, "Ramp", -50, 50, -10, 10, -0.3f, flow_config::kJumpTag));
    HoldAnchorAndRun();
    RunFrames(5);
    CraftController* k = craft();
    EXPECT_FALSE(k->Launched);
    EXPECT_EQ(k->CraftState, CraftController::kGrounded);
    EXPECT_EQ(k->SurfaceTag, flow_config::kJumpTag);
    EXPECT_EQ(rider()->RiderState, PlayerRider::kOnJumpSurface);  // on a jump surface
    EXPECT_NEAR(craftPos().y, 0.5f, 1e-4f);

    GameObject* ramp = object("Ramp");
    if (c.lower)
      ramp->transform()->setPosition({0, -0.5f, 0});  // 1.3 below the craft
    else
      ramp->setTag("Untagged");
    RunFrames(1);
    EXPECT_TRUE(k->Launched);
    EXPECT_EQ(k->CraftState, CraftController::kLaunched);
    EXPECT_FLOAT_EQ(k->VerticalSpeed, static_cast<float>(flow_config::kLaunchTable[0]));
    EXPECT_EQ(lastSound(), 7);
    EXPECT_EQ(rider()->RiderState, PlayerRider::kStuntLaunch);
    RestartEngine();
  }
}

TEST_F(CraftGroundTest, ADropUnderAStraightRunningCraftMarksALaunch) {
  // Index 3 normally, 1 while an upright recovery has run.
  for (float recovery : {0.0f, 1.0f}) {
    SCOPED_TRACE(recovery);
    LoadCraftLevel(Quad(60, "Ground", -50, 50, -10, 10, -0.3f));
    HoldAnchorAndRun();
    QuietRider();
    RunFrames(2);
    object("Ground")->transform()->setPosition({0, -2.7f, 0});  // now 3.5 below, still within the ground ray
    craft()->FallRecovery = recovery;
    const Vector3 before = craftPos();
    RunFrames(1);
    CraftController* k = craft();
    EXPECT_EQ(k->SurfaceTag, flow_config::kJumpTag);
    EXPECT_EQ(k->LaunchIndex, recovery == 0.0f ? 3 : 1);
    EXPECT_FLOAT_EQ(rider()->Lean, 7.0f);
    EXPECT_EQ(k->CraftState, CraftController::kGrounded);
    EXPECT_FALSE(k->Launched);
    EXPECT_TRUE(craftPos() == before);  // a pending launch leaves the position
    // The next frame leaves the ground with that launch and half the lean as side speed.
    RunFrames(1);
    EXPECT_TRUE(k->Launched);
    EXPECT_FLOAT_EQ(k->VerticalSpeed, static_cast<float>(flow_config::kLaunchTable[k->LaunchIndex]));
    EXPECT_FLOAT_EQ(k->SideSpeed, recovery == 0.0f ? 3.5f : 0.0f);
    EXPECT_EQ(rider()->Lean, 0.0f);
    RestartEngine();
  }
}

TEST_F(CraftGroundTest, SideStepsAreRefusedTowardAnEdgeWithoutGround) {
  struct Case {
    const char* what;
    float groundHalfWidth;
    bool moves;
  };
  // The left side probe sits 1.2 to the craft's left (world +z).
  for (const Case c : {Case{"wide ground", 10.0f, true}, Case{"edge within the probe", 1.0f, false}}) {
    SCOPED_TRACE(c.what);
    LoadCraftLevel(Quad(60, "Ground", -50, 50, -c.groundHalfWidth, c.groundHalfWidth, -0.3f));
    HoldAnchorAndRun();
    QuietRider();
    RunFrames(3);
    rider()->Lean = -6.0f;  // toward the left
    const Vector3 before = craftPos();
    RunFrames(1);
    CraftController* k = craft();
    if (c.moves) {
      EXPECT_NEAR(craftPos().z - before.z, 6.0f / 30.0f, 1e-4f);
      EXPECT_EQ(k->CraftState, CraftController::kSideStepping);
      EXPECT_FLOAT_EQ(rider()->Lean, -6.0f);
    } else {
      EXPECT_NEAR(craftPos().z, before.z, 1e-5f);
      EXPECT_EQ(rider()->Lean, 0.0f);
    }
    RestartEngine();
  }
}

TEST_F(CraftGroundTest, AWallOnTheLeftPushesTheCraftRightAndTheRiderFalls) {
  LoadCraftLevel(Quad(60, "Ground", -50, 50, -10, 10, -0.3f) + Box(61, "Wall", {0, 0.5f, 1.5f}, {20, 3, 1}));
  HoldAnchorAndRun();
  QuietRider();
  RunFrames(1);
  ASSERT_EQ(craft()->CraftState,
            CraftController::kAgainstWall);  // the wall is 1.0 to the left, within the 1.3 probe
  // Leaning into it: the lean goes, the craft is eased away from the wall (world -z) and the rider falls.
  rider()->Lean = -3.0f;
  const float z = craftPos().z;
  RunFrames(1);
  CraftController* k = craft();
  EXPECT_LT(craftPos().z, z);
  EXPECT_EQ(rider()->Lean, 0.0f);
  EXPECT_EQ(k->CraftState, CraftController::kAgainstWall);
  EXPECT_TRUE(rider()->Animator->GetBool(flow_config::kRiderFallParam));
  EXPECT_FLOAT_EQ(rider()->FallTime, PlayerRider::kFallTime);
  EXPECT_GT(k->WallBlend, 0.1f);
  // Without a lean the push sets one from the craft's side offset: it now sits right of the anchor, so the
  // lean points right, away from the wall.
  RunFrames(1);
  EXPECT_GT(rider()->Lean, 0.0f);
  EXPECT_LT(rider()->Lean, 3.0f);
}

TEST_F(CraftGroundTest, SurfaceTagsActOnTheRiderAndTheRunner) {
  LoadCraftLevel(Quad(60, "Ground", -50, 50, -10, 10, -0.3f) +
                 fmt::format(R"(,
    {{"id": 61, "name": "Push", "tag": "{}", "components": [{{"type": "SidePushSurface", "PushRate": 6}}]}},
    {{"id": 62, "name": "Pad", "tag": "{}"}}, {{"id": 63, "name": "Jumper", "tag": "{}"}},
    {{"id": 64, "name": "Dot", "tag": "x"}})",
                             flow_config::kSidePushTag, flow_config::kBoostPadTag, flow_config::kJumpTagB));
  HoldAnchorAndRun();
  QuietRider();
  RunFrames(1);
  CraftController* k = craft();
  const float dt = 1.0f / 30.0f;
  k->SurfaceEffect(object("Push"));
  EXPECT_NEAR(rider()->Lean, 6.0f * dt, 1e-6f);
  k->Reversed = true;
  k->SurfaceEffect(object("Push"));
  EXPECT_NEAR(rider()->Lean, 0.0f, 1e-6f);
  k->Reversed = false;

  k->SurfaceEffect(object("Pad"));
  EXPECT_EQ(k->CraftState, CraftController::kBoosted);
  EXPECT_FLOAT_EQ(runner()->BoostTarget, 1.5f * runner()->MaxSpeed);
  EXPECT_FLOAT_EQ(runner()->BoostAmount, 1.0f);

  k->AuxValue = 5;
  k->SurfaceEffect(object("Jumper"));
  EXPECT_EQ(k->AuxValue, 0);
  EXPECT_EQ(rider()->RiderState, PlayerRider::kOnJumpSurface);

  // Tags shorter than two characters, and no object, do nothing.
  k->CraftState = CraftController::kGrounded;
  k->SurfaceEffect(object("Dot"));
  k->SurfaceEffect(nullptr);
  EXPECT_EQ(k->CraftState, CraftController::kGrounded);
}

TEST_F(CraftGroundTest, RollingOffAnEdgeTurnsUprightAndARecoverJumpSurfaceLaunches) {
  LoadCraftLevel("");
  HoldAnchorAndRun();
  QuietRider();
  RunFrames(1);
  CraftController* k = craft();
  // Tilted and nothing below: the craft turns upright in the air without moving.
  craftT()->setRotation(runner()->transform()->rotation() * Quaternion::Euler(0, 0, 30));
  const Vector3 at = craftPos();
  RunFrames(3);
  EXPECT_TRUE(k->Airborne);
  EXPECT_FALSE(k->Launched);
  EXPECT_NEAR(k->FallRecovery, 3 * 2.0f / 30.0f, 1e-5f);
  EXPECT_TRUE(craftPos() == at);
  EXPECT_LT(Vector3::Angle(craftT()->up(), Vector3::up()), 30.0f);

  // Ground again, tagged for a recover jump: the recovery finishes there and arms launch index 2.
  auto err = LoadSceneText(
      R"({"objects": [)" +
      Quad(1, "Recover", -50, 50, -10, 10, -1.0f, flow_config::kRecoverJumpTag).substr(1) + "]}");
  ASSERT_FALSE(err) << *err;
  k->SurfaceTag = flow_config::kRecoverJumpTag;
  EXPECT_TRUE(k->IsOnRecoverJump());
  ASSERT_TRUE(RunUntil([&] { return k->LaunchIndex == 2; }, 1.0f));
  EXPECT_EQ(k->SurfaceTag, flow_config::kJumpTag);
}

// A crashed game holds the craft at the respawn height; a paused one leaves it alone.
TEST_F(CraftGroundTest, TheCrashedGameHoldsTheCraftWhereThePausedOneLeavesIt) {
  LoadCraftLevel(Quad(60, "Ground", -50, 50, -10, 10, -0.3f));
  state()->SetState(GameState::kCrashed);
  craftT()->setLocalPosition({0.5f, 3.0f, 0.25f});
  RunFrames(1);
  EXPECT_TRUE(craftT()->localPosition() == Vector3(0.5f, 0.5f, 0.25f));
  state()->SetState(GameState::kPaused);
  craftT()->setLocalPosition({0.5f, 3.0f, 0.25f});
  RunFrames(1);
  EXPECT_FLOAT_EQ(craftT()->localPosition().y, 3.0f);
}

TEST_F(CraftGroundTest, TheResetForARespawnClearsTheRide) {
  LoadCraftLevel(Quad(60, "Ground", -50, 50, -10, 10, -0.3f));
  CraftController* k = craft();
  state()->SetState(GameState::kPaused);
  craftT()->setLocalPosition({0.5f, 3.0f, 0.25f});
  k->Launched = true;
  k->LaunchIndex = 3;
  k->SurfaceTag = "Jump";
  k->VerticalSpeed = -3;
  k->Reversed = k->LastReversed = true;
  k->SpinAngle = 90;
  k->BrakeEnabled = runner()->BrakeEnabled = true;
  k->CraftState = CraftController::kInAir;
  rider()->Lean = 5;
  object("Carrier")->GetComponent<TrackFollower>()->Moving = true;
  Time::setTimeScale(0.5f);
  k->ResetForRespawn();
  EXPECT_EQ(k->CraftState, CraftController::kGrounded);
  EXPECT_FALSE(k->Launched);
  EXPECT_EQ(k->LaunchIndex, 0);
  EXPECT_EQ(k->SurfaceTag, "");
  EXPECT_EQ(k->VerticalSpeed, 10.0f);
  EXPECT_FALSE(k->Reversed || k->LastReversed || k->BrakeEnabled || runner()->BrakeEnabled);
  EXPECT_EQ(k->SpinAngle, 0.0f);
  EXPECT_EQ(rider()->Lean, 0.0f);
  EXPECT_FALSE(object("Carrier")->GetComponent<TrackFollower>()->Moving);
  EXPECT_EQ(Time::timeScale(), 1.0f);
  EXPECT_FLOAT_EQ(craftT()->localPosition().y, state()->RespawnHeight);
  EXPECT_EQ(log().Count(LogType::Error), 0);
}

}  // namespace
}  // namespace trackway::testing
