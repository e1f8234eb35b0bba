#include "particles/particle_components.h"

#include "particles/bezier_spline.h"
#include "particles/particle_manager.h"
#include "particles/particle_scene_scripts.h"
#include "particles/particle_simulator.h"
#include "platform/core/component_registry.h"

namespace trackway {

void RegisterParticleComponents(ComponentRegistry& registry) {
  registry.Register<ParticleManager>();
  registry.Register<ParticleSimulator>();
  registry.Register<BezierSpline>();
  registry.Register<ManipulatorParticleRegistration>();
  registry.Register<ParticleAttachToManipulator>();
  registry.Register<TapInstantiator>();
  registry.Register<MeshSourceSwitcher>();
}

}  // namespace trackway
