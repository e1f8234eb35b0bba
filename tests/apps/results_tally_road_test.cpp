// The results tally at the end of the levels the default boot plays: the tutorial, started from the start
// scenes, and the demo level, loaded through the catalogue from the level map. Each ends with the medal
// tally, which counts, grades and pays the ride that was just made; back on the map, the demo level's node
// shows the award it won. Every other level of the catalogue, loaded through it on its own, ends with the
// tally of its kind, which counts that ride and pays it.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "flow/flow_config.h"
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
#include "ui/results/distance_medal_tally.h"
#include "ui/results/medal_tally.h"
#include "ui/results/results_tally.h"
#include "ui/ui_config.h"

namespace trackway::testing {
namespace {

// What a ride left when its run was over, read before its tally opened.
struct RideEnd {
  int items = 0;
  // The player's balance before the tally pays, so the later check can expect exactly this plus
  // the award.
  int coins = 0;
  int target = 0;
};

// Takes the first enabled tally that has left its idle state. Null means none is open, which the
// ride loop uses both to keep sampling the ride and to hold back its checks.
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
  // Doubles as the record of levels already checked: a tally stays open for many frames, and a
  // level with an entry here is skipped on the later ones.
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
    // Sampling stops as soon as the run is over or a tally is open, so the last sample still holds
    // the balance without the award. Sampling any later could count the award twice in the coin
    // check.
    if (!tally && run && stats && run->HudState != RunController::kHudRunOver)
      end = {stats->ItemCount(), progress->GetCoins(), stats->DefaultTarget()};
    if (tally && !awards.count(flow->CurrentLevelName)) {
      SCOPED_TRACE(flow->CurrentLevelName);
      ASSERT_FALSE(flow->LevelSceneLoaded) << "a level of the start scenes, not a scene booted alone";
      EXPECT_EQ(tally->itemCount, end.items);
      // The award is worked out again from the sampled ride, not read from the tally, so the two
      // sums check each other.
      int award = 0;
      for (int i = 0; i < MedalTallyBase::kMedals; ++i) {
        const size_t k = static_cast<size_t>(i);
        // Rounded up, since items are whole: a target of 25 at 50 percent would give 12.5, so 13
        // items are needed.
        const int threshold = Mathf::CeilToInt(static_cast<float>(end.target) *
                                               static_cast<float>(MedalTally::kPercents[k]) / 100.0f);
        EXPECT_EQ(tally->thresholds[k], threshold) << i;
        EXPECT_EQ(tally->reachedBefore[k], threshold <= tally->previousBest) << i;
        // Only medals first reached on this ride pay. A threshold equal to the previous best
        // counts as reached before, and one equal to the item count counts as reached now.
        if (!tally->reachedBefore[k] && threshold <= end.items) award += MedalTally::kAwards[k];
      }
      // Without this, a ride that wins nothing would pass the two checks below with 0 on both
      // sides.
      EXPECT_GT(award, 0) << "the ride wins a medal";
      EXPECT_EQ(tally->award, award);
      EXPECT_EQ(progress->GetCoins(), end.coins + award);
      awards[flow->CurrentLevelName] = award;
    }
    // The node is searched for again on each menu frame. The badge is overwritten only while its
    // label is visible, so after the loop it holds the last text the map showed; if it was never
    // visible, it stays empty and the search for the award's number fails.
    if (LevelMapNode* node = nullptr; flow->CurrentPanel == GameFlowManager::kMainMenuPanel) {
      for (LevelMapNode* n : Object::FindObjectsOfType<LevelMapNode>())
        if (n->level && n->level->Name == "demo") node = n;
      if (node && node->awardLabel && node->awardLabel->gameObject()->activeInHierarchy())
        badge = node->awardLabel->text();
    }
  }
  session.Finish();
  EXPECT_EQ(awards.size(), 2u);
  // Checked before the lookup below, because operator[] would insert a missing level with an award
  // of 0.
  ASSERT_TRUE(awards.count("demo"));
  EXPECT_NE(badge.find(std::to_string(awards["demo"])), std::string::npos) << badge;
}

// The tally shown now, of any kind.
template <class T>
T* Shown() {
  for (T* tally : Object::FindObjectsOfType<T>())
    if (tally->isActiveAndEnabled() && tally->state != TallyBase::kIdle) return tally;
  return nullptr;
}

// Selects which tally type the second test waits for and which rule it uses to work out the
// payment.
enum class TallyKind { kItems, kDistance, kObjective };

struct CatalogueLevel {
  const char* name;
  TallyKind kind;
};

// Every level the catalogue loads, each with the tally of its kind.
const CatalogueLevel kCatalogueLevels[] = {
    {"demo_tutorial", TallyKind::kItems}, {"demo_cruise", TallyKind::kItems},
    {"demo", TallyKind::kItems},          {"demo_loop", TallyKind::kDistance},
    {"demo_ridge", TallyKind::kItems},    {"demo_canyon", TallyKind::kItems},
    {"demo_chase", TallyKind::kItems},    {"demo_works", TallyKind::kItems},
    {"demo_segments", TallyKind::kItems}, {"demo_target", TallyKind::kObjective},
};

// Each level gets its own session and data folder, so no ride's best or balance carries over into
// the next. The loop samples until the run is over, then steps on until the matching tally opens
// and checks it once.
TEST(ResultsTallyRoadTest, EveryCatalogueLevelEndsWithTheTallyOfItsKindCountingAndPayingItsRide) {
  std::set<std::string> catalogue, table;
  for (const CatalogueLevel& level : kCatalogueLevels) {
    SCOPED_TRACE(level.name);
    table.insert(level.name);
    TempDir data;
    PlayerOptions options;
    options.dataDir = data.path();
    options.scene = level.name;
    options.seconds = 200.0;
    PlayerSession session(options);
    ASSERT_FALSE(session.Boot());
    // Filled once, from the first session that has a level database. The two built-in names are
    // added by hand beside its two lists. If no database ever appears, the set stays empty and the
    // final comparison fails.
    if (catalogue.empty())
      if (LevelDatabase* levels = LevelDatabase::Instance()) {
        catalogue = {flow_config::kBuiltinLevelA, flow_config::kBuiltinLevelB};
        for (const auto& l : levels->Levels) catalogue.insert(l->Name);
        for (const auto& l : levels->ObjectiveLevels) catalogue.insert(l->Name);
      }
    // Kept outside the frame loop so the values of the last frame before the run was over survive
    // until the tally opens, which may be some frames later.
    int items = 0, coins = 0, credits = 0, target = 0;
    float score = 0.0f;
    bool checked = false;
    while (session.Running() && !checked) {
      session.Step();
      RunController* run = RunController::Instance();
      RunStats* stats = RunStats::Instance();
      PlayerProgress* progress = PlayerProgress::Instance();
      GameFlowManager* flow = GameFlowManager::Instance();
      if (!run || !stats || !progress || !flow) continue;
      if (run->HudState != RunController::kHudRunOver) {
        items = stats->ItemCount();
        score = stats->Score();
        coins = progress->GetCoins();
        credits = progress->GetCredits();
        target = stats->DefaultTarget();
        continue;
      }
      switch (level.kind) {
        case TallyKind::kItems:
          if (MedalTally* tally = Shown<MedalTally>()) {
            checked = true;
            EXPECT_EQ(tally->itemCount, items);
            int award = 0;
            for (int m = 0; m < MedalTallyBase::kMedals; ++m) {
              const size_t k = static_cast<size_t>(m);
              const int threshold = Mathf::CeilToInt(static_cast<float>(target) *
                                                     static_cast<float>(MedalTally::kPercents[k]) / 100.0f);
              // A medal reached on an earlier ride (or at a threshold of 0) pays nothing again.
              if (threshold > tally->previousBest && threshold <= items) award += MedalTally::kAwards[k];
            }
            EXPECT_EQ(tally->award, award);
            EXPECT_EQ(progress->GetCoins(), coins + award);
          }
          break;
        case TallyKind::kDistance:
          if (MedalTallyFixedStep* tally = Shown<MedalTallyFixedStep>()) {
            checked = true;
            // Rounded down, so a score of 149.9 counts as 149 and does not reach a threshold of
            // 150.
            const int distance = Mathf::FloorToInt(score);
            EXPECT_EQ(tally->distance, distance);
            int award = 0;
            for (int m = 0; m < MedalTallyBase::kMedals; ++m) {
              const size_t k = static_cast<size_t>(m);
              // Only the first medal of the one short level has a threshold of its own; the other
              // medals there, and all medals elsewhere, use the common table.
              const int threshold = m == 0 && std::string(level.name) == ui_config::kShortDistanceLevel
                                        ? MedalTallyFixedStep::kShortFirstDistance
                                        : MedalTallyFixedStep::kDistances[k];
              if (threshold > tally->previousBest && threshold <= distance)
                award += MedalTallyFixedStep::kAwards[k];
            }
            EXPECT_EQ(tally->award, award);
            EXPECT_EQ(progress->GetCoins(), coins + award);
          }
          break;
        case TallyKind::kObjective:
          if (ResultsTally* tally = Shown<ResultsTally>()) {
            checked = true;
            const LevelDefinition* definition = LevelDatabase::Instance()->CurrentLevel().get();
            // Must hold before Kind is read below; a failure ends the whole test, not just this
            // level.
            ASSERT_TRUE(definition);
            // Kinds 1 and 3 count the score, 0 and 2 the items.
            const bool countsScore = definition->Kind == 1 || definition->Kind == 3;
            EXPECT_EQ(tally->count, countsScore ? Mathf::FloorToInt(score) : items);
            // Only a lower bound, as the tally may grant more than the count alone earns. The next
            // check then uses the tally's own figure, with any fraction dropped: 12.7 credits
            // would add 12.
            EXPECT_GE(tally->credits, ResultsTally::CreditsFor(definition->Kind, tally->count));
            EXPECT_EQ(progress->GetCredits(), credits + static_cast<int>(tally->credits));
          }
          break;
      }
      if (checked) {
        EXPECT_FALSE(flow->LevelSceneLoaded) << "loaded through the catalogue";
      }
    }
    // Fails when the session stops before a tally of the expected kind opens, in which case none
    // of the checks above ran.
    EXPECT_TRUE(checked) << "the level ended with its tally";
    session.Finish();
  }
  // Compared as sets, so order does not matter, and it fails both ways: for a catalogue level
  // without a row and for a row whose level is not in the catalogue.
  EXPECT_EQ(table, catalogue) << "the table holds every level of the catalogue";
}

}  // namespace
}  // namespace trackway::testing
