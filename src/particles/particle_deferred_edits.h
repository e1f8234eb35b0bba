#pragma once
// The edits of one particle system that wait while work on it is in flight: a destroy, a clear, a count
// change and event entries added or removed by game code on the main thread, and event entries added or
// removed by event handlers inside a step or job (on any thread).
//
// Landing order (Land, on the main thread with the system idle):
// 1. a destroy lands alone: the other edits go with the system;
// 2. the main thread's entry edits, in call order;
// 3. the entry edits of the steps and jobs that have ended, in (frame, source, sequence) order; those of
//    work still running keep waiting;
// 4. the clear;
// 5. the count change (the last one asked for).
#include <atomic>
#include <cstdint>
#include <deque>
#include <list>
#include <mutex>

#include "particles/particle_event_settings.h"

namespace trackway {

class ParticleDeferredEdits {
 public:
  // An entry added (its new entry) or removed (index, wrapped as a true modulo when it lands).
  struct EntryEdit {
    bool remove = false;
    int index = 0;
    ParticleEventSettings entry;
  };
  // An entry edit made inside a step or job, keyed by the frame, the system and that system's own sequence.
  struct JobEntryEdit : EntryEdit {
    int frame = 0;
    int source = 0;
    std::uint64_t sequence = 0;
    // Made inside the source's step, when it had published this many times: a later publication ends it.
    bool inStep = false;
    std::uint64_t publication = 0;
  };

  ParticleDeferredEdits() = default;
  // A system's waiting edits are its own: a copy of the settings starts with none.
  ParticleDeferredEdits(const ParticleDeferredEdits&) {}
  ParticleDeferredEdits& operator=(const ParticleDeferredEdits&) { return *this; }

  // ---- main thread ----
  void Destroy() { destroy_ = true; }
  void Clear() { clear_ = true; }
  void SetCount(int count) { count_ = count < 0 ? 0 : count; }
  // The added entry stays where the reference points until it lands (the edits are kept in a deque).
  ParticleEventSettings& AddEntry() { return entryEdits_.emplace_back().entry; }
  void RemoveEntry(int index);
  // Main-thread entry edits wait: a later one must wait behind them.
  bool HasEntryEdits() const { return !entryEdits_.empty(); }
  // Something would land now, ended telling whether the work that made a job entry edit has ended.
  template <class Ended>
  bool Waiting(Ended ended) const {
    return count_ >= 0 || destroy_ || clear_ || !entryEdits_.empty() || AnyJobEditEnded(ended);
  }
  // The number of entries once every waiting entry edit has landed, from count entries now.
  int EntryCountAfter(int count) const;

  // ---- any thread (under the edits' lock) ----
  // Some entry edit made in a step or job has not landed (a handler may still fill its entry).
  bool HasJobEdits() const { return jobEditCount_.load(std::memory_order_acquire) > 0; }
  // The added entry stays where the returned edit points while others are added and land.
  JobEntryEdit& AddJobEdit(const JobEntryEdit& key);

  // Lands the edits in the order above: destroy(), entryEdit(EntryEdit&), clear(), setCount(int).
  template <class Ended, class DestroyFn, class EntryFn, class ClearFn, class CountFn>
  void Land(Ended ended, DestroyFn destroy, EntryFn entryEdit, ClearFn clear, CountFn setCount) {
    if (destroy_) {
      destroy_ = clear_ = false;
      destroy();
      return;
    }
    while (!entryEdits_.empty()) {
      entryEdit(entryEdits_.front());
      entryEdits_.pop_front();
    }
    if (jobEditCount_.load(std::memory_order_acquire) > 0) {
      std::list<JobEntryEdit> landing = TakeEndedJobEdits(ended);
      for (JobEntryEdit& edit : landing) entryEdit(edit);
    }
    if (clear_) {
      clear_ = false;
      clear();
    }
    if (count_ >= 0) {
      const int count = count_;
      count_ = -1;
      setCount(count);
    }
  }

 private:
  template <class Ended>
  bool AnyJobEditEnded(Ended ended) const {
    if (jobEditCount_.load(std::memory_order_acquire) == 0) return false;
    std::lock_guard<std::mutex> lock(jobEditsMutex_);
    for (const JobEntryEdit& edit : jobEdits_)
      if (ended(edit)) return true;
    return false;
  }
  // The job edits whose work has ended, in landing order.
  template <class Ended>
  std::list<JobEntryEdit> TakeEndedJobEdits(Ended ended) {
    std::list<JobEntryEdit> landing;
    {
      std::lock_guard<std::mutex> lock(jobEditsMutex_);
      for (auto it = jobEdits_.begin(); it != jobEdits_.end();) {
        const auto next = std::next(it);
        if (ended(*it)) landing.splice(landing.end(), jobEdits_, it);
        it = next;
      }
    }
    jobEditCount_.fetch_sub(static_cast<int>(landing.size()), std::memory_order_relaxed);
    SortForLanding(landing);
    return landing;
  }
  static void SortForLanding(std::list<JobEntryEdit>& edits);

  int count_ = -1;
  bool destroy_ = false;
  bool clear_ = false;
  std::deque<EntryEdit> entryEdits_;
  mutable std::mutex jobEditsMutex_;
  std::list<JobEntryEdit> jobEdits_;
  std::atomic<int> jobEditCount_{0};
};

}  // namespace trackway
