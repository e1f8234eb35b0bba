#pragma once
// The per-slot state of one particle system: a structure of arrays, every array of count() elements, all cut
// from one cache-line-aligned block that is allocated once per count change and never resized. The arrays a
// step touches for every slot come first; the per-slot yes/no marks are bits of one word per slot. A cache is
// held through a shared pointer by its system and by any job that started on it, so replacing a system's
// cache never frees arrays under a running job.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/math/color.h"
#include "platform/math/vector3.h"

namespace trackway {

// Bits of ParticleCache::flags.
enum ParticleSlotFlag : std::uint32_t {
  kSlotCanEmit = 1u << 0,             // the slot belongs to the emitting share
  kSlotEmitted = 1u << 1,             // the slot shows a particle in this cycle
  kSlotFrozen = 1u << 2,              // no movement and no turbulence
  kSlotDead = 1u << 3,                // the particle's death was reported
  kSlotWasDead = 1u << 4,             // kSlotDead as it was at the last birth
  kSlotInUse = 1u << 5,               // the slot takes part in the calculation
  kSlotCalculatedThisStep = 1u << 6,  // the slot's turn of the last step completed
  kSlotManipulated = 1u << 7,
  kSlotColorLocked = 1u << 8,
  kSlotColorBlended = 1u << 9,
  kSlotAlphaFromGradient = 1u << 10,
  kSlotSizeLocked = 1u << 11,
  kSlotPositionLocked = 1u << 12,
  kSlotKilled = 1u << 13,  // ended by a call; waits for its scheduled end
  kSlotHidden = 1u << 14,  // faded out
};
// The marks that manipulator properties set on a particle.
inline constexpr std::uint32_t kSlotManipulatorMarks = kSlotManipulated | kSlotColorLocked |
                                                       kSlotColorBlended | kSlotAlphaFromGradient |
                                                       kSlotSizeLocked | kSlotPositionLocked | kSlotKilled;

class ParticleCache {
 public:
  // count <= 0 gives an empty cache.
  explicit ParticleCache(int count);
  ParticleCache(const ParticleCache&) = delete;
  ParticleCache& operator=(const ParticleCache&) = delete;

  int count() const { return count_; }
  // A deep copy: every array, and the fade order when there is one.
  std::shared_ptr<ParticleCache> Clone() const;
  // A cache of count slots holding this one's first min(count, count()) slots (the rest zero, without a
  // fade order).
  std::shared_ptr<ParticleCache> Resized(int count) const;

  bool Has(int i, std::uint32_t flag) const { return (flags[i] & flag) != 0; }
  void Set(int i, std::uint32_t flag, bool on) { flags[i] = on ? (flags[i] | flag) : (flags[i] & ~flag); }

  // Hot: read or written for every slot in a step.
  Vector3* positions = nullptr;
  Vector3* velocities = nullptr;
  float* ages = nullptr;
  float* birthTimes = nullptr;
  float* deathTimes = nullptr;
  float* lifetimeCuts = nullptr;
  std::uint32_t* flags = nullptr;
  float* sizes = nullptr;
  float* currentSizes = nullptr;
  float* currentRotations = nullptr;
  float* rotationSpeeds = nullptr;
  Color32* colors = nullptr;
  float* visibility = nullptr;
  float* resumeDelays = nullptr;
  Vector3* sourcePositions = nullptr;
  Vector3* lastSourcePositions = nullptr;
  Vector3* lastPositions = nullptr;
  Vector3* preMovePositions = nullptr;
  // Warm: births, sources and set-up.
  float* birthOffsets = nullptr;
  float* initialRotations = nullptr;
  Vector3* initialVelocities = nullptr;
  Vector3* initialLocalVelocities = nullptr;
  Vector3* orientedVectors = nullptr;
  Vector3* sourceMovements = nullptr;
  Vector3* scatterOffsets = nullptr;
  Color32* scriptColors = nullptr;
  Color32* birthColors = nullptr;
  int* gradientIndex = nullptr;
  // Manipulator state.
  int* targetSlots = nullptr;
  int* targetOwners = nullptr;
  int* colorOwners = nullptr;
  int* insideManipulator = nullptr;
  int* assignedTransformIds = nullptr;
  // Only while fading by index is used.
  std::vector<int> fadeOrder;
  bool hasFadeOrder = false;

  // Bytes of the block (for the benchmark's report).
  std::size_t bytes() const { return bytes_; }

 private:
  struct Free {
    void operator()(std::byte* p) const;
  };
  template <class F>
  void ForEachArray(F&& f);

  int count_ = 0;
  std::size_t bytes_ = 0;
  std::unique_ptr<std::byte, Free> block_;
};

}  // namespace trackway
