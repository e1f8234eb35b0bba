/*
 * Tests DeviceSettings by setting up a platform, a device generation, a joystick list or a game
 * state and reading back what the component did with it. Settings are either added bare to an
 * object or loaded as scene text with an input module below them, when the menu input matters.
 * Effects that depend on polling or on the game state need frames to run before they show; the
 * device flags are there as soon as the component is added. The last test covers how the current
 * instance passes between two settings objects.
 */
#include <gtest/gtest.h>

#include "flow/device_settings.h"
#include "flow/run/game_state.h"
#include "flow/screens/game_flow_manager.h"
#include "platform/core/device.h"
#include "platform/input/standalone_input_module.h"
#include "support/game_fixture.h"

namespace trackway::testing {
namespace {

class DeviceSettingsTest : public GameFixture {
 protected:
  // The settings object with the event system's input module below it, as the level content places them.
  DeviceSettings* MakeSettings(bool moduleForced = true) {
    // The scene text is cut in two so that the module's forceModuleActive can be written as a bare
    // true or false between the halves.
    auto err = LoadSceneText(std::string(R"({"objects": [
      {"id": 1, "name": "Device", "components": [{"type": "DeviceSettings"}]},
      {"id": 2, "name": "EventSystem", "parent": 1,
       "components": [{"type": "StandaloneInputModule", "forceModuleActive": )") +
                             (moduleForced ? "true" : "false") + "}]}]}");
    EXPECT_FALSE(err) << *err;
    return DeviceSettings::Instance();
  }
  StandaloneInputModule* module() { return Object::FindObjectOfType<StandaloneInputModule>(); }
};

TEST_F(DeviceSettingsTest, FrameRateAndTheReducedFlagsOfOlderDevices) {
  struct Case {
    RuntimePlatform platform;
    DeviceGeneration generation;
    bool older;
  };
  // The last row pairs an older generation with another platform: the generation counts only on
  // IPhonePlayer. Unknown and unlisted generations are treated as newer devices.
  const Case cases[] = {
      {RuntimePlatform::IPhonePlayer, DeviceGeneration::iPhone4, true},
      {RuntimePlatform::IPhonePlayer, DeviceGeneration::iPhone4S, true},
      {RuntimePlatform::IPhonePlayer, DeviceGeneration::iPad3Gen, true},
      {RuntimePlatform::IPhonePlayer, static_cast<DeviceGeneration>(9), false},
      {RuntimePlatform::IPhonePlayer, DeviceGeneration::Unknown, false},
      {RuntimePlatform::LinuxPlayer, DeviceGeneration::iPhone4, false},
  };
  for (const auto& c : cases) {
    Application::SetPlatform(c.platform);
    Device::SetGeneration(c.generation);
    // Starts from 60 so that the 30 read below must have been set by the component.
    Application::setTargetFrameRate(60);
    DeviceSettings* d = Create("Device")->AddComponent<DeviceSettings>();
    ASSERT_EQ(DeviceSettings::Instance(), d);
    const int g = static_cast<int>(c.generation);
    EXPECT_EQ(Application::targetFrameRate(), 30) << g;
    EXPECT_EQ(d->PickupSurfaceFollow(), !c.older) << g;
    EXPECT_EQ(d->AnimatedWater(), !c.older) << g;
    EXPECT_EQ(d->LowEndDevice(), c.older) << g;
    // The other switches keep their values on every device.
    EXPECT_TRUE(d->ImageEffects());
    EXPECT_TRUE(d->PickupAnimation());
    EXPECT_TRUE(d->MaterialAnimation());
    EXPECT_FALSE(d->OptionA() || d->ShortView() || d->AltMaterials() || d->ControllerConnected() ||
                 d->AltLayout());
    // Removed at once, without a frame, so that the next row starts with no settings object left
    // over from this one.
    Object::DestroyImmediate(d->gameObject());
  }
}

// Time since the load runs 2.9, 3.1, 5.6, 6.2 seconds. The poll at 3 finds the gamepad and
// restarts the poll clock, which therefore reads about 0.1 at 3.1. The emptied list goes unnoticed
// until the poll at 6.
TEST_F(DeviceSettingsTest, TheControllerIsPolledEveryThreeSeconds) {
  DeviceSettings* d = MakeSettings();
  input().SetJoystickNames({"Gamepad 1"});
  RunSeconds(2.9f);
  EXPECT_FALSE(d->ControllerConnected());
  RunSeconds(0.2f);
  EXPECT_TRUE(d->ControllerConnected());
  EXPECT_LT(d->ControllerPollTime, 0.2f);
  input().SetJoystickNames({});
  RunSeconds(2.5f);
  EXPECT_TRUE(d->ControllerConnected());
  RunSeconds(0.6f);
  EXPECT_FALSE(d->ControllerConnected());
}

TEST_F(DeviceSettingsTest, TheMenuInputModuleIsForcedOnlyOutsideGameplay) {
  auto* flow = Create("Flow")->AddComponent<GameFlowManager>();
  auto* gs = Create("Level")->AddComponent<GameState>();
  MakeSettings(true);
  // Outside the game panel the scene's setting stands.
  RunFrames(2);
  EXPECT_TRUE(module()->forceModuleActive);
  flow->CurrentPanel = GameFlowManager::kGamePanel;
  struct Step {
    int state;
    bool forced;
  };
  // In the game panel the module is released in states 0 and 4 and forced in 1, 5 and 6. The order
  // goes back and forth so that each change is seen in both directions.
  for (const Step& s : {Step{0, false}, Step{4, false}, Step{6, true}, Step{4, false}, Step{1, true},
                        Step{5, true}, Step{0, false}}) {
    gs->SetState(s.state);
    RunFrames(1);
    EXPECT_EQ(module()->forceModuleActive, s.forced) << s.state;
    EXPECT_EQ(DeviceSettings::Instance()->MenuInputSuspended, !s.forced) << s.state;
  }
  // The state is still 0, which released the module a moment ago, so leaving the panel alone must
  // bring the forcing back.
  flow->CurrentPanel = 0;
  RunFrames(1);
  EXPECT_TRUE(module()->forceModuleActive);
}

TEST_F(DeviceSettingsTest, AnEarlierSettingsIsCurrentAgainOnceALevelsOwnSettingsGo) {
  DeviceSettings* menu = Create("MenuDevice")->AddComponent<DeviceSettings>();
  // Marks the menu's settings, so that finding the flag set later proves the old object came back
  // with its own state.
  menu->SetControllerConnected(true);
  GameObject* level = Create("LevelDevice");
  DeviceSettings* own = level->AddComponent<DeviceSettings>();
  EXPECT_EQ(DeviceSettings::Instance(), own);
  Object::Destroy(level);
  RunFrames(1);
  ASSERT_EQ(DeviceSettings::Instance(), menu);
  EXPECT_TRUE(DeviceSettings::Instance()->ControllerConnected());
  Object::Destroy(menu->gameObject());
  RunFrames(1);
  EXPECT_EQ(DeviceSettings::Instance(), nullptr);
}

}  // namespace
}  // namespace trackway::testing
