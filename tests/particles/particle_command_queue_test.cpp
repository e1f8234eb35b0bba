// The command queue of a system on its own: the drain order and the storage it keeps.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <tuple>
#include <vector>

#include "particle_fixture.h"
#include "particles/particle_command_queue.h"
#include "support/heap_allocation_counter.h"

namespace trackway::testing {
namespace {

using ParticleCommandQueueTest = ParticleFixture;

TEST_F(ParticleCommandQueueTest, ADrainRunsTheEarlierFramesBySourceAndSequenceAndKeepsTheLaterOnes) {
  ParticleSimulator* s = MakeSystem([](ParticleSimulator& p) { p.particleCount = 4; });
  ParticleCommandQueue queue;
  std::vector<int> ran;
  // (frame, source, sequence, tag), pushed out of order as threads would.
  const std::array<std::tuple<int, int, std::uint64_t, int>, 7> pushes{{
      {5, 3, 0, 6},
      {4, 7, 1, 4},
      {5, ParticleCommandQueue::kMainThreadSource, 9, 5},
      {4, ParticleCommandQueue::kMainThreadSource, 2, 1},
      {4, 7, 0, 3},
      {6, 0, 0, 7},
      {4, 2, 5, 2},
  }};
  for (const auto& [frame, source, sequence, tag] : pushes)
    queue.Push(source, sequence, frame, [&ran, tag = tag](ParticleSimulator&) { ran.push_back(tag); });
  queue.Drain(*s, 5);
  EXPECT_EQ(ran, (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(queue.size(), 3);
  queue.Drain(*s, 7);
  EXPECT_EQ(ran, (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
  EXPECT_TRUE(queue.empty());
}

// The late update of a system no step took: the main thread's commands of the frame land, other sources'
// only from earlier frames (their jobs of this frame may still be queueing).
TEST_F(ParticleCommandQueueTest, ALateUpdateDrainTakesTheMainThreadsFrameAndOnlyEarlierFramesOfOthers) {
  ParticleSimulator* s = MakeSystem([](ParticleSimulator& p) { p.particleCount = 4; });
  ParticleCommandQueue queue;
  std::vector<int> ran;
  auto tag = [&ran](int t) { return [&ran, t](ParticleSimulator&) { ran.push_back(t); }; };
  queue.Push(4, 0, 8, tag(1));
  queue.Push(ParticleCommandQueue::kMainThreadSource, 0, 8, tag(2));
  queue.Push(3, 0, 7, tag(3));
  queue.Drain(*s, 8, 9);
  EXPECT_EQ(ran, (std::vector<int>{3, 2}));
  queue.Drain(*s, 9, 10);
  EXPECT_EQ(ran, (std::vector<int>{3, 2, 1}));
}

TEST_F(ParticleCommandQueueTest, QueueingAndDrainingAllocateNothingOnceTheQueueHasHeldAsMany) {
  ParticleSimulator* s = MakeSystem([](ParticleSimulator& p) { p.particleCount = 4; });
  ParticleCommandQueue queue;
  // Captures as large as the largest edits' (a volume burst: a count, four vectors and a colour).
  struct Burst {
    int count;
    Vector3 a, b, c, d;
    Color32 colour;
  };
  static_assert(sizeof(Burst) <= ParticleCommand::kStorageBytes);
  float sum = 0.0f;
  auto round = [&](int frame) {
    for (int k = 0; k < 12; ++k) {
      const Burst burst{k, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 1}, Color32(1, 2, 3, 4)};
      // Two sources, each in its own order, arriving interleaved.
      queue.Push(k % 2, static_cast<std::uint64_t>(12 - k), frame,
                 [&sum, burst](ParticleSimulator&) { sum += static_cast<float>(burst.count) + burst.d.x; });
    }
    queue.Drain(*s, frame + 1);
  };
  round(0);
  std::int64_t allocations = 0;
  {
    const HeapAllocationCount count;
    for (int frame = 1; frame <= 10; ++frame) round(frame);
    allocations = count.count();
  }
  EXPECT_EQ(allocations, 0);
  EXPECT_FLOAT_EQ(sum, 11.0f * (66.0f + 12.0f));
  // A callable too large for the room goes to the heap, runs and is freed with its command.
  std::array<float, 32> large{};
  large[31] = 2.0f;
  {
    const HeapAllocationCount count;
    queue.Push(0, 0, 20, [&sum, large](ParticleSimulator&) { sum += large[31]; });
    EXPECT_EQ(count.count(), 1);
  }
  queue.Drain(*s, 21);
  EXPECT_FLOAT_EQ(sum, 11.0f * 78.0f + 2.0f);
  EXPECT_TRUE(queue.empty());
}

}  // namespace
}  // namespace trackway::testing
