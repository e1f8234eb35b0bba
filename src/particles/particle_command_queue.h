#pragma once
// The edits of one particle system that reach it while it may be calculating: emits, kills, particle edits,
// clears and whole-system edits made from the main thread while a job of the system is in flight, or from
// another system's calculation (an event chain on a worker). Each is queued with the id of the system that
// made it (kMainThreadSource for the main thread), that source's running sequence number and the frame it
// was made in, and the system's next step runs, before anything else, every command of an earlier frame in
// (frame, source, sequence) order: the same edits land in the same order whatever thread made them and
// however the jobs interleaved.
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

namespace trackway {

class ParticleSimulator;

class ParticleCommandQueue {
 public:
  using Command = std::function<void(ParticleSimulator&)>;
  static constexpr int kMainThreadSource = -1;

  ParticleCommandQueue() = default;
  // A system's queue is its own: a copy of the settings starts with an empty one.
  ParticleCommandQueue(const ParticleCommandQueue&) {}
  ParticleCommandQueue& operator=(const ParticleCommandQueue&) { return *this; }

  // The system whose calculation runs on this thread (null outside a step).
  static ParticleSimulator* CurrentStep();
  // The system whose commands this thread runs now (in its step, or on the main thread while it is idle), or
  // null.
  static ParticleSimulator* Draining();
  // Marks this thread as calculating the system for the scope's life.
  class StepScope {
   public:
    explicit StepScope(ParticleSimulator& system);
    ~StepScope();
    StepScope(const StepScope&) = delete;
    StepScope& operator=(const StepScope&) = delete;

   private:
    ParticleSimulator* outer_;
  };

  // Any thread.
  void Push(int source, std::uint64_t sequence, int frame, Command command);
  // The step of the given frame runs every command made in an earlier frame; later ones stay queued.
  void Drain(ParticleSimulator& system, int frame);
  bool empty() const;
  int size() const;

 private:
  struct Entry {
    int frame;
    int source;
    std::uint64_t sequence;
    Command command;
  };
  mutable std::mutex mutex_;
  std::vector<Entry> entries_;
  std::vector<Entry> due_;
};

}  // namespace trackway
