#pragma once
// What the player prints about the particle framework: at the end, one line with the particle steps
// simulated (the slots of every system calculated in a frame, summed over the frames), the systems seen and
// the effect bursts of the craft.
#include <algorithm>
#include <cstdio>
#include <set>

#include "flow/craft/craft_particle_effects.h"
#include "particles/particle_manager.h"
#include "particles/particle_simulator.h"
#include "platform/core/engine.h"

namespace trackway {

class ParticleReport {
 public:
  // After each frame.
  void Poll() {
    if (ParticleManager* m = ParticleManager::Instance.get())
      for (const auto& ref : m->systems)
        if (const ParticleSimulator* s = ref.get()) {
          systems_.insert(s->GetInstanceID());
          if (s->prepared) steps_ += std::max(s->particleCount, 0);
        }
    // A level loaded again brings new effects: the bursts of the old ones are kept.
    if (!effects_) {
      done_ = bursts_;
      effects_ = Object::FindObjectOfType<CraftParticleEffects>();
    }
    if (const CraftParticleEffects* e = effects_.get()) bursts_ = done_ + e->Bursts;
  }

  void Finish() const {
    std::printf("trackway: particles: %lld particle steps simulated in %zu systems, %d effect bursts\n",
                steps_, systems_.size(), bursts_);
  }

 private:
  long long steps_ = 0;
  std::set<int> systems_;
  Ref<CraftParticleEffects> effects_;
  int bursts_ = 0;
  int done_ = 0;
};

}  // namespace trackway
