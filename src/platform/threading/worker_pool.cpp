#include "platform/threading/worker_pool.h"

#include <algorithm>
#include <memory>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace trackway {

namespace {

// A function queued for one run: the task deletes itself when the run ends, however it ends.
class FunctionTask final : public WorkerPool::Task {
 public:
  explicit FunctionTask(WorkerPool::Job job) : job_(std::move(job)) {}
  void Run() override {
    std::unique_ptr<FunctionTask> self(this);
    job_();
  }

 private:
  WorkerPool::Job job_;
};

// Tells the core that this thread waits in a loop (a shorter, cheaper turn of the loop on x86).
inline void CpuRelax() {
#if defined(__x86_64__) || defined(__i386__)
  _mm_pause();
#endif
}

}  // namespace

WorkerPool::WorkerPool(int threads) {
  int n = std::clamp(threads, 0, kMaxThreads);
  threads_.reserve(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) threads_.emplace_back([this, i] { WorkerLoop(i); });
}

WorkerPool::~WorkerPool() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_.store(true, std::memory_order_relaxed);
  }
  wake_.notify_all();
  for (auto& t : threads_) t.join();
}

int WorkerPool::ProcessorCount() {
  unsigned n = std::thread::hardware_concurrency();
  return n == 0 ? 1 : static_cast<int>(std::min(n, 1024u));
}

void WorkerPool::Run(Task& task) {
  try {
    task.Run();
  } catch (...) {
    failures_.fetch_add(1);
    if (onFailure_) {
      try {
        onFailure_(std::current_exception());
      } catch (...) {
        // A failing failure handler must not end the worker either.
      }
    }
  }
}

void WorkerPool::Queue(Job job) {
  if (!job) return;
  Queue(*new FunctionTask(std::move(job)));
}

bool WorkerPool::LinkLocked(Task& task) {
  if (task.waiting_) return false;
  task.waiting_ = true;
  task.next_ = nullptr;
  if (tail_)
    tail_->next_ = &task;
  else
    head_ = &task;
  tail_ = &task;
  queued_.store(queued_.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
  return true;
}

int WorkerPool::WakesNeededLocked() {
  // Sleeping workers are woken for the queued tasks beyond those a woken worker is on its way to take (a
  // spinning worker may take one first: the woken one then finds none and sleeps again).
  const int wakes = std::min(sleeping_, queued_.load(std::memory_order_relaxed)) - wakesPending_;
  if (wakes <= 0) return 0;
  wakesPending_ += wakes;
  return wakes;
}

bool WorkerPool::Queue(Task& task) {
  Task* const one[] = {&task};
  return Queue(std::span<Task* const>(one)) == 1;
}

size_t WorkerPool::Queue(std::span<Task* const> tasks) {
  if (threads_.empty()) {
    for (Task* task : tasks) Run(*task);
    return tasks.size();
  }
  size_t linked = 0;
  int wakes = 0;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    for (Task* task : tasks)
      if (LinkLocked(*task)) ++linked;
    wakes = WakesNeededLocked();
  }
  // One call wakes the sleepers of a batch together.
  if (wakes == 1)
    wake_.notify_one();
  else if (wakes > 1)
    wake_.notify_all();
  return linked;
}

void WorkerPool::WaitIdle() {
  if (threads_.empty()) return;
  std::unique_lock<std::mutex> lock(mutex_);
  idle_.wait(lock, [this] { return !head_ && running_ == 0; });
}

bool WorkerPool::SpinForTask() const {
  constexpr int kLooksBetweenClockReads = 64;
  const auto until = std::chrono::steady_clock::now() + kSpinTime;
  do {
    for (int k = 0; k < kLooksBetweenClockReads; ++k) {
      if (queued_.load(std::memory_order_relaxed) > 0 || stopping_.load(std::memory_order_relaxed))
        return true;
      CpuRelax();
    }
  } while (std::chrono::steady_clock::now() < until);
  return false;
}

void WorkerPool::WorkerLoop(int worker) {
  std::unique_lock<std::mutex> lock(mutex_);
  while (true) {
    if (!head_ && !stopping_.load(std::memory_order_relaxed)) {
      lock.unlock();
      const bool found = SpinForTask();
      lock.lock();
      if (!found || !head_) {
        ++sleeping_;
        while (!head_ && !stopping_.load(std::memory_order_relaxed)) {
          wake_.wait(lock);
          // Every return counts as the wake-up of one notified worker (a spurious one too: the count may
          // only fall short, which wakes a worker more, never one less).
          if (wakesPending_ > 0) --wakesPending_;
        }
        --sleeping_;
      }
    }
    if (!head_) return;  // stopping with nothing left
    Task* task = head_;
    head_ = task->next_;
    if (!head_) tail_ = nullptr;
    task->next_ = nullptr;
    task->waiting_ = false;
    queued_.store(queued_.load(std::memory_order_relaxed) - 1, std::memory_order_relaxed);
    ++running_;
    lock.unlock();
    const RunObserver* observer = observer_.load(std::memory_order_acquire);
    if (observer && observer->call) observer->call(observer->context, worker, true);
    Run(*task);  // the task may be gone (or queued again) once this returns
    if (observer && observer->call) observer->call(observer->context, worker, false);
    lock.lock();
    --running_;
    if (!head_ && running_ == 0) idle_.notify_all();
  }
}

}  // namespace trackway
