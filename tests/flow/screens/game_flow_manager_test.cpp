// The screen flow: delayed switches behind the cover, the music panel first, the game state 6 that begins
// and unloads the level, the panel stack, pause and resume, and the start-up from the main scene or a level
// scene. The game's other start scenes are stand-ins here, so that only what a test builds is loaded.
#include <gtest/gtest.h>

#include "flow/audio/audio_manager.h"
#include "flow/flow_config.h"
#include "flow/run/game_state.h"
#include "flow/run/level_database.h"
#include "flow/run/run_controller.h"
#include "flow/screens/game_flow_manager.h"
#include "flow/screens/visibility_switcher.h"
#include "platform/core/time.h"
#include "support/game_fixture.h"
#include "support/scene_text.h"
#include "ui/hud/message_screen.h"
#include "ui/menu/screen_panel.h"

namespace trackway::testing {
namespace {

// The main scene: the flow manager with its overlay (whose sound, the first further behaviour on the
// object, is what the overlay switches on and off), the main menu (0), the music panel (7), the message
// screen (9) and an intro (5).
constexpr const char* kMainScene = R"({"name": "main", "objects": [
  {"id": 1, "name": "Flow", "components": [
    {"type": "AudioSource", "playOnAwake": false},
    {"type": "GameFlowManager", "NormalSnapshot": {"resource": "flow/game#Gameplay"},
     "TransitionSnapshot": {"resource": "flow/game#Transition"}},
    {"type": "Animator", "controller": {"resource": "flow/overlay"}},
    {"type": "MeshRenderer"},
    {"type": "VisibilitySwitcher", "Animator": {"ref": 1, "type": "Animator"},
     "Renderer": {"ref": 1, "type": "MeshRenderer"}}]},
  {"id": 2, "name": "Menu", "components": [{"type": "ScreenPanel", "panelId": 0}]},
  {"id": 3, "name": "Music", "components": [{"type": "ScreenPanel", "panelId": 7}]},
  {"id": 4, "name": "Message", "components": [{"type": "MessageScreen"}]},
  {"id": 5, "name": "Intro", "components": [{"type": "ScreenPanel", "panelId": 5}]}]})";

class GameFlowManagerTest : public GameFixture {
 protected:
  void SetUp() override {
    for (const char* name : flow_config::kSceneNames)
      if (std::string(name) != "main") SceneManager::RegisterScene(name, [](Scene&) {});
  }

  GameFlowManager* BootMain() {
    auto err = LoadSceneText(kMainScene, LoadSceneMode::Single);
    EXPECT_FALSE(err) << *err;
    RunFrames(1);
    return GameFlowManager::Instance();
  }
  static GameObject* Panel(int id) {
    ScreenPanel* panel = GameFlowManager::Instance()->FindPanel(id);
    return panel ? panel->gameObject() : nullptr;
  }
  static bool Shown(int id) {
    GameObject* go = Panel(id);
    return go && go->activeSelf();
  }
  // Seconds of frames until the predicate holds (or the limit passes).
  float SecondsUntil(const std::function<bool()>& predicate, float limit) {
    const float start = Time::time();
    EXPECT_TRUE(RunUntil(predicate, limit));
    return Time::time() - start;
  }
  // A level: its root named like the level, a run controller, and the catalogue's current level.
  GameObject* MakeLevel(const std::string& name) {
    auto err = LoadSceneText(R"({"name": ")" + name + R"(", "root": ")" + name + R"(", "objects": [
      {"id": 1, "name": "Hud", "components": [{"type": "RunController"}]}]})");
    EXPECT_FALSE(err) << *err;
    auto* levels = Create("Levels")->AddComponent<LevelDatabase>();
    auto level = std::make_shared<LevelDefinition>();
    level->Name = name;
    levels->SetCurrentLevel(level);
    return GameObject::Find(name);
  }
};

TEST_F(GameFlowManagerTest, TheMainSceneRegistersItsPanelsAndLoadsTheOtherStartScenes) {
  GameFlowManager* flow = BootMain();
  ASSERT_TRUE(flow);
  EXPECT_FALSE(flow->LevelSceneLoaded);
  EXPECT_FALSE(flow->InGame);
  for (int id : {0, 5, 7, 9}) EXPECT_TRUE(flow->FindPanel(id)) << id;
  EXPECT_TRUE(flow->HasPanel5());
  EXPECT_TRUE(SceneManager::GetSceneByName("screens"));
  EXPECT_TRUE(SceneManager::GetSceneByName("sound"));
  EXPECT_EQ(SceneManager::sceneCount(), 3);
}

TEST_F(GameFlowManagerTest, ViaTheMusicPanelTheMenuComesAfterSixPointOneSeconds) {
  GameFlowManager* flow = BootMain();
  flow->ShowPanel(GameFlowManager::kMainMenuPanel, true);
  EXPECT_EQ(flow->Visibility->Mode, VisibilitySwitcher::kModeCover);
  EXPECT_NEAR(SecondsUntil([&] { return flow->CurrentPanel == GameFlowManager::kMusicPanel; }, 3.0f), 1.8f,
              1.5f * kFrame);
  EXPECT_TRUE(Shown(GameFlowManager::kMusicPanel));
  // The deferred switch to the menu starts 2.5 s after the music panel appeared.
  EXPECT_NEAR(SecondsUntil([&] { return flow->SwitchTimer > 0.0f; }, 3.0f), 2.5f, 1.5f * kFrame);
  EXPECT_EQ(flow->PendingPanel, GameFlowManager::kMainMenuPanel);
  EXPECT_NEAR(SecondsUntil([&] { return flow->CurrentPanel == GameFlowManager::kMainMenuPanel; }, 3.0f), 1.8f,
              1.5f * kFrame);
  EXPECT_TRUE(Shown(GameFlowManager::kMainMenuPanel));
  EXPECT_FALSE(Shown(GameFlowManager::kMusicPanel));
}

TEST_F(GameFlowManagerTest, EnteringTheGameBeginsTheLevelAndLeavingItUnloadsIt) {
  GameFlowManager* flow = BootMain();
  Ref<GameObject> root = MakeLevel("lvl");
  RunController* run = RunController::Instance();
  ASSERT_TRUE(root && run);
  flow->EnterGame();
  EXPECT_TRUE(flow->InGame);
  ASSERT_TRUE(RunUntil([&] { return flow->CurrentPanel == GameFlowManager::kGamePanel; }, 0.3f));
  EXPECT_EQ(run->HudState, RunController::kHudRunning);
  EXPECT_TRUE(root);

  flow->ShowPanel(GameFlowManager::kMainMenuPanel, false);
  EXPECT_FALSE(flow->InGame);
  RunSeconds(1.7f);
  EXPECT_TRUE(root);
  RunSeconds(0.2f);
  EXPECT_FALSE(root);
  EXPECT_EQ(flow->CurrentPanel, GameFlowManager::kMainMenuPanel);
  EXPECT_TRUE(Shown(GameFlowManager::kMainMenuPanel));
}

TEST_F(GameFlowManagerTest, AnIdThatNothingShowsStartsNoSwitch) {
  GameFlowManager* flow = BootMain();
  Ref<GameObject> root = MakeLevel("lvl");
  flow->EnterGame();
  ASSERT_TRUE(RunUntil([&] { return flow->CurrentPanel == GameFlowManager::kGamePanel; }, 0.3f));
  RunController::Instance()->SetHudState(RunController::kHudPaused);
  const int cover = flow->Visibility->Mode;
  flow->ShowPanel(3, false);
  EXPECT_LE(flow->SwitchTimer, 0.0f);
  EXPECT_EQ(flow->Visibility->Mode, cover);
  RunSeconds(2.5f);
  // The level is still there and was not begun again.
  EXPECT_TRUE(root);
  EXPECT_EQ(flow->CurrentPanel, GameFlowManager::kGamePanel);
  EXPECT_EQ(RunController::Instance()->HudState, RunController::kHudPaused);
  // The overlay states switch without a panel; from 8 nothing is hidden.
  flow->ShowPanel(GameFlowManager::kOverlayPanel, false);
  EXPECT_TRUE(flow->IsOverlayPending());
  RunSeconds(1.9f);
  EXPECT_EQ(flow->CurrentPanel, GameFlowManager::kOverlayPanel);
  EXPECT_FALSE(root);
}

TEST_F(GameFlowManagerTest, ImmediateSwitchesActOnRegisteredPanelsOnly) {
  GameFlowManager* flow = BootMain();
  for (int id : {3, int{GameFlowManager::kGamePanel}, int{GameFlowManager::kOverlayPanel}}) {
    flow->SwitchPanelNow(id, false);
    EXPECT_EQ(flow->CurrentPanel, GameFlowManager::kMainMenuPanel) << id;
  }
  flow->SwitchPanelNow(GameFlowManager::kMusicPanel, false);
  EXPECT_EQ(flow->CurrentPanel, GameFlowManager::kMusicPanel);
  EXPECT_TRUE(Shown(GameFlowManager::kMusicPanel));
  EXPECT_EQ(flow->SwitchTimer, 0.0f);
  // A panel that goes while a switch to it runs is not reached when the switch completes.
  flow->ShowPanel(GameFlowManager::kIntroPanel, false);
  Object::Destroy(Panel(GameFlowManager::kIntroPanel));
  RunSeconds(2.0f);
  EXPECT_EQ(flow->CurrentPanel, GameFlowManager::kIntroPanel);
  EXPECT_FALSE(Shown(GameFlowManager::kMusicPanel));
  EXPECT_EQ(log().Count(LogType::Exception), 0);
}

TEST_F(GameFlowManagerTest, ThePanelStackPushesOnceAndHidePopupsClosesTheMessageScreen) {
  GameFlowManager* flow = BootMain();
  EXPECT_FALSE(flow->GetPanel(3));
  ScreenPanel* message = flow->GetPanel(GameFlowManager::kMessagePanel);
  ASSERT_TRUE(message);
  message->gameObject()->SetActive(false);
  EXPECT_EQ(flow->GetPanel(GameFlowManager::kMessagePanel), message);
  EXPECT_EQ(flow->PanelStack, std::vector<int>{GameFlowManager::kMessagePanel});
  // The second call found it on top: it did not activate it again.
  EXPECT_FALSE(message->gameObject()->activeSelf());
  message->gameObject()->SetActive(true);
  flow->GetPanel(GameFlowManager::kMusicPanel);
  flow->GetPanel(GameFlowManager::kMessagePanel);
  auto* screen = dynamic_cast<MessageScreen*>(message);
  ASSERT_TRUE(screen);
  screen->closeTimer = 1.0f;
  flow->HidePopups();
  EXPECT_TRUE(flow->PanelStack.empty());
  // The message screen closed itself: its object stays, its Animator carries its look.
  EXPECT_FALSE(screen->IsShowing());
  EXPECT_TRUE(Shown(GameFlowManager::kMessagePanel));
}

TEST_F(GameFlowManagerTest, PauseStopsTimeOnlyInTheGameInStatesZeroAndFour) {
  GameFlowManager* flow = BootMain();
  auto* gs = Create("Level")->AddComponent<GameState>();
  struct Case {
    bool inGame;
    int state;
    bool pauses;
  };
  for (const Case& c : {Case{true, GameState::kRunning, true}, Case{true, GameState::kReady, true},
                        Case{true, GameState::kCrashed, false}, Case{false, GameState::kRunning, false}}) {
    flow->InGame = c.inGame;
    gs->State = gs->PreviousState = c.state;
    flow->PauseGame();
    EXPECT_EQ(flow->IsPaused, c.pauses) << c.state;
    EXPECT_EQ(gs->State, c.pauses ? GameState::kPaused : c.state);
    EXPECT_EQ(Time::timeScale(), c.pauses ? 0.0f : 1.0f);
    flow->ResumeGame(false);
    EXPECT_FALSE(flow->IsPaused);
    EXPECT_EQ(gs->State, c.state);
    EXPECT_EQ(Time::timeScale(), 1.0f);
  }
}

TEST_F(GameFlowManagerTest, AnApplicationPauseInAMenuPausesOnlyTheMusic) {
  GameFlowManager* flow = BootMain();
  auto err = LoadSceneText(R"({"objects": [{"id": 1, "name": "Audio", "components": [
    {"type": "AudioManager", "Tracks": [{"Title": "A", "Clip": {"resource": "flow/music/menu"}}]}]}]})");
  ASSERT_FALSE(err) << *err;
  auto* gs = Create("Level")->AddComponent<GameState>();
  RunFrames(1);
  AudioManager* audio = AudioManager::Instance();
  ASSERT_TRUE(audio && audio->CurrentSource && audio->CurrentSource->isPlaying());
  engine().Pause(true);
  EXPECT_FALSE(flow->IsPaused);
  EXPECT_EQ(gs->State, GameState::kReady);
  EXPECT_FALSE(audio->CurrentSource->isPlaying());
  engine().Pause(false);
  EXPECT_TRUE(audio->CurrentSource->isPlaying());
}

TEST_F(GameFlowManagerTest, StartedInALevelSceneTheGameLoadsAllThreeStartScenes) {
  SceneManager::RegisterScene("main", [](Scene&) {});
  auto err = LoadSceneText(R"({"name": "some_level", "objects": [
    {"id": 1, "name": "Flow", "components": [{"type": "GameFlowManager"}]}]})",
                           LoadSceneMode::Single);
  ASSERT_FALSE(err) << *err;
  RunFrames(1);
  GameFlowManager* flow = GameFlowManager::Instance();
  EXPECT_TRUE(flow->LevelSceneLoaded);
  EXPECT_TRUE(flow->InGame);
  for (const char* name : flow_config::kSceneNames) EXPECT_TRUE(SceneManager::GetSceneByName(name)) << name;
  // In the neutral scene neither flag is set and the main scene is not loaded.
  RestartEngine();
  SetUp();
  err = LoadSceneText(R"({"name": "neutral", "objects": [
    {"id": 1, "name": "Flow", "components": [{"type": "GameFlowManager"}]}]})",
                      LoadSceneMode::Single);
  ASSERT_FALSE(err) << *err;
  RunFrames(1);
  EXPECT_FALSE(GameFlowManager::Instance()->InGame);
  EXPECT_FALSE(SceneManager::GetSceneByName("main"));
  EXPECT_TRUE(SceneManager::GetSceneByName("screens"));
}

TEST_F(GameFlowManagerTest, ASecondCopyOfTheMainSceneRemovesItsManagerAndCatalogue) {
  GameFlowManager* flow = BootMain();
  auto err =
      LoadSceneText(R"({"objects": [{"id": 1, "name": "Catalogue", "prefab": "flow/level_catalogue"}]})");
  ASSERT_FALSE(err) << *err;
  LevelDatabase* levels = LevelDatabase::Instance();
  ASSERT_TRUE(levels);
  levels->Levels.front()->Record->BestCount = 7.0f;
  GameObject* menu = Panel(GameFlowManager::kMainMenuPanel);
  const int scenes = SceneManager::sceneCount();

  // The scene that holds both is loaded again.
  err = LoadSceneText(kMainScene);
  ASSERT_FALSE(err) << *err;
  err = LoadSceneText(R"({"objects": [{"id": 1, "name": "Catalogue", "prefab": "flow/level_catalogue"}]})");
  ASSERT_FALSE(err) << *err;
  RunFrames(2);
  EXPECT_EQ(GameFlowManager::Instance(), flow);
  EXPECT_EQ(LevelDatabase::Instance(), levels);
  EXPECT_EQ(Object::FindObjectsOfType<GameFlowManager>().size(), 1u);
  EXPECT_EQ(Object::FindObjectsOfType<LevelDatabase>().size(), 1u);
  // No start scene was loaded a second time, and the records in memory were not read again.
  EXPECT_EQ(SceneManager::sceneCount(), scenes + 2);
  EXPECT_EQ(levels->Levels.front()->Record->BestCount, 7.0f);
  // Its panels were refused: the registry keeps the first ones.
  EXPECT_EQ(Panel(GameFlowManager::kMainMenuPanel), menu);
}

}  // namespace
}  // namespace trackway::testing
