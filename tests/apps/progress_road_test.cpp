// The progress services of the game booted from its start scenes: they live from boot, so the catalogue's
// start-up pull is answered and merged, every run is pushed after it, and the achievement manager and the
// leaderboard service are there in the menus and in every level.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "flow/flow_config.h"
#include "flow/screens/game_flow_manager.h"
#include "platform/engine.h"
#include "platform/engine_areas.h"
#include "platform/native/cloud_key_value_store.h"
#include "player_session.h"
#include "progress/achievement_manager.h"
#include "progress/game_center_service.h"
#include "progress/json_codec.h"
#include "progress/progress_config.h"
#include "support/scene_fixture.h"

namespace trackway::testing {
namespace {

namespace stat_key = progress_config::stat_key;
namespace record_key = progress_config::record_key;
constexpr int kOtherRuns = 50;
constexpr int kOtherCoins = 777;
constexpr float kOtherBest = 99.0f;
constexpr const char* kLevel = "demo";

std::string DocumentKey() { return std::string(progress_config::cloud::kDocumentKey); }

// Another device's document in the cloud folder of the data folder: 50 runs, 777 coins, a best of 99.
void SeedOtherDevice(const std::string& dataDir) {
  EngineOptions options;
  options.dataDir = dataDir;
  Engine engine(options);
  InstallEngineAreas(engine);
  JsonDictionary record;
  record.Add(std::string(record_key::kUnlocked), true);
  record.Add(std::string(record_key::kBestCount), kOtherBest);
  JsonDictionary levels;
  levels.Add(kLevel, std::move(record));
  JsonDictionary statistics;
  statistics.Add(std::string(stat_key::kRunsStarted), kOtherRuns);
  statistics.Add(std::string(stat_key::kCoins), kOtherCoins);
  JsonDictionary root;
  root.Add(std::string(progress_config::cloud::kLevelsMember), std::move(levels));
  root.Add(std::string(progress_config::cloud::kPickupsMember), JsonDictionary());
  root.Add(std::string(progress_config::cloud::kStatisticsMember), std::move(statistics));
  const NativeResult stored = CloudKeyValueStore::Instance()->SetString(
      DocumentKey(), JsonCodec::Serialize(JsonValue(std::move(root))));
  ASSERT_TRUE(stored.succeeded) << stored.error;
  engine.Quit();
}

TEST(ProgressRoadTest, ADefaultBootMergesAnotherDevicesDocumentAndPushesItsOwnRunsOnTop) {
  TempDir data;
  SeedOtherDevice(data.path());
  PlayerOptions options;
  options.dataDir = data.path();
  options.seconds = 120.0;
  PlayerSession session(options);
  ASSERT_FALSE(session.Boot());
  // Where the services were missing while the game showed a menu or a level.
  std::set<std::string> missing;
  std::set<std::string> seen;
  while (session.Running()) {
    session.Step();
    GameFlowManager* flow = GameFlowManager::Instance();
    if (!flow || flow->SwitchTimer > 0.0f) continue;
    const std::string where = flow->CurrentPanel == GameFlowManager::kGamePanel
                                  ? "level " + flow->CurrentLevelName
                                  : "panel " + std::to_string(flow->CurrentPanel);
    seen.insert(where);
    if (!AchievementManager::Instance() || !GameCenterService::Instance()) missing.insert(where);
  }
  EXPECT_TRUE(seen.count("level demo") && seen.count("level demo_tutorial")) << "the road played both levels";
  EXPECT_TRUE(missing.empty()) << "no services in " << *missing.begin();
  session.Finish();

  // What the cloud holds now: the other device's values kept, this device's two runs added on top.
  EngineOptions after;
  after.dataDir = data.path();
  Engine engine(after);
  InstallEngineAreas(engine);
  const auto text = CloudKeyValueStore::Instance()->GetString(DocumentKey());
  ASSERT_TRUE(text);
  const JsonValue document = JsonCodec::Deserialize(*text);
  const JsonDictionary& root = document.AsDictionary();
  const JsonDictionary& statistics = root.Find(progress_config::cloud::kStatisticsMember)->AsDictionary();
  EXPECT_EQ(statistics.Find(stat_key::kRunsStarted)->AsInt32(), kOtherRuns + 2);
  // The other device's coins, less the map item this device bought, plus what its runs collected.
  EXPECT_GE(statistics.Find(stat_key::kCoins)->AsInt32(), kOtherCoins - 5);
  const JsonDictionary& levels = root.Find(progress_config::cloud::kLevelsMember)->AsDictionary();
  EXPECT_FLOAT_EQ(levels.Find(kLevel)->AsDictionary().Find(record_key::kBestCount)->AsFloat(), kOtherBest);
  engine.Quit();
}

}  // namespace
}  // namespace trackway::testing
