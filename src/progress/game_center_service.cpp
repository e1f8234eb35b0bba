#include "progress/game_center_service.h"

namespace trackway {

void GameCenterService::Authenticate() {
  if (AuthenticationRequested && IsAuthenticated) return;
  // There is no native sign-in: the request is noted and never succeeds.
  AuthenticationRequested = true;
}

void GameCenterService::ReportScore(const std::string& levelName, float score) {
  (void)levelName;
  (void)score;
  // Nobody can be signed in without a native service, and no level has a leaderboard.
}

const LeaderboardEntry* GameCenterService::GetLeaderboardEntry(const std::string& levelName) const {
  auto it = LoadedEntries.find(levelName);
  return it == LoadedEntries.end() ? nullptr : &it->second;
}

int GameCenterService::GetPlayerRank(const std::string& levelName) const {
  const LeaderboardEntry* entry = GetLeaderboardEntry(levelName);
  return entry ? entry->GetPlayerRank() : 0;
}

void GameCenterService::ShowLeaderboard(const std::string& levelName) {
  if (!IsAuthenticated) {
    Authenticate();
    return;
  }
  LeaderboardShown = levelName;
}

}  // namespace trackway
