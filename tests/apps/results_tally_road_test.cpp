// The results tally at the end of the levels the default boot plays: the tutorial, started from the start
// scenes, and the demo level, loaded through the catalogue from the level map. Each ends with the medal
// tally, which counts, grades and pays the ride that was just made; back on the map, the demo level's node
// shows the award it won.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "flow/run/level_database.h"
#include "flow/run/run_controller.h"
#include "flow/run/run_stats.h"
#include "flow/screens/game_flow_manager.h"
#include "platform/math/mathf.h"
#include "platform/ui/text_mesh.h"
#include "player_session.h"
#include "progress/player_progress.h"
#include "support/scene_fixture.h"
#include "ui/map/level_map_node.h"
#include "ui/results/medal_tally.h"

namespace trackway::testing {
namespace {

// What a ride left when its run was over, read before its tally opened.
struct RideEnd {
  int items = 0;
  int coins = 0;
  int target = 0;
};

MedalTally* ShownTally() {
  for (MedalTally* tally : Object::FindObjectsOfType<MedalTally>())
    if (tally->isActiveAndEnabled() && tally->state != TallyBase::kIdle) return tally;
  return nullptr;
}

TEST(ResultsTallyRoadTest, EachLevelOfTheDefaultBootEndsWithItsTallyPayingItsRideAndTheMapShowsTheAward) {
  TempDir data;
  PlayerOptions options;
  options.dataDir = data.path();
  options.seconds = 120.0;
  PlayerSession session(options);
  ASSERT_FALSE(session.Boot());
  std::map<std::string, int> awards;
  RideEnd end;
  std::string badge;
  while (session.Running()) {
    session.Step();
    GameFlowManager* flow = GameFlowManager::Instance();
    RunController* run = RunController::Instance();
    RunStats* stats = RunStats::Instance();
    PlayerProgress* progress = PlayerProgress::Instance();
    if (!flow || !progress) continue;
    MedalTally* tally = ShownTally();
    if (!tally && run && stats && run->HudState != RunController::kHudRunOver)
      end = {stats->ItemCount(), progress->GetCoins(), stats->DefaultTarget()};
    if (tally && !awards.count(flow->CurrentLevelName)) {
      SCOPED_TRACE(flow->CurrentLevelName);
      ASSERT_FALSE(flow->LevelSceneLoaded) << "a level of the start scenes, not a scene booted alone";
      EXPECT_EQ(tally->itemCount, end.items);
      int award = 0;
      for (int i = 0; i < MedalTallyBase::kMedals; ++i) {
        const size_t k = static_cast<size_t>(i);
        const int threshold = Mathf::CeilToInt(static_cast<float>(end.target) *
                                               static_cast<float>(MedalTally::kPercents[k]) / 100.0f);
        EXPECT_EQ(tally->thresholds[k], threshold) << i;
        EXPECT_EQ(tally->reachedBefore[k], threshold <= tally->previousBest) << i;
        if (!tally->reachedBefore[k] && threshold <= end.items) award += MedalTally::kAwards[k];
      }
      EXPECT_GT(award, 0) << "the ride wins a medal";
      EXPECT_EQ(tally->award, award);
      EXPECT_EQ(progress->GetCoins(), end.coins + award);
      awards[flow->CurrentLevelName] = award;
    }
    if (LevelMapNode* node = nullptr; flow->CurrentPanel == GameFlowManager::kMainMenuPanel) {
      for (LevelMapNode* n : Object::FindObjectsOfType<LevelMapNode>())
        if (n->level && n->level->Name == "demo") node = n;
      if (node && node->awardLabel && node->awardLabel->gameObject()->activeInHierarchy())
        badge = node->awardLabel->text();
    }
  }
  session.Finish();
  EXPECT_EQ(awards.size(), 2u);
  ASSERT_TRUE(awards.count("demo"));
  EXPECT_NE(badge.find(std::to_string(awards["demo"])), std::string::npos) << badge;
}

}  // namespace
}  // namespace trackway::testing
