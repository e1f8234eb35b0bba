#include "particles/particle_job_teardown.h"

#include <memory>

#include "particles/particle_manager.h"

namespace trackway {

void ParticleJobTeardown::OnTearDown() {
  // Every handle is still live here: the jobs end before the first one is cleared.
  if (ParticleManager* m = ParticleManager::Instance.get()) m->WaitForJobs();
}

void ParticleJobTeardown::InstallIn(Engine& engine) {
  if (!engine.GetModule<ParticleJobTeardown>()) engine.AddModule(std::make_unique<ParticleJobTeardown>());
}

}  // namespace trackway
