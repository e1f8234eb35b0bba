// Achievements: unlocking from each kind of source, the saved flags, the reset, the re-report after Game
// Center has loaded its list, the evaluation without a source or without the leaderboard service, the popup,
// the list rows and the achievements screen.
#include <gtest/gtest.h>

#include <limits>

#include "flow/run/game_state.h"
#include "flow/run/lives_counter.h"
#include "flow/run/run_controller.h"
#include "flow/run/run_stats.h"
#include "flow/screens/game_flow_manager.h"
#include "platform/core/time.h"
#include "platform/native/activity_spinner.h"
#include "platform/native/game_center.h"
#include "progress/achievement_manager.h"
#include "progress/game_center_service.h"
#include "progress/player_progress.h"
#include "progress/progress_config.h"
#include "support/flow_support.h"
#include "support/game_fixture.h"
#include "ui/hud/achievement_popup.h"
#include "ui/menu/achievement_list_row.h"
#include "ui/menu/achievements_screen.h"

namespace trackway::testing {
namespace {

namespace config = progress_config::achievements;

// Achievements are numbered from 1 in these tests, while the table starts at 0: number 5 is entry
// 4. There is no range check, so the number must be between 1 and the table's size.
std::string IdOf(int number) { return std::string(config::kDefinitions[number - 1].id); }

// Sets up the three components the manager reads its values from and gives access to the recorded
// native calls and the saved flags. Nothing is built until a test calls Make, because several
// tests need another order or leave the service out.
class AchievementTest : public GameFixture {
 protected:
  // The three value sources and the manager; with `service`, the leaderboard service (signed in).
  void Make(bool service = true) {
    progress = Create("Progress")->AddComponent<PlayerProgress>();
    stats = Create("Run")->AddComponent<RunStats>();
    lives = Create("Lives")->AddComponent<LivesCounter>();
    // The service is created before the manager here. Tests that need the opposite order pass
    // false and add it themselves.
    if (service) {
      MakeBareFlowManager();
      Create("Service")->AddComponent<GameCenterService>();
    }
    manager = Create("Achievements")->AddComponent<AchievementManager>();
  }
  static GameCenterState& native() { return *GameCenter::State(); }
  // Dereferences the lookup unchecked, so Make must have run and the number must exist.
  Achievement& A(int number) { return *manager->FindById(IdOf(number)); }
  // Keeps the order of the reports and any repeats, so a comparison also catches a double report.
  std::vector<std::string> Reported() const {
    std::vector<std::string> ids;
    for (const auto& r : native().achievementReports) ids.push_back(r.id);
    return ids;
  }
  // Reads the save data and not the manager, which shows that an unlock was really written. A
  // missing key counts as locked.
  static bool SavedUnlocked(int number) {
    const std::string key = AchievementManager::FlagKey(IdOf(number));
    return GameState::SaveExists(key) && GameState::Load<bool>(key);
  }

  // The scene objects own these components. Make has to be called again after an engine restart to
  // renew the pointers.
  PlayerProgress* progress = nullptr;
  RunStats* stats = nullptr;
  LivesCounter* lives = nullptr;
  AchievementManager* manager = nullptr;
};

TEST_F(AchievementTest, SourcesUnlockAtTheirTargetsAndTheUnlockIsKept) {
  Make();
  struct Case {
    const char* what;
    std::function<void()> set;
    int number;
    bool unlocks;
    float progress;
  };
  // The cases share one run and build on each other: values set by earlier rows stay set. The
  // pairs 9 and 10, and 99.99 and 100, stand on either side of a target, which itself already
  // counts as reached.
  const Case cases[] = {
      {"lives 9", [&] { lives->SetLives(9); }, 5, false, 9.0f},
      {"lives 10", [&] { lives->SetLives(10); }, 5, true, 10.0f},
      {"completion 99.99", [&] { progress->SetCompletionPercent(99.99f); }, 2, false, 99.99f},
      {"completion 100", [&] { progress->SetCompletionPercent(100.0f); }, 2, true, 100.0f},
      {"run flag", [&] { stats->SetGoalFlagA(true); }, 7, true, 1.0f},
      {"statistic flag", [&] { progress->SetMarkerReached(true); }, 13, true, 1.0f},
      {"9 hazard hits", [&] { stats->SetHazardHits(9); }, 3, false, 9.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.set();
    // Setting a value unlocks nothing by itself; the manager compares values with targets during a
    // frame.
    RunFrames(1);
    EXPECT_EQ(A(c.number).Unlocked, c.unlocks);
    EXPECT_EQ(A(c.number).Progress, c.progress);
    EXPECT_EQ(SavedUnlocked(c.number), c.unlocks);
  }
  // In the order in which the cases unlocked them. The rows that stop short of a target add no
  // report.
  EXPECT_EQ(Reported(), (std::vector<std::string>{IdOf(5), IdOf(2), IdOf(7), IdOf(13)}));
  for (const auto& r : native().achievementReports) {
    EXPECT_EQ(r.percent, 100.0f);
    EXPECT_FALSE(r.notify);
  }
  // Each unlock is reported once; a restart keeps the flags.
  RunFrames(2);
  EXPECT_EQ(native().achievementReports.size(), 4u);
  RestartEngine();
  Make();
  EXPECT_TRUE(A(5).Unlocked);
  EXPECT_FALSE(A(3).Unlocked);
  // Read before a frame has run, so nothing has been evaluated since the restart.
  EXPECT_EQ(A(5).Progress, 0.0f);  // progress is not stored
}

TEST_F(AchievementTest, ResetLocksEverythingAndTheNextFrameUnlocksAgain) {
  Make();
  // The popup is reached through the run controller, so both are needed to see it shown.
  auto* run = Create("Hud")->AddComponent<RunController>();
  run->UnlockPopup = Create("Popup")->AddComponent<AchievementPopup>();
  // Above the target of 10, and left at 12, which is why the unlock comes back after the reset.
  lives->SetLives(12);
  RunFrames(1);
  ASSERT_TRUE(A(5).Unlocked);
  // Longer than the popup's 4 seconds, so a running timer later on can only come from the second
  // unlock.
  RunSeconds(4.5f);
  EXPECT_LE(run->UnlockPopup->Timer, 0.0f);
  manager->ResetAll();
  EXPECT_FALSE(A(5).Unlocked);
  // The reset removes the saved key as well; otherwise the flag would return with the next
  // restart.
  EXPECT_FALSE(GameState::SaveExists(AchievementManager::FlagKey(IdOf(5))));
  RunFrames(1);
  EXPECT_TRUE(A(5).Unlocked);
  EXPECT_TRUE(SavedUnlocked(5));
  // One report for the first unlock and one for the unlock after the reset.
  EXPECT_EQ(native().achievementReports.size(), 2u);
  EXPECT_NEAR(run->UnlockPopup->Timer, 4.0f, 0.05f);  // shown again
}

TEST_F(AchievementTest, GameCenterListReReportsWhatItDoesNotHoldAsComplete) {
  native().serverAchievements = {{IdOf(5), 50.0f}, {IdOf(13), 100.0f}, {IdOf(2), 0.0f}};
  Make();
  lives->SetLives(10);
  progress->SetMarkerReached(true);
  RunFrames(1);
  // Drops the reports made by the unlocks themselves, so only those caused by the loaded list
  // remain.
  native().achievementReports.clear();
  // The list is set afresh so that the outcome rests on these three numbers alone.
  native().serverAchievements = {{IdOf(5), 50.0f}, {IdOf(13), 100.0f}, {IdOf(2), 0.0f}};
  GameCenterService::Instance()->Authenticate();
  RunFrames(2);  // sign-in, then the achievements-loaded event
  // Number 5 is unlocked here but at 50 percent there, so it is sent again. Number 13 is already
  // complete there, and number 2 is not unlocked here, so neither is sent.
  EXPECT_EQ(Reported(), std::vector<std::string>{IdOf(5)});
  // A failed list changes nothing.
  native().achievementReports.clear();
  manager->SyncWithGameCenter(NativeResult::Failure("offline"));
  EXPECT_TRUE(native().achievementReports.empty());
}

TEST_F(AchievementTest, WithoutTheServiceUnlocksAreSavedAndReportedAfterTheNextSignIn) {
  Make(false);
  auto* run = Create("Hud")->AddComponent<RunController>();
  run->UnlockPopup = Create("Popup")->AddComponent<AchievementPopup>();
  lives->SetLives(10);
  RunFrames(1);
  EXPECT_TRUE(A(5).Unlocked);
  EXPECT_TRUE(SavedUnlocked(5));
  // The popup and the saved flag do not depend on the service; only the report does.
  EXPECT_GT(run->UnlockPopup->Timer, 0.0f);
  EXPECT_TRUE(native().achievementReports.empty());
  // The service wakes after the manager: it makes the re-report subscription at its start.
  native().serverAchievements = {{IdOf(5), 0.0f}};
  MakeBareFlowManager();
  Create("Service")->AddComponent<GameCenterService>()->Authenticate();
  // One frame more than with a service that is already running, as this one has yet to start.
  RunFrames(3);
  EXPECT_EQ(Reported(), std::vector<std::string>{IdOf(5)});
}

TEST_F(AchievementTest, AManagerWakingAfterTheServiceStartedConnectsItself) {
  MakeBareFlowManager();
  auto* service = Create("Service")->AddComponent<GameCenterService>();
  RunFrames(1);  // the service has started and found no manager
  // Passes false because the service exists already and a second one is not wanted.
  Make(false);
  lives->SetLives(10);
  RunFrames(1);
  // The unlock may have been reported directly; clearing leaves only what the sign-in brings
  // about.
  native().achievementReports.clear();
  native().serverAchievements = {{IdOf(5), 50.0f}};
  service->Authenticate();
  RunFrames(2);
  EXPECT_EQ(Reported(), std::vector<std::string>{IdOf(5)});
}

TEST_F(AchievementTest, AFrameWithoutASourceEvaluatesNothing) {
  Make();
  progress->SetMarkerReached(true);
  // Number 13 depends on the player's progress alone, yet a single missing source is enough to
  // stop the whole evaluation. From here on `lives` must not be used, as its object is gone.
  Object::DestroyImmediate(lives->gameObject());
  RunFrames(2);
  EXPECT_FALSE(A(13).Unlocked);
  EXPECT_EQ(A(13).Progress, 0.0f);
  // The manager has to find the new counter by itself; nothing hands it over.
  Create("Lives")->AddComponent<LivesCounter>();
  RunFrames(1);
  EXPECT_TRUE(A(13).Unlocked);
}

TEST_F(AchievementTest, RowsShowColoursFillAndPercent) {
  Make();
  auto err =
      LoadSceneText(R"({"objects": [{"id": 1, "name": "Row", "components": [{"type": "AchievementListRow",
      "TitleText": {"ref": 2, "type": "Text"}, "DescriptionText": {"ref": 3, "type": "Text"},
      "PercentText": {"ref": 4, "type": "Text"}, "Background": {"ref": 5, "type": "Image"},
      "UnlockedColour": [0, 1, 0, 1], "EvenRowColour": [0, 0, 1, 1],
      "ProgressFrame": {"ref": 6, "type": "Image"}, "ProgressFill": {"ref": 7, "type": "Image"}}]},
    {"id": 2, "name": "T", "parent": 1, "components": [{"type": "Text"}]},
    {"id": 3, "name": "D", "parent": 1, "components": [{"type": "Text", "text": "RIDE FAR"}]},
    {"id": 4, "name": "P", "parent": 1, "components": [{"type": "Text"}]},
    {"id": 5, "name": "B", "parent": 1, "components": [{"type": "Image", "color": [1, 1, 1, 1]}]},
    {"id": 6, "name": "F", "parent": 1, "components": [{"type": "Image"}]},
    {"id": 7, "name": "L", "parent": 1, "components": [{"type": "Image"}]}]})");
  ASSERT_FALSE(err) << *err;
  auto* row = GameObject::Find("Row")->GetComponent<AchievementListRow>();
  Achievement a;
  // A row accepts only the achievement whose id matches its own, so all three are given the same
  // text.
  a.Id = a.GameCenterId = row->AchievementId = "x";
  a.Target = 20.0f;
  a.Progress = 10.0f;
  const Color white(1, 1, 1, 1), even(0, 0, 1, 1);
  struct Case {
    int index;
    Color colour;
  };
  // An odd index leaves the background as it was, so that case must come first, while the white
  // from the scene is still there. The index -1 counts as even here, although -1 % 2 is -1 in C++.
  for (const Case c : {Case{1, white}, Case{0, even}, Case{-1, even}}) {
    row->Show(a, c.index);
    EXPECT_EQ(row->Background->color(), c.colour) << c.index;
  }
  // Back to white, so the blue below proves that this call painted it.
  row->Background->setColor(white);
  row->DescriptionText->setText("RIDE FAR");  // no localised text here to start it afresh
  row->Show(a, 2);
  EXPECT_EQ(row->Background->color(), even);
  // The true share is 10 / 20 = 0.5, which the text shows as 50%; the bar is filled 0.01 further
  // than that.
  EXPECT_NEAR(row->ProgressFill->fillAmount(), 0.51f, 1e-5f);
  EXPECT_EQ(row->PercentText->text(), "50%");
  EXPECT_EQ(row->DescriptionText->text(), "20 RIDE FAR");  // the target format
  EXPECT_TRUE(row->ProgressFrame->enabled());
  a.Unlocked = true;
  row->Show(a, 1);
  // The unlocked colour takes the place of the even and odd colouring.
  EXPECT_EQ(row->Background->color(), Color(0, 1, 0, 1));
  EXPECT_FALSE(row->ProgressFrame->enabled());
  EXPECT_FALSE(row->ProgressFill->enabled());
  // A target of 1 keeps the description as it is; another achievement's row is left alone.
  row->DescriptionText->setText("FIND IT");
  a.Target = 1.0f;
  row->Show(a, 0);
  EXPECT_EQ(row->DescriptionText->text(), "FIND IT");
  Achievement other = a;
  other.GameCenterId = "y";
  other.Unlocked = false;
  // Locked and at an even index, this one would have turned the row blue; the green that stays
  // shows that it was ignored.
  row->Show(other, 0);
  EXPECT_EQ(row->Background->color(), Color(0, 1, 0, 1));
}

TEST_F(AchievementTest, TheScreenListsCountsAndShowsTheSpinnerInRealTime) {
  Make();
  Create("Content");
  auto* screen = Create("Screen")->AddComponent<AchievementsScreen>();
  screen->RowsParent = Create("Rows");
  screen->CoinsEarnedText = Create("Coins")->AddComponent<Text>();
  screen->UnlockedCountText = Create("Count")->AddComponent<Text>();
  screen->PlayTimeText = Create("Time")->AddComponent<Text>();
  lives->SetLives(10);
  RunFrames(1);
  // One row for each definition, in table order, so row 4 belongs to achievement number 5.
  ASSERT_EQ(screen->Rows.size(), std::size(config::kDefinitions));
  EXPECT_EQ(screen->Rows[4]->AchievementId, IdOf(5));
  EXPECT_EQ(screen->Rows[4]->transform()->parent(), screen->RowsParent->transform());
  // The coins earned are summed in 64 bits.
  progress->SetCoins(std::numeric_limits<int>::max());
  progress->SetCoinsSpent(std::numeric_limits<int>::max());
  progress->SetPlayTime(125.5f);
  screen->SetVisible(true);
  EXPECT_EQ(screen->CoinsEarnedText->text(), "4294967294");
  // One of 13 is unlocked. fmt::runtime is used because the format text comes from the
  // configuration and is not checked at compile time.
  EXPECT_EQ(screen->UnlockedCountText->text(), fmt::format(fmt::runtime(config::kCountFormat), "", 1, 13));
  // 125.5 seconds are 2 minutes and 5.5 seconds; only the first four characters are compared, so
  // the fraction's format is left open.
  EXPECT_EQ(screen->PlayTimeText->text().substr(0, 4), "2:05");
  // Takes effect at once. No frame is run before the check, as the next one would unlock number 5
  // again.
  screen->OnResetButton();
  EXPECT_FALSE(A(5).Unlocked);

  // The spinner goes after a second of real time, also while the game is paused.
  screen->OnGameCenterButton();
  EXPECT_TRUE(ActivitySpinner::IsShowing());
  EXPECT_EQ(native().views.size(), 0u);  // not signed in: the sign-in was asked for instead
  // Scaled time stands still from here on, so a spinner that counted it would never go away.
  Time::setTimeScale(0.0f);
  // 0.9 seconds are just short of the limit of one second, and the 0.2 that follow bring the total
  // to 1.1, just past it.
  RunSeconds(0.9f);
  EXPECT_TRUE(ActivitySpinner::IsShowing());
  RunSeconds(0.2f);
  EXPECT_FALSE(ActivitySpinner::IsShowing());
}

}  // namespace
}  // namespace trackway::testing
