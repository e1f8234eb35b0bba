#pragma once
// An engine module for the game's tests: each frame runs to the end of its particle jobs. On the shipped manager's workers a job could otherwise outlive the frames a test runs, and what
// the test sees would depend on the machine's load.
#include <memory>

#include "particles/particle_manager.h"
#include "platform/engine.h"

namespace trackway::testing {

class ParticleFrameWait : public EngineModule {
 public:
  void OnFrameStart() override {
    if (ParticleManager* m = ParticleManager::Instance.get()) m->waitForJobsEachFrame = true;
  }
  // The jobs queued after the dispatch (a system's own, from its late update) end with the frame too.
  void OnLateFrame() override {
    if (ParticleManager* m = ParticleManager::Instance.get()) m->WaitForJobs();
  }
  static void InstallIn(Engine& engine) {
    if (!engine.GetModule<ParticleFrameWait>()) engine.AddModule(std::make_unique<ParticleFrameWait>());
  }
};

}  // namespace trackway::testing
