#pragma once
// The bridge to the platform's leaderboards and achievements. It signs the local player in, keeps for each
// of nine levels the player's rank and the top scores of that level's leaderboard, reloads them leaderboard
// by leaderboard in table order and again every 90 seconds, reports level scores and achievement progress,
// and opens the system's leaderboard and achievement views. Results come back as events of the native
// service on the main thread.
//
// Reload passes do not stop for good: a pass that falls due while the game panel is current starts when the
// panel is left, and a pass that ends in an error schedules the next one.
#include <fmt/format.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/event.h"
#include "platform/core/mono_behaviour.h"
#include "platform/native/game_center.h"
#include "progress/progress_config.h"

namespace trackway {

class AchievementManager;

// One loaded score of a leaderboard; scores order by rank.
class LeaderboardScore {
 public:
  float Value = 0.0f;
  std::string PlayerName;
  int Rank = 0;

  friend bool operator<(const LeaderboardScore& a, const LeaderboardScore& b) { return a.Rank < b.Rank; }
};

// What was loaded of one leaderboard: the player's rank (0: none loaded) and the scores ascending by rank.
class LeaderboardEntry {
 public:
  int PlayerRank = 0;
  std::vector<LeaderboardScore> Scores;

  int GetPlayerRank() const { return PlayerRank; }
  const std::vector<LeaderboardScore>& GetScores() const { return Scores; }
  // A rank of 1 or more keeps the better (smaller) of the two; otherwise the given rank is taken (so a
  // rank of 0 resets it).
  void KeepBestRank(int rank);
};

class GameCenterService : public MonoBehaviour {
  TRACKWAY_COMPONENT(GameCenterService, MonoBehaviour)

 public:
  // A value stored under this key: the screen flow does not start the sign-in by itself.
  static constexpr std::string_view SaveKey = progress_config::kGameCenterSaveKey;
  // Enables the log lines of each step.
  inline static bool DebugLog = false;

  // The component that woke last, or null.
  static GameCenterService* Instance() { return instance_.get(); }

  bool IsAuthenticated = false;
  std::string CurrentLeaderboardName;
  bool AuthenticationRequested = false;
  // Level name to leaderboard identifier, in load order.
  std::vector<std::pair<std::string, std::string>> LeaderboardIds;
  std::map<std::string, LeaderboardEntry> Entries;
  int LoadIndex = 0;
  float RefreshTimer = 0.0f;
  // A pass fell due while the game panel was current: it starts when the panel is left.
  bool PassDue = false;

  GameCenterService();

  bool GetIsAuthenticated() const { return IsAuthenticated; }
  // Asks for the sign-in, unless one was asked for and succeeded already.
  void Authenticate();
  // Loads the level's leaderboard when signed in and the level has one.
  void LoadLeaderboard(const std::string& levelName);
  // Reports a level's score (truncated toward zero) when signed in and the level has a leaderboard.
  void ReportScore(const std::string& levelName, float value);
  void ReportAchievementProgress(const std::string& id, float percent, bool notify);
  // The loaded entry of the level's leaderboard; null when none is loaded.
  const LeaderboardEntry* GetLeaderboardEntry(const std::string& levelName) const;
  // The player's rank on the level's leaderboard; 0 when it is not loaded.
  int GetPlayerRank(const std::string& levelName) const;
  // Opens the achievements view when signed in, else asks for the sign-in.
  void ShowAchievements();
  // Opens the level's leaderboard view when signed in, else asks for the sign-in; nothing for a level
  // without a leaderboard.
  void ShowLeaderboard(const std::string& levelName);
  // Re-reports the manager's unlocked achievements whenever the native service has loaded its list; made by
  // whichever of the two starts second, and ended with this service.
  void ConnectAchievementManager(AchievementManager* manager);

  // The native results.
  void OnSignInResult(const NativeResult& result);
  void OnScoresLoaded(const NativeResult& result);
  void OnLeaderboardInfoLoaded(const GameCenterLeaderboardResult& result);
  void OnScoreSubmitted(const GameCenterLeaderboardResult& result);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void FixedUpdate() override;

 private:
  // The identifier of the level's leaderboard, or null.
  const std::string* LeaderboardIdOf(const std::string& levelName) const;
  LeaderboardEntry* FindEntry(const std::string& levelName);
  void UpdatePlayerRank(int rank, const std::string& leaderboardId);
  void OnRankResult(const GameCenterLeaderboardResult& result);
  void StartPass();
  template <class... A>
  static void Trace(fmt::format_string<A...> format, A&&... args);

  inline static Ref<GameCenterService> instance_;
  std::vector<EventSubscription> subscriptions_;
  EventSubscription achievementsLoaded_;
};

// A menu button that starts the sign-in on a tap and hides itself once the player is signed in.
class GameCenterButton : public MonoBehaviour {
  TRACKWAY_COMPONENT(GameCenterButton, MonoBehaviour)

 public:
  void Update() override;
  void OnClick();
  void Hide();
  // Scene events: "OnClick", "Hide".
  bool OnMessage(const std::string& name, const std::any& arg) override;
};

}  // namespace trackway
