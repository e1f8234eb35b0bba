// The cloud store looks at its folder at least once a second of real time, so a game that runs in real time
// makes that look in one frame of every thirty or so: a look that finds nothing changed allocates nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/native/cloud_key_value_store.h"
#include "support/heap_allocation_counter.h"
#include "support/scene_fixture.h"

namespace trackway::testing {
namespace {

TEST(CloudLookTest, ALookThatFindsNothingChangedAllocatesNothing) {
  TempDir shared;
  CloudKeyValueStore mine, other;
  mine.SetFolder(shared.path());
  other.SetFolder(shared.path());
  // Keys longer than a short text keeps in place, so that a key or a path built afresh would allocate.
  for (const char* key : {"trackway_progress_of_the_player", "trackway_pickups_taken_so_far", "k"})
    ASSERT_TRUE(other.SetString(key, "value").succeeded);
  std::vector<std::vector<CloudKeyValueResult>> changes;
  const EventSubscription sub =
      mine.onStoreChanged.Subscribe([&](std::vector<CloudKeyValueResult> r) { changes.push_back(r); });
  mine.CheckForExternalChanges();
  ASSERT_EQ(changes.size(), 1u);
  ASSERT_EQ(changes[0].size(), 3u);

  std::int64_t made = 0;
  {
    const HeapAllocationCount count;
    for (int look = 0; look < 5; ++look) mine.CheckForExternalChanges();
    made = count.count();
  }
  EXPECT_EQ(made, 0);
  EXPECT_EQ(changes.size(), 1u);

  // The looks still see another device's write.
  ASSERT_TRUE(other.SetString("k", "changed").succeeded);
  mine.CheckForExternalChanges();
  ASSERT_EQ(changes.size(), 2u);
  ASSERT_EQ(changes[1].size(), 1u);
  EXPECT_EQ(changes[1][0].key, "k");
  EXPECT_EQ(changes[1][0].data, "changed");
}

}  // namespace
}  // namespace trackway::testing
