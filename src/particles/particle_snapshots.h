#pragma once
// A system's saved snapshots: saving and loading them (each starts a routine and returns at once), their
// copies for another system, the removal of a particle state, and the counters of the timed transitions.
#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "particles/particle_cache.h"
#include "particles/particle_snapshot.h"

namespace trackway {

class ParticleSimulator;

class ParticleSnapshots {
 public:
  // The saved states of this system, in the order they were saved.
  std::vector<std::shared_ptr<ParticleSnapshot>> snapshots;
  // A holder's saved particles and the system clock at its save.
  std::shared_ptr<ParticleCache> savedCache;
  float savedTime = 0.0f;
  // Snapshot copy jobs of this system that are queued or running; the manager does not dispatch the system
  // while any is.
  std::atomic<int> snapshotJobs{0};

  // Main thread.
  void SaveSnapshot();
  void SaveSnapshot(const std::string& name);
  void LoadSnapshot(int index);
  void LoadSnapshot(int index, int fadeCount);
  void LoadSnapshot(const std::string& name);
  // Re-initialises the state before the active one and makes it active, then removes state index.
  void RemoveState(int index);
  // The target's snapshot list becomes a list of clones of this one's, their holders under its transform.
  void CopySnapshotsTo(ParticleSimulator& target) const;
  // Easing of a transition: 2 ease-in, 3 ease-out (both clamped to 0..1), any other value t unchanged.
  static float Ease(int easing, float t);

 protected:
  // Each transition takes the next number; an older one sees a newer one started.
  int transitionGeneration_ = 0;
  // Transition routines past their take-over (at most one).
  int transitionsRunning_ = 0;

 private:
  ParticleSimulator& Owner();
  const ParticleSimulator& Owner() const;
};

}  // namespace trackway
