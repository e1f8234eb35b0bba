/*
 * Runs the main menu through its modes and the change between its two level maps. Open loads the
 * scene, takes the screen's instance and activates it as the flow would; the tests then switch
 * modes or toggle the map and look at the pages, the picking cameras, the pending music track and
 * the saved choice. A toggle takes effect in stages: music and saved key at once, the map itself
 * after its out-state. That key decides which map the next start opens.
 */
#include <gtest/gtest.h>

#include "flow/audio/audio_manager.h"
#include "flow/run/game_state.h"
#include "flow/run/level_database.h"
#include "flow/screens/game_flow_manager.h"
#include "platform/render/camera.h"
#include "support/game_fixture.h"
#include "ui/menu/menu_screen.h"
#include "ui/menu/plain_panel.h"
#include "ui/ui_config.h"

namespace trackway::testing {
namespace {

// The main menu with its main page and map page, two level maps (each with its picking camera and an
// Animator), the catalogue with the second group open and four music tracks.
constexpr const char* kMenuScene = R"({"objects": [
  {"id": 1, "name": "Flow", "components": [{"type": "GameFlowManager"}]},
  {"id": 2, "name": "Catalogue", "components": [{"type": "LevelDatabase", "Levels": [{"Name": "a0", "Kind": 0},
    {"Name": "b0", "Kind": 1}]}, {"type": "PlayerProgress"}]},
  {"id": 3, "name": "Audio", "components": [{"type": "AudioManager", "Tracks": [{"Title": "A", "Unlocked": true},
    {"Title": "B", "Unlocked": true}, {"Title": "C", "Unlocked": true}, {"Title": "D", "Unlocked": true}]}]},
  {"id": 10, "name": "Menu", "components": [{"type": "MenuScreen", "mainPage": {"ref": 11},
    "mapPage": {"ref": 12}, "firstMap": {"ref": 20, "type": "LevelMapMenu"},
    "secondMap": {"ref": 30, "type": "LevelMapMenu"}}]},
  {"id": 11, "name": "MainPage", "parent": 10, "components": [{"type": "PlainPanel"}, {"type": "Animator"}]},
  {"id": 12, "name": "MapPage", "parent": 10, "components": [{"type": "PlainPanel"}, {"type": "Animator"}]},
  {"id": 20, "name": "FirstMap", "components": [{"type": "LevelMapMenu", "pickCamera": {"ref": 21, "type": "Camera"}},
    {"type": "Animator"}]},
  {"id": 21, "name": "FirstPick", "parent": 20, "components": [{"type": "Camera"}]},
  {"id": 30, "name": "SecondMap", "components": [{"type": "LevelMapMenu", "pickCamera": {"ref": 31, "type": "Camera"}},
    {"type": "Animator"}]},
  {"id": 31, "name": "SecondPick", "parent": 30, "components": [{"type": "Camera"}]}]})";

class MenuScreenTest : public GameFixture {
 protected:
  void Open() {
    auto err = LoadSceneText(kMenuScene);
    ASSERT_FALSE(err) << *err;
    GameFlowManager::Instance()->LevelSceneLoaded = false;
    menu = MenuScreen::Instance();
    ASSERT_TRUE(menu);
    menu->gameObject()->SetActive(true);  // as the flow shows panel 0
    RunFrames(1);
  }
  bool PickOn(LevelMapMenu* map) { return map->pickCamera->enabled(); }

  MenuScreen* menu = nullptr;
};

TEST_F(MenuScreenTest, TheMapModeOpensTheCurrentMapAndBackReturnsToTheMainPage) {
  Open();
  // With no choice saved, the first map is current and the second one's object is inactive.
  ASSERT_EQ(menu->currentMap.get(), menu->firstMap.get());
  EXPECT_FALSE(menu->secondMap->gameObject()->activeSelf());
  for (int nothing : {2, 5, 13}) menu->SetMode(nothing);
  EXPECT_EQ(menu->Mode(), MenuScreen::kMainMode);
  menu->SetMode(MenuScreen::kLevelMapMode);
  EXPECT_EQ(menu->Mode(), MenuScreen::kLevelMapMode);
  // Opening the map swaps the pages and enables the picking camera of the current map; Back has to
  // disable it again.
  EXPECT_TRUE(PickOn(menu->firstMap.get()));
  EXPECT_TRUE(menu->mapPage->GetComponent<PanelBase>()->visible);
  EXPECT_FALSE(menu->mainPage->GetComponent<PanelBase>()->visible);
  menu->Back();
  EXPECT_EQ(menu->Mode(), MenuScreen::kMainMode);
  EXPECT_FALSE(PickOn(menu->firstMap.get()));
}

TEST_F(MenuScreenTest, TogglingTheMapShowsTheSecondPlaysItsMusicAndTheNextStartOpensIt) {
  Open();
  // Level b0 of kind 1 starts locked, which closes the second group. The toggle must then neither
  // queue a track nor save a choice.
  menu->ToggleMap();
  EXPECT_EQ(AudioManager::Instance()->PendingIndex, 0) << "the second group is closed: nothing";
  EXPECT_EQ(GameState::SaveExists(ui_config::kMapChoiceKey), false);
  LevelDatabase::Instance()->FindLevel("b0")->Record->Unlocked = true;  // the second group is open
  menu->ToggleMap();
  EXPECT_EQ(AudioManager::Instance()->PendingIndex, MenuScreen::kSecondMapTrack);
  EXPECT_EQ(GameState::Load<int>(ui_config::kMapChoiceKey), MenuScreen::kSecondMap);
  // After one frame the old map is still current; 0.3 seconds cover its out-state, and then the
  // second map takes over and the first is deactivated.
  RunFrames(1);
  EXPECT_EQ(menu->currentMap.get(), menu->firstMap.get()) << "the old map plays its out-state first";
  RunSeconds(0.3f);
  EXPECT_EQ(menu->currentMap.get(), menu->secondMap.get());
  EXPECT_FALSE(menu->firstMap->gameObject()->activeSelf());

  RestartEngine();
  // Open fetches the instance again, since menu pointed into the engine before the restart. It
  // runs a single frame, so the saved choice has to be applied without waiting for an animation.
  Open();
  EXPECT_EQ(menu->currentMap.get(), menu->secondMap.get()) << "switched in one frame, without animation";
}

}  // namespace
}  // namespace trackway::testing
