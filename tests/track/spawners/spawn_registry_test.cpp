#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "platform/core/transform.h"
#include "platform/math/random.h"
#include "progress/saved_object_marker.h"
#include "support/game_fixture.h"
#include "track/spawners/scenery_scatter.h"
#include "track/spawners/spawn_registry.h"

namespace trackway::testing {
namespace {

// A registry with two marked prefabs (Rock twice: the later wins) and an unmarked one, and two scene objects.
class SpawnRegistryTest : public GameFixture {
 protected:
  // A seed whose churn removes an object with others hung under it.
  static constexpr int kChurnSeed = 19;

  void SetUp() override {
    SpawnRegistry::Spawned().clear();
    auto* go = Create("Registry");
    registry = go->AddComponent<SpawnRegistry>();
    for (const char* name : {"Rock", "Bush", "Rock"}) {
      GameObject* p = Create(name);
      p->AddComponent<SavedObjectMarker>();
      registry->Prefabs.push_back(p);
    }
    laterRock = registry->Prefabs[2].get();
    registry->Prefabs.push_back(Create("Bare"));
    registry->SceneObjects = {Create("Hill"), Create("Tree")};
  }
  void TearDown() override { SpawnRegistry::Spawned().clear(); }

  int Spawned() const { return static_cast<int>(SpawnRegistry::Spawned().size()); }
  bool Registered(GameObject* go) const {
    const auto& s = SpawnRegistry::Spawned();
    return std::any_of(s.begin(), s.end(), [go](const Ref<GameObject>& r) { return r.get() == go; });
  }

  SpawnRegistry* registry = nullptr;
  GameObject* laterRock = nullptr;
};

TEST_F(SpawnRegistryTest, SpawnFindsTheLastPrefabOfANameAndRefusesUnknownOrUnmarkedOnes) {
  EXPECT_EQ(SpawnRegistry::FindPrefab("Rock"), laterRock);
  EXPECT_EQ(SpawnRegistry::FindPrefab("Cliff"), nullptr);
  GameObject* rock = SpawnRegistry::Spawn("Rock", {1, 2, 3}, Quaternion::identity());
  EXPECT_EQ(rock->transform()->position(), Vector3(1, 2, 3));
  EXPECT_THROW(SpawnRegistry::Spawn("Cliff"), std::invalid_argument);
  EXPECT_THROW(SpawnRegistry::Spawn("Bare"), std::invalid_argument);
  EXPECT_EQ(Spawned(), 1);
}

TEST_F(SpawnRegistryTest, DespawnTakesTheSpawnedSubtreeAndAnUnregisteredChildGoesWithItsParent) {
  GameObject* parent = SpawnRegistry::Spawn("Rock");
  GameObject* a = SpawnRegistry::Spawn("Bush");
  GameObject* b = SpawnRegistry::Spawn("Bush");
  GameObject* other = SpawnRegistry::Spawn("Rock");
  GameObject* stray = Create("Stray");
  a->transform()->SetParent(parent->transform());
  b->transform()->SetParent(a->transform());
  stray->transform()->SetParent(parent->transform());

  // Not registered: an error, and nothing leaves the set.
  EXPECT_THROW(SpawnRegistry::Despawn(stray), std::invalid_argument);
  EXPECT_EQ(Spawned(), 4);

  SpawnRegistry::Despawn(parent);
  EXPECT_EQ(Spawned(), 1);
  EXPECT_TRUE(Registered(other));
  // The destroy waits for the end of the frame; then the whole subtree is gone.
  EXPECT_TRUE(parent->destroyPending());
  RunFrames(1);
  EXPECT_FALSE(GameObject::Find("Stray"));
}

TEST_F(SpawnRegistryTest, ObjectsDestroyedBehindTheRegistrysBackArePrunedFromTheSet) {
  GameObject* gone = SpawnRegistry::Spawn("Rock");
  GameObject* kept = SpawnRegistry::Spawn("Bush");
  Object::Destroy(gone);
  RunFrames(1);
  ASSERT_EQ(Spawned(), 1);
  EXPECT_EQ(SpawnRegistry::Spawned()[0].get(), kept);
}

TEST_F(SpawnRegistryTest, ReparentingNeverHangsAnObjectUnderItsOwnDescendant) {
  std::vector<GameObject*> objects;
  for (int i = 0; i < 5; ++i) objects.push_back(SpawnRegistry::Spawn("Rock"));
  // Every other object hangs under the first: each pick is a descendant and the step is skipped.
  for (int i = 1; i < 5; ++i) objects[i]->transform()->SetParent(objects[0]->transform());
  for (int step = 0; step < 20; ++step) SceneryScatter::ReparentStep();
  EXPECT_EQ(objects[0]->transform()->parent(), nullptr);
  EXPECT_FALSE(log().Contains("descendant"));
}

TEST_F(SpawnRegistryTest, ChurnHoldsTenObjectsAndRemovesOneWithEverythingHungUnderIt) {
  registry->Prefabs.pop_back();  // the unmarked prefab would end the churn with its error
  Random::InitState(kChurnSeed);
  Create("Scatter")->AddComponent<SceneryScatter>();
  RunSeconds(12.05f);
  ASSERT_EQ(Spawned(), 10);
  const std::vector<Ref<GameObject>> before = SpawnRegistry::Spawned();

  RunSeconds(1.0f);
  // Every object that left the set is destroyed with it, and everything still there is alive.
  int removed = 0;
  for (const Ref<GameObject>& r : before) {
    if (!r)
      ++removed;
    else
      EXPECT_TRUE(Registered(r.get())) << r->name();
  }
  EXPECT_GT(removed, 1) << "the removed object had spawned objects hung under it";
  EXPECT_EQ(Spawned(), 10 - removed);
}

}  // namespace
}  // namespace trackway::testing
