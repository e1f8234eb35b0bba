// The HUD's panels and the services around a run: the share panel opens on each level's run-over screen with
// its post buttons beside the leaderboard button, the recorder's buttons stay hidden on the item levels (they
// are offered on distance and objective levels only), every level load and run result reaches the analytics,
// an unlock during a run shows the achievement popup (and the screens' toast its notices), the pause screen
// shows the level's records and goal, the distance results show the distance level's records, the demo
// level's start hints show while its runner waits for the first steer, and on the distance level the paused
// share panel records the run with its light lit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flow/run/level_database.h"
#include "flow/run/run_controller.h"
#include "flow/run/run_stats.h"
#include "flow/screens/game_flow_manager.h"
#include "platform/analytics/analytics.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text.h"
#include "player_session.h"
#include "progress/achievement_manager.h"
#include "progress/replay_recorder.h"
#include "support/scene_fixture.h"
#include "ui/hud/achievement_popup.h"
#include "ui/hud/hud_mode_layout.h"
#include "ui/hud/message_screen.h"
#include "ui/hud/popup_text.h"
#include "ui/hud/rate_prompt.h"
#include "ui/hud/share_panel.h"
#include "ui/menu/leaderboard_button.h"
#include "ui/menu/small_widgets.h"
#include "ui/results/level_record_display.h"

namespace trackway::testing {
namespace {

// Every test starts from these options, and the distance tests also set the scene before they
// build the session. Each test declares its TempDir before the session, so the folder is destroyed
// after the session that was given its path.
PlayerOptions Options(const TempDir& data) {
  PlayerOptions options;
  options.dataDir = data.path();
  options.seconds = 120.0;
  return options;
}

// Returns the first value under the key as text, whichever of the three handled types it holds. A
// float loses its fraction: 3.9 gives "3". A missing key gives "-", which matches no expected
// level or count, so the comparison fails with a readable line.
std::string Entry(const AnalyticsEvent& event, const std::string& key) {
  for (const auto& [name, value] : event.entries) {
    if (name != key) continue;
    if (const auto* text = std::get_if<std::string>(&value)) return *text;
    if (const auto* number = std::get_if<std::int64_t>(&value)) return std::to_string(*number);
    if (const auto* real = std::get_if<float>(&value)) return std::to_string(static_cast<int>(*real));
  }
  return "-";
}

// Builds two lists and compares them whole: what the HUD showed at each run-over, and what the
// analytics received. A missing, extra or reordered load or result event therefore fails the test.
TEST(HudPanelsRoadTest, EachRunOverShowsTheSharePanelAndEveryLoadAndResultReachesTheAnalytics) {
  TempDir data;
  PlayerSession session(Options(data));
  ASSERT_FALSE(session.Boot());
  std::vector<std::string> expected, shared;
  int items = 0, crashes = 0;
  bool recorderMet = false, rateShown = false, touchMarkers = false;
  while (session.Running()) {
    session.Step();
    GameFlowManager* flow = GameFlowManager::Instance();
    RunController* run = RunController::Instance();
    // Sampled before the skip below, so steps that have no run or HUD yet count too.
    recorderMet = recorderMet || ReplayRecorder::Instance();
    // Any of these can be null between levels, so such steps are passed over. All three are read
    // again on each step and no pointer is kept across a level change.
    if (!flow || !run || !run->HudLayout) continue;
    SharePanel* share = run->HudLayout->sharePanel.get();
    ASSERT_TRUE(share) << flow->CurrentLevelName;
    if (RatePrompt* rate = Object::FindObjectOfType<RatePrompt>())
      rateShown = rateShown || (rate->RateButton && rate->RateButton->activeInHierarchy());
    // The counts are copied only while the run is not over, so at the run-over screen they hold
    // the values of the last step before it. Those are what the run result event has to report.
    if (RunStats* stats = RunStats::Instance(); stats && run->HudState != RunController::kHudRunOver) {
      items = stats->ItemCount();
      crashes = stats->CrashCount();
    }
    // Played by touch, the running HUD shows its touch-only control markers.
    if (run->HudState == RunController::kHudRunning)
      touchMarkers = touchMarkers || run->HudLayout->controlMarkerA->activeInHierarchy();
    // Run-over lasts many steps and the panel need not be visible on the first of them, so the
    // checks wait for both.
    if (run->HudState != RunController::kHudRunOver || !share->Visible) continue;
    // Only the last level is compared, which limits the checks to one pass per run-over screen.
    // The same level met again after another one would be listed a second time.
    if (!shared.empty() && shared.back() == flow->CurrentLevelName) continue;
    shared.push_back(flow->CurrentLevelName);
    EXPECT_TRUE(share->OptionsObject->activeInHierarchy());
    EXPECT_FALSE(share->RecordButton->activeSelf());
    EXPECT_FALSE(share->StopButton->activeSelf());
    EXPECT_TRUE(Object::FindObjectOfType<LeaderboardButton>()) << "the item results offer the leaderboard";
    // One load and then one result per level, in the order the levels were played. With 5 items
    // and 1 crash on "demo" the pair is "level loaded demo" and "run result demo value 5 crashes
    // 1".
    expected.push_back("level loaded " + flow->CurrentLevelName);
    expected.push_back("run result " + flow->CurrentLevelName + " value " + std::to_string(items) +
                       " crashes " + std::to_string(crashes));
  }
  std::vector<std::string> sent;
  // Read before the session finishes, so the list covers only what was sent while the player was
  // running. Events with other names are left out of the comparison.
  for (const AnalyticsEvent& event : Analytics::events()) {
    if (event.name == "level_loaded") sent.push_back("level loaded " + Entry(event, "level"));
    if (event.name == "run_result")
      sent.push_back("run result " + Entry(event, "level") + " value " + Entry(event, "value") + " crashes " +
                     Entry(event, "crashes"));
  }
  session.Finish();
  EXPECT_EQ(shared, (std::vector<std::string>{"demo_tutorial", "demo"}));
  EXPECT_EQ(sent, expected);
  EXPECT_TRUE(recorderMet) << "the recorder lives from boot";
  EXPECT_FALSE(rateShown) << "a player with fewer than ten finished runs is not asked";
  EXPECT_TRUE(touchMarkers);
}

TEST(HudPanelsRoadTest, AnUnlockDuringARunShowsTheAchievementPopupWithItsText) {
  TempDir data;
  PlayerSession session(Options(data));
  ASSERT_FALSE(session.Boot());
  RunController* run = nullptr;
  // The loop also ends when the session runs out of time, so the assertion after it has to check
  // that a run was found.
  while (session.Running() && !(run && run->HudState == RunController::kHudRunning)) {
    session.Step();
    run = RunController::Instance();
  }
  ASSERT_TRUE(run && run->UnlockPopup);
  AchievementManager* achievements = AchievementManager::Instance();
  ASSERT_TRUE(achievements && !achievements->Achievements.empty());
  AchievementPopup* popup = run->UnlockPopup.get();
  EXPECT_LE(popup->Timer, 0.0f);
  const Achievement& first = achievements->Achievements.front();
  // Passing the achievement's own target as its progress reaches the goal whatever number the
  // target is.
  achievements->UpdateProgress(first.Id, first.Target);
  // The timer was at or below zero before the unlock. After this one step it must be above zero
  // and the animator must already be in its show state.
  session.Step();
  EXPECT_GT(popup->Timer, 0.0f);
  EXPECT_TRUE(popup->PopupAnimator->GetCurrentAnimatorStateInfo(0).IsName("AchievementShow"));
  EXPECT_EQ(popup->GetComponentInChildren<Text>()->text(), "ACHIEVEMENT UNLOCKED!");
  // The screens' toast shows short notices over the run too.
  ToastMessage* toast = ToastMessage::Instance();
  ASSERT_TRUE(toast && toast->label && toast->animator);
  toast->Show("Saved");
  session.Step();
  EXPECT_EQ(toast->label->text(), "Saved");
  EXPECT_TRUE(toast->animator->GetCurrentAnimatorStateInfo(0).IsName("Popup"));
  session.Finish();
}

// "-" means there is no such object or it has no Text, while "" means the text exists and is
// empty. The pause test relies on the difference: an unused record slot must be present and blank.
std::string TextOf(const char* name) {
  GameObject* go = GameObject::Find(name);
  Text* text = go ? go->GetComponent<Text>() : nullptr;
  return text ? text->text() : "-";
}

// The demo level carries two extra entries (3 items, 40 seconds): paused, its records and its goal show.
TEST(HudPanelsRoadTest, ThePauseScreenShowsTheLevelsRecordsAndItsGoal) {
  TempDir data;
  PlayerSession session(Options(data));
  ASSERT_FALSE(session.Boot());
  RunController* run = nullptr;
  GameFlowManager* flow = nullptr;
  // The tutorial level is ridden first and also reaches the running state, so the level's name is
  // part of the condition.
  while (session.Running() &&
         !(run && flow && flow->CurrentLevelName == "demo" && run->HudState == RunController::kHudRunning)) {
    session.Step();
    run = RunController::Instance();
    flow = GameFlowManager::Instance();
  }
  ASSERT_TRUE(run && run->HudState == RunController::kHudRunning);
  run->Pause();
  // Gives the pause screen a few steps to fill its texts before they are read.
  for (int i = 0; i < 3; ++i) session.Step();
  // The two entries go to different columns: the 3 items as a whole number in the first, the 40
  // seconds with one decimal in the second.
  EXPECT_EQ(TextOf("RecordA1"), "3");
  EXPECT_EQ(TextOf("RecordA2"), "") << "one kind-0 entry fills one text";
  EXPECT_EQ(TextOf("RecordB1"), "40.0");
  LevelDatabase* levels = LevelDatabase::Instance();
  ASSERT_TRUE(levels);
  // The expected target comes from the level database, so this line still holds when the level's
  // target is changed.
  EXPECT_EQ(TextOf("GoalTarget"), std::to_string(levels->TargetByName("demo")));
  EXPECT_EQ(TextOf("GoalStage"), "1");
  EXPECT_EQ(TextOf("GoalBonus"), "1000");
  EXPECT_NE(TextOf("GoalName"), "");
  session.Finish();
}

TEST(HudPanelsRoadTest, TheDistanceResultsShowTheDistanceLevelsRecords) {
  TempDir data;
  PlayerOptions options = Options(data);
  options.scene = "demo_loop";
  PlayerSession session(options);
  ASSERT_FALSE(session.Boot());
  DistanceRecordDisplay* records = nullptr;
  // The display can be found before it is shown or filled, so the loop waits until it is active
  // and its first label has text.
  while (session.Running() &&
         !(records && records->gameObject()->activeInHierarchy() && !records->labels[0]->text().empty())) {
    session.Step();
    records = Object::FindObjectOfType<DistanceRecordDisplay>();
  }
  ASSERT_TRUE(records && records->gameObject()->activeInHierarchy());
  // A single record fills the first label and leaves the second blank.
  EXPECT_EQ(records->labels[0]->text(), "1500");
  EXPECT_EQ(records->labels[1]->text(), "");
  session.Finish();
}

TEST(HudPanelsRoadTest, TheDemoLevelsStartHintsShowTheSteerAndLinkHintsInTurn) {
  TempDir data;
  PlayerSession session(Options(data));
  ASSERT_FALSE(session.Boot());
  std::vector<std::string> shown;
  while (session.Running()) {
    session.Step();
    GameFlowManager* flow = GameFlowManager::Instance();
    MessageScreen* screen = Object::FindObjectOfType<MessageScreen>();
    if (!flow || flow->CurrentLevelName != "demo" || !screen || !screen->IsShowing()) continue;
    // Text and page number are joined, so the same words on another page count as a new entry. A
    // page that stays up for many steps is added once, because only a change from the last entry
    // is recorded.
    const std::string page = screen->shownText() + " " + std::to_string(screen->shownPage());
    if (shown.empty() || shown.back() != page) shown.push_back(page);
  }
  session.Finish();
  // The level's first messages, before the crash hint of the ride.
  ASSERT_GE(shown.size(), 2u);
  EXPECT_EQ(shown[0], "Tap left or right to steer 1");
  EXPECT_EQ(shown[1], "Hold both sides to take a link 2");
}

TEST(HudPanelsRoadTest, PausedOnTheDistanceLevelTheSharePanelRecordsTheRunWithItsLightLit) {
  TempDir data;
  PlayerOptions options = Options(data);
  options.scene = "demo_loop";
  PlayerSession session(options);
  ASSERT_FALSE(session.Boot());
  RunController* run = nullptr;
  while (session.Running() && !(run && run->HudState == RunController::kHudRunning)) {
    session.Step();
    run = RunController::Instance();
  }
  ASSERT_TRUE(run && run->HudLayout && run->HudLayout->sharePanel);
  SharePanel* share = run->HudLayout->sharePanel.get();
  auto* light = share->GetComponentInChildren<SpriteSwap>();
  ASSERT_TRUE(light && light->image);
  Sprite* idle = light->image->sprite();
  ASSERT_TRUE(idle);
  // Each press needs its own pause, since the helper resumes the run at the end. A failed ASSERT
  // in here leaves only the lambda, and the checks after the call still run.
  auto pauseAndPress = [&](GameObject* button) {
    run->Pause();
    for (int i = 0; i < 3; ++i) session.Step();
    ASSERT_TRUE(share->Visible);
    ASSERT_TRUE(button->activeInHierarchy()) << button->name();
    button->GetComponent<Button>()->onClick().Invoke();
    session.Step();
    run->Resume();
    for (int i = 0; i < 3; ++i) session.Step();
  };
  pauseAndPress(share->RecordButton.get());
  // Checked after the run has resumed, so recording must outlast the pause screen it was started
  // from.
  ASSERT_TRUE(ReplayRecorder::Instance() && ReplayRecorder::Instance()->IsRecording());
  EXPECT_TRUE(light->swapped());
  EXPECT_NE(light->image->sprite(), idle);
  pauseAndPress(share->StopButton.get());
  EXPECT_FALSE(ReplayRecorder::Instance()->IsRecording());
  EXPECT_FALSE(light->swapped());
  // Sprites are compared by pointer: the light must return to the very sprite it had before
  // recording.
  EXPECT_EQ(light->image->sprite(), idle);
  session.Finish();
}

}  // namespace
}  // namespace trackway::testing
