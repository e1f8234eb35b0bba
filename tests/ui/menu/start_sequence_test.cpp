/*
 * Runs the game's start in simulated time and checks where it leads and when: from the logo into
 * the tutorial on a first run, or through the intro to the main menu once the tutorial is done.
 * Boot loads the scene and fetches the flow manager and level catalogue, whose fields show the
 * outcome, so saved progress has to be written before it. The second fixture builds on the same
 * boot and adds a stage that is completed by taps, to check the count and where its end leads.
 */
#include <gtest/gtest.h>

#include "flow/audio/audio_manager.h"
#include "flow/run/game_state.h"
#include "flow/run/level_database.h"
#include "flow/screens/game_flow_manager.h"
#include "platform/audio/audio_clip.h"
#include "platform/physics/primitive_colliders.h"
#include "support/game_fixture.h"
#include "ui/menu/menu_screen.h"
#include "ui/menu/stage_sequence_scene.h"
#include "ui/menu/start_sequence.h"
#include "ui/ui_config.h"

namespace trackway::testing {
namespace {

// The boot's services: the flow manager, the catalogue with the tutorial level, a plain main menu (panel 0),
// the intro panel, the movie panel with one movie, and the start sequence (loading the neutral scene as its
// menu scene).
constexpr const char* kBootScene = R"({"objects": [
  {"id": 1, "name": "Flow", "components": [{"type": "GameFlowManager"}]},
  {"id": 2, "name": "Catalogue", "components": [{"type": "LevelDatabase"}]},
  {"id": 3, "name": "Menu", "components": [{"type": "ScreenPanel", "panelId": 0}]},
  {"id": 4, "name": "Intro", "components": [{"type": "IntroScreen", "introSound": {"ref": 4, "type": "AudioSource"}},
    {"type": "AudioSource", "playOnAwake": false}]},
  {"id": 5, "name": "Movie", "components": [{"type": "MovieScreen", "player": {"ref": 5, "type": "IntroMoviePlayer"},
    "movieId": 2}, {"type": "IntroMoviePlayer", "movies": [{"id": 2, "fileName": "opening.mp4", "length": 3}]}]},
  {"id": 6, "name": "Logo", "components": [{"type": "StartSequence", "menuScene": "neutral",
    "sequenceRoot": {"ref": 6}}]}]})";

class StartSequenceTest : public GameFixture {
 protected:
  void Boot() {
    auto err = LoadSceneText(kBootScene);
    ASSERT_FALSE(err) << *err;
    // Fetched after the load, which creates both services. Pointers from before an engine restart
    // are stale, so Boot has to run again after one.
    flow = GameFlowManager::Instance();
    levels = LevelDatabase::Instance();
    flow->LevelSceneLoaded = false;
    flow->InGame = false;
  }
  // Seconds until the predicate holds (or -1).
  float TimeUntil(const std::function<bool()>& predicate, float limit) {
    // Measures game time, not real time. On a timeout the -1 lies far from the positive times the
    // tests expect, so their comparison fails without a check of its own.
    const float start = Time::time();
    return RunUntil(predicate, limit) ? Time::time() - start : -1.0f;
  }
  // Both parts are needed, since a load under way does not tell by itself which level was asked
  // for.
  bool TutorialStarted() { return levels->IsLoading() && flow->SceneAActive; }

  GameFlowManager* flow = nullptr;
  LevelDatabase* levels = nullptr;
};

TEST_F(StartSequenceTest, AFirstRunGoesFromTheLogoIntoTheTutorialLevel) {
  Boot();
  const float t = TimeUntil([&] { return TutorialStarted(); }, 12.0f);
  // Accepts 8.6 to 8.9 seconds, while the limit of 12 leaves room for a late start to be reported
  // with its real time.
  EXPECT_NEAR(t, 8.75f, 0.15f);
  EXPECT_EQ(levels->SceneAArgument, 0);
  EXPECT_EQ(GameObject::Find("Logo"), nullptr) << "the sequence's root goes at the end";
}

TEST_F(StartSequenceTest, AReturningPlayerSeesTheIntroAndThenTheMainMenu) {
  // This saved key is all that sets a returning player apart from the first run above, and it has
  // to be there before the sequence starts.
  GameState::Save<std::string>("done", ui_config::kTutorialDoneKey);
  Boot();
  const float toIntro = TimeUntil([&] { return flow->CurrentPanel == GameFlowManager::kIntroPanel; }, 12.0f);
  EXPECT_NEAR(toIntro, 8.5f, 0.15f);
  // Counted from the moment the intro appeared, so the menu comes about 15.8 seconds after the
  // boot (8.5 and 7.3).
  const float toMenu =
      TimeUntil([&] { return flow->CurrentPanel == GameFlowManager::kMainMenuPanel; }, 12.0f);
  EXPECT_NEAR(toMenu, 7.3f, 0.15f);
  EXPECT_FALSE(levels->IsLoading());
}

TEST_F(StartSequenceTest, ATapEndsTheLogoOnlyAfterItsFirstSecondAndAHalf) {
  GameState::Save<std::string>("done", ui_config::kTutorialDoneKey);
  Boot();
  auto* sequence = GameObject::Find("Logo")->GetComponent<StartSequence>();
  RunSeconds(1.6f);  // the wait before the logo
  ASSERT_EQ(sequence->step, StartSequence::kLogo);
  // The button goes down once and stays down. After 1.0 second it is still ignored; at 1.6 seconds
  // the logo has had its first 1.5 and the sequence moves on.
  input().SetMouseButton(0, true);
  RunSeconds(1.0f);
  EXPECT_EQ(sequence->step, StartSequence::kLogo) << "too early";
  RunSeconds(0.6f);
  EXPECT_EQ(sequence->step, StartSequence::kLeaving);
}

TEST_F(StartSequenceTest, TheMovieScreenRecordsItsMovieAndAsksForTheMenuAfterIt) {
  Boot();
  auto* movie = flow->FindPanel(GameFlowManager::kMoviePanel);
  ASSERT_TRUE(movie);
  auto* player = movie->GetComponent<IntroMoviePlayer>();
  // Switching the panel on is what starts the movie, so no request to the flow manager is needed
  // here.
  movie->gameObject()->SetActive(true);
  EXPECT_EQ(player->played, std::vector<std::string>{"opening.mp4"});
  // The movie is 3 seconds long: at 2.5 the screen still shows, at 3.5 it has hidden itself and
  // asked for the menu.
  RunSeconds(2.5f);
  EXPECT_TRUE(movie->gameObject()->activeSelf());
  RunSeconds(1.0f);
  EXPECT_FALSE(movie->gameObject()->activeSelf());
  EXPECT_EQ(flow->PendingPanel, GameFlowManager::kMainMenuPanel);
  // An id not in the list plays nothing, and the menu is asked for all the same.
  static_cast<MovieScreen*>(movie)->SetMovie(7, true);
  // Moved off the main menu first, or the value left by the first showing would satisfy the last
  // check.
  flow->PendingPanel = GameFlowManager::kIntroPanel;
  movie->gameObject()->SetActive(true);
  RunFrames(2);
  // Still the one entry from the first showing, so the unknown id added nothing.
  EXPECT_EQ(player->played.size(), 1u);
  EXPECT_EQ(flow->PendingPanel, GameFlowManager::kMainMenuPanel);
}

// A stage scene of one stage needing three taps on tagged objects, ending as the case says.
class StageSequenceTest : public StartSequenceTest {
 protected:
  // Boots first, as the tests need the flow manager and catalogue. The stage is filled in before
  // the frame at the end, so the component starts with its stage, end action and tap objects in
  // place.
  StageSequenceScene* Build(int endAction) {
    Boot();
    GameObject* root = Create("StageRoot");
    GameObject* go = Create("Stage");
    auto* scene = go->AddComponent<StageSequenceScene>();
    StageSequenceScene::Stage stage;
    stage.root = root;
    stage.tapsNeeded = 3;
    scene->stages.push_back(stage);
    scene->endAction = endAction;
    for (int i = 0; i < 3; ++i) {
      GameObject* tap = Create("Tap" + std::to_string(i));
      tap->transform()->SetParent(go->transform());
      tap->setTag(ui_config::kStageTapTag);
      tap->AddComponent<BoxCollider>();
      auto* sound = tap->AddComponent<AudioSource>();
      // Keeps the sound silent until a tap plays it.
      sound->setPlayOnAwake(false);
      sound->setClip(AudioClip::Create("tap", 4, 1, 8, false));
    }
    RunFrames(1);
    return scene;
  }
};

TEST_F(StageSequenceTest, ThreeTapsSoundLowerEachTimeAndCompleteTheStage) {
  StageSequenceScene* scene = Build(StageSequenceScene::kEndMainMenu);
  std::vector<float> pitches;
  for (int i = 0; i < 3; ++i) {
    auto* collider = GameObject::Find("Tap" + std::to_string(i))->GetComponent<Collider>();
    // Tap answers whether the stage needs more: true for the first two, false for the third, which
    // completes it.
    const bool more = scene->Tap(collider);
    EXPECT_EQ(more, i < 2);
    pitches.push_back(collider->GetComponent<AudioSource>()->pitch());
    // A tapped collider is switched off, so the same object cannot be counted twice.
    EXPECT_FALSE(collider->enabled());
  }
  // Each tap lowers the pitch by 0.04 from a start of 0.8, giving 0.8, 0.76 and 0.72.
  EXPECT_NEAR(pitches[0], 0.8f, 1e-5f);
  EXPECT_NEAR(pitches[1], 0.76f, 1e-5f);
  EXPECT_NEAR(pitches[2], 0.72f, 1e-5f);
}

TEST_F(StageSequenceTest, AStageSceneWithoutStagesDoesNothing) {
  StageSequenceScene* scene = Build(StageSequenceScene::kEndMainMenu);
  // The stage is taken away after the component has started, which leaves index 0 pointing past an
  // empty list. Each call below has to notice that before it reads a stage.
  scene->stages.clear();
  scene->current = 0;
  // A panel that no end action leads to, so a switch made by mistake would show.
  flow->CurrentPanel = GameFlowManager::kMusicPanel;
  auto* collider = GameObject::Find("Tap0")->GetComponent<Collider>();
  EXPECT_FALSE(scene->Tap(collider));
  EXPECT_TRUE(collider->enabled()) << "no stage takes the tap";
  scene->CompleteStage(nullptr);
  scene->StartStageAction();
  // Gives an action with a delay the time to happen before the panel is checked.
  RunSeconds(2.0f);
  EXPECT_EQ(flow->CurrentPanel, GameFlowManager::kMusicPanel);
  EXPECT_FALSE(levels->IsLoading());
}

TEST_F(StageSequenceTest, TheLastStagesEndLeadsToTheMenuTheIntroOrTheSecondLevel) {
  // The last value, 7, is none of the named end actions and has to lead to the main menu like
  // kEndMainMenu.
  for (int end :
       {StageSequenceScene::kEndMainMenu, StageSequenceScene::kEndIntro, StageSequenceScene::kEndSceneB, 7}) {
    SCOPED_TRACE(end);
    StageSequenceScene* scene = Build(end);
    flow->CurrentPanel = GameFlowManager::kMusicPanel;
    // The scene has one stage, so completing it also ends the sequence and runs the end action. A
    // null argument is accepted.
    scene->CompleteStage(nullptr);
    RunFrames(2);
    if (end == StageSequenceScene::kEndSceneB) {
      EXPECT_TRUE(levels->IsLoading());
      EXPECT_TRUE(flow->SceneBActive || levels->CurrentLevel());
    } else {
      EXPECT_EQ(flow->CurrentPanel, end == StageSequenceScene::kEndIntro ? GameFlowManager::kIntroPanel
                                                                         : GameFlowManager::kMainMenuPanel);
    }
    // The index stays on the last stage and does not step to 1, which would lie past the end of
    // the list.
    EXPECT_EQ(scene->current, 0);
    // Clears this round's panels and any level load under way, which would otherwise decide the
    // checks of the next round.
    RestartEngine();
  }
}

}  // namespace
}  // namespace trackway::testing
