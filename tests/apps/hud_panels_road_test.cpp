// The HUD's panels and the services around a run, met on the default boot: the share panel opens on each
// level's run-over screen with its post buttons, the recorder's buttons stay hidden on these item levels
// (they are offered on distance and objective levels only), every level load and run result reaches the
// analytics, and an unlock during a run shows the achievement popup.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flow/run/run_controller.h"
#include "flow/run/run_stats.h"
#include "flow/screens/game_flow_manager.h"
#include "platform/analytics/analytics.h"
#include "platform/ui/text.h"
#include "player_session.h"
#include "progress/achievement_manager.h"
#include "progress/replay_recorder.h"
#include "support/scene_fixture.h"
#include "ui/hud/achievement_popup.h"
#include "ui/hud/hud_mode_layout.h"
#include "ui/hud/rate_prompt.h"
#include "ui/hud/share_panel.h"

namespace trackway::testing {
namespace {

PlayerOptions Options(const TempDir& data) {
  PlayerOptions options;
  options.dataDir = data.path();
  options.seconds = 120.0;
  return options;
}

std::string Entry(const AnalyticsEvent& event, const std::string& key) {
  for (const auto& [name, value] : event.entries) {
    if (name != key) continue;
    if (const auto* text = std::get_if<std::string>(&value)) return *text;
    if (const auto* number = std::get_if<std::int64_t>(&value)) return std::to_string(*number);
    if (const auto* real = std::get_if<float>(&value)) return std::to_string(static_cast<int>(*real));
  }
  return "-";
}

TEST(HudPanelsRoadTest, EachRunOverShowsTheSharePanelAndEveryLoadAndResultReachesTheAnalytics) {
  TempDir data;
  PlayerSession session(Options(data));
  ASSERT_FALSE(session.Boot());
  std::vector<std::string> expected, shared;
  int items = 0, crashes = 0;
  bool recorderMet = false, rateShown = false;
  while (session.Running()) {
    session.Step();
    GameFlowManager* flow = GameFlowManager::Instance();
    RunController* run = RunController::Instance();
    recorderMet = recorderMet || ReplayRecorder::Instance();
    if (!flow || !run || !run->HudLayout) continue;
    SharePanel* share = run->HudLayout->sharePanel.get();
    ASSERT_TRUE(share) << flow->CurrentLevelName;
    if (RatePrompt* rate = Object::FindObjectOfType<RatePrompt>())
      rateShown = rateShown || (rate->RateButton && rate->RateButton->activeInHierarchy());
    if (RunStats* stats = RunStats::Instance(); stats && run->HudState != RunController::kHudRunOver) {
      items = stats->ItemCount();
      crashes = stats->CrashCount();
    }
    if (run->HudState != RunController::kHudRunOver || !share->Visible) continue;
    if (!shared.empty() && shared.back() == flow->CurrentLevelName) continue;
    shared.push_back(flow->CurrentLevelName);
    EXPECT_TRUE(share->OptionsObject->activeInHierarchy());
    EXPECT_FALSE(share->RecordButton->activeSelf());
    EXPECT_FALSE(share->StopButton->activeSelf());
    expected.push_back("level loaded " + flow->CurrentLevelName);
    expected.push_back("run result " + flow->CurrentLevelName + " value " + std::to_string(items) +
                       " crashes " + std::to_string(crashes));
  }
  std::vector<std::string> sent;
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
}

TEST(HudPanelsRoadTest, AnUnlockDuringARunShowsTheAchievementPopupWithItsText) {
  TempDir data;
  PlayerSession session(Options(data));
  ASSERT_FALSE(session.Boot());
  RunController* run = nullptr;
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
  achievements->UpdateProgress(first.Id, first.Target);
  session.Step();
  EXPECT_GT(popup->Timer, 0.0f);
  EXPECT_TRUE(popup->PopupAnimator->GetCurrentAnimatorStateInfo(0).IsName("AchievementShow"));
  EXPECT_EQ(popup->GetComponentInChildren<Text>()->text(), "ACHIEVEMENT UNLOCKED!");
  session.Finish();
}

}  // namespace
}  // namespace trackway::testing
