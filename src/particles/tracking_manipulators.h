#pragma once
// The manipulators whose tracking reaches a system: its own while it has local tracking, then the manager's
// global ones while it has global tracking.
#include "particles/particle_manager.h"
#include "particles/particle_simulator.h"

namespace trackway {

template <class F>
void ForEachTrackingManipulator(ParticleSimulator& s, F&& f) {
  if (s.hasLocalTracking)
    for (ParticleManipulator& m : s.manipulators) f(m);
  if (s.hasGlobalTracking)
    if (ParticleManager* manager = ParticleManager::Instance.get())
      for (ParticleManipulator& m : manager->globalManipulators) f(m);
}

}  // namespace trackway
