#include <gtest/gtest.h>

#include "flow/craft/craft_avatar.h"
#include "flow/level_fixture.h"
#include "flow/run/level_database.h"
#include "flow/screens/game_flow_manager.h"
#include "support/flow_support.h"
#include "track/hazards/link_marker.h"
#include "ui/hud/message_screen.h"
#include "ui/text/localized_text_manager.h"

namespace trackway::testing {
namespace {

class GameStateTest : public LevelFixture {
 protected:
  // The persistent managers that a level finds when it loads: the flow manager (with the game panel
  // current) and the level catalogue with a current level.
  void MakeManagers(const std::string& levelName, bool distanceLevel = false) {
    flow_ = MakeBareFlowManager();
    flow_->CurrentPanel = GameFlowManager::kGamePanel;
    flow_->InGame = true;
    flow_->LevelSceneLoaded = false;
    auto* db = Create("Levels")->AddComponent<LevelDatabase>();
    auto level = std::make_shared<LevelDefinition>();
    level->Name = levelName;
    level->DistanceLevel = distanceLevel;
    db->SetCurrentLevel(level);
  }
  // A level whose game state carries three start hints, with a message screen and the text manager.
  void LoadHintLevel(bool alwaysShow = false) {
    SceneText scene = LevelText(kLongLine, false, "", R"(
      {"id": 20, "name": "Messages", "components": [{"type": "MessageScreen"}]},
      {"id": 21, "name": "Texts", "components": [{"type": "LocalizedTextManager"}]},
      {"id": 22, "name": "HintLabel", "components": [{"type": "Text"}]},
      {"id": 23, "name": "Running"},
      {"id": 24, "name": "Layout", "components": [{"type": "HudModeLayout", "runningGroup": {"ref": 23}}]})");
    scene.SetFields(5, "RunController",
                    std::string_view(R"("HudLayout": {"ref": 24, "type": "HudModeLayout"})"));
    AddHints(scene, {{{"type", "TutorialTrigger"}, {"textKey", "hint_steer"}, {"alwaysShow", alwaysShow}},
                     {{"type", "TutorialTrigger"}, {"text", "two"}},
                     {{"type", "TutorialTrigger"}, {"text", "three"}}});
    LoadSceneOf(scene);
    // The HUD running, as the level start sets it.
    RunController::Instance()->SetHudState(RunController::kHudRunning);
  }
  MessageScreen* screen() { return Object::FindObjectOfType<MessageScreen>(); }
  // Start hints on the level object, right after its game state.
  static void AddHints(SceneText& scene, std::initializer_list<Json> hints) {
    Json& components = scene.Object(1)["components"];
    auto at = components.begin() + 1;
    for (const Json& hint : hints) at = components.insert(at, hint) + 1;
  }

  GameFlowManager* flow_ = nullptr;
};

TEST_F(GameStateTest, SetStateKeepsThePreviousCodeOnlyOnAChangeAndRevertSwaps) {
  LoadLevel(kLongLine, false);
  GameState* gs = state();
  ASSERT_EQ(gs, GameState::Instance());
  struct Step {
    const char* op;
    int code;
    int state, previous;
  };
  constexpr int kReady = GameState::kReady, kRunning = GameState::kRunning, kCrashed = GameState::kCrashed;
  const Step steps[] = {
      {"set", kRunning, kRunning, kReady},   {"set", kRunning, kRunning, kReady},
      {"set", kCrashed, kCrashed, kRunning}, {"revert", 0, kRunning, kCrashed},
      {"revert", 0, kCrashed, kRunning},     {"set", kCrashed, kCrashed, kRunning},
      {"set", kRunning, kRunning, kCrashed}, {"set", kCrashed, kCrashed, kRunning},
  };
  for (const auto& s : steps) {
    if (std::string(s.op) == "set")
      gs->SetState(s.code);
    else
      gs->RevertState();
    EXPECT_EQ(gs->State, s.state) << s.op << " " << s.code;
    EXPECT_EQ(gs->PreviousState, s.previous) << s.op << " " << s.code;
  }
  // Equal codes: a revert changes nothing.
  gs->State = gs->PreviousState = GameState::kReserved;
  gs->RevertState();
  EXPECT_EQ(gs->State, GameState::kReserved);
  EXPECT_EQ(gs->PreviousState, GameState::kReserved);
}

TEST_F(GameStateTest, PauseInTheReadyStateResumesToReadyAlsoByASteer) {
  MakeManagers("L1");
  LoadLevel(kLongLine, false);
  RunFrames(1);
  GameState* gs = state();
  flow_->PauseGame();
  EXPECT_EQ(gs->State, GameState::kPaused);
  EXPECT_EQ(Time::timeScale(), 0.0f);
  flow_->ResumeGame(false);
  EXPECT_EQ(gs->State, GameState::kReady);
  EXPECT_EQ(Time::timeScale(), 1.0f);

  // Paused again; a steer resumes, and the state is the one before the pause.
  flow_->PauseGame();
  RunFrames(2);
  EXPECT_EQ(gs->State, GameState::kPaused);
  Steer(false, true);
  RunFrames(2);
  EXPECT_EQ(gs->State, GameState::kReady);
  EXPECT_FALSE(flow_->IsPaused);
  // Pausing is refused outside states 0 and 4.
  gs->SetState(GameState::kCrashed);
  flow_->PauseGame();
  EXPECT_EQ(gs->State, GameState::kCrashed);
}

TEST_F(GameStateTest, AwakeMakesTheLinkMarkerAndAddsTheAvatar) {
  LoadLevel(kLongLine, false);
  GameState* gs = state();
  ASSERT_TRUE(gs->LinkMarker);
  EXPECT_EQ(gs->LinkMarker->transform()->parent(), gs->transform());
  EXPECT_FALSE(gs->LinkMarker->gameObject()->activeSelf());
  ASSERT_TRUE(gs->Avatar);
  EXPECT_EQ(gs->Avatar->gameObject(), gs->gameObject());
  EXPECT_EQ(gs->Runner.get(), runner());
  // Without a level catalogue: no hint key and no hints.
  EXPECT_TRUE(gs->HintKey.empty());
  EXPECT_EQ(gs->HintTimer, -1.0f);
}

TEST_F(GameStateTest, StartHintsShowOneAfterAnotherWhileTheRunnerWaits) {
  MakeManagers("L1");
  LoadHintLevel();
  GameState* gs = state();
  auto* label = GameObject::Find("HintLabel")->GetComponent<Text>();
  GameObject::Find("Hud")->GetComponent<RunController>()->HintText = label;
  EXPECT_EQ(gs->HintKey, flow_config::SaveKey(flow_config::kHintKeyPrefix, "L1"));
  ASSERT_EQ(gs->Hints.size(), 3u);
  EXPECT_EQ(gs->HintTimer, GameState::kHintInterval);
  RunFrames(1);
  // The first hint's localised text goes to the hint text element, in capitals.
  EXPECT_EQ(label->text(), "TAP LEFT OR RIGHT TO STEER");
  // Nothing before the runner has idled half a second.
  RunFrames(13);
  EXPECT_FALSE(gs->HintMessage);
  ASSERT_TRUE(RunUntil([&] { return gs->HintMessage != nullptr; }, 1.0f));
  EXPECT_TRUE(runner()->IsReady);
  const char* texts[] = {"Tap left or right to steer", "two", "three"};
  for (int page = 1; page <= 3; ++page) {
    if (page > 1) RunFrames(1);
    EXPECT_EQ(gs->HintMessage->page, page);
    EXPECT_EQ(gs->HintMessage->pageCount, 3);
    EXPECT_EQ(screen()->shownPage(), page);
    EXPECT_EQ(screen()->shownText(), texts[page - 1]);
  }
  // Showing hid the HUD's running group; the sequence ends after the last hint.
  EXPECT_TRUE(gs->HintMessage->hidHud);
  EXPECT_FALSE(GameObject::Find("Running"));
  EXPECT_EQ(gs->HintIndex, 3);
  RunFrames(5);
  EXPECT_EQ(gs->HintIndex, 3);
  EXPECT_EQ(screen()->shownPage(), 3);
  // A normal level leaves the seen mark to its finish.
  EXPECT_FALSE(PlayerPrefs::HasKey(gs->HintKey));
}

TEST_F(GameStateTest, ASteerStopsTheStartHintsWhereTheyAre) {
  MakeManagers("L1");
  LoadHintLevel();
  GameState* gs = state();
  ASSERT_TRUE(RunUntil([&] { return gs->HintMessage != nullptr; }, 1.0f));
  // The HUD is hidden while a message shows; the steer arrives through the run controller's setter.
  RunController::Instance()->SetRightPressed(true);
  RunFrames(1);
  EXPECT_EQ(runner()->RunState, TrackRunner::kAccelerate);
  const int shown = gs->HintIndex;
  EXPECT_LT(shown, 3);
  RunFrames(10);
  EXPECT_EQ(gs->HintIndex, shown);
  EXPECT_EQ(screen()->shownPage(), shown);
}

TEST_F(GameStateTest, ASeenHintKeySuppressesTheHintsUnlessTheFirstAlwaysShows) {
  struct Case {
    bool seen, alwaysShow, shows;
  };
  for (const Case& c : {Case{false, false, true}, Case{true, false, false}, Case{true, true, true}}) {
    PlayerPrefs::DeleteAll();
    if (c.seen) PlayerPrefs::SetInt(flow_config::SaveKey(flow_config::kHintKeyPrefix, "L2"), 1);
    if (!GameFlowManager::Instance()) MakeManagers("L2");
    LoadHintLevel(c.alwaysShow);
    GameState* gs = state();
    EXPECT_EQ(gs->HintTimer > 0.0f, c.shows) << c.seen << c.alwaysShow;
    RunSeconds(1.0f);
    EXPECT_EQ(gs->HintMessage != nullptr, c.shows) << c.seen << c.alwaysShow;
    // The next round loads a fresh level.
    for (GameObject* root : gs->gameObject()->scene()->GetRootGameObjects()) Object::DestroyImmediate(root);
    GameFlowManager::Instance()->Panels.clear();
    GameFlowManager::Instance()->PanelStack.clear();
  }
}

TEST_F(GameStateTest, ADistanceLevelMarksItsHintsSeenAtTheFirstHint) {
  MakeManagers("Loop", true);
  LoadHintLevel();
  GameState* gs = state();
  ASSERT_TRUE(RunUntil([&] { return gs->HintMessage != nullptr; }, 1.0f));
  EXPECT_EQ(PlayerPrefs::GetInt(gs->HintKey), 1);
  // A level without hints writes no mark.
  gs->Hints.clear();
  PlayerPrefs::DeleteKey(gs->HintKey);
  gs->MarkHintsSeen();
  EXPECT_FALSE(PlayerPrefs::HasKey(gs->HintKey));
}

TEST_F(GameStateTest, WithoutAMessageScreenAHintHidesNothing) {
  MakeManagers("L3");
  SceneText scene = LevelText(kLongLine, false);
  AddHints(scene, {{{"type", "TutorialTrigger"}, {"text", "one"}}});
  LoadSceneOf(scene);
  GameState* gs = state();
  ASSERT_TRUE(RunUntil([&] { return gs->HintMessage != nullptr; }, 1.0f));
  EXPECT_FALSE(gs->HintMessage->hidHud);
  EXPECT_FALSE(gs->HintMessage->screen);
  EXPECT_TRUE(GameObject::Find("Hud")->activeSelf());
}

}  // namespace
}  // namespace trackway::testing
