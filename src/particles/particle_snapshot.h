#pragma once
// One saved state of a particle system: its record, and a hidden holder system (a child of the saved system,
// never registered with the manager) that keeps the saved settings, the saved material and, in its saved
// cache, the saved particles. Save and Load queue the copies as jobs; the routines of the system wait for
// them by polling IsSaving / IsLoading once per frame.
#include <atomic>
#include <memory>
#include <optional>
#include <string>

#include "particles/transform_snapshot.h"
#include "platform/core/object.h"

namespace trackway {

class ParticleSimulator;

// What a load restores (`loadMode`); any other value acts as kLoadAll.
enum ParticleSnapshotLoadMode : int { kLoadAll = 0, kLoadSettings = 1, kLoadParticles = 2 };

// Transition easings (`transitionEasing`); 0 on a snapshot takes the system's default + 1.
enum ParticleTransitionEasing : int { kEasingDefault = 0, kEasingLinear = 1, kEasingIn = 2, kEasingOut = 3 };

// Always owned through a shared pointer (std::make_shared): its queued jobs keep it alive.
class ParticleSnapshot : public std::enable_shared_from_this<ParticleSnapshot> {
 public:
  std::string name;
  float savedTime = 0.0f;
  float savedLifetime = 0.0f;
  int savedParticleCount = 0;
  float frameworkVersion = 0.0f;
  Ref<ParticleSimulator> holder;
  std::optional<TransformSnapshot> transform;
  int loadMode = kLoadAll;
  bool applyTransform = true;
  bool applyMaterial = true;
  bool materialAfterTransition = true;
  float transitionTimeFactor = 1.0f;
  int transitionEasing = kEasingDefault;
  // True exactly while a copy job of this snapshot is queued or running (written by the job's thread).
  std::atomic<bool> isLoading{false};
  std::atomic<bool> isSaving{false};

  // Takes the system's transform and material now and queues the copy of its settings and particles into
  // the holder.
  void Save(ParticleSimulator& system);
  // Queues the copy of the holder's settings and/or particles (by loadMode) into the system, then puts the
  // transform back (applyTransform). The material is the load routine's.
  void Load(ParticleSimulator& system);
  bool IsLoading() const { return isLoading.load(std::memory_order_acquire); }
  bool IsSaving() const { return isSaving.load(std::memory_order_acquire); }
  // A copy of the record with a holder of its own that holds the same settings, particles and material
  // (inactive and unparented until CopySnapshotsTo places it).
  std::shared_ptr<ParticleSnapshot> Clone() const;
  // Whether the holder's saved particles can be loaded: a saved cache of the holder's particle count.
  bool HasUsableCache() const;
  // Puts the holder's material on the system's renderer when the holder has one.
  void ApplyMaterialTo(ParticleSimulator& system) const;
};

}  // namespace trackway
