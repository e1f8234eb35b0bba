#include "platform/core/object_pool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <thread>
#include <vector>

#include "platform/engine_areas.h"
#include "support/scene_fixture.h"
#include "support/test_folders.h"

namespace trackway::testing {
namespace {

// A size class that no engine type in these tests uses, so that the pool's own order shows.
constexpr size_t kOddBytes = 496;
constexpr size_t kChunkBlocks = (64 * 1024 - 64) / kOddBytes;

TEST(ObjectPool, BlocksMadeInARowLieInOrderAndAreHandedOutAgainOnceFreed) {
  const object_pool::Usage before = object_pool::usage();
  std::vector<char*> blocks;
  for (size_t i = 0; i < 3 * kChunkBlocks; ++i)
    blocks.push_back(static_cast<char*>(object_pool::Allocate(kOddBytes - 8 * (i % 2))));
  // Aligned for any type, distinct, and in address order within a chunk.
  size_t inOrder = 0;
  for (size_t i = 0; i < blocks.size(); ++i) {
    EXPECT_EQ(reinterpret_cast<uintptr_t>(blocks[i]) % alignof(std::max_align_t), 0u) << i;
    if (i > 0 && blocks[i] == blocks[i - 1] + kOddBytes) ++inOrder;
  }
  EXPECT_EQ(std::set<char*>(blocks.begin(), blocks.end()).size(), blocks.size());
  EXPECT_GE(inOrder, blocks.size() - 4);
  EXPECT_EQ(object_pool::usage().liveBlocks, before.liveBlocks + blocks.size());

  // A freed block is the next one handed out in its class.
  char* middle = blocks[kChunkBlocks + 7];
  object_pool::Deallocate(middle, kOddBytes);
  EXPECT_EQ(object_pool::Allocate(kOddBytes), middle);

  // Emptied chunks go back to the system, but for one.
  for (char* b : blocks) object_pool::Deallocate(b, kOddBytes);
  EXPECT_EQ(object_pool::usage().liveBlocks, before.liveBlocks);
  EXPECT_LE(object_pool::usage().chunks, before.chunks + 1);
  // The kept chunk serves in address order from its start again.
  char* first = static_cast<char*>(object_pool::Allocate(kOddBytes));
  char* second = static_cast<char*>(object_pool::Allocate(kOddBytes));
  EXPECT_EQ(second, first + kOddBytes);
  object_pool::Deallocate(first, kOddBytes);
  object_pool::Deallocate(second, kOddBytes);

  // Blocks past the largest class come from the global allocator.
  void* large = object_pool::Allocate(object_pool::kLargestPooled + 1);
  EXPECT_EQ(object_pool::usage().liveBlocks, before.liveBlocks);
  object_pool::Deallocate(large, object_pool::kLargestPooled + 1);
}

TEST(ObjectPool, HandlesDroppedOnOtherThreadsGiveTheirBlocksBack) {
  const size_t before = object_pool::usage().liveBlocks;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([] {
      std::vector<void*> mine;
      for (int round = 0; round < 50; ++round) {
        for (int i = 0; i < 200; ++i)
          mine.push_back(object_pool::Allocate(32 + 16 * static_cast<size_t>(i % 3)));
        for (size_t i = 0; i < mine.size(); ++i) object_pool::Deallocate(mine[i], 32 + 16 * (i % 3));
        mine.clear();
      }
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(object_pool::usage().liveBlocks, before);
}

// An engine's objects and their slots go back to the pool with the engine, those destroyed on the way and
// those left to its end alike; a handle kept past it holds only its slot, until it is dropped too.
TEST(ObjectPool, AnEngineGivesBackEveryBlockItsObjectsTook) {
  const size_t before = object_pool::usage().liveBlocks;
  Ref<GameObject> kept;
  {
    TempDir data;
    EngineOptions options;
    options.dataDir = data.path();
    options.contentDir = TestContentDir();
    Engine engine(options);
    InstallEngineAreas(engine);
    GameObject* original = GameObject::Create("root");
    GameObject::Create("child")->transform()->SetParent(original->transform());
    original->AddComponent<MonoBehaviour>();
    ASSERT_TRUE(original->AddComponent("BoxCollider"));
    ASSERT_TRUE(original->AddComponent("AudioSource"));
    std::vector<GameObject*> made{original};
    for (int i = 0; i < 299; ++i) made.push_back(Object::Instantiate(original));
    engine.Frame(1.0f / 30.0f);
    kept = made[150];
    for (size_t i = 0; i < 100; ++i) Object::Destroy(made[i]);
    Object::DestroyImmediate(made[200]->GetComponent<MonoBehaviour>());
    engine.Frame(1.0f / 30.0f);
    // Each of the 200 roots left: two game objects, two transforms and three components, with their slots.
    EXPECT_GE(object_pool::usage().liveBlocks, before + 200 * 7 * 2 - 2);
  }
  EXPECT_FALSE(kept);
  EXPECT_EQ(object_pool::usage().liveBlocks, before + 1);
  kept.reset();
  EXPECT_EQ(object_pool::usage().liveBlocks, before);
}

}  // namespace
}  // namespace trackway::testing
