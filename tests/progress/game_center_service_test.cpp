// The leaderboard service over the native stand-in: sign-in, the reload pass in table order, entries by rank,
// ranks kept by KeepBestRank, the 90 s reload and its skips, failures, score reports and views, and the
// sign-in button.
#include <gtest/gtest.h>

#include "flow/run/game_state.h"
#include "flow/screens/game_flow_manager.h"
#include "platform/native/game_center.h"
#include "progress/game_center_service.h"
#include "progress/progress_config.h"
#include "support/flow_support.h"
#include "support/game_fixture.h"

namespace trackway::testing {
namespace {

namespace gc = progress_config::game_center;

std::string IdAt(size_t i) { return std::string(gc::kLeaderboards[i].id); }
std::string LevelAt(size_t i) { return std::string(gc::kLeaderboards[i].level); }
constexpr std::pair<int, int> kTop{game_center::kAllTime, game_center::kFriends};
constexpr std::pair<int, int> kRank{game_center::kAllTime, game_center::kGlobal};

class GameCenterServiceTest : public GameFixture {
 protected:
  GameCenterServiceTest() {
    native().players["p1"] = {"p1", "Ann"};
    native().players["p2"] = {"p2", "Bo"};
    native().players["p3"] = {"p3", "Cy"};
    // The screen flow's own sign-in at start is not wanted here: the tests sign in themselves.
    GameState::Save<bool>(true, std::string(GameCenterService::SaveKey));
    flow = MakeBareFlowManager();
    service = Create("Service")->AddComponent<GameCenterService>();
    RunFrames(1);
  }
  static GameCenterState& native() { return *GameCenter::State(); }
  void SignIn() {
    service->Authenticate();
    RunFrames(1);
    ASSERT_TRUE(service->IsAuthenticated);
  }
  // Runs the pass to its end: one frame per leaderboard.
  void FinishPass() { RunFrames(static_cast<int>(std::size(gc::kLeaderboards)) + 1); }
  std::vector<std::string> RequestedIds() const {
    std::vector<std::string> ids;
    for (const GameCenterScoreRequest& r : native().scoreRequests) ids.push_back(r.leaderboardId);
    return ids;
  }

  GameFlowManager* flow = nullptr;
  GameCenterService* service = nullptr;
};

TEST_F(GameCenterServiceTest, SignInLoadsTheNineLeaderboardsInTableOrder) {
  native().serverLeaderboards[IdAt(0)].scores[kTop] = {
      {3, {"p3", 100, 3}}, {1, {"p1", 300, 1}}, {2, {"p2", 200, 2}}};
  native().serverLeaderboards[IdAt(0)].localPlayerScores[kRank] = {"local", 150, 7};
  SignIn();
  FinishPass();
  std::vector<std::string> expected;
  for (size_t i = 0; i < std::size(gc::kLeaderboards); ++i) expected.push_back(IdAt(i));
  EXPECT_EQ(RequestedIds(), expected);
  for (const GameCenterScoreRequest& r : native().scoreRequests) {
    EXPECT_EQ(r.firstRank, 1);
    EXPECT_EQ(r.lastRank, 100);
    EXPECT_EQ(r.timeScope, game_center::kAllTime);
    EXPECT_EQ(r.playerScope, game_center::kFriends);
  }
  EXPECT_EQ(native().infoRequests.size(), std::size(gc::kLeaderboards));
  EXPECT_NEAR(service->RefreshTimer, gc::kReloadSeconds, 0.5f);

  const LeaderboardEntry* entry = service->GetLeaderboardEntry(LevelAt(0));
  ASSERT_TRUE(entry);
  ASSERT_EQ(entry->Scores.size(), 3u);
  EXPECT_EQ(entry->Scores[0].Rank, 1);
  EXPECT_EQ(entry->Scores[0].PlayerName, "Ann");
  EXPECT_EQ(entry->Scores[0].Value, 300.0f);
  EXPECT_EQ(entry->Scores[2].Rank, 3);
  EXPECT_EQ(service->GetPlayerRank(LevelAt(0)), 7);
  // No scores held: no entry, and the pass went on.
  EXPECT_FALSE(service->GetLeaderboardEntry(LevelAt(1)));
  EXPECT_EQ(service->GetPlayerRank("not a level"), 0);
}

TEST_F(GameCenterServiceTest, KeepBestRankTakesTheBetterRankAndZeroResets) {
  struct Case {
    int before, rank, after;
  };
  for (const Case c : {Case{0, 7, 7}, Case{5, 7, 5}, Case{5, 3, 3}, Case{5, 0, 0}, Case{-1, 4, 4}}) {
    LeaderboardEntry e;
    e.PlayerRank = c.before;
    e.KeepBestRank(c.rank);
    EXPECT_EQ(e.PlayerRank, c.after) << c.before << " " << c.rank;
  }
  // A submitted score's better rank reaches the loaded entry.
  native().serverLeaderboards[IdAt(0)].scores[kTop] = {{1, {"p1", 300, 1}}};
  native().serverLeaderboards[IdAt(0)].localPlayerScores[kRank] = {"local", 150, 7};
  SignIn();
  FinishPass();
  native().serverLeaderboards[IdAt(0)].localPlayerScores[kRank].rank = 4;
  service->ReportScore(LevelAt(0), 999.0f);
  RunFrames(1);
  EXPECT_EQ(service->GetPlayerRank(LevelAt(0)), 4);
}

TEST_F(GameCenterServiceTest, ReloadsEveryNinetySecondsOutsideTheGamePanel) {
  SignIn();
  FinishPass();
  const size_t onePass = native().scoreRequests.size();
  RunSeconds(89.0f);
  EXPECT_EQ(native().scoreRequests.size(), onePass);
  ASSERT_TRUE(RunUntil([&] { return native().scoreRequests.size() == onePass + 1; }, 1.5f));
  EXPECT_EQ(native().scoreRequests.back().leaderboardId, IdAt(0));
  FinishPass();
  EXPECT_EQ(native().scoreRequests.size(), 2 * onePass);

  // Due while the game panel is current: the pass waits and starts when the panel is left.
  flow->CurrentPanel = GameFlowManager::kGamePanel;
  RunSeconds(91.0f);
  EXPECT_EQ(native().scoreRequests.size(), 2 * onePass);
  EXPECT_TRUE(service->PassDue);
  flow->CurrentPanel = 0;
  RunFrames(1);
  EXPECT_EQ(native().scoreRequests.size(), 2 * onePass + 1);
  EXPECT_EQ(native().scoreRequests.back().leaderboardId, IdAt(0));
}

TEST_F(GameCenterServiceTest, AFailedOrBrokenPassEndsAndTheNextIsScheduled) {
  struct Case {
    const char* what;
    bool failResult;  // else a score of a player the service does not know
  };
  for (const Case c : {Case{"failed result", true}, Case{"unknown player", false}}) {
    SCOPED_TRACE(c.what);
    RestartEngine();
    flow = MakeBareFlowManager();
    service = Create("Service")->AddComponent<GameCenterService>();
    if (c.failResult) {
      GameCenter::ScriptResult(GameCenterCall::LoadScores, NativeResult::Success());
      GameCenter::ScriptResult(GameCenterCall::LoadScores, NativeResult::Failure("offline"));
    } else {
      native().serverLeaderboards[IdAt(1)].scores[kTop] = {{1, {"stranger", 5, 1}}};
    }
    SignIn();
    FinishPass();
    EXPECT_EQ(native().scoreRequests.size(), 2u);  // the pass ended at the second leaderboard
    EXPECT_GT(service->RefreshTimer, 89.0f);
    ASSERT_TRUE(RunUntil([&] { return native().scoreRequests.size() == 3u; }, 91.0f));
    EXPECT_EQ(native().scoreRequests.back().leaderboardId, IdAt(0));
  }
}

TEST_F(GameCenterServiceTest, ReportsViewsAndUnknownLevels) {
  // Not signed in: nothing is reported; the views ask for the sign-in instead.
  service->ReportScore(LevelAt(0), 10.0f);
  service->ShowLeaderboard("not a level");
  EXPECT_EQ(native().initialiseRequests, 0);
  service->ShowLeaderboard(LevelAt(0));
  service->ShowAchievements();
  EXPECT_EQ(native().initialiseRequests, 2);
  EXPECT_FALSE(service->AuthenticationRequested);
  EXPECT_TRUE(native().scoreReports.empty());
  RunFrames(2);
  ASSERT_TRUE(service->IsAuthenticated);  // the first request signed in

  struct Case {
    float value;
    int64_t reported;
  };
  for (const Case c : {Case{1234.9f, 1234}, Case{-0.5f, 0}, Case{-7.9f, -7}}) {
    service->ReportScore(LevelAt(2), c.value);
    ASSERT_FALSE(native().scoreReports.empty());
    EXPECT_EQ(native().scoreReports.back().value, c.reported) << c.value;
    EXPECT_EQ(native().scoreReports.back().leaderboardId, IdAt(2));
    EXPECT_EQ(native().scoreReports.back().context, 0);
  }
  const size_t reports = native().scoreReports.size();
  service->ReportScore("not a level", 5.0f);
  EXPECT_EQ(native().scoreReports.size(), reports);
  service->ShowLeaderboard(LevelAt(3));
  service->ShowAchievements();
  ASSERT_EQ(native().views.size(), 2u);
  EXPECT_EQ(native().views[0].leaderboardId, IdAt(3));
  EXPECT_EQ(native().views[0].timeScope, game_center::kAllTime);
  EXPECT_EQ(native().views[1].kind, "achievements");
}

TEST_F(GameCenterServiceTest, TheButtonSignsInAndHidesOnceSignedIn) {
  GameCenter::ScriptResult(GameCenterCall::SignIn, NativeResult::Failure("cancelled"));
  auto* button = Create("Button")->AddComponent<GameCenterButton>();
  button->OnClick();
  button->OnClick();  // twice before any result: asked twice, acted on once
  EXPECT_EQ(native().initialiseRequests, 2);
  RunFrames(3);
  EXPECT_FALSE(service->IsAuthenticated);
  EXPECT_TRUE(button->gameObject()->activeSelf());
  // A later run of the application signs in.
  native().initialised = false;
  button->OnClick();
  RunFrames(1);
  // Hidden in the frame in which the sign-in result arrived.
  ASSERT_TRUE(service->IsAuthenticated);
  EXPECT_FALSE(button->gameObject()->activeSelf());
}

}  // namespace
}  // namespace trackway::testing
