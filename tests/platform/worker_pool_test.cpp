#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <span>
#include <stdexcept>
#include <thread>
#include <vector>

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

// Counts its runs in a counter it shares with others (a task each, so a batch may hold many).
class TallyTask final : public WorkerPool::Task {
 public:
  explicit TallyTask(std::atomic<int>& ran) : ran_(&ran) {}
  void Run() override { ++*ran_; }

 private:
  std::atomic<int>* ran_;
};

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
  // A batch leaves out a task that waits already.
  std::atomic<int> ran{0};
  TallyTask other(ran);
  WorkerPool::Task* const batch[] = {&task, &other};
  EXPECT_EQ(pool.Queue(std::span<WorkerPool::Task* const>(batch)), 1u);
  task.Open();
  blocker.Open();
  pool.WaitIdle();
  EXPECT_EQ(task.runs(), 1);
  EXPECT_EQ(blocker.runs(), 1);
  EXPECT_EQ(ran.load(), 1);
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(pool.Queue(task));
    pool.WaitIdle();
  }
  EXPECT_EQ(task.runs(), 4);
  WorkerPool inlinePool(0);
  EXPECT_TRUE(inlinePool.Queue(task));
  EXPECT_EQ(task.runs(), 5);
}

// Waits (at most a few seconds) until count reaches target; false when it did not.
bool Reaches(const std::atomic<int>& count, int target) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (count.load() < target)
    if (std::chrono::steady_clock::now() > until) return false;
  return true;
}

// Idle workers first look for new tasks and then sleep: a task queued in either phase, several at once (more
// than there are workers, one by one or as one batch), or one a running task queues, must start without
// waiting for anything else.
TEST(WorkerPoolTest, TasksQueuedWhileTheWorkersSpinOrSleepAllRun) {
  WorkerPool pool(3);
  std::atomic<int> ran{0};
  std::vector<TallyTask> tasks(7, TallyTask(ran));
  std::vector<WorkerPool::Task*> batch;
  int expected = 0;
  for (const int burst : {1, 2, 3, 7}) {
    for (const bool asleep : {false, true})
      for (const bool together : {false, true}) {
        if (asleep) std::this_thread::sleep_for(WorkerPool::kSpinTime * 4);
        batch.clear();
        for (int k = 0; k < burst; ++k) batch.push_back(&tasks[static_cast<size_t>(k)]);
        if (together)
          EXPECT_EQ(pool.Queue(std::span<WorkerPool::Task* const>(batch)), static_cast<size_t>(burst));
        else
          for (int k = 0; k < burst; ++k) pool.Queue([&] { ++ran; });
        expected += burst;
        ASSERT_TRUE(Reaches(ran, expected)) << "burst " << burst << (together ? " as a batch" : " one by one")
                                            << (asleep ? " after sleep" : " while spinning");
      }
    std::this_thread::sleep_for(WorkerPool::kSpinTime * 4);
    pool.Queue([&] { pool.Queue([&] { ++ran; }); });
    ASSERT_TRUE(Reaches(ran, ++expected)) << "queued by a task, burst " << burst;
  }
}

TEST(WorkerPoolTest, TheRunObserverSeesEachTaskBeginAndEndOnTheWorkerThatRunsIt) {
  constexpr int kThreads = 3;
  WorkerPool pool(kThreads);
  struct Seen {
    std::mutex mutex;
    std::vector<std::thread::id> workerThread = std::vector<std::thread::id>(kThreads);
    int begins = 0, ends = 0, wrongWorker = 0;
  } seen;
  WorkerPool::RunObserver observer;
  observer.context = &seen;
  observer.call = [](void* context, int worker, bool begins) {
    Seen& s = *static_cast<Seen*>(context);
    std::lock_guard<std::mutex> lock(s.mutex);
    if (worker < 0 || worker >= kThreads) {
      ++s.wrongWorker;
      return;
    }
    std::thread::id& id = s.workerThread[static_cast<size_t>(worker)];
    if (id == std::thread::id()) id = std::this_thread::get_id();
    if (id != std::this_thread::get_id()) ++s.wrongWorker;
    ++(begins ? s.begins : s.ends);
  };
  pool.setRunObserver(&observer);
  for (int i = 0; i < 100; ++i) pool.Queue([] {});
  pool.WaitIdle();
  pool.setRunObserver(nullptr);
  pool.Queue([] {});
  pool.WaitIdle();
  std::lock_guard<std::mutex> lock(seen.mutex);
  EXPECT_EQ(seen.begins, 100);
  EXPECT_EQ(seen.ends, 100);
  EXPECT_EQ(seen.wrongWorker, 0);
}

}  // namespace
}  // namespace trackway::testing
