#pragma once
// The bridge to the platform's leaderboards: the calls the run makes of it, the sign-in state, the sign-in
// request, score reports, the loaded leaderboard entries, the player's rank and opening a leaderboard. With
// no native leaderboard service nobody is signed in, so a report does nothing; the loaded entries are those
// put into LoadedEntries.
#include <map>
#include <string>
#include <vector>

#include "platform/core/mono_behaviour.h"
#include "progress/progress_config.h"

namespace trackway {

// One loaded score of a leaderboard.
class LeaderboardScore {
 public:
  float Value = 0.0f;
  std::string PlayerName;
  int Rank = 0;
};

// What was loaded of one leaderboard: the player's rank (0 or less: unranked) and the scores by rank.
class LeaderboardEntry {
 public:
  int PlayerRank = 0;
  std::vector<LeaderboardScore> Scores;

  int GetPlayerRank() const { return PlayerRank; }
  const std::vector<LeaderboardScore>& GetScores() const { return Scores; }
};

class GameCenterService : public MonoBehaviour {
  TRACKWAY_COMPONENT(GameCenterService, MonoBehaviour)

 public:
  // A value stored under this key: the screen flow does not start the sign-in by itself.
  static constexpr std::string_view SaveKey = progress_config::kGameCenterSaveKey;

  // The component that woke last, or null.
  static GameCenterService* Instance() { return instance_.get(); }

  bool IsAuthenticated = false;
  bool AuthenticationRequested = false;
  // The loaded leaderboard entries by level name.
  std::map<std::string, LeaderboardEntry> LoadedEntries;

  // Asks for the sign-in, unless one was asked for and succeeded already.
  void Authenticate();
  // Reports a level's score (truncated to a whole number) when signed in and the level has a leaderboard.
  void ReportScore(const std::string& levelName, float score);
  // The loaded entry of the level's leaderboard; null when none is mapped or loaded.
  const LeaderboardEntry* GetLeaderboardEntry(const std::string& levelName) const;
  // The player's rank on the level's leaderboard; 0 when it is not loaded.
  int GetPlayerRank(const std::string& levelName) const;
  // Opens the native view of the level's leaderboard when signed in (recorded in LeaderboardShown, as there
  // is no native view yet), else asks for the sign-in.
  void ShowLeaderboard(const std::string& levelName);

  // The level whose leaderboard was opened last; empty when none was.
  std::string LeaderboardShown;

  void Awake() override { instance_ = this; }

 private:
  inline static Ref<GameCenterService> instance_;
};

}  // namespace trackway
