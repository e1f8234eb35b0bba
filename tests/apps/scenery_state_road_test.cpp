// The segments level's scenery scatter keeps its objects from one start of the game to the next: what its
// churn spawned when the game quit is there again, where it was, when the level starts the next time.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "player_session.h"
#include "support/scene_fixture.h"
#include "track/spawners/scenery_scatter.h"
#include "track/spawners/spawn_registry.h"

namespace trackway::testing {
namespace {

struct Seen {
  std::string name;
  Vector3 position;
};

std::vector<Seen> SpawnedNow() {
  std::vector<Seen> seen;
  for (const Ref<GameObject>& go : SpawnRegistry::Spawned())
    if (go) seen.push_back({go->name(), go->transform()->position()});
  return seen;
}

TEST(SceneryStateRoadTest, TheScattersSpawnedObjectsComeBackOnTheNextStart) {
  TempDir data;
  PlayerOptions options;
  options.dataDir = data.path();
  options.scene = "demo_segments";
  options.seconds = 8.0;
  std::vector<Seen> before;
  {
    PlayerSession session(options);
    ASSERT_FALSE(session.Boot());
    while (session.Running()) session.Step();
    before = SpawnedNow();
    session.Finish();  // the quit saves the scatter
  }
  ASSERT_FALSE(before.empty()) << "the churn spawned scenery in " << options.seconds << " s";
  options.seconds = SceneryScatter::kFirstWait / 2.0;  // back before the churn's first step
  PlayerSession session(options);
  ASSERT_FALSE(session.Boot());
  while (session.Running()) session.Step();
  const std::vector<Seen> after = SpawnedNow();
  session.Finish();
  ASSERT_EQ(after.size(), before.size());
  for (size_t i = 0; i < after.size(); ++i) {
    EXPECT_EQ(after[i].name, before[i].name) << i;
    EXPECT_LT(Vector3::Distance(after[i].position, before[i].position), 1e-3f) << i;
  }
}

}  // namespace
}  // namespace trackway::testing
