#pragma once
// A pool of worker threads that runs queued jobs: queue-and-run, no result, no waiting by the caller. A job
// that throws ends that job only; the pool reports the failure to its failure handler (set once, before the
// first job) and goes on. A pool of 0 threads runs every job inline, in the queueing call, which makes a
// whole run deterministic.
//
// Two kinds of job: a Task, an object its owner keeps and queues again and again (the queue links it in
// place, so queueing it allocates nothing), and a function, wrapped in a task of its own for one run.
//
// A worker whose queue runs dry keeps looking for a new task for a short while (kSpinTime) before it sleeps,
// so work queued soon after (the next frame's jobs, the next job of a chain) starts at once instead of after
// a thread's wake-up; a queued task wakes a sleeping worker only when no spinning or already woken worker is
// there to take it.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <span>
#include <thread>
#include <vector>

namespace trackway {

class WorkerPool {
 public:
  using Job = std::function<void()>;
  using FailureHandler = std::function<void(std::exception_ptr)>;

  // A job that outlives its runs. It is in the queue at most once at a time: its owner queues it again only
  // after its Run has begun (Queue refuses it while it waits in the queue). The pool does not touch it once
  // its Run has returned, so Run may end by handing the task back to its owner.
  class Task {
   public:
    virtual void Run() = 0;

   protected:
    Task() = default;
    Task(const Task&) {}
    Task& operator=(const Task&) { return *this; }
    ~Task() = default;

   private:
    friend class WorkerPool;
    Task* next_ = nullptr;
    bool waiting_ = false;  // in the queue (under the pool's lock)
  };

  // threads <= 0: inline. At most kMaxThreads threads.
  explicit WorkerPool(int threads = 0);
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  static constexpr int kMaxThreads = 128;
  // How long a worker with nothing to do looks for a new task before it sleeps.
  static constexpr std::chrono::microseconds kSpinTime{250};
  // The machine's processor count (at least 1).
  static int ProcessorCount();

  int threadCount() const { return static_cast<int>(threads_.size()); }
  bool runsInline() const { return threads_.empty(); }
  void setFailureHandler(FailureHandler handler) { onFailure_ = std::move(handler); }

  // Runs the job on a worker (or now, inline). Callable from any thread, also from a running job.
  void Queue(Job job);
  // The same for a task; false (nothing queued) while the task already waits in the queue.
  bool Queue(Task& task);
  // Queues tasks in their order, at once: the workers they need are woken together. Tasks already waiting
  // in the queue are left out; returns how many were queued.
  size_t Queue(std::span<Task* const> tasks);
  // Blocks until every queued job has ended (for tests, benchmarks and shutdown; the frame never waits).
  void WaitIdle();
  // Jobs that threw since the pool was made.
  std::int64_t failures() const { return failures_.load(); }

  // Called on the worker's thread just before and just after each task it runs, with the worker's number
  // (0 to threadCount() - 1): benchmarks measure start times and busy time with it. Set it while no task
  // runs; null (the default) calls nothing.
  struct RunObserver {
    void (*call)(void* context, int worker, bool begins) = nullptr;
    void* context = nullptr;
  };
  void setRunObserver(const RunObserver* observer) { observer_.store(observer, std::memory_order_release); }

 private:
  void Run(Task& task);
  // Under the lock: links the task at the end of the queue (false when it waits there already), and takes
  // the number of sleeping workers to wake for the queue as it is now.
  bool LinkLocked(Task& task);
  int WakesNeededLocked();
  void WorkerLoop(int worker);
  // Looks for a queued task (or the stop) without sleeping, for at most kSpinTime; true when one came.
  bool SpinForTask() const;

  std::vector<std::thread> threads_;
  // The queue, first to last, linked through the tasks.
  Task* head_ = nullptr;
  Task* tail_ = nullptr;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  int running_ = 0;
  // Tasks in the queue: changed under the lock, read without it by spinning workers.
  std::atomic<int> queued_{0};
  // Workers waiting on wake_, and those of them notified that have not taken the lock back yet (both under
  // the lock).
  int sleeping_ = 0;
  int wakesPending_ = 0;
  // Set under the lock; spinning workers read it without.
  std::atomic<bool> stopping_{false};
  FailureHandler onFailure_;
  std::atomic<std::int64_t> failures_{0};
  std::atomic<const RunObserver*> observer_{nullptr};
};

}  // namespace trackway
