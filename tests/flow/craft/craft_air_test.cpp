#include <gtest/gtest.h>

#include "flow/craft_fixture.h"
#include "platform/math/mathf.h"
#include "track/spline/track_follower.h"

namespace trackway::testing {
namespace {

constexpr float kDt = 1.0f / 30.0f;

class CraftAirTest : public CraftFixture {
 protected:
  // A launched craft high above a wide ground (beyond the 20-unit ground ray, within the 40-unit probes).
  void Fly(const std::string& extra = "", float groundY = -30.0f) {
    LoadCraftLevel(Quad(60, "Ground", -100, 100, -40, 40, groundY) + extra);
    HoldAnchorAndRun();
    rider()->setEnabled(false);
    craft()->LaunchFrom(flow_config::kJumpTag);
  }
};

TEST_F(CraftAirTest, GravityAddsThirtyPerSecondUpToAFallSpeedOfFifteen) {
  Fly();
  CraftController* k = craft();
  ASSERT_FLOAT_EQ(k->VerticalSpeed, static_cast<float>(flow_config::kLaunchTable[0]));
  float speed = k->VerticalSpeed;
  for (int i = 0; i < 45; ++i) {
    const float y = craftPos().y;
    RunFrames(1);
    // The move uses the speed from before this frame's gravity.
    EXPECT_NEAR(craftPos().y - y, -speed * kDt, 1e-4f) << i;
    const float expected = speed < 15.0f ? speed + 30.0f * kDt : speed;
    EXPECT_NEAR(k->VerticalSpeed, expected, 1e-4f) << i;
    speed = k->VerticalSpeed;
    EXPECT_EQ(k->CraftState, CraftController::kInAir);
  }
  EXPECT_GE(speed, 15.0f);
  EXPECT_LT(speed, 15.0f + 30.0f * kDt);
  EXPECT_NEAR(k->AirTime, 45 * kDt, 1e-4f);
}

TEST_F(CraftAirTest, AirSteeringReachesTwelveEitherWayAndStopsAtWallsAndVoids) {
  struct Case {
    const char* what;
    bool left;
    std::string extra;
    float groundY;
    bool moves;
  };
  const Case cases[] = {
      {"left", true, "", -30.0f, true},
      {"right", false, "", -30.0f, true},
      // The craft moves toward world -z when steered left (along the anchor's right).
      {"wall within 1", true, Box(61, "Wall", {0, 0, -1.6f}, {200, 200, 1}), -30.0f, false},
      {"no ground within 40 of the probe", true, "", -45.0f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fly(c.extra, c.groundY);
    CraftController* k = craft();
    (c.left ? controls()->LeftPressed : controls()->RightPressed) = true;
    const float z = craftPos().z;
    RunFrames(40);
    if (c.moves) {
      const float sign = c.left ? 1.0f : -1.0f;
      EXPECT_GE(k->SideSpeed * sign, 12.0f);
      EXPECT_LT(k->SideSpeed * sign, 12.0f + 12.5f * kDt + 1e-4f);
      EXPECT_LT((craftPos().z - z) * sign, -1.0f);  // along the anchor's right for the left control
    } else {
      EXPECT_LT(Mathf::Abs(k->SideSpeed), 12.5f * kDt + 1e-4f);
      EXPECT_NEAR(craftPos().z, z, 1e-4f);
    }
    RestartEngine();
  }
}

TEST_F(CraftAirTest, AFullSpinLandsCleanAndGivesTheLandingBoost) {
  LoadCraftLevel(Quad(60, "Ground", -100, 100, -40, 40, -6.0f), Stunt("Spin", 1, 360, 1, 1.0f));
  HoldAnchorAndRun();
  CraftController* k = craft();
  k->LaunchFrom(flow_config::kJumpTag);
  EXPECT_FLOAT_EQ(picker()->SpinTimer, 1.1f);
  EXPECT_EQ(rider()->RiderState, PlayerRider::kStuntLaunch);
  float most = 0.0f;
  ASSERT_TRUE(RunUntil(
      [&] {
        most = Mathf::Max(most, k->SpinAngle);
        return !k->Launched;
      },
      3.0f));
  EXPECT_GE(most, 360.0f);
  EXPECT_EQ(lastSound(), 8);
  EXPECT_EQ(k->LaunchIndex, 0);
  EXPECT_EQ(k->SpinAngle, 0.0f);
  EXPECT_FALSE(k->Reversed);
  EXPECT_EQ(rider()->RiderState, PlayerRider::kLanding);
  EXPECT_FALSE(rider()->Animator->GetBool(flow_config::kRiderFallParam));
  EXPECT_FLOAT_EQ(runner()->BoostAmount, 0.75f);
  EXPECT_FLOAT_EQ(runner()->BoostTarget, runner()->MaxSpeed * 1.15f);
  // Back on the ground and facing along the track.
  RunSeconds(0.5f);
  EXPECT_NEAR(craftPos().y, -5.2f, 0.05f);
  EXPECT_LT(Vector3::Angle(craftT()->forward(), runner()->transform()->forward()), 5.0f);
}

TEST_F(CraftAirTest, LandingsAreGradedAgainstAFullOrAHalfTurn) {
  struct Case {
    float spin;
    bool reversed, lastReversed;
    bool falls;
  };
  const Case cases[] = {
      {0, false, false, false},    // no spin at all: DeltaAngle(0, 360) is 0
      {350, false, false, false},  // a full turn, 10 short
      {300, false, false, true},   // 60 short
      {180, true, false, false},   // a half turn that flips the facing
      {180, false, false, true},   // a half turn without the flip misses by 180
      {-140, true, false, false},  // 40 the other way of a flipped half turn
      {-130, false, true, true},
  };
  LoadCraftLevel("", Stunt("Tuck", 0, 0, 0, 1.0f));
  rider()->setEnabled(false);
  CraftController* k = craft();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.spin);
    k->ResetCraft();
    k->Launched = true;
    k->SpinAngle = c.spin;
    k->Reversed = c.reversed;
    k->LastReversed = c.lastReversed;
    k->FallRecovery = 0.5f;
    rider()->Lean = 4.0f;
    k->LandStunt();
    EXPECT_EQ(rider()->FallTime > 0.0f, c.falls);
    EXPECT_FLOAT_EQ(rider()->Lean, c.reversed ? -4.0f : 4.0f);
    EXPECT_FALSE(k->Launched);
    EXPECT_EQ(k->LastReversed, c.reversed);
    EXPECT_EQ(k->FallRecovery, 0.0f);
    EXPECT_EQ(rider()->RiderState, PlayerRider::kLanding);
    // The first entry is worth nothing: no boost.
    EXPECT_EQ(runner()->BoostAmount, 1.0f);
    rider()->FallTime = 0.0f;
    rider()->SetAnimState(PlayerRider::kRiding, 0);
  }
  // Attaching to a follower grades nothing and leaves the rider alone.
  k->ResetCraft();
  k->CraftState = CraftController::kOnFollower;
  k->SpinAngle = 90;
  k->LandStunt();
  EXPECT_EQ(rider()->FallTime, 0.0f);
  EXPECT_EQ(rider()->RiderState, PlayerRider::kRiding);
}

TEST_F(CraftAirTest, LaunchesTakeTheirSpeedSideSpeedAndStuntFromTheSurface) {
  struct Case {
    const char* tag;
    bool followerExit;
    float followerValue;
    float recovery;
    bool reversed;
    float speed;
    int kind;  // 9 the default entry, 0 the first, 1 the weighted pick's only entry above weight 0
    float side;
  };
  const Case cases[] = {
      {flow_config::kJumpTag, false, 0, 0, false, static_cast<float>(flow_config::kLaunchTable[2]), 1, 3},
      {flow_config::kJumpTag, false, 0, 0, true, static_cast<float>(flow_config::kLaunchTable[2]), 1, -3},
      {flow_config::kJumpTag, false, 0, 0.5f, false, static_cast<float>(flow_config::kLaunchTable[2]), 1, 0},
      {flow_config::kHopTag, false, 0, 0, false, -7, 9,
       3},  // a hop without a follower exit is a plain launch
      {flow_config::kHopTag, true, 0.95f, 0, false, -4, 1, 3},  // ...but after a long carrier ride it hops
      {flow_config::kFollowerExitTag, false, 0.5f, 0, false, static_cast<float>(flow_config::kLaunchTable[2]),
       0, 3},
      {flow_config::kJumpTagB, false, 0, 0, false, -7, 9, 3},
  };
  LoadCraftLevel("", Stunt("Tuck", 0, 0, 0, 0.0f) + "," + Stunt("Spin", 1, 360, 1, 1.0f));
  rider()->setEnabled(false);
  CraftController* k = craft();
  auto* carrier = object("Carrier")->GetComponent<TrackFollower>();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.tag) + (c.followerExit ? " after a carrier" : ""));
    k->ResetCraft();
    k->LaunchIndex = 2;
    k->FollowerExit = c.followerExit;
    carrier->Value = c.followerValue;
    k->FallRecovery = c.recovery;
    k->Reversed = c.reversed;
    rider()->Lean = 6.0f;
    k->LaunchFrom(c.tag);
    EXPECT_EQ(k->CraftState, CraftController::kLaunched);
    EXPECT_TRUE(k->Launched);
    EXPECT_FLOAT_EQ(k->VerticalSpeed, c.speed);
    EXPECT_FLOAT_EQ(k->SideSpeed, c.side);
    EXPECT_EQ(rider()->Lean, 0.0f);
    EXPECT_EQ(rider()->Animator->GetInteger(flow_config::kRiderStuntParam), c.kind);
    EXPECT_FALSE(k->FollowerExit);
    EXPECT_EQ(lastSound(), 7);
  }
}

TEST_F(CraftAirTest, ALaunchFromAJumpSurfaceIgnoresTheGroundForItsFirstFifthOfASecond) {
  // A launch pad sets the jump tag and launches while the craft still stands on its surface.
  for (const char* tag : {flow_config::kJumpTag, ""}) {
    SCOPED_TRACE(tag);
    LoadCraftLevel(Quad(60, "Pad", -50, 50, -10, 10, -0.3f, flow_config::kJumpTag));
    HoldAnchorAndRun();
    RunFrames(2);
    CraftController* k = craft();
    k->LaunchFrom(*tag ? tag : flow_config::kHopTag);
    k->SurfaceTag = tag;
    RunFrames(1);
    EXPECT_EQ(k->Launched, *tag != 0);
    k->AirTime = 0.25f;
    RunFrames(1);
    EXPECT_FALSE(k->Launched);
    RestartEngine();
  }
}

}  // namespace
}  // namespace trackway::testing
