#pragma once
// The hand-off of a system's finished step to the engine and to readers on any thread. Two published engine
// arrays, with their slots' positions (and frozen flags while those are published): a step fills the back
// ones (Count() & 1) and then counts its publication (release store), which makes them the front ones
// ((Count() - 1) & 1). A push hands the front array to the engine by exchanging it with the engine's array,
// so the engine's previous storage becomes a buffer again and nothing is copied on the main thread.
#include <atomic>
#include <cstdint>
#include <vector>

#include "platform/math/vector3.h"
#include "platform/render/particle_system.h"

namespace trackway {

class ParticlePublication {
 public:
  using Particle = ParticleSystem::Particle;

  ParticlePublication() = default;
  ParticlePublication(const ParticlePublication&) = delete;
  ParticlePublication& operator=(const ParticlePublication&) = delete;

  // ---- the publishing step (the thread that runs it) ----
  std::vector<Particle>& BackArray() { return arrays_[Own() & 1]; }
  std::vector<Vector3>& BackPositions() { return positions_[Own() & 1]; }
  std::vector<std::uint8_t>& BackFrozen() { return frozen_[Own() & 1]; }
  // Makes the back arrays the front ones; they equal the working array until NoteWorkingArrayEdit.
  void Publish();

  // ---- any thread ----
  // Publications made so far (acquire: the arrays of the last one are visible).
  std::uint64_t Count() const { return count_.load(std::memory_order_acquire); }
  // The slots' positions of publication count (1 the first), or null for none.
  const std::vector<Vector3>* Positions(std::uint64_t count) const {
    return count == 0 ? nullptr : &positions_[(count - 1) & 1];
  }
  // From now on each publication carries the slots' frozen flags.
  void PublishFrozenFlags() { publishFrozen_.store(true, std::memory_order_release); }
  bool PublishesFrozen() const { return publishFrozen_.load(std::memory_order_acquire); }
  // The frozen flags of publication count, or null while none are published.
  const std::vector<std::uint8_t>* Frozen(std::uint64_t count) const {
    return count == 0 || !PublishesFrozen() ? nullptr : &frozen_[(count - 1) & 1];
  }

  // ---- main thread ----
  // The frame's preparation begins (no job of the system in flight): a later publication is this frame's.
  void NotePrepare() {
    atPrepare_ = Count();
    handedOverAtPrepare_ = handedOver_;
  }
  std::uint64_t AtPrepare() const { return atPrepare_; }
  // The working engine array was written outside a step: the front array no longer equals it.
  void NoteWorkingArrayEdit() { matchesWorking_.store(false, std::memory_order_relaxed); }
  // Hands the engine the last publication unless it has it already; false when there is none for slots.
  bool HandOverLast(ParticleSystem& engine, size_t slots);
  // Hands the engine this frame's publication while it still equals the working array of slots; false
  // (nothing done) otherwise, when the working array is to be copied.
  bool HandOverStep(ParticleSystem& engine, size_t slots);
  // What publication count shows of each slot: the engine holds it once handed over, else it is the front
  // array, or the array the engine gave back in exchange for a later one pushed since the preparation.
  const std::vector<Particle>* Shown(std::uint64_t count, const ParticleSystem* engine) const;
  // Checks the counters and the last publication's arrays (debug builds; main thread, no job in flight
  // for the arrays' sizes).
  void Validate() const;

 private:
  std::uint64_t Own() const { return count_.load(std::memory_order_relaxed); }
  std::vector<Particle> arrays_[2];
  std::vector<Vector3> positions_[2];
  std::vector<std::uint8_t> frozen_[2];
  std::atomic<std::uint64_t> count_{0};
  std::atomic<bool> publishFrozen_{false};
  // The front array equals the working array: set by a publication, cleared by a write of the working
  // array outside a step.
  std::atomic<bool> matchesWorking_{false};
  // Main thread: the publication last handed to the engine, and the count and that publication when this
  // frame's preparation began.
  std::uint64_t handedOver_ = 0, atPrepare_ = 0, handedOverAtPrepare_ = 0;
};

}  // namespace trackway
