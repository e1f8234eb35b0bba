/*
 * Shows the player's rank on the current level and opens that level's leaderboard. Both ask the
 * flow manager for the level name when called, so after a change of level the text follows only
 * with a new RefreshRank.
 */
#include "ui/menu/leaderboard_button.h"

#include <fmt/format.h>

#include "flow/screens/game_flow_manager.h"
#include "progress/game_center_service.h"
#include "ui/ui_config.h"

namespace trackway {

namespace {

std::string CurrentLevelName() {
  GameFlowManager* flow = GameFlowManager::Instance();
  return flow ? flow->CurrentLevelName : std::string();
}

}  // namespace

void LeaderboardButton::RefreshRank() {
  GameCenterService* service = GameCenterService::Instance();
  // Without a service the rank is 0, and a rank of 0 or less shows the placeholder, so 1 is the
  // first shown as a number.
  const int rank = service ? service->GetPlayerRank(CurrentLevelName()) : 0;
  if (!rankText) return;
  rankText->setText(rank > 0 ? fmt::format(fmt::runtime(ui_config::kRankFormat), rank)
                             : std::string(ui_config::kRankPlaceholder));
}

void LeaderboardButton::Open() {
  if (GameCenterService* service = GameCenterService::Instance())
    service->ShowLeaderboard(CurrentLevelName());
  spinner_.Start(*this, kSpinnerSeconds);
}

void LeaderboardButton::OnDisable() { spinner_.Cancel(); }

bool LeaderboardButton::OnMessage(const std::string& name, const std::any& arg) {
  if (name == "Open")
    Open();
  else if (name == "Show")
    Show();
  else if (name == "RefreshRank")
    RefreshRank();
  else
    return Super::OnMessage(name, arg);
  return true;
}

}  // namespace trackway
