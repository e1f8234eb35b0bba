#pragma once
// The leaderboard and achievement service of the device, as a scriptable stand-in held in memory: the
// sign-in of the local player, the players it knows, leaderboards with scores per time and player scope and
// the local player's entry in each, achievement progress, and the system views. Tests script what the
// service holds (the "server" side), the outcome of each call and how many frames each event waits; the
// stand-in records every report and view opening.
//
// As on the device, a load copies what the server holds into the leaderboard object that GetLeaderboard
// answers, and every result comes back as an event on the main thread in a later frame than its request.
// A successful sign-in is followed by the achievements-loaded event.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/event.h"
#include "platform/native/native_result.h"

namespace trackway {

namespace game_center {
// Time scopes.
inline constexpr int kToday = 0;
inline constexpr int kThisWeek = 1;
inline constexpr int kAllTime = 2;
// Player scopes: 1 is everyone; any other value is the local player's friends.
inline constexpr int kFriends = 0;
inline constexpr int kGlobal = 1;
}  // namespace game_center

// A player unknown to the service.
class GameCenterUnknownPlayer : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct GameCenterPlayer {
  std::string id;
  std::string displayName;
};

struct GameCenterScore {
  std::string playerId;
  int64_t value = 0;
  int rank = 0;
};

// One leaderboard: its scores by (time scope, player scope), each keyed by rank, and the local player's
// entry per scope.
class GameCenterLeaderboard {
 public:
  std::string id;
  std::map<std::pair<int, int>, std::map<int, GameCenterScore>> scores;
  std::map<std::pair<int, int>, GameCenterScore> localPlayerScores;

  // The scores of the scope by rank (empty when none are held).
  const std::map<int, GameCenterScore>& GetScores(int timeScope, int playerScope) const;
  // The local player's entry of the scope, or null.
  const GameCenterScore* GetLocalPlayerScore(int timeScope, int playerScope) const;
};

// The result of a call about one leaderboard.
struct GameCenterLeaderboardResult {
  NativeResult result;
  std::string leaderboardId;
};

struct GameCenterAchievement {
  std::string id;
  float percent = 0.0f;
};

// The calls whose outcome tests can script.
enum class GameCenterCall { SignIn, LoadScores, LoadLeaderboardInfo, ReportScore, AchievementsLoaded };

struct GameCenterScoreReport {
  std::string leaderboardId;
  int64_t value = 0;
  int context = 0;
};

struct GameCenterAchievementReport {
  std::string id;
  float percent = 0.0f;
  bool notify = false;
};

struct GameCenterScoreRequest {
  std::string leaderboardId;
  int firstRank = 0;
  int lastRank = 0;
  int timeScope = 0;
  int playerScope = 0;
};

// What a view opening asked for ("achievements" or "leaderboard").
struct GameCenterView {
  std::string kind;
  std::string leaderboardId;
  int timeScope = 0;
};

// The service's state in one engine.
struct GameCenterState {
  // ---- what the server holds (scripted) ----
  GameCenterPlayer localPlayer{"local", "Player"};
  std::map<std::string, GameCenterPlayer> players;  // by id; the local player is known without an entry
  std::map<std::string, GameCenterLeaderboard> serverLeaderboards;
  std::vector<GameCenterAchievement> serverAchievements;  // the configured achievements, in order
  // ---- call outcomes and timing ----
  std::map<GameCenterCall, std::deque<NativeResult>> scriptedResults;  // next outcomes; none: success
  int eventDelayFrames = 1;
  // ---- the device side ----
  bool initialised = false;  // the first initialise request of the run was taken
  bool signedIn = false;
  std::map<std::string, GameCenterLeaderboard> loadedLeaderboards;
  std::vector<GameCenterAchievement> achievements;  // the list as last loaded
  // ---- record ----
  int initialiseRequests = 0;
  std::vector<GameCenterScoreRequest> scoreRequests;
  std::vector<std::string> infoRequests;
  std::vector<GameCenterScoreReport> scoreReports;
  std::vector<GameCenterAchievementReport> achievementReports;
  std::vector<GameCenterView> views;

  Event<NativeResult> onSignInResult;
  Event<GameCenterLeaderboardResult> onLeaderboardInfoLoaded;
  Event<NativeResult> onScoresLoaded;
  Event<GameCenterLeaderboardResult> onScoreSubmitted;
  Event<NativeResult> onAchievementsLoaded;
};

class GameCenter {
 public:
  // The current engine's state; null without an engine.
  static GameCenterState* State();

  // Signs the local player in: only the first request of an application run acts; a sign-in event follows.
  static void Initialise();
  static bool IsSignedIn();
  // Loads the server's scores of ranks first..last for the scopes into the leaderboard object; the
  // scores-loaded event follows.
  static void LoadScores(const std::string& leaderboardId, int firstRank, int lastRank, int timeScope,
                         int playerScope);
  // Loads the local player's entry for every time and player scope; the leaderboard-info event follows.
  static void LoadLeaderboardInfo(const std::string& leaderboardId);
  // Reports a score; on success the server keeps the larger of the local player's values and, after the
  // event delay, the local player's entries are loaded again and the score-submitted event follows.
  static void ReportScore(int64_t value, const std::string& leaderboardId, int context);
  // Submits an achievement's completion percentage (the server keeps the larger); nothing comes back.
  static void SubmitAchievement(const std::string& id, float percent, bool notify);
  static void ShowAchievements();
  static void ShowLeaderboard(const std::string& leaderboardId, int timeScope);
  // The leaderboard object of the identifier (created empty when absent).
  static GameCenterLeaderboard& GetLeaderboard(const std::string& leaderboardId);
  // The player of the identifier; GameCenterUnknownPlayer when the service does not know it.
  static const GameCenterPlayer& PlayerById(const std::string& playerId);
  // The achievement list as last loaded.
  static const std::vector<GameCenterAchievement>& Achievements();

  [[nodiscard]] static EventSubscription OnSignInResult(std::function<void(NativeResult)> handler);
  [[nodiscard]] static EventSubscription OnLeaderboardInfoLoaded(
      std::function<void(GameCenterLeaderboardResult)> handler);
  [[nodiscard]] static EventSubscription OnScoresLoaded(std::function<void(NativeResult)> handler);
  [[nodiscard]] static EventSubscription OnScoreSubmitted(
      std::function<void(GameCenterLeaderboardResult)> handler);
  [[nodiscard]] static EventSubscription OnAchievementsLoaded(std::function<void(NativeResult)> handler);

  // ---- the stand-in's controls ----
  // Queues the outcome of the next call of that kind.
  static void ScriptResult(GameCenterCall call, NativeResult result);
};

}  // namespace trackway
