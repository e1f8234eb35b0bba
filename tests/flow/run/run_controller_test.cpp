/*
 * Drives a run through its HUD controller: pausing, restarting, leaving for the menu, crashing,
 * continuing and finishing. A test loads a level with its HUD and mostly starts the run, then acts
 * through input, the controller or the run state and lets frames pass until the controller has
 * reacted. Two state numbers are kept apart throughout: the run's own state in GameState and the
 * HUD state in RunController, which may differ, as when a crashed run shows the continue offer.
 * Tests that go through several levels or buttons restart the engine and call SetUp again, because
 * the progress component has to be created anew.
 */
#include <gtest/gtest.h>

#include <array>
#include <functional>

#include "flow/audio/audio_manager.h"
#include "flow/flow_config.h"
#include "flow/run/checkpoint_manager.h"
#include "flow/run_hud_fixture.h"
#include "flow/screens/game_flow_manager.h"
#include "platform/core/time.h"
#include "platform/native/replay_kit.h"
#include "platform/physics/primitive_colliders.h"
#include "progress/player_progress.h"
#include "progress/replay_recorder.h"
#include "support/replace_steps.h"
#include "track/hazards/hazard.h"
#include "track/track_config.h"
#include "ui/menu/panel_base.h"

namespace trackway::testing {
namespace {

class RunControllerTest : public RunHudFixture {
 protected:
  void SetUp() override { progress_ = Create("Progress")->AddComponent<PlayerProgress>(); }
  // The mixer is put on the menu snapshot, which no HUD state asks for.
  void MarkMixer() { mixer()->FindSnapshot("Menu")->TransitionTo(0.0f); }
  std::string Snapshot() { return mixer()->currentSnapshot()->name(); }
  void ReleasePause() {
    // The controller acts when the button comes up, so one frame has to see it down before the
    // next one sees it released.
    input().SetButton(flow_config::kPauseButton, true);
    RunFrames(1);
    input().SetButton(flow_config::kPauseButton, false);
    RunFrames(1);
  }

  PlayerProgress* progress_ = nullptr;
};

struct HudCase {
  int state;
  const char* level;
  // RunGroup, PausePanel, NormalResult, DistanceResult, ObjectiveResult, Options, ContinuePanel.
  std::array<bool, 7> shown;
  const char* snapshot;  // "Menu": none asked for
};

TEST_F(RunControllerTest, EachHudStateShowsItsGroupsAndAsksForItsSnapshot) {
  // State 5 has three rows because the result panel follows the level: n1 shows the normal result,
  // d1 the distance result and o1 the objective result. Only the last two ask for the "Crash"
  // snapshot.
  const HudCase cases[] = {
      {1, "n1", {false, false, false, false, false, false, false}, "Menu"},
      {2, "n1", {true, false, false, false, false, false, false}, "Gameplay"},
      {3, "n1", {true, true, false, false, false, false, false}, "Paused"},
      {4, "n1", {true, false, false, false, false, false, false}, "Crash"},
      {5, "n1", {false, false, true, false, false, false, false}, "Menu"},
      {5, "d1", {false, false, false, true, false, false, false}, "Crash"},
      {5, "o1", {false, false, false, false, true, false, false}, "Crash"},
      {6, "n1", {true, false, false, false, false, true, false}, "Gameplay"},
      {7, "n1", {false, false, false, false, false, false, true}, "Menu"},
  };
  const char* groups[] = {"RunGroup",        "PausePanel", "NormalResult", "DistanceResult",
                          "ObjectiveResult", "Options",    "ContinuePanel"};
  LoadHudLevel("n1");
  RunFrames(1);
  for (const HudCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "state " << c.state << " on " << c.level);
    Play(c.level);
    // The HUD is first put into a state other than the one under test, so that the checked call is
    // a real change. Running is the usual starting point; the running case itself starts from the
    // menu state.
    rc()->SetHudState(RunController::kHudRunning);
    if (c.state == RunController::kHudRunning) rc()->SetHudState(RunController::kHudMenu);
    // This has to follow the preparing calls, because the running state asks for "Gameplay" itself
    // and would overwrite the mark.
    MarkMixer();
    rc()->SetHudState(c.state);
    EXPECT_EQ(rc()->HudState, c.state);
    EXPECT_EQ(Obj("Layout")->GetComponent<HudModeLayout>()->Mode, c.state);
    for (size_t i = 0; i < c.shown.size(); ++i) EXPECT_EQ(Shown(groups[i]), c.shown[i]) << groups[i];
    EXPECT_EQ(Snapshot(), c.snapshot);
    rc()->SetHudState(RunController::kHudMenu);
  }
  // The result and continue panels' sub-panels were made visible.
  EXPECT_TRUE(Obj("DistanceResult")->GetComponent<PanelBase>()->visible);
  EXPECT_TRUE(Obj("ContinuePanel")->GetComponent<PanelBase>()->visible);
}

TEST_F(RunControllerTest, PauseShowsTheLevelNameAndTheObjectiveInfoOfItsKind) {
  struct Case {
    const char* level;
    bool info3, info4;
    const char* name;
  };
  // The normal level shows neither info panel, the distance level only Info4 and the objective
  // level both.
  for (const Case& c : {Case{"n1", false, false, "Normal One"}, Case{"d1", false, true, "Distance One"},
                        Case{"o1", true, true, "o1"}}) {
    SCOPED_TRACE(c.level);
    LoadHudLevel(c.level);
    RunFrames(1);
    rc()->SetHudState(RunController::kHudPaused);
    EXPECT_EQ(Obj("Info3")->GetComponent<PanelBase>()->visible, c.info3);
    EXPECT_EQ(Obj("Info4")->GetComponent<PanelBase>()->visible, c.info4);
    EXPECT_EQ(Text("LevelName"), c.name);
    EXPECT_EQ(rc()->CrashClock, 1.0f);
    // The next pass loads another level into a fresh engine; SetUp puts back the progress
    // component that the fixture points to.
    RestartEngine();
    SetUp();
  }
}

TEST_F(RunControllerTest, ThePauseButtonPausesAndResumesOnItsRelease) {
  LoadHudLevel("n1");
  StartRunning();
  Steer(true, false);
  RunFrames(2);
  ReleasePause();
  EXPECT_EQ(state()->State, GameState::kPaused);
  EXPECT_EQ(Time::timeScale(), 0.0f);
  EXPECT_EQ(rc()->HudState, RunController::kHudPaused);
  EXPECT_TRUE(Shown("PausePanel"));
  // Frames and input go on while the time scale is 0, so the second release is still seen and
  // resumes the run.
  ReleasePause();
  EXPECT_EQ(state()->State, GameState::kRunning);
  EXPECT_EQ(Time::timeScale(), 1.0f);
  EXPECT_EQ(rc()->HudState, RunController::kHudRunning);
  EXPECT_FALSE(Shown("PausePanel"));
}

TEST_F(RunControllerTest, InSceneBThePauseButtonLeavesForTheMenu) {
  LoadHudLevel("n1");
  StartRunning();
  // With scene B active the same release skips the pause panel: the run is paused, but the HUD
  // goes to its menu state, the main menu is requested and the time scale ends at 1.
  flow()->SetSceneBActive(true);
  ReleasePause();
  EXPECT_EQ(state()->State, GameState::kPaused);
  EXPECT_EQ(rc()->HudState, RunController::kHudMenu);
  EXPECT_EQ(flow()->PendingPanel, GameFlowManager::kMainMenuPanel);
  EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(RunControllerTest, TheRKeyRestartsTheRun) {
  LoadHudLevel("o1");
  StartRunning();
  RunSeconds(0.5f);
  // Taken before the key press, because starting the run may already have been counted; only the
  // difference of one belongs to the restart.
  const int runs = progress_->GetRunsStarted();
  input().SetKey(KeyCode::R, true);
  RunFrames(1);
  input().SetKey(KeyCode::R, false);
  EXPECT_EQ(state()->State, GameState::kRespawning);
  EXPECT_EQ(progress_->GetRunsStarted(), runs + 1);
  EXPECT_EQ(progress_->GetDistanceRunsStarted(), 1);
  EXPECT_EQ(rc()->HudState, RunController::kHudRunning);
  EXPECT_FALSE(rc()->RecordShown);
}

TEST_F(RunControllerTest, ExitWhileRecordingOnlyStopsTheRecording) {
  LoadHudLevel("n1");
  auto* recorder = Create("Recorder")->AddComponent<ReplayRecorder>();
  StartRunning();
  ReplayRecorder::StartRecording();
  RunFrames(2);
  ASSERT_TRUE(recorder->IsRecording());
  // The exit request is used up by stopping the recording. Run state, HUD state and requested
  // panel must all stay as they were, so leaving takes another request.
  const int hud = rc()->HudState;
  rc()->ExitToMenu();
  RunFrames(2);
  EXPECT_FALSE(recorder->IsRecording());
  EXPECT_EQ(state()->State, GameState::kRunning);
  EXPECT_EQ(rc()->HudState, hud);
  EXPECT_EQ(flow()->PendingPanel, GameFlowManager::kGamePanel);
}

// Leaving from the pause panel: the run stays stopped (state 6) behind the switch to the menu, with the time
// running again, so nothing of the run goes on while the menu comes.
TEST_F(RunControllerTest, ExitFromThePausePanelKeepsTheRunStoppedDuringTheSwitch) {
  LoadHudLevel("n1");
  StartRunning();
  Steer(true, false);
  RunSeconds(0.5f);
  ReleasePause();
  ASSERT_EQ(state()->State, GameState::kPaused);
  // Position and lives are noted while paused. The time scale is back at 1 after the exit, so an
  // unchanged position shows that the paused state holds the runner, not stopped time.
  const float x = runner()->transform()->position().x;
  const int lives = LivesCounter::Instance()->Lives();
  rc()->ExitWithClick();
  EXPECT_EQ(Time::timeScale(), 1.0f);
  RunSeconds(1.8f);
  EXPECT_EQ(state()->State, GameState::kPaused);
  EXPECT_EQ(runner()->transform()->position().x, x);
  // A hazard met behind the cover takes nothing.
  craft()->gameObject()->setTag(track_config::kPlayerTag);
  auto* body = craft()->gameObject()->AddComponent<BoxCollider>();
  auto* hazard = Create("Hazard")->AddComponent<HazardTrigger>();
  RunFrames(1);
  // The contact is delivered by a direct call, so the test does not depend on the physics bringing
  // the two together.
  hazard->OnTriggerEnter(body);
  EXPECT_EQ(state()->State, GameState::kPaused);
  EXPECT_EQ(LivesCounter::Instance()->Lives(), lives);
  EXPECT_EQ(rc()->HudState, RunController::kHudMenu);
  EXPECT_EQ(flow()->PendingPanel, GameFlowManager::kMainMenuPanel);
}

// The statistics and the lives that the exit to the menu saves replace their files one by one and flush the
// data folder once, after the last of them.
TEST_F(RunControllerTest, TheExitToTheMenuFlushesTheDataFolderOnceForAllItsSaves) {
  LoadHudLevel("n1");
  StartRunning();
  RunSeconds(0.5f);
  // The crash changes the run before the exit, so there is something to save.
  checkpoints()->OnCrash();
  RunFrames(1);
  // The recorder is created after the crash frame, so the steps it lists belong to the exit alone.
  ReplaceSteps steps;
  rc()->ExitToMenu();
  const auto renames = steps.Of(ReplaceSteps::Step::Rename);
  EXPECT_GE(renames.size(), 2u);
  // Comparing with a list of one entry checks both the folder and that it was flushed a single
  // time; the last line then places that flush after the renames.
  EXPECT_EQ(steps.Of(ReplaceSteps::Step::FlushFolder),
            std::vector<std::string>{ReplaceSteps::Normal(dataDir())});
  EXPECT_EQ(steps.entries().back().step, ReplaceSteps::Step::FlushFolder);
}

// The exit to the menu plays the menu's music: the second map's track after a level of the second group.
TEST_F(RunControllerTest, ExitToTheMenuPlaysTheMusicOfTheLevelsGroup) {
  // The extra text is spliced into the scene's object list, which is why it begins with a comma.
  // Its four tracks have the indices 0 to 3, and the menu's is 0.
  LoadHudLevel("n1", "", R"(,
    {"id": 90, "name": "Audio", "components": [{"type": "AudioSource", "playOnAwake": false},
      {"type": "AudioManager", "Mixer": {"resource": "flow/game"}, "Tracks": [
        {"Title": "Menu", "Clip": {"resource": "flow/music/menu"}},
        {"Title": "Junction", "Clip": {"resource": "flow/music/junction"}},
        {"Title": "Loop", "Clip": {"resource": "flow/music/loop"}},
        {"Title": "Cruise", "Clip": {"resource": "flow/music/cruise"}}]}]})");
  AudioManager* audio = AudioManager::Instance();
  ASSERT_NE(audio, nullptr);
  LevelDefinition* level = LevelDatabase::Instance()->CurrentLevel().get();
  ASSERT_NE(level, nullptr);
  StartRunning();
  // The kind is changed on the level definition itself, so the same loaded level can stand for
  // either group.
  level->Kind = RunController::kSecondGroupKind;
  rc()->ExitToMenu();
  // The track change takes some time, so the index is read only after three seconds.
  RunSeconds(3.0f);
  EXPECT_EQ(audio->TrackIndex(), AudioManager::kSecondStartTrack);
  level->Kind = 0;
  rc()->ExitToMenu();
  RunSeconds(3.0f);
  EXPECT_EQ(audio->TrackIndex(), 0);
}

TEST_F(RunControllerTest, TheCrashWaitRespawnsAfterTwoSecondsWithLivesLeft) {
  LoadHudLevel("n1");
  StartRunning();
  Steer(true, false);
  RunSeconds(0.5f);
  checkpoints()->OnCrash();
  RunFrames(1);
  EXPECT_EQ(rc()->HudState, RunController::kHudCrashed);
  // One frame and 1.9 seconds are still short of the two-second wait; the further 0.2 seconds pass
  // it.
  RunSeconds(1.9f);
  EXPECT_EQ(state()->State, GameState::kCrashed);
  RunSeconds(0.2f);
  EXPECT_NE(state()->State, GameState::kCrashed);
  EXPECT_EQ(rc()->HudState, RunController::kHudRunning);
  EXPECT_EQ(rc()->CrashClock, 1.0f);
  EXPECT_EQ(mixer()->transitions().back().snapshot, "Gameplay");
}

TEST_F(RunControllerTest, WithoutLivesTheContinueIsOfferedAndAContinueRefills) {
  LoadHudLevel("n1");
  StartRunning();
  Steer(true, false);
  RunSeconds(0.5f);
  // The crash takes this last life, so the end of the wait leads to the offer instead of a
  // respawn.
  LivesCounter::Instance()->SetLives(1);
  LivesCounter::Instance()->SetContinuesLeft(1);
  checkpoints()->OnCrash();
  RunSeconds(2.1f);
  EXPECT_EQ(state()->State, GameState::kCrashed);
  EXPECT_EQ(rc()->HudState, RunController::kHudContinueOffer);
  EXPECT_TRUE(Shown("ContinuePanel"));
  // The run state changes within the call, while the HUD follows in the next frame.
  rc()->UseContinue();
  EXPECT_EQ(LivesCounter::Instance()->Lives(), LivesCounter::Instance()->MinimumLives());
  EXPECT_EQ(LivesCounter::Instance()->ContinuesLeft(), 0);
  EXPECT_EQ(progress_->GetContinuesUsed(), 1);
  EXPECT_EQ(state()->State, GameState::kRespawning);
  RunFrames(1);
  EXPECT_EQ(rc()->HudState, RunController::kHudRunning);
  // With no continue left the offer stays.
  LivesCounter::Instance()->SetLives(0);
  // The crash is set by hand, so the refusal is tested without playing through another wait.
  state()->SetState(GameState::kCrashed);
  rc()->UseContinue();
  EXPECT_EQ(state()->State, GameState::kCrashed);
}

// The coast after the finish counts one fixed step per rendered frame, whatever the frame's length.
TEST_F(RunControllerTest, TheFinishPromptAndTheRunOverComeAfterOneAndThreeUnits) {
  LoadHudLevel("n1");
  StartRunning();
  Steer(true, false);
  RunFrames(2);
  state()->SetState(GameState::kFinished);
  const float frame = 1.0f / 60.0f;
  // The prompt is absent after 49 frames and shown after 52; the run is unfinished business no
  // longer at 49 + 3 + 96 + 4 = 152 frames but still finished at 148. That fits steps of 0.02,
  // where 50 frames make one unit and 150 make three. Counted in real frame time, 52 frames of
  // 1/60 second would be only about 0.87 seconds.
  RunFrames(49, frame);
  EXPECT_FALSE(Shown("FinishPrompt"));
  RunFrames(3, frame);
  EXPECT_TRUE(Shown("FinishPrompt"));
  RunFrames(96, frame);
  EXPECT_EQ(state()->State, GameState::kFinished);
  RunFrames(4, frame);
  EXPECT_EQ(state()->State, GameState::kRunOver);
  RunFrames(1);
  EXPECT_EQ(rc()->HudState, RunController::kHudRunOver);
  EXPECT_FALSE(Shown("FinishPrompt"));
}

TEST_F(RunControllerTest, TheContinueButtonsWhileCoastingSetTheLeftFlag) {
  struct Case {
    const char* what;
    std::function<void(ScriptedInput&, bool)> press;
    // True for a button that counts when it is let go; the other two count when they go down.
    bool onRelease;
  };
  const Case cases[] = {
      {"mouse", [](ScriptedInput& in, bool down) { in.SetMouseButton(0, down); }, false},
      {"continue", [](ScriptedInput& in, bool down) { in.SetButton(flow_config::kContinueButton, down); },
       false},
      {"second continue",
       [](ScriptedInput& in, bool down) { in.SetButton(flow_config::kContinueButtonB, down); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LoadHudLevel("n1");
    StartRunning();
    Steer(true, false);
    RunFrames(2);
    state()->SetState(GameState::kFinished);
    // Before the prompt shows, a press does nothing.
    c.press(input(), true);
    RunFrames(2);
    // The early press is let go before the prompt appears, so the later one is a new press and not
    // a button still held.
    c.press(input(), false);
    RunFrames(1);
    EXPECT_FALSE(rc()->LeftPressed);
    RunFrames(60);
    ASSERT_TRUE(Shown("FinishPrompt"));
    c.press(input(), true);
    RunFrames(1);
    // For the button that counts on release, holding it down must leave the flag unset; only
    // letting go sets it.
    if (c.onRelease) {
      EXPECT_FALSE(rc()->LeftPressed);
      c.press(input(), false);
      RunFrames(1);
    }
    EXPECT_TRUE(rc()->LeftPressed);
    c.press(input(), false);
    RestartEngine();
    SetUp();
  }
}

}  // namespace
}  // namespace trackway::testing
