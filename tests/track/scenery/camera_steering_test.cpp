/*
 * Checks two components that act on the camera and the controls: a source that shakes the camera
 * when the craft is at a middle distance, and a driver that presses left and right by itself. Each
 * test calls Load first, because the level and the camera's shake component exist only after it.
 * The tests then place objects by hand, set the game state and step frames. Results are read from
 * the one shared shake component or from the control flags.
 */
#include <gtest/gtest.h>

#include "flow/camera/camera_shake.h"
#include "flow/level_fixture.h"
#include "platform/render/camera.h"
#include "track/scenery/camera_steering_components.h"

namespace trackway::testing {
namespace {

class CameraSteeringTest : public LevelFixture {
 protected:
  void Load() {
    LoadLevel(kLongLine, false);
    GameObject* cam = Create("MainCamera");
    cam->setTag("MainCamera");
    cam->AddComponent<Camera>();
    shake = cam->AddComponent<CameraShake>();
    RunFrames(1);
  }
  // Belongs to the camera object and is null until Load has run.
  CameraShake* shake = nullptr;
};

TEST_F(CameraSteeringTest, AShakeSourceShakesOnlyWithinItsBand) {
  Load();
  struct Case {
    float distance;
    bool shakes;
  };
  // 50 is too near, 100 lies inside the band and 3000 is too far.
  for (const Case& c : {Case{50.0f, false}, Case{100.0f, true}, Case{3000.0f, false}}) {
    SCOPED_TRACE(c.distance);
    GameObject* o = Create("Source");
    o->transform()->setPosition(craft()->transform()->position() + Vector3(0, 0, c.distance));
    o->AddComponent<CameraShakeSource>();
    state()->SetState(GameState::kRunning);
    // Stops the runner from moving things on during the frame, so the distance set above is the
    // one measured.
    runner()->setEnabled(false);
    RunFrames(1);
    EXPECT_EQ(shake->Remaining > 0.0f, c.shakes);
    if (c.shakes) {
      EXPECT_NEAR(shake->ShakeAmount.x, 1.0f, 1e-4f);
      EXPECT_NEAR(shake->ShakeAmount.y, 1.0f, 1e-4f);
      EXPECT_EQ(shake->ShakeAmount.z, 0.0f);
    }
    Object::DestroyImmediate(o);
    // The shake component outlives the source, so time left over from the case at 100 would make
    // the case at 3000 look like a shake.
    shake->Remaining = 0.0f;
  }
  // Outside the running and crashed states nothing shakes.
  GameObject* o = Create("Source");
  o->transform()->setPosition(craft()->transform()->position() + Vector3(0, 0, 100.0f));
  o->AddComponent<CameraShakeSource>();
  state()->SetState(GameState::kFinished);
  RunFrames(2);
  EXPECT_EQ(shake->Remaining, 0.0f);
}

TEST_F(CameraSteeringTest, TheAutoSteerDriverIsSilentForASecondThenWeaves) {
  Load();
  GameObject* mover = Create("Mover");
  auto* driver = Create("Driver")->AddComponent<AutoSteerDriver>();
  driver->Mover = mover->transform();
  driver->ResetHeight = 3.0f;
  RunFrames(1);
  // The anchor and the craft held where the test puts them.
  runner()->setEnabled(false);
  craft()->setEnabled(false);
  state()->SetState(GameState::kRunning);
  // Both flags start pressed, so reading false later proves that the driver clears them during its
  // silent second.
  controls()->LeftPressed = controls()->RightPressed = true;
  RunSeconds(0.9f, 0.02f);
  EXPECT_FALSE(controls()->LeftPressed);
  EXPECT_FALSE(controls()->RightPressed);
  EXPECT_LE(mover->transform()->position().y, 3.0f);  // risen and dropped back
  // 0.9 s + 0.2 s = 1.1 s, just past the silent second; the weave begins to the right.
  RunSeconds(0.2f, 0.02f);
  EXPECT_FALSE(controls()->LeftPressed);
  EXPECT_TRUE(controls()->RightPressed);
  // Drifted past the swing along x: a second after its start it switches to the left and starts its timer
  // again.
  craft()->transform()->setPosition(runner()->transform()->position() + Vector3(6.0f, 0, 0));
  // The total is now 1.9 s, 0.9 s after steering began, so the switch is not yet due; the next 0.2
  // s carries it past.
  RunSeconds(0.8f, 0.02f);
  EXPECT_FALSE(driver->SteerLeft);
  RunSeconds(0.2f, 0.02f);
  EXPECT_TRUE(driver->SteerLeft);
  EXPECT_TRUE(controls()->LeftPressed);
  EXPECT_FALSE(controls()->RightPressed);
  // The swing lies between 4.5 and 5.5, so the offsets of 6 to either side are past it whatever
  // value was drawn.
  EXPECT_GE(driver->Swing, 4.5f);
  EXPECT_LE(driver->Swing, 5.5f);
  craft()->transform()->setPosition(runner()->transform()->position() + Vector3(-6.0f, 0, 0));
  RunFrames(2, 0.02f);
  EXPECT_FALSE(driver->SteerLeft);
  // Outside state 4 the flags keep their last values.
  state()->SetState(GameState::kCrashed);
  // The driver was steering right, so with both flags pressed a driver still at work would have to
  // release the left one.
  controls()->LeftPressed = true;
  RunFrames(3, 0.02f);
  EXPECT_TRUE(controls()->LeftPressed);
  EXPECT_TRUE(controls()->RightPressed);
}

}  // namespace
}  // namespace trackway::testing
