#include "particles/particle_cache.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

namespace trackway {

namespace {
constexpr std::size_t kAlign = 64;
// Each array is followed by one spare cache line. With a count of a power of two every array would
// otherwise start at the same offset modulo 64 KiB, so slot i of every array would fall into one cache set
// (and a store to one array would alias the loads of the next at the same slot); the spare line moves each
// array one set further than the one before it.
constexpr std::size_t ArrayBytes(std::size_t n) {
  return n == 0 ? 0 : (n + kAlign - 1) / kAlign * kAlign + kAlign;
}
}  // namespace

void ParticleCache::Free::operator()(std::byte* p) const { std::free(p); }

template <class F>
void ParticleCache::ForEachArray(F&& f) {
  f(positions), f(velocities), f(ages), f(birthTimes), f(deathTimes), f(lifetimeCuts), f(flags), f(sizes);
  f(currentSizes), f(currentRotations), f(rotationSpeeds), f(colors), f(visibility), f(resumeDelays);
  f(sourcePositions), f(lastSourcePositions), f(lastPositions), f(preMovePositions);
  f(birthOffsets), f(initialRotations), f(initialVelocities), f(initialLocalVelocities), f(orientedVectors);
  f(sourceMovements), f(scatterOffsets), f(scriptColors), f(birthColors), f(gradientIndex);
  f(targetSlots), f(targetOwners), f(colorOwners), f(insideManipulator), f(assignedTransformIds);
}

ParticleCache::ParticleCache(int count) : count_(count > 0 ? count : 0) {
  const std::size_t n = static_cast<std::size_t>(count_);
  std::size_t total = 0;
  ForEachArray([&](auto*& array) {
    using T = std::remove_reference_t<decltype(*array)>;
    static_assert(std::is_trivially_copyable_v<T>);
    total += ArrayBytes(sizeof(T) * n);
  });
  bytes_ = total;
  if (total == 0) {
    ForEachArray([](auto*& array) { array = nullptr; });
    return;
  }
  auto* raw = static_cast<std::byte*>(std::aligned_alloc(kAlign, total));
  if (!raw) throw std::bad_alloc();
  std::memset(raw, 0, total);
  block_.reset(raw);
  std::size_t offset = 0;
  ForEachArray([&](auto*& array) {
    using T = std::remove_reference_t<decltype(*array)>;
    array = reinterpret_cast<T*>(raw + offset);
    offset += ArrayBytes(sizeof(T) * n);
  });
}

std::shared_ptr<ParticleCache> ParticleCache::Clone() const {
  auto copy = std::make_shared<ParticleCache>(count_);
  if (bytes_ > 0) std::memcpy(copy->block_.get(), block_.get(), bytes_);
  copy->fadeOrder = fadeOrder;
  copy->hasFadeOrder = hasFadeOrder;
  return copy;
}

std::shared_ptr<ParticleCache> ParticleCache::Resized(int count) const {
  auto copy = std::make_shared<ParticleCache>(count);
  const std::size_t kept = static_cast<std::size_t>(std::min(count_, copy->count_));
  // The arrays of both caches in the same order: each copies its kept slots.
  std::vector<std::pair<std::byte*, std::size_t>> to;
  copy->ForEachArray([&](auto*& a) { to.emplace_back(reinterpret_cast<std::byte*>(a), sizeof(*a)); });
  std::size_t k = 0;
  const_cast<ParticleCache*>(this)->ForEachArray([&](auto*& a) {
    if (kept > 0) std::memcpy(to[k].first, reinterpret_cast<const std::byte*>(a), to[k].second * kept);
    ++k;
  });
  return copy;
}

}  // namespace trackway
