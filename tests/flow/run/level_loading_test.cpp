// The phased level load: the wait with the menu on screen, the background load until the level's root
// exists, the level prepared (steering held back, default target counted, sources routed, load-hidden
// objects hidden), the settling time and the switch to the game; the saved keys of a selection; and a root
// that never appears.
#include <gtest/gtest.h>

#include <filesystem>

#include "flow/audio/audio_manager.h"
#include "flow/flow_config.h"
#include "flow/run/game_state.h"
#include "flow/run/level_database.h"
#include "flow/run/run_controller.h"
#include "flow/run/run_stats.h"
#include "flow/screens/game_flow_manager.h"
#include "platform/core/time.h"
#include "platform/physics/layer_mask.h"
#include "platform/render/camera.h"
#include "support/flow_support.h"
#include "support/game_fixture.h"
#include "ui/menu/screen_panel.h"

namespace trackway::testing {
namespace {

// A level scene: its root carries the run statistics, an animated figure, a camera, a sound, three run items
// (one inactive), a boost and a fleeting item (kind 8) that do not count, and a load-hidden guide.
constexpr const char* kLevelScene = R"({"name": "LEVEL", "root": "LEVEL", "objects": [
  {"id": 1, "name": "Level", "components": [{"type": "RunStats"}]},
  {"id": 2, "name": "Figure", "components": [{"type": "Animator"}]},
  {"id": 3, "name": "Camera", "components": [{"type": "Camera"}]},
  {"id": 4, "name": "OverlayCamera", "layer": 13, "components": [{"type": "Camera"}]},
  {"id": 5, "name": "Sound", "components": [{"type": "AudioSource", "playOnAwake": false}]},
  {"id": 6, "name": "ItemA", "prefab": "track/pickups/item", "position": [10, 0.5, 0]},
  {"id": 7, "name": "ItemB", "prefab": "track/pickups/item", "position": [12, 0.5, 0]},
  {"id": 8, "name": "ItemC", "prefab": "track/pickups/item", "position": [14, 0.5, 0], "active": false},
  {"id": 9, "name": "Boost", "prefab": "track/pickups/boost", "position": [16, 0.5, 0]},
  {"id": 10, "name": "Guide", "components": [{"type": "LoadHiddenMarker"}]},
  {"id": 11, "name": "Fleeting", "prefab": "track/pickups/reset_item", "position": [18, 0.5, 0]}]})";

// Puts a main menu, an audio manager and a three-entry level catalogue into the engine and
// registers a scene under each level name, so a test only selects a level and lets frames pass.
// The built-in level gets a scene too, although the catalogue text does not list it, because one
// test selects it by name.
class LevelLoadingTest : public GameFixture {
 protected:
  void SetUp() override {
    flow_ = MakeBareFlowManager();
    // The loads start from the menu, so the manager is set to be out of the game with no level
    // scene loaded.
    flow_->InGame = false;
    flow_->LevelSceneLoaded = false;
    auto err = LoadSceneText(R"({"objects": [
      {"id": 1, "name": "Menu", "components": [{"type": "ScreenPanel", "panelId": 0}]},
      {"id": 2, "name": "Audio", "components": [{"type": "AudioManager",
        "EffectsGroup": {"resource": "flow/game#Effects"},
        "Tracks": [{"Title": "A", "Clip": {"resource": "flow/music/menu"}},
                   {"Title": "B", "Clip": {"resource": "flow/music/junction"}}]}]},
      {"id": 3, "name": "Catalogue", "components": [{"type": "LevelDatabase", "Levels": [
        {"Name": "first", "Kind": 0, "MusicTrack": 1}, {"Name": "second", "Kind": 0},
        {"Name": "led", "Kind": 0, "AvatarName": "leader"}]}]}]})");
    ASSERT_FALSE(err) << *err;
    for (const char* name : {"first", "second", "led", flow_config::kBuiltinLevelA}) {
      std::string text = kLevelScene;
      // The search is case-sensitive: it fills in the scene's name and root and leaves the object
      // called "Level" alone. It ends only because no inserted name contains the placeholder
      // itself.
      for (size_t at; (at = text.find("LEVEL")) != std::string::npos;) text.replace(at, 5, name);
      // The text is captured by value, because the loop's string is gone by the time a test loads
      // the scene. A failed assertion in here leaves only this callback, not the test.
      SceneManager::RegisterScene(name, [this, text, name](Scene&) {
        auto e = engine().LoadSceneFromText(text, std::string(name) + ".scene.json");
        ASSERT_FALSE(e) << *e;
      });
    }
    RunFrames(1);
    levels_ = LevelDatabase::Instance();
    flow_->SwitchPanelNow(GameFlowManager::kMainMenuPanel, false);
  }
  // Seconds from now until the flow manager starts the switch to the game.
  float SecondsUntilEnterGame(float limit) {
    // Measured on the engine's clock while frames are stepped. When the limit runs out the failure
    // is recorded and the time spent is still returned, so the caller's own comparison is made as
    // well.
    const float start = Time::time();
    EXPECT_TRUE(RunUntil([&] { return flow_->PendingPanel == GameFlowManager::kGamePanel; }, limit));
    return Time::time() - start;
  }
  GameObject* Menu() { return flow_->FindPanel(GameFlowManager::kMainMenuPanel)->gameObject(); }

  GameFlowManager* flow_ = nullptr;
  LevelDatabase* levels_ = nullptr;
};

TEST_F(LevelLoadingTest, AHalfSecondLoadEntersTheGameAfterTheWaitAndTheSettlingTime) {
  SceneManager::SetLoadTime("first", 0.5f);
  levels_->SelectLevel("first");
  EXPECT_TRUE(levels_->IsLoading());
  EXPECT_TRUE(Menu()->activeSelf());
  // The expected time is 1.1 + 1.6 = 2.7 seconds, give or take two frames. The load's 0.5 seconds
  // do not appear in the sum, because the settling time runs alongside the load and outlasts it.
  EXPECT_NEAR(SecondsUntilEnterGame(4.0f), 1.1f + 1.6f, 2 * kFrame);
  EXPECT_FALSE(levels_->IsLoading());
  EXPECT_FALSE(Menu()->activeSelf());
  // Index 1 is the MusicTrack of "first" in the catalogue; the track is already requested when the
  // switch to the game begins.
  EXPECT_EQ(AudioManager::Instance()->PendingIndex, 1);
  ASSERT_TRUE(RunUntil([&] { return flow_->CurrentPanel == GameFlowManager::kGamePanel; }, 0.3f));
}

TEST_F(LevelLoadingTest, ALongLoadEntersTheGameInTheFrameAfterTheRootAppeared) {
  // Two seconds are more than the 1.6 seconds of settling, so nothing is left to wait for once the
  // root exists.
  SceneManager::SetLoadTime("first", 2.0f);
  levels_->SelectLevel("first");
  ASSERT_TRUE(RunUntil([] { return GameObject::Find("first") != nullptr; }, 4.0f));
  // The root is there, but the phase has not moved on yet; the next frame both notices the root
  // and starts the switch.
  EXPECT_EQ(levels_->LoadPhase, LevelDatabase::kLoadLoading);
  RunFrames(1);
  EXPECT_EQ(flow_->PendingPanel, GameFlowManager::kGamePanel);
}

TEST_F(LevelLoadingTest, TheLoadedLevelIsPreparedForTheGame) {
  levels_->SelectLevel("first");
  // Settling is the phase after the preparation and before the switch, so the checks below see the
  // level as the load left it and not as the running game changed it.
  ASSERT_TRUE(RunUntil([&] { return levels_->LoadPhase == LevelDatabase::kLoadSettling; }, 4.0f));
  GameObject* root = GameObject::Find("first");
  ASSERT_TRUE(root);
  // Only the run items count, the inactive one too.
  EXPECT_EQ(RunStats::Instance()->DefaultTarget(), 3);
  EXPECT_EQ(RunStats::Instance()->Record(), levels_->FindLevel("first")->Record);
  EXPECT_FALSE(GameObject::Find("Figure")->GetComponent<RunController::LevelStartBehaviour>()->enabled());
  // The guide is looked up through the root's transform, a search that also reaches inactive
  // children, which the hidden guide now is.
  EXPECT_FALSE(root->transform()->Find("Guide")->gameObject()->activeSelf());
  EXPECT_EQ(GameObject::Find("Sound")->GetComponent<AudioSource>()->outputAudioMixerGroup(),
            AudioManager::Instance()->EffectsGroup.get());
  // Layer numbers become single bits here, for example layer 13 becomes 1 << 13 = 8192, so they
  // can be tested against the culling masks. The ordinary camera must draw neither layer, while
  // the camera that itself sits on layer 13 keeps the overlay and loses only the menu layer.
  const int menu = 1 << LayerMask::NameToLayer(flow_config::kMenuOnlyLayer);
  const int overlay = 1 << LayerMask::NameToLayer(flow_config::kOverlayLayer);
  const int plain = GameObject::Find("Camera")->GetComponent<Camera>()->cullingMask();
  const int own = GameObject::Find("OverlayCamera")->GetComponent<Camera>()->cullingMask();
  EXPECT_EQ(plain & (menu | overlay), 0);
  EXPECT_EQ(own & (menu | overlay), overlay);
}

TEST_F(LevelLoadingTest, ALevelWithALeaderKeepsItsDefaultTarget) {
  levels_->SelectLevel("led");
  ASSERT_TRUE(RunUntil([&] { return levels_->LoadPhase == LevelDatabase::kLoadSettling; }, 4.0f));
  // The scene holds three countable items, so a counted target would be 3. A freshly built
  // RunStats gives the untouched default to compare with, which tells the two apart only while
  // that default is not 3.
  EXPECT_EQ(RunStats::Instance()->DefaultTarget(), RunStats().DefaultTarget());
}

TEST_F(LevelLoadingTest, TheSavedKeysOfASelection) {
  struct Case {
    const char* name;
    bool sceneA, lastLevel, firstLevel;
  };
  // The built-in level turns scene A on and writes neither key. "second" writes only the
  // last-level key, and "first", the catalogue's first entry, writes both.
  for (const Case& c : {Case{flow_config::kBuiltinLevelA, true, false, false},
                        Case{"second", false, true, false}, Case{"first", false, true, true}}) {
    // Both keys are removed in each pass, so a key found afterwards was written by this selection
    // and not by the one before.
    GameState::SaveDelete(flow_config::kLastLevelKey);
    GameState::SaveDelete(flow_config::kFirstLevelKey);
    // Scene B is switched on beforehand so that the check below sees the selection switch it off.
    flow_->SetSceneBActive(true);
    levels_->SelectLevel(c.name);
    EXPECT_EQ(flow_->SceneAActive, c.sceneA) << c.name;
    EXPECT_FALSE(flow_->SceneBActive);
    EXPECT_EQ(flow_->CurrentLevelName, c.name);
    EXPECT_EQ(GameState::SaveExists(flow_config::kLastLevelKey), c.lastLevel) << c.name;
    EXPECT_EQ(GameState::SaveExists(flow_config::kFirstLevelKey), c.firstLevel) << c.name;
  }
  // A name that no list holds changes nothing.
  levels_->SelectLevel("nowhere");
  // The loop ended with "first", and the unknown name must leave that choice in place.
  EXPECT_EQ(levels_->CurrentLevel()->Name, "first");
  levels_->LoadLevelByName("nowhere");
  EXPECT_TRUE(log().Contains("no objective level named 'nowhere'"));
}

// A data folder that refuses the load's marks (a folder in their place) does not stop the level: each mark
// is logged once, however often a level loads.
TEST_F(LevelLoadingTest, MarksThatCannotBeSavedAreLoggedOnceAndTheLevelLoads) {
  // A folder with something in it can be neither replaced by renaming a file over it nor removed
  // by a plain delete, so saving under these two keys keeps failing.
  for (const char* key : {flow_config::kLastLevelKey, flow_config::kFirstLevelKey})
    std::filesystem::create_directories(dataDir() + "/" + key + "/blocked");
  // The second pass fails to save in the same way, so the counts of 1 below show that the repeat
  // was not logged.
  for (int i = 0; i < 2; ++i) {
    levels_->SelectLevel("first");
    EXPECT_TRUE(levels_->IsLoading());
    EXPECT_TRUE(RunUntil([&] { return !levels_->IsLoading(); }, 10.0f));
    EXPECT_TRUE(GameObject::Find("first"));
  }
  EXPECT_EQ(log().Count(LogType::Error, flow_config::kLastLevelKey), 1);
  EXPECT_EQ(log().Count(LogType::Error, flow_config::kFirstLevelKey), 1);
  // One error for each key and two in total: the failed marks caused no further errors.
  EXPECT_EQ(log().Count(LogType::Error), 2);
}

TEST_F(LevelLoadingTest, ARootThatNeverAppearsIsGivenUpAndTheMenuComesBack) {
  // Registering "second" again replaces the scene from SetUp. The new one loads but holds no
  // object named "second", so the search for the root goes on without success.
  SceneManager::RegisterScene("second", [](Scene&) { GameObject::Create("misnamed"); });
  levels_->SelectLevel("second");
  // The load is still trying after 25 seconds and has given up after 33, which places its time
  // limit between the two. The menu panel gets two more seconds to return.
  RunSeconds(25.0f);
  EXPECT_EQ(levels_->LoadPhase, LevelDatabase::kLoadLoading);
  EXPECT_FALSE(Menu()->activeSelf());
  RunSeconds(8.0f);
  EXPECT_FALSE(levels_->IsLoading());
  EXPECT_EQ(log().Count(LogType::Error, "did not appear"), 1);
  RunSeconds(2.0f);
  EXPECT_TRUE(Menu()->activeSelf());
  EXPECT_EQ(flow_->CurrentPanel, GameFlowManager::kMainMenuPanel);
}

TEST_F(LevelLoadingTest, LeavingTheGameDestroysTheLevelsRoot) {
  levels_->SelectLevel("first");
  ASSERT_TRUE(RunUntil([&] { return flow_->CurrentPanel == GameFlowManager::kGamePanel; }, 4.0f));
  // The Ref turns false once its object is destroyed, which a raw pointer could not show.
  Ref<GameObject> root = GameObject::Find("first");
  ASSERT_TRUE(root);
  flow_->ShowPanel(GameFlowManager::kMainMenuPanel, false);
  RunSeconds(1.9f);
  EXPECT_FALSE(root);
  EXPECT_TRUE(Menu()->activeSelf());
}

// The next level chosen from within the game: the load replaces the level, and the switch back into the game
// keeps the level it loaded.
TEST_F(LevelLoadingTest, TheNextLevelChosenInTheGameStaysLoadedWhenTheGameShowsAgain) {
  levels_->SelectLevel("first");
  ASSERT_TRUE(RunUntil([&] { return flow_->CurrentPanel == GameFlowManager::kGamePanel; }, 4.0f));
  levels_->SelectLevel("second");
  // PendingPanel may still name the game panel from the first switch, so the running timer is
  // needed to recognise the second one. Without it the wait could end before "second" has loaded.
  ASSERT_TRUE(RunUntil(
      [&] { return flow_->PendingPanel == GameFlowManager::kGamePanel && flow_->SwitchTimer > 0; }, 4.0f));
  ASSERT_TRUE(RunUntil([&] { return flow_->SwitchTimer <= 0.0f; }, 2.0f));
  EXPECT_EQ(flow_->CurrentPanel, GameFlowManager::kGamePanel);
  EXPECT_FALSE(GameObject::Find("first"));
  EXPECT_TRUE(GameObject::Find("second"));
  EXPECT_EQ(levels_->CurrentLevel()->Name, "second");
}

}  // namespace
}  // namespace trackway::testing
