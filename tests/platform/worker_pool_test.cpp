#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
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

// Counts its runs; each run may first wait until opened.
class CountingTask final : public WorkerPool::Task {
 public:
  void Run() override {
    std::unique_lock<std::mutex> lock(mutex_);
    opened_.wait(lock, [this] { return open_; });
    ++runs_;
  }
  void Open() {
    std::lock_guard<std::mutex> lock(mutex_);
    open_ = true;
    opened_.notify_all();
  }
  int runs() {
    std::lock_guard<std::mutex> lock(mutex_);
    return runs_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable opened_;
  bool open_ = false;
  int runs_ = 0;
};

TEST(WorkerPoolTest, ATaskIsQueuedOnceAtATimeAndAgainOnceTaken) {
  WorkerPool pool(1);
  CountingTask blocker, task;
  ASSERT_TRUE(pool.Queue(blocker));  // holds the one worker, so the task waits in the queue
  EXPECT_TRUE(pool.Queue(task));
  EXPECT_FALSE(pool.Queue(task));
  task.Open();
  blocker.Open();
  pool.WaitIdle();
  EXPECT_EQ(task.runs(), 1);
  EXPECT_EQ(blocker.runs(), 1);
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(pool.Queue(task));
    pool.WaitIdle();
  }
  EXPECT_EQ(task.runs(), 4);
  WorkerPool inlinePool(0);
  EXPECT_TRUE(inlinePool.Queue(task));
  EXPECT_EQ(task.runs(), 5);
}

}  // namespace
}  // namespace trackway::testing
