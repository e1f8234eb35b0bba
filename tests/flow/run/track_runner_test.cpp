/*
 * Drives the runner that moves the anchor along the track spline, through its states from idle
 * over acceleration and cruising to a stop. Most tests load a level, let one frame pass so that
 * the components start, bring the runner to cruising speed and then change its fields or the game
 * state. Frames last 1/30 s, so a speed of 30 covers one unit per frame. The long line runs 1000
 * units along x, which makes a track fraction the x position divided by 1000. Boost, brake and
 * lean slowdown all act on the same Speed, and several checks are about which of them wins.
 */
#include <gtest/gtest.h>

#include "flow/camera/camera_fov_easer.h"
#include "flow/camera/follow_camera.h"
#include "flow/level_fixture.h"
#include "flow/run/run_stats.h"
#include "flow/screens/game_flow_manager.h"

namespace trackway::testing {
namespace {

class TrackRunnerTest : public LevelFixture {};

TEST_F(TrackRunnerTest, AnEarlySteerIsIgnoredALaterOneStartsTheRun) {
  LoadLevel(kLongLine, false);
  RunFrames(1);
  TrackRunner* r = runner();
  EXPECT_EQ(r->RunState, TrackRunner::kIdle);
  EXPECT_TRUE(r->Halted);
  EXPECT_EQ(r->Speed, 0.0f);  // an open spline starts standing
  EXPECT_EQ(r->MaxSpeed, 30.0f);

  // A tap between 0.1 s and 0.3 s after becoming idle does nothing.
  RunFrames(2);
  Steer(true, true);
  // Six frames are 0.2 s, so the tap is over at about 0.3 s of idling. Nine more frames pass the
  // idle wait, and since the tap was not remembered the runner is ready but still standing.
  RunFrames(6);
  Steer(true, false);
  RunFrames(9);  // 0.6 s idle
  EXPECT_EQ(r->RunState, TrackRunner::kIdle);
  EXPECT_EQ(state()->State, GameState::kReady);
  EXPECT_TRUE(r->IsReady);

  // The button sets the flag after the runner's update of that frame; the runner starts in the next.
  Steer(true, true);
  RunFrames(1);
  EXPECT_EQ(r->RunState, TrackRunner::kIdle);
  RunFrames(1);
  EXPECT_EQ(r->RunState, TrackRunner::kAccelerate);
  EXPECT_EQ(state()->State, GameState::kRunning);
  EXPECT_EQ(state()->PreviousState, GameState::kReady);
  EXPECT_FALSE(r->Halted);

  // One second of acceleration reaches the maximum, then it cruises and the anchor moves on.
  RunFrames(30);
  EXPECT_NEAR(r->Speed, 30.0f, 1e-3f);
  // The speed arrives at the maximum first; the state turns to cruise in the following frame.
  RunFrames(1);
  EXPECT_EQ(r->RunState, TrackRunner::kCruise);
  float x = r->transform()->position().x;
  RunFrames(30);
  EXPECT_NEAR(r->transform()->position().x - x, 30.0f, 0.05f);
  EXPECT_NEAR(r->TrackPosition, r->transform()->position().x / 1000.0f, 1e-4f);

  // A crash puts it back to idle, halted, with reset speeds; back at state 0 the idle wait starts again.
  Steer(true, false);
  state()->SetState(GameState::kCrashed);
  RunFrames(1);
  EXPECT_EQ(r->RunState, TrackRunner::kIdle);
  EXPECT_TRUE(r->Halted);
  EXPECT_EQ(r->Speed, 0.0f);
  state()->SetState(GameState::kReady);
  RunFrames(5);
  // The steer is held from here on. After 10 frames, 0.33 s, the runner still waits; after 16
  // frames, 0.53 s, it has started. A steer pressed too early therefore counts if it is still held
  // when the wait ends.
  Steer(false, true);
  RunFrames(5);
  EXPECT_EQ(r->RunState, TrackRunner::kIdle);
  RunFrames(6);
  EXPECT_EQ(r->RunState, TrackRunner::kAccelerate);
}

TEST_F(TrackRunnerTest, BoostsAimAtOneAndAHalfTheMaximumAndABoostDuringABoostKeepsTheRamp) {
  LoadLevel(kLongLine, false);
  RunFrames(1);
  RideToCruise();
  TrackRunner* r = runner();
  // A negative speed asks for the default target, 1.5 * 30 = 45; a positive one, as in the later
  // call with 50, is taken as the target itself.
  r->StartBoost(1.0f, -1.0f);
  EXPECT_EQ(r->BoostTarget, 45.0f);
  EXPECT_EQ(r->BoostTime, 1.0f);
  RunSeconds(0.5f);
  const float ramp = r->BoostTime;
  // Half a second takes 0.25 off the ramp, so a full ramp of 1 lasts 2 s.
  EXPECT_NEAR(ramp, 0.75f, 1e-3f);
  EXPECT_GT(r->Speed, 30.0f);
  EXPECT_TRUE(r->IsBoostingAboveMax());
  r->StartBoost(0.5f, 50.0f);
  // The second boost replaces the amount and the target, but the ramp goes on from 0.75 instead of
  // starting again at 1.
  EXPECT_EQ(r->BoostTime, ramp);
  EXPECT_EQ(r->BoostAmount, 0.5f);
  EXPECT_EQ(r->BoostTarget, 50.0f);

  // A fresh boost to 45 reaches it when the ramp runs out, then eases back to the maximum.
  r->BoostTime = 0.0f;
  r->Speed = 30.0f;
  r->StartBoost(1.0f, -1.0f);
  float peak = 0.0f;
  // 75 frames are 2.5 s, half a second more than the ramp needs, so both the peak and the start of
  // the easing back fall inside the loop.
  for (int i = 0; i < 75; ++i) {
    RunFrames(1);
    peak = std::max(peak, r->Speed);
  }
  EXPECT_NEAR(peak, 45.0f, 0.05f);
  EXPECT_LT(r->BoostTime, 0.0f);
  ASSERT_TRUE(RunUntil([&] { return std::abs(r->Speed - 30.0f) <= 0.02f; }, 20.0f));
}

TEST_F(TrackRunnerTest, DistanceOnAClosedSplineCountsWrapsAndSkipsJumps) {
  LoadLevel(kLoop1000, true);
  RunFrames(1);
  TrackRunner* r = runner();
  TrackSpline* s = track();
  ASSERT_NEAR(s->length(), 1000.0f, 1e-2f);
  struct Case {
    float from, to, counted;
  };
  // 100 to 180 counts 80. 995 to 3 crosses the seam of the 1000-unit loop: 3 - 995 + 1000 = 8. 10
  // to 150 is a step of 140, taken as a jump and counted as 0. 700 to 600 is a step backwards and
  // is subtracted, so the total can fall.
  const Case cases[] = {{100, 180, 80}, {995, 3, 8}, {10, 150, 0}, {700, 600, -100}};
  for (const auto& c : cases) {
    r->TotalDistance = 0.0f;
    r->PreviousSplineDistance = c.from;
    r->TrackPosition = s->FractionAt(c.to);
    // Called directly, without a frame, so the runner's own movement adds nothing to the step
    // under test.
    r->AdvanceDistance();
    EXPECT_NEAR(r->TotalDistance, c.counted, 0.05f) << c.from << " -> " << c.to;
    EXPECT_NEAR(r->SplineDistance, c.to, 0.05f);
    // The previous distance moves up even when the step was not counted; otherwise the same jump
    // would be measured again at the next call.
    EXPECT_EQ(r->PreviousSplineDistance, r->SplineDistance);
    EXPECT_EQ(RunStats::Instance()->Score(), r->TotalDistance);
  }

  // The distance speed-up: 0.002 of the total, frozen from the speed 40 on.
  state()->DistanceSpeedup = true;
  r->Speed = 30.0f;
  r->TotalDistance = 5000.0f;
  // Equal distances make the step 0, so the total stays at exactly 5000 and the extra speed is
  // 0.002 * 5000 = 10.
  r->PreviousSplineDistance = r->SplineDistance;
  r->AdvanceDistance();
  EXPECT_NEAR(r->ExtraSpeed, 10.0f, 1e-4f);
  r->Speed = 40.0f;
  // 6000 would give 12, but at speed 40 the extra speed stays at 10. CurrentSpeed adds the two: 40
  // + 10 = 50.
  r->TotalDistance = 6000.0f;
  r->AdvanceDistance();
  EXPECT_NEAR(r->ExtraSpeed, 10.0f, 1e-4f);
  EXPECT_NEAR(r->CurrentSpeed(), 50.0f, 1e-4f);
}

TEST_F(TrackRunnerTest, RidingRoundALoopAddsUpTheDistanceOverTheSeam) {
  LoadLevel(kLoop1000, true);
  RunFrames(1);
  RideToCruise();
  TrackRunner* r = runner();
  float last = r->TotalDistance;
  bool wrapped = false;
  // 36 s at speed 30 is 1080 units, more than one lap, so the seam is crossed within the loop.
  for (int i = 0; i < 36 * 30; ++i) {
    float before = r->TrackPosition;
    RunFrames(1);
    if (r->TrackPosition < before) wrapped = true;
    ASSERT_GE(r->TotalDistance, last) << "frame " << i;
    // A frame covers about one unit. The limit of 2 catches a lap added by mistake at the seam,
    // and the check before it catches a lap taken away.
    ASSERT_LT(r->TotalDistance - last, 2.0f) << "frame " << i;
    last = r->TotalDistance;
  }
  EXPECT_TRUE(wrapped);
  EXPECT_GT(r->TotalDistance, 1050.0f);
  EXPECT_GE(r->TrackPosition, 0.0f);
  EXPECT_LT(r->TrackPosition, 1.0f);
}

TEST_F(TrackRunnerTest, BrakeAndLeanSlowdownsRamp) {
  LoadLevel(kLongLine, false);
  RunFrames(1);
  RideToCruise();
  TrackRunner* r = runner();
  ASSERT_NEAR(Time::deltaTime(), 1.0f / 30.0f, 1e-6f);

  // Without the switch the brake does nothing.
  r->Brake(true);
  EXPECT_EQ(r->Speed, 30.0f);
  EXPECT_FALSE(r->Slowing);

  r->BrakeEnabled = true;
  r->BoostTime = 0.4f;
  r->Brake(true);  // pressed: the ramp starts at 0 and the boost ends
  EXPECT_TRUE(r->Slowing);
  EXPECT_EQ(r->BoostTime, 0.0f);
  // Each pressed call adds 0.25 / 30 to the factor and then scales the current speed by 1 minus
  // the factor: 30 * (1 - 0.25 / 30) = 29.75. The next call uses 0.5 / 30 on 29.75, so the
  // slowdown compounds.
  EXPECT_NEAR(r->SlowFactor, 0.25f / 30.0f, 1e-6f);
  EXPECT_NEAR(r->Speed, 29.75f, 1e-4f);
  r->Brake(true);
  EXPECT_NEAR(r->Speed, 29.75f * (1.0f - 0.5f / 30.0f), 1e-4f);
  // The factor needs 120 steps to get from 0 to 1, so 130 calls go past the end and show that the
  // speed stops at 0.
  for (int i = 0; i < 130; ++i) r->Brake(true);
  EXPECT_EQ(r->Speed, 0.0f);
  r->Brake(false);  // released: back towards the maximum with the factor SlowStart - SlowFactor
  EXPECT_FALSE(r->Slowing);
  // The first released step gives 30 * 0.25 / 30 = 0.25, worked out from the maximum and not from
  // the current speed, which is 0 and could not be scaled up.
  EXPECT_NEAR(r->Speed, 30.0f * 0.25f / 30.0f, 1e-3f);
  for (int i = 0; i < 130; ++i) r->Brake(false);
  EXPECT_NEAR(r->Speed, 30.0f, 1e-4f);

  // The lean slowdown eases towards 20 and never below 0.1.
  r->SlowFactor = 0.0f;
  r->Speed = 30.0f;
  r->LeanSlowdown(true, 0.9f);
  EXPECT_NEAR(r->SlowFactor, 0.0018f, 1e-6f);
  // The factor is the share of the way to 20 covered in one call: 30 + (20 - 30) * 0.0018 =
  // 29.982. The second call applies the larger factor to that result, about 29.982 - 9.982 *
  // 0.00346 = 29.947.
  EXPECT_NEAR(r->Speed, 29.982f, 1e-4f);
  r->LeanSlowdown(true, 0.9f);
  EXPECT_NEAR(r->SlowFactor, 0.00346248f, 1e-6f);
  EXPECT_NEAR(r->Speed, 29.947446f, 1e-4f);
  for (int i = 0; i < 100; ++i) r->LeanSlowdown(true, 0.9f);
  EXPECT_NEAR(r->Speed, 20.0f, 1e-4f);
  r->LeanSlowdown(false, 0.9f);
  r->SlowFactor = 0.0f;
  r->Speed = 0.0f;
  // From 0 the first step would reach only 20 * 0.0018 = 0.036, so the lower limit of 0.1 decides.
  r->LeanSlowdown(true, 0.9f);
  EXPECT_EQ(r->Speed, 0.1f);
  // While a slowdown's ramp is above 0 the boost easing does not pull the speed back.
  r->SlowFactor = 0.5f;
  r->Speed = 12.0f;
  // With Slowing off, the ramp value alone has to hold back the easing. 12 is far enough below the
  // maximum of 30 for any pull to show after one frame.
  r->Slowing = false;
  RunFrames(1);
  EXPECT_EQ(r->Speed, 12.0f);
}

TEST_F(TrackRunnerTest, BuiltInSceneBRunsAtThirtyWhateverHappens) {
  auto* flow = Create("Flow")->AddComponent<GameFlowManager>();
  // Set before the level loads, so the runner already finds scene B active when it starts.
  flow->SetSceneBActive(true);
  LoadLevel(kLongLine, false);
  RunFrames(1);
  TrackRunner* r = runner();
  // It started by itself, without a steer.
  EXPECT_TRUE(state()->AutoStarted);
  EXPECT_EQ(state()->State, GameState::kRunning);
  EXPECT_EQ(r->Speed, 30.0f);
  r->BrakeEnabled = true;
  // Boost, brake and extra speed are tried one after the other and then overlap. The values are
  // read after the frame's update, which has to bring them back to 30 and 0.
  for (int i = 0; i < 60; ++i) {
    if (i == 5) r->StartBoost(1.0f, 80.0f);
    if (i > 20) r->Brake(true);
    if (i == 40) r->ExtraSpeed = 12.0f;
    RunFrames(1);
    ASSERT_EQ(r->Speed, 30.0f) << "frame " << i;
    ASSERT_EQ(r->ExtraSpeed, 0.0f) << "frame " << i;
  }
}

TEST_F(TrackRunnerTest, AfterTheFinishItCoastsToAStopWithinASecond) {
  LoadLevel(kLongLine, false);
  RunFrames(1);
  RideToCruise();
  TrackRunner* r = runner();
  // The boost is started right before the finish so that an unchanged BoostTime can show that the
  // easing was skipped.
  r->StartBoost(1.0f, -1.0f);
  const float ramp = r->BoostTime;
  state()->SetState(GameState::kFinished);
  float last = 30.0f;
  for (int i = 1; i <= 30; ++i) {
    RunFrames(1);
    ASSERT_LE(r->Speed, last) << i;
    // The speed falls in a straight line by 1 per frame, for example 15 after 15 frames, and the
    // boost does not lift it.
    ASSERT_NEAR(r->Speed, 30.0f * (1.0f - static_cast<float>(i) / 30.0f), 1e-3f) << i;
    last = r->Speed;
  }
  RunFrames(1);
  EXPECT_EQ(r->Speed, 0.0f);
  EXPECT_EQ(r->SlowFactor, 1.0f);
  EXPECT_EQ(r->BoostTime, ramp);  // the boost easing never ran
}

TEST_F(TrackRunnerTest, AJunctionTakesTheBranchOnTheCraftsSide) {
  // Main runs along +x; at x = 20 one branch leaves towards +z ("far"), the other towards -z ("near").
  const std::string branches = R"(,
    {"id": 20, "name": "FarBranch", "components": [{"type": "TrackSpline", "ControlPoints": [[20,0,0],[20,0,50]]}]},
    {"id": 21, "name": "NearBranch", "components": [{"type": "TrackSpline", "ControlPoints": [[20,0,0],[20,0,-50]]}]},
    {"id": 22, "name": "CameraRig", "components": [{"type": "FollowCamera"}]},
    {"id": 23, "name": "Camera", "parent": 22, "tag": "MainCamera"})";
  const std::string far = std::string("Track") + flow_config::kJunctionMiddle + flow_config::kJunctionFarSide;
  const std::string near =
      std::string("Track") + flow_config::kJunctionMiddle + flow_config::kJunctionNearSide;
  // Both branches hang on control point 1, the middle point at x = 20, so only the side in the tag
  // can decide between them.
  const std::string connections = R"(, "Connections": [
    {"ControlPoint": 1, "Target": {"ref": 20, "type": "TrackSpline"}, "Tags": [")" +
                                  far + R"("]},
    {"ControlPoint": 1, "Target": {"ref": 21, "type": "TrackSpline"}, "Tags": [")" +
                                  near + R"("]}])";
  struct Case {
    float craftLocalX;  // the anchor looks along +x, so its local +x points to world -z
    const char* branch;
  };
  // A local x of -2 lies at world z = +2, the far side, and 2 lies on the near side.
  for (const Case& c : {Case{-2.0f, "FarBranch"}, Case{2.0f, "NearBranch"}}) {
    // Loading in Single mode replaces the first pass's level, so the lookups by name find the
    // objects of this pass.
    LoadLevel("[[0,0,0],[20,0,0],[40,0,0]]", false, "", branches, connections, LoadSceneMode::Single);
    RunFrames(1);
    TrackRunner* r = runner();
    GameObject::Find("Craft")->transform()->setLocalPosition({c.craftLocalX, 0.5f, 0.0f});
    EXPECT_EQ(r->JunctionTags().size(), 1u);
    RideToCruise();
    ASSERT_TRUE(RunUntil([&] { return r->Spline->gameObject()->name() != "Track"; }, 3.0f)) << c.branch;
    EXPECT_EQ(r->Spline->gameObject()->name(), c.branch);
    EXPECT_EQ(GameObject::Find("CameraRig")->GetComponent<FollowCamera>()->FollowRate, 6.0f);
    RunFrames(5);
    // Both branches leave at right angles: z has to change while x stays at 20.
    EXPECT_GT(std::abs(r->transform()->position().z), 1.0f);
    EXPECT_NEAR(r->transform()->position().x, 20.0f, 1e-3f);
  }
}

TEST_F(TrackRunnerTest, TheCountdownFollowsTheCameraFlyIn) {
  LoadLevel(kLongLine, false, "", R"(,
    {"id": 20, "name": "Camera", "tag": "MainCamera", "components": [{"type": "CameraFovEaser", "Duration": 2}]})");
  RunFrames(1);
  TrackRunner* r = runner();
  r->StartCountdown();
  EXPECT_EQ(r->RunState, TrackRunner::kCountdown);
  EXPECT_NEAR(r->StateTimer, 0.75f, 1e-5f);
  Steer(true, true);
  // 22 frames are 0.73 s, just short of the 0.75 s countdown, and the two after them pass it. The
  // steer held meanwhile does not cut the countdown short.
  RunFrames(22);
  EXPECT_EQ(r->RunState, TrackRunner::kCountdown);
  RunFrames(2);
  EXPECT_EQ(r->RunState, TrackRunner::kIdle);
  // Idle again, the steer still held starts the run once the idle wait is over.
  ASSERT_TRUE(RunUntil([&] { return r->RunState == TrackRunner::kAccelerate; }, 1.0f));
}

// The start speed is taken as an absolute value.
TEST_F(TrackRunnerTest, TheStartSpeedIsTakenAsAnAbsoluteValue) {
  LoadLevel(kLongLine, false, R"(, "StartSpeed": -24)");
  RunFrames(1);
  EXPECT_EQ(runner()->MaxSpeed, 24.0f);
  EXPECT_EQ(runner()->BaseMaxSpeed, 24.0f);
}

TEST_F(TrackRunnerTest, PlaceAtMovesTheAnchorToTheNearestTrackPosition) {
  LoadLevel(kLongLine, false, R"(, "StartSpeed": -24)");
  RunFrames(1);
  TrackRunner* r = runner();
  // The point lies off the line by 3 and -4; only its nearest place on the track counts, 250 /
  // 1000 = 0.25. The runner also gets its full speed of 24, although no run was started.
  r->PlaceAt({250, 3, -4});
  EXPECT_NEAR(r->TrackPosition, 0.25f, 1e-4f);
  EXPECT_NEAR(r->transform()->position().x, 250.0f, 1e-2f);
  EXPECT_EQ(r->Speed, 24.0f);
}

TEST_F(TrackRunnerTest, OnATrackFollowerTheAnchorFollowsTheCraft) {
  LoadLevel(kLongLine, false, R"(, "StartSpeed": -24)");
  RunFrames(1);
  TrackRunner* r = runner();
  RideToCruise();
  auto* craft = GameObject::Find("Craft")->GetComponent<CraftController>();
  craft->CraftState = CraftController::kOnFollower;
  // Taken off its parent, the craft no longer moves with the anchor, so here the anchor has to
  // follow the craft: x = 300 gives 0.3.
  GameObject::Find("Craft")->transform()->SetParent(nullptr);
  GameObject::Find("Craft")->transform()->setPosition({300, 5, 7});
  RunFrames(1);
  EXPECT_NEAR(r->TrackPosition, 0.3f, 1e-4f);
}

TEST_F(TrackRunnerTest, TheOpenTracksEndStopsTheAnchorThere) {
  LoadLevel(kLongLine, false, R"(, "StartSpeed": -24)");
  RunFrames(1);
  TrackRunner* r = runner();
  RideToCruise();
  // One unit before the end at 0.8 units per frame, five frames would run to about 1003; the
  // fraction is held at 1 instead of wrapping to the start.
  r->TrackPosition = 0.999f;
  RunFrames(5);
  EXPECT_EQ(r->TrackPosition, 1.0f);
  EXPECT_NEAR(r->transform()->position().x, 1000.0f, 1e-2f);
}

TEST_F(TrackRunnerTest, AnEndedRunStopsTheRunnerWhereItIs) {
  LoadLevel(kLongLine, false, R"(, "StartSpeed": -24)");
  RunFrames(1);
  TrackRunner* r = runner();
  RideToCruise();
  r->TrackPosition = 0.5f;
  state()->SetState(GameState::kRunOver);
  r->StopRun();
  EXPECT_EQ(r->RunState, TrackRunner::kDecelerate);
  // The previous distance is cleared along with the state, as part of StopRun.
  EXPECT_EQ(r->PreviousSplineDistance, 0.0f);
  const Vector3 at = r->transform()->position();
  RunFrames(3);
  // Unlike after a finish, there is no coasting over 30 frames: three frames later the speed is 0
  // and the anchor has not moved, while MaxSpeed keeps its value.
  EXPECT_EQ(r->Speed, 0.0f);
  EXPECT_EQ(r->MaxSpeed, 24.0f);
  EXPECT_EQ(r->transform()->position(), at);
}

TEST(TrackRunnerEaseTest, EaseInOutIsHalfWayAtHalfTheDurationAndEndsAtTheTarget) {
  // The elapsed time comes first and the duration last. Half the duration gives half the way, 5 of
  // 10, because the curve is symmetric.
  EXPECT_EQ(TrackRunner::EaseInOut(1.0f, 0.0f, 10.0f, 2.0f), 5.0f);
  EXPECT_EQ(TrackRunner::EaseInOut(2.0f, 0.0f, 10.0f, 2.0f), 10.0f);
}

}  // namespace
}  // namespace trackway::testing
