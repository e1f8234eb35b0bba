/*
 * Checks how the on-screen buttons and the controller stick end up in the run controller's
 * LeftPressed and RightPressed flags. The setters write the flags directly, Steer goes through the
 * buttons, and Stick feeds axis values one frame at a time. SwapControls exchanges the sides on
 * all three ways in. The stick result also depends on PreviousAxis, which carries over from frame
 * to frame, so tests that start a new sequence reset it first.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "flow/device_settings.h"
#include "flow/level_fixture.h"
#include "flow/screens/game_flow_manager.h"

namespace trackway::testing {
namespace {

class SteeringTest : public LevelFixture {
 protected:
  void SetUp() override {
    LoadLevel(kLongLine, false, "", R"(,
      {"id": 20, "name": "Device", "components": [{"type": "DeviceSettings"}]},
      {"id": 21, "name": "PausePanel"})");
    // The reference is kept so that the panel can still be reached after it is switched off.
    pause_ = GameObject::Find("PausePanel");
    pause_->SetActive(false);
    input().SetJoystickNames({"Pad"});
    RunFrames(1);
    DeviceSettings::Instance()->SetControllerConnected(true);
  }
  // Feeds one stick value per frame and returns the flags after each frame as "L", "R" or "-".
  std::vector<std::string> Stick(const std::vector<float>& values) {
    std::vector<std::string> out;
    for (float v : values) {
      input().SetAxis(flow_config::kSteerAxis, v);
      RunFrames(1);
      RunController* rc = controls();
      // "LR" makes a frame with both flags set fail the comparison instead of passing as one side.
      out.push_back(rc->LeftPressed ? (rc->RightPressed ? "LR" : "L") : (rc->RightPressed ? "R" : "-"));
    }
    return out;
  }
  Ref<GameObject> pause_;
};

TEST_F(SteeringTest, SettersWriteTheirFlagOrTheOtherWhenSwapped) {
  RunController* rc = controls();
  rc->SetLeftPressed(true);
  EXPECT_TRUE(rc->LeftPressed);
  EXPECT_FALSE(rc->RightPressed);
  rc->SetLeftPressed(true);  // the same value again changes nothing
  EXPECT_TRUE(rc->LeftPressed);
  // Released before the swap: afterwards the left setter writes RightPressed and could no longer
  // clear this flag.
  rc->SetLeftPressed(false);
  rc->SwapControls = true;
  rc->SetLeftPressed(true);
  EXPECT_FALSE(rc->LeftPressed);
  EXPECT_TRUE(rc->RightPressed);
  rc->SetRightPressed(true);
  EXPECT_TRUE(rc->LeftPressed);
  rc->SetRightPressed(false);
  rc->SetLeftPressed(false);
  EXPECT_FALSE(rc->LeftPressed);
  EXPECT_FALSE(rc->RightPressed);
}

TEST_F(SteeringTest, OnScreenButtonsPressAndRelease) {
  RunController* rc = controls();
  // With a controller connected the stick writes both flags every frame; here the buttons alone steer.
  DeviceSettings::Instance()->SetControllerConnected(false);
  input().SetJoystickNames({});
  // The first argument picks the side, false for left and true for right; the second is press or
  // release.
  Steer(false, true);
  RunFrames(1);
  EXPECT_TRUE(rc->LeftPressed);
  Steer(true, true);
  RunFrames(1);
  EXPECT_TRUE(rc->LeftPressed);
  EXPECT_TRUE(rc->RightPressed);
  Steer(false, false);
  Steer(true, false);
  RunFrames(1);
  EXPECT_FALSE(rc->LeftPressed);
  EXPECT_FALSE(rc->RightPressed);
  rc->SwapControls = true;
  Steer(false, true);
  RunFrames(1);
  EXPECT_FALSE(rc->LeftPressed);
  EXPECT_TRUE(rc->RightPressed);
}

TEST_F(SteeringTest, TheStickSteersWhileMovingOutwardOrAtFullDeflection) {
  // Starting from 0, -0.5 moves outward and steers, but the same value again does not. -1.0 steers
  // even when held, being full deflection. Going from 1.0 to 0.3 moves inward and gives nothing,
  // while 0.3 to 0.6 is outward again and steers right.
  const std::vector<float> values = {-0.5f, -0.5f, -1.0f, -1.0f, 0.0f, 0.8f, 0.8f, 1.0f, 0.3f, 0.6f};
  const std::vector<std::string> straight = {"L", "-", "L", "L", "-", "R", "-", "R", "-", "R"};
  EXPECT_EQ(Stick(values), straight);
  controls()->SwapControls = true;
  // The first pass left the axis at 0.6; from 0 the same values give the same steps.
  controls()->PreviousAxis = 0.0f;
  const std::vector<std::string> swapped = {"R", "-", "R", "R", "-", "L", "-", "L", "-", "L"};
  EXPECT_EQ(Stick(values), swapped);
}

TEST_F(SteeringTest, TheStickIsReadOnlyInTheFramesThatLetItThrough) {
  RunController* rc = controls();
  struct Gate {
    const char* what;
    std::function<void(bool)> set;
  };
  const Gate gates[] = {
      {"no controller", [](bool on) { DeviceSettings::Instance()->SetControllerConnected(!on); }},
      {"options HUD",
       [rc](bool on) { rc->HudState = on ? RunController::kHudOptions : RunController::kHudRunning; }},
      {"pause panel shown",
       [rc, this](bool on) {
         rc->PausePanel = pause_;
         pause_->SetActive(on);
       }},
      {"built-in scene B",
       [this](bool on) {
         // This runs twice, to close and to open the gate, so the manager is created only if there
         // is none yet.
         auto* flow = GameFlowManager::Instance() ? GameFlowManager::Instance()
                                                  : Create("Flow")->AddComponent<GameFlowManager>();
         flow->SetSceneBActive(on);
       }},
  };
  for (const auto& g : gates) {
    g.set(true);
    rc->PreviousAxis = 0.0f;
    // Cleared so that "-" means that no flag was written while the gate was closed. An open gate
    // would give "L" for both -1.0 frames.
    rc->LeftPressed = rc->RightPressed = false;
    EXPECT_EQ(Stick({-1.0f, -1.0f}), (std::vector<std::string>{"-", "-"})) << g.what;
    g.set(false);
    EXPECT_EQ(Stick({0.0f, -1.0f}), (std::vector<std::string>{"-", "L"})) << g.what;
  }
}

}  // namespace
}  // namespace trackway::testing
