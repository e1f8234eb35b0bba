#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>

#include "platform/threading/worker_pool.h"

namespace trackway::testing {
namespace {

TEST(WorkerPoolTest, InlinePoolRunsJobsInTheQueueingCall) {
  WorkerPool pool(0);
  EXPECT_TRUE(pool.runsInline());
  int order = 0;
  int first = -1, second = -1;
  pool.Queue([&] { first = order++; });
  pool.Queue([&] { second = order++; });
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
}

TEST(WorkerPoolTest, ThreadsRunEveryJobAndAFailingJobEndsOnlyItself) {
  WorkerPool pool(3);
  EXPECT_EQ(pool.threadCount(), 3);
  std::atomic<int> reported{0};
  pool.setFailureHandler([&](std::exception_ptr) { ++reported; });
  std::atomic<int> ran{0};
  for (int i = 0; i < 200; ++i)
    pool.Queue([&, i] {
      if (i % 50 == 0) throw std::runtime_error("job failed");
      ++ran;
    });
  pool.WaitIdle();
  EXPECT_EQ(ran.load(), 196);
  EXPECT_EQ(reported.load(), 4);
  EXPECT_EQ(pool.failures(), 4);
  // Jobs may queue jobs.
  std::atomic<int> nested{0};
  pool.Queue([&] { pool.Queue([&] { ++nested; }); });
  for (int i = 0; i < 1000 && nested.load() == 0; ++i) pool.WaitIdle();
  EXPECT_EQ(nested.load(), 1);
}

}  // namespace
}  // namespace trackway::testing
