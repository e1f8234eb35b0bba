#pragma once
// The record of one of the framework's one-off jobs (an emission schedule, a slot revival, a cache rebuild, a
// prewarm, a snapshot copy, a transition's array job): the job's callable lives in the record itself, and the
// records come from one fixed set kept for the process, so queueing such a job allocates nothing while a
// record of the set is free. With every record of the set in flight the job gets a record of its own from
// the heap, which deletes itself once its run has ended; so does a callable too large for a record's room.
#include <atomic>
#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

#include "platform/threading/worker_pool.h"

namespace trackway {

class ParticleOneOffJob final : public WorkerPool::Task {
 public:
  // Room for the callable's captures.
  static constexpr std::size_t kStorageBytes = 128;
  // The records of the fixed set: one-off jobs in flight at once beyond these come from the heap.
  static constexpr int kRecords = 32;

  // A record that runs the callable once, ready to queue (any thread).
  template <class F>
  static ParticleOneOffJob& Make(F&& f) {
    ParticleOneOffJob* job = kFits<std::decay_t<F>> ? TakeFree() : nullptr;
    if (!job) job = NewOwn();
    job->Hold(std::forward<F>(f));
    return *job;
  }
  // Records of the fixed set taken now (tests).
  static int RecordsInUse();

  void Run() override;

 private:
  template <class Fn>
  static constexpr bool kFits = sizeof(Fn) <= kStorageBytes && alignof(Fn) <= alignof(std::max_align_t);

  ParticleOneOffJob() = default;
  // A free record of the set, taken; null when all are in flight.
  static ParticleOneOffJob* TakeFree();
  static ParticleOneOffJob* NewOwn();
  static ParticleOneOffJob* Records();

  template <class F>
  void Hold(F&& f) {
    using Fn = std::decay_t<F>;
    if constexpr (kFits<Fn>) {
      ::new (static_cast<void*>(storage_)) Fn(std::forward<F>(f));
      call_ = [](void* s) { (*std::launder(static_cast<Fn*>(s)))(); };
      destroy_ = [](void* s) { std::launder(static_cast<Fn*>(s))->~Fn(); };
    } else {
      ::new (static_cast<void*>(storage_)) Fn*(new Fn(std::forward<F>(f)));
      call_ = [](void* s) { (**std::launder(static_cast<Fn**>(s)))(); };
      destroy_ = [](void* s) { delete *std::launder(static_cast<Fn**>(s)); };
    }
  }

  alignas(std::max_align_t) unsigned char storage_[kStorageBytes];
  void (*call_)(void*) = nullptr;
  void (*destroy_)(void*) = nullptr;
  std::atomic<bool> busy_{false};
  bool own_ = false;  // from the heap: deletes itself after its run
};

}  // namespace trackway
