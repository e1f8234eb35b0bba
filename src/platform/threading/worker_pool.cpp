#include "platform/threading/worker_pool.h"

#include <algorithm>
#include <memory>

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

}  // namespace

WorkerPool::WorkerPool(int threads) {
  int n = std::clamp(threads, 0, kMaxThreads);
  threads_.reserve(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) threads_.emplace_back([this] { WorkerLoop(); });
}

WorkerPool::~WorkerPool() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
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

bool WorkerPool::Queue(Task& task) {
  if (threads_.empty()) {
    Run(task);
    return true;
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (task.waiting_) return false;
    task.waiting_ = true;
    task.next_ = nullptr;
    if (tail_)
      tail_->next_ = &task;
    else
      head_ = &task;
    tail_ = &task;
  }
  wake_.notify_one();
  return true;
}

void WorkerPool::WaitIdle() {
  if (threads_.empty()) return;
  std::unique_lock<std::mutex> lock(mutex_);
  idle_.wait(lock, [this] { return !head_ && running_ == 0; });
}

void WorkerPool::WorkerLoop() {
  std::unique_lock<std::mutex> lock(mutex_);
  while (true) {
    wake_.wait(lock, [this] { return stopping_ || head_; });
    if (!head_) return;  // stopping with nothing left
    Task* task = head_;
    head_ = task->next_;
    if (!head_) tail_ = nullptr;
    task->next_ = nullptr;
    task->waiting_ = false;
    ++running_;
    lock.unlock();
    Run(*task);  // the task may be gone (or queued again) once this returns
    lock.lock();
    --running_;
    if (!head_ && running_ == 0) idle_.notify_all();
  }
}

}  // namespace trackway
