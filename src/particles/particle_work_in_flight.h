#pragma once
// The count of a system's work in flight, its calculation claim and its edit window: the one rule for edits
// of a system calculated by jobs. From the dispatch of a job of its frame (its calculation, turbulence or
// skinning) to the frame's collection point (the manager's late update) its edits wait and game code's reads
// take the publication from before the dispatch, even when the job has already ended; a job still running at
// the collection point keeps them so until a later collection point finds it ended. Other work in flight (a
// one-off job) holds them while it runs.
#include <atomic>

namespace trackway {

class ParticleWorkInFlight {
 public:
  // The system has a queued or running job (its step, a turbulence or skinning job, a cache rebuild): the
  // main thread then neither prepares, collides, recalculates nor edits it, and pushes its last finished
  // particles instead.
  bool HasOutstandingWork() const { return outstandingJobs_.load(std::memory_order_acquire) > 0; }
  // Counts a job that covers this system (main thread, when queueing); EndJob (the job, when done with the
  // system) publishes everything the job wrote.
  void BeginJob() { outstandingJobs_.fetch_add(1, std::memory_order_relaxed); }
  void EndJob() { outstandingJobs_.fetch_sub(1, std::memory_order_release); }
  // The edits of the system wait (see above).
  bool EditsWait() const { return EditWindowOpen() || HasOutstandingWork() || IsCalculating(); }
  // Counts a job of the system's frame (as BeginJob) and opens its edit window.
  void BeginFrameJob() {
    editWindow_.store(true, std::memory_order_relaxed);
    BeginJob();
  }
  // The in-flight claim of the calculation: true for the one caller that may calculate the system now.
  bool ClaimCalculation() {
    bool expected = false;
    return calculating_.compare_exchange_strong(expected, true, std::memory_order_acquire,
                                                std::memory_order_relaxed);
  }
  void ReleaseCalculation() { calculating_.store(false, std::memory_order_release); }
  bool IsCalculating() const { return calculating_.load(std::memory_order_acquire); }

 protected:
  bool EditWindowOpen() const { return editWindow_.load(std::memory_order_relaxed); }
  // The collection point: closes the edit window once no work of the system is in flight (main thread).
  void CollectFrame() {
    if (!HasOutstandingWork() && !IsCalculating()) editWindow_.store(false, std::memory_order_relaxed);
  }

 private:
  std::atomic<int> outstandingJobs_{0};
  // Open from the dispatch of a job of the system's frame to the first collection point that finds its work
  // ended (set by the thread that queues the job, cleared by the main thread).
  std::atomic<bool> editWindow_{false};
  std::atomic<bool> calculating_{false};
};

}  // namespace trackway
