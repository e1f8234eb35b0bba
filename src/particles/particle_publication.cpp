#include "particles/particle_publication.h"

#include <cassert>

namespace trackway {

void ParticlePublication::Publish() {
  const std::uint64_t count = Own();
  assert(positions_[count & 1].size() == arrays_[count & 1].size());
  matchesWorking_.store(true, std::memory_order_relaxed);
  count_.store(count + 1, std::memory_order_release);
}

bool ParticlePublication::HandOverLast(ParticleSystem& engine, size_t slots) {
  const std::uint64_t count = Count();
  // Nothing finished yet, or the engine was handed this publication already.
  if (count == 0 || count == handedOver_) return false;
  std::vector<Particle>& shown = arrays_[(count - 1) & 1];
  // Finished for a count the system no longer has.
  if (shown.empty() || shown.size() != slots) return false;
  engine.ExchangeParticles(shown);
  handedOver_ = count;
  Validate();
  return true;
}

bool ParticlePublication::HandOverStep(ParticleSystem& engine, size_t slots) {
  const std::uint64_t count = Count();
  // A step of this frame published the array, nothing has written the working array since, and the engine
  // has not been handed it yet.
  if (count <= atPrepare_ || count <= handedOver_ || !matchesWorking_.load(std::memory_order_relaxed))
    return false;
  std::vector<Particle>& front = arrays_[(count - 1) & 1];
  if (front.size() != slots) return false;
  engine.ExchangeParticles(front);
  handedOver_ = count;
  // The front array holds the engine's previous particles now.
  NoteWorkingArrayEdit();
  Validate();
  return true;
}

const std::vector<ParticlePublication::Particle>* ParticlePublication::Shown(
    std::uint64_t count, const ParticleSystem* engine) const {
  if (count == 0) return nullptr;
  if (count == handedOver_) return engine ? &engine->particles() : nullptr;
  // The engine held this publication and gave it back in exchange for the later one the push handed it.
  if (count < handedOver_ && count == handedOverAtPrepare_) return &arrays_[count & 1];
  return &arrays_[(count - 1) & 1];
}

void ParticlePublication::Validate() const {
#ifndef NDEBUG
  const std::uint64_t count = Count();
  assert(handedOver_ <= count);
  assert(atPrepare_ <= count);
  assert(handedOverAtPrepare_ <= handedOver_);
  assert(count == 0 || positions_[(count - 1) & 1].size() == arrays_[(count - 1) & 1].size() ||
         count == handedOver_);
#endif
}

}  // namespace trackway
