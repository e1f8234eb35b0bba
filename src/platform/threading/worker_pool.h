#pragma once
// A pool of worker threads that runs queued jobs: queue-and-run, no result, no waiting by the caller. A job
// that throws ends that job only; the pool reports the failure to its failure handler (set once, before the
// first job) and goes on. A pool of 0 threads runs every job inline, in the queueing call, which makes a
// whole run deterministic.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace trackway {

class WorkerPool {
 public:
  using Job = std::function<void()>;
  using FailureHandler = std::function<void(std::exception_ptr)>;

  // threads <= 0: inline. At most kMaxThreads threads.
  explicit WorkerPool(int threads = 0);
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  static constexpr int kMaxThreads = 128;
  // The machine's processor count (at least 1).
  static int ProcessorCount();

  int threadCount() const { return static_cast<int>(threads_.size()); }
  bool runsInline() const { return threads_.empty(); }
  void setFailureHandler(FailureHandler handler) { onFailure_ = std::move(handler); }

  // Runs the job on a worker (or now, inline). Callable from any thread, also from a running job.
  void Queue(Job job);
  // Blocks until every queued job has ended (for tests, benchmarks and shutdown; the frame never waits).
  void WaitIdle();
  // Jobs that threw since the pool was made.
  std::int64_t failures() const { return failures_.load(); }

 private:
  void Run(Job& job);
  void WorkerLoop();

  std::vector<std::thread> threads_;
  std::deque<Job> queue_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  int running_ = 0;
  bool stopping_ = false;
  FailureHandler onFailure_;
  std::atomic<std::int64_t> failures_{0};
};

}  // namespace trackway
