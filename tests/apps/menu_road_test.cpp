// The game booted from its start scenes by the player's session, with its scripted touches and controller on
// the real menus: the screens it passes, what it buys on the map and the map choice that the next boot keeps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flow/audio/audio_manager.h"
#include "flow/flow_config.h"
#include "flow/run/checkpoint_manager.h"
#include "flow/run/game_state.h"
#include "flow/run/level_database.h"
#include "flow/screens/game_flow_manager.h"
#include "player_session.h"
#include "progress/player_progress.h"
#include "support/scene_fixture.h"
#include "ui/map/level_map_menu.h"
#include "ui/menu/menu_screen.h"
#include "ui/menu/start_sequence.h"
#include "ui/ui_config.h"

namespace trackway::testing {
namespace {

// What the screen shows after a frame, in words; empty while it changes (a switch, a load).
std::string ScreenShown() {
  GameFlowManager* flow = GameFlowManager::Instance();
  if (StartSequence* logo = Object::FindObjectOfType<StartSequence>();
      logo && logo->step == StartSequence::kLogo)
    return "logo";
  if (!flow || flow->SwitchTimer > 0.0f) return "";
  if (flow->CurrentPanel == GameFlowManager::kIntroPanel) return "intro";
  if (flow->CurrentPanel == GameFlowManager::kGamePanel) return "game " + flow->CurrentLevelName;
  MenuScreen* menu = MenuScreen::Instance();
  if (flow->CurrentPanel != GameFlowManager::kMainMenuPanel || !menu || !menu->gameObject()->activeSelf())
    return "";
  if (menu->Mode() == MenuScreen::kLevelMapMode) return menu->SecondMapShown() ? "map 2" : "map 1";
  return menu->Mode() == MenuScreen::kMainMode ? "main page" : "page";
}

PlayerOptions MenuOptions(const TempDir& data) {
  PlayerOptions options;
  options.dataDir = data.path();
  options.seconds = 120.0;
  return options;
}

// A player who finished the tutorial once.
void SaveTutorialDone() {
  GameState::Save<std::string>(flow_config::kBuiltinLevelA, ui_config::kTutorialDoneKey);
}

struct Road {
  const char* what;
  std::vector<std::string> screens;
};

// Two sessions on one fresh data folder: the first plays the tutorial, whose dialogue the steering script
// finishes and which saves the tutorial as done; so the second boots to the intro and the main menu.
TEST(MenuRoadTest, TheScriptedInputRidesFromTheLogoThroughTheMenusToTheDemoLevelAndBackToTheMap) {
  const Road roads[] = {
      {"first run", {"logo", "game demo_tutorial", "main page", "map 1", "game demo", "map 1"}},
      {"later run", {"logo", "intro", "main page", "map 1", "game demo", "map 1"}},
  };
  TempDir data;
  for (const Road& road : roads) {
    PlayerSession session(MenuOptions(data));
    ASSERT_FALSE(session.Boot()) << road.what;
    std::vector<std::string> screens;
    int bought = 0;
    bool tutorialDoneBeforeMenu = false;
    while (session.Running()) {
      session.Step();
      const std::string now = ScreenShown();
      if (!now.empty() && (screens.empty() || screens.back() != now)) {
        if (now == "main page" && screens.size() == 2 && screens.back() == "game demo_tutorial")
          tutorialDoneBeforeMenu = GameState::SaveExists(ui_config::kTutorialDoneKey);
        screens.push_back(now);
      }
      if (PlayerProgress* progress = PlayerProgress::Instance()) bought = progress->GetCoinsSpent();
    }
    EXPECT_EQ(screens, road.screens) << road.what;
    // It ended by itself, well within the time limit.
    EXPECT_LT(session.simulated(), 90.0) << road.what;
    // The controller's push up reached the first map's starter item, and submit paid its 5 coins (once: the
    // later run finds it bought).
    EXPECT_EQ(bought, 5) << road.what;
    EXPECT_TRUE(GameState::SaveExists(LevelDatabase::RecordKey("demo"))) << road.what;
    if (road.screens[1] == "game demo_tutorial") {
      EXPECT_TRUE(tutorialDoneBeforeMenu)
          << "the tutorial's dialogue saved it as done before the menu showed";
      EXPECT_EQ(GameState::Load<std::string>(ui_config::kTutorialDoneKey), flow_config::kBuiltinLevelA);
    }
    session.Finish();
  }
}

// The tutorial starts by itself on a first boot: its run starts in the frame the game screen shows, not while
// its load settles behind the menu, and that start is its first checkpoint, so that a crash before any
// checkpoint respawns.
TEST(MenuRoadTest, TheTutorialsRunStartsWhenTheGameShowsWithItsStartAsACheckpoint) {
  TempDir data;
  PlayerSession session(MenuOptions(data));
  ASSERT_FALSE(session.Boot());
  GameState* state = nullptr;
  while (session.Running() && !(state && state->AutoStarted)) {
    session.Step();
    state = GameState::Instance();
  }
  ASSERT_TRUE(state && state->AutoStarted);
  EXPECT_EQ(ScreenShown(), "game demo_tutorial");
  auto* checkpoints = Object::FindObjectOfType<CheckpointManager>();
  ASSERT_TRUE(checkpoints);
  EXPECT_EQ(checkpoints->Records.size(), 1u);
  EXPECT_TRUE(checkpoints->LastRecord);
  session.Finish();
}

TEST(MenuRoadTest, TheMapChosenWithTheSecondGroupOpenIsTheOneTheNextBootOpens) {
  TempDir data;
  {
    PlayerSession session(MenuOptions(data));
    ASSERT_FALSE(session.Boot());
    SaveTutorialDone();
    while (session.Running() && ScreenShown() != "main page") session.Step();
    ASSERT_EQ(ScreenShown(), "main page");
    LevelDatabase* levels = LevelDatabase::Instance();
    MenuScreen* menu = MenuScreen::Instance();
    ASSERT_TRUE(levels && menu);
    // Closed, the toggle keeps the first map and saves nothing.
    menu->ToggleMap();
    EXPECT_FALSE(GameState::SaveExists(ui_config::kMapChoiceKey));
    levels->UnlockLevel(levels->FirstLevelOfGroup(1));
    ASSERT_TRUE(levels->IsSecondGroupOpen());
    menu->ToggleMap();
    ASSERT_TRUE(GameState::SaveExists(ui_config::kMapChoiceKey));
    EXPECT_EQ(GameState::Load<int>(ui_config::kMapChoiceKey), MenuScreen::kSecondMap);
    EXPECT_EQ(AudioManager::Instance()->PendingIndex, MenuScreen::kSecondMapTrack);
    session.Finish();
  }
  PlayerSession again(MenuOptions(data));
  ASSERT_FALSE(again.Boot());
  while (again.Running() && ScreenShown().rfind("map", 0) != 0) again.Step();
  EXPECT_EQ(ScreenShown(), "map 2");
  MenuScreen* menu = MenuScreen::Instance();
  ASSERT_TRUE(menu && menu->currentMap);
  EXPECT_EQ(menu->currentMap, menu->secondMap);
  EXPECT_FALSE(menu->firstMap->gameObject()->activeSelf());
  again.Finish();
}

}  // namespace
}  // namespace trackway::testing
