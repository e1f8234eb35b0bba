/*
 * Checks the follow camera in a loaded level: how fast its rig catches up with the runner, how it
 * flies in after a respawn, and how it changes between view points. The fixture sets the device
 * switches and the screen size first, then loads a level that has an extra view point, since the
 * rig reads these as it starts. Tests that need a fixed target disable the runner and move it by
 * hand. Two further tests cover the shortened far clip and the group that switches particle
 * effects.
 */
#include <gtest/gtest.h>

#include <string>

#include "flow/camera/camera_group.h"
#include "flow/camera/follow_camera.h"
#include "flow/device_settings.h"
#include "flow/run_hud_fixture.h"
#include "platform/render/camera.h"
#include "platform/render/particle_system.h"
#include "platform/render/screen.h"
#include "track/triggers/environment_zones.h"

namespace trackway::testing {
namespace {

// A view point placed by a camera setup zone, with a field of view of 50.
constexpr const char* kViewPoint = R"(,
  {"id": 70, "name": "Zone", "components": [{"type": "CameraSetupZone", "ViewPoint": {"ref": 71}}]},
  {"id": 71, "name": "HighView", "position": [0, 6, -12], "components": [{"type": "Camera", "fieldOfView": 50}]},
  {"id": 72, "name": "FlyInGlow", "components": [{"type": "FlyInMarker"}]})";

class FollowCameraTest : public RunHudFixture {
 protected:
  // The device switches are set before the level's objects start.
  void Load(bool shortView = false, int width = 1920, int height = 1080) {
    // Must come before LoadHudLevel: the narrow-screen and short-view tests find these settings
    // already applied after the level's first frame.
    auto* device = Create("Device")->AddComponent<DeviceSettings>();
    device->SetShortView(shortView);
    Screen::SetResolution(width, height);
    LoadHudLevel("n1", "", kViewPoint);
    RunFrames(1);
    // Where the view sits in the rig's frame (the rig turned to the track as it took the view).
    view()->transform()->setLocalPosition(Vector3(0.0f, 6.0f, -12.0f));
  }
  FollowCamera* rig() { return Object::FindObjectOfType<FollowCamera>(); }
  Transform* mainT() { return Camera::main()->transform(); }
  GameObject* view() { return Obj("HighView"); }
  // The anchor held where it is, the game running.
  void HoldRunning() {
    // With the runner disabled, its transform changes only when a test sets it, so distances to
    // the rig depend on the rig alone.
    runner()->setEnabled(false);
    state()->SetState(GameState::kRunning);
  }
};

// The rate starts at 8, so 7 s bring it to about 8 + 21 = 29. After 15 s it would stand at 53
// without a limit. The limit stops further growth rather than cutting the value, so the last step
// may end slightly above it.
TEST_F(FollowCameraTest, TheFollowRateRecoversByThreePerSecondUpToFifty) {
  Load();
  EXPECT_NEAR(rig()->FollowRate, 8.0f + 3.0f / 30.0f, 0.06f);
  RunSeconds(7.0f);
  EXPECT_NEAR(rig()->FollowRate, 8.0f + 21.0f, 0.1f);
  RunSeconds(8.0f);
  EXPECT_GE(rig()->FollowRate, FollowCamera::kMaxFollowRate);
  EXPECT_LT(rig()->FollowRate, FollowCamera::kMaxFollowRate + 0.06f);
}

TEST_F(FollowCameraTest, AtTheFullRateTheRigReachesTheRunnerInOneStep) {
  Load();
  HoldRunning();
  rig()->SetFollowRate(FollowCamera::kMaxFollowRate);
  runner()->transform()->setPosition(Vector3(30.0f, 0.0f, 0.0f));
  // The frame length matters: at a rate of 50, 50 × 0.02 is 1, the whole way in one step. At the
  // rate of 6 used next, a step covers only about 0.12 of the 30 units, which leaves well over the
  // 20 asked for.
  RunFrames(1, 0.02f);
  EXPECT_LT(Vector3::Distance(rig()->transform()->position(), rig()->TargetPosition), 1e-4f);
  // A lowered rate lags behind.
  rig()->SetFollowRate(6.0f);
  runner()->transform()->setPosition(Vector3(60.0f, 0.0f, 0.0f));
  RunFrames(1, 0.02f);
  EXPECT_GT(Vector3::Distance(rig()->transform()->position(), rig()->TargetPosition), 20.0f);
}

// The respawn state ends through the rig's arrival: the game becomes ready in the frame in which
// the distance drops below kArrivalDistance, and the glow is visible only during the flight.
TEST_F(FollowCameraTest, TheRespawnFlyInEndsWithinAHundredthAndMakesTheGameReady) {
  Load();
  ASSERT_EQ(rig()->FlyInObject, Obj("FlyInGlow"));
  EXPECT_FALSE(Shown("FlyInGlow"));
  rig()->transform()->setPosition(runner()->transform()->position() + Vector3(-40.0f, 10.0f, 0.0f));
  state()->SetState(GameState::kRespawning);
  float lastDistance = 1e9f;
  bool shownOnTheWay = false;
  // The time limit keeps a rig that never arrives from looping forever; the state check after the
  // loop then fails.
  while (state()->State == GameState::kRespawning && Time::time() < 10.0f) {
    // Measured before the frame runs, so after the loop it holds the distance from just before the
    // arriving frame. That value must still be at or above the limit, which shows that the flight
    // did not end late.
    lastDistance = Vector3::Distance(rig()->transform()->position(), rig()->TargetPosition);
    shownOnTheWay = shownOnTheWay || Shown("FlyInGlow");
    RunFrames(1, 0.02f);
  }
  EXPECT_EQ(state()->State, GameState::kReady);
  EXPECT_TRUE(shownOnTheWay);
  EXPECT_GE(lastDistance, FollowCamera::kArrivalDistance);
  EXPECT_LT(Vector3::Distance(rig()->transform()->position(), rig()->TargetPosition),
            FollowCamera::kArrivalDistance);
  EXPECT_FALSE(Shown("FlyInGlow"));
  EXPECT_EQ(rig()->Blend, 0.0f);
}

TEST_F(FollowCameraTest, AZonesViewPointIsBlendedInAndACheckpointsIsTakenWithASnap) {
  Load();
  // At its start the rig adopts the zone's view point.
  EXPECT_EQ(view()->transform()->parent(), rig()->transform());
  EXPECT_FALSE(view()->GetComponent<Camera>()->enabled());
  EXPECT_EQ(view()->tag(), flow_config::kViewPointTag);
  HoldRunning();
  GameObject* start = rig()->CameraPoint();
  ASSERT_NE(start, nullptr);
  // SetViewPoint hands back the view it replaces, which lets a caller return to it later, as the
  // snap at the end of this test does.
  EXPECT_EQ(rig()->SetViewPoint(view(), 0.5f), start);
  EXPECT_EQ(rig()->CameraPoint(), view());
  RunSeconds(0.5f);
  // The start view sits at height 3 and the new one at 6, so a value strictly between them shows a
  // blend under way rather than a jump.
  const float halfway = mainT()->localPosition().y;
  EXPECT_GT(halfway, 3.0f);
  EXPECT_LT(halfway, 6.0f);
  RunSeconds(2.0f);
  EXPECT_NEAR(mainT()->localPosition().y, 6.0f, 1e-3f);
  EXPECT_NEAR(Camera::main()->fieldOfView(), 50.0f, 1e-3f);

  // No frame runs between this call and the checks, so the height, the field of view and the rig's
  // position must all be set within the call itself.
  rig()->ApplyCameraPoint(true, start);
  EXPECT_NEAR(mainT()->localPosition().y, 3.0f, 1e-4f);
  EXPECT_FLOAT_EQ(Camera::main()->fieldOfView(), 60.0f);
  EXPECT_EQ(rig()->transform()->position(), runner()->transform()->position());
}

// On a screen narrower than 3:2 every view's camera comes back by 1.8 / (fov x 0.01), whether it is
// blended in, snapped, or brought by the respawn's fly-in; the shape is the float ratio, so 3:2 itself is not
// narrow.
TEST_F(FollowCameraTest, TheNarrowScreenPullsEveryViewBackTheSameWay) {
  Load(false, 1024, 768);
  ASSERT_TRUE(rig()->NarrowScreen);
  // The start view's field of view is 60, so the pull is 1.8 / 0.6 = 3 and the camera goes from -8
  // to -11.
  EXPECT_NEAR(mainT()->localPosition().z, -8.0f - 3.0f, 1e-4f);
  // For the view of 50 the pull is 1.8 / 0.5 = 3.6, giving -15.6. The same view is applied three
  // times below and must give this value each time, so the pull may not add up from call to call.
  const float pulled = -12.0f - 1.8f / 0.5f;
  rig()->SetViewPoint(view(), 0.5f);
  EXPECT_NEAR(rig()->ViewLocalPosition.z, pulled, 1e-4f);
  rig()->ApplyCameraPoint(false, view());
  EXPECT_NEAR(rig()->ViewLocalPosition.z, pulled, 1e-4f);
  rig()->ApplyCameraPoint(true, view());
  EXPECT_NEAR(rig()->ViewLocalPosition.z, pulled, 1e-4f);
  EXPECT_NEAR(mainT()->localPosition().z, pulled, 1e-4f);

  RestartEngine();
  // 1536 / 1024 is exactly 1.5, the edge that still counts as wide, so the camera keeps its -8.
  Load(false, 1536, 1024);
  EXPECT_FALSE(rig()->NarrowScreen);
  EXPECT_NEAR(mainT()->localPosition().z, -8.0f, 1e-4f);
}

TEST_F(FollowCameraTest, TheShortViewCutsTheStartViewsFarClipToSevenTenths) {
  Load(true);
  Camera* startView = rig()->CameraPoint()->GetComponent<Camera>();
  EXPECT_FLOAT_EQ(startView->farClipPlane(), Camera::main()->farClipPlane() * 0.7f);
  EXPECT_TRUE(log().Contains("view far clip 1000 -> 700"));
}

// The flag decides what happens to items outside the list: with true they are switched off, with
// false they keep their state.
TEST_F(FollowCameraTest, TheEffectGroupSwitchesTheViewsEffectsWithTheRun) {
  Load();
  auto* group = Create("Group")->AddComponent<CameraGroup>();
  std::vector<ParticleSystem*> effects;
  for (int id : {1, 2, 3}) {
    GameObject* o = Create("Effect");
    auto* item = o->AddComponent<CameraGroupItem>();
    item->Id = id;
    item->Effect = o->AddComponent<ParticleSystem>();
    item->Effect->setEnableEmission(true);
    effects.push_back(item->Effect.get());
    group->Items.emplace_back(item);
  }
  // Item 1 is not listed and goes off, while 2 and 3 stay on. An id without an item, such as 9, is
  // logged and does not keep the ids after it from being handled.
  group->SelectMatching({0, 2, 9, 3}, true);
  EXPECT_FALSE(effects[0]->enableEmission());
  EXPECT_TRUE(effects[1]->enableEmission());
  EXPECT_TRUE(effects[2]->enableEmission());
  EXPECT_TRUE(log().Contains("no item with id 9"));
  // Only item 2 is switched off here; item 3 stays on until ResetAll.
  group->SelectMatching({2}, false);
  EXPECT_FALSE(effects[1]->enableEmission());
  EXPECT_TRUE(effects[2]->enableEmission());
  group->ResetAll();
  EXPECT_FALSE(effects[2]->enableEmission());
}

}  // namespace
}  // namespace trackway::testing
