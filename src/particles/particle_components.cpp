/*
 * Hands the framework's component types to the registry it is given, one call per type, so that
 * scene and prefab data can name them. The included headers supply the types, and the calls run
 * straight through with no condition, result or state kept here. A new component type needs its
 * own call in the list, and its header among the includes.
 */
#include "particles/particle_components.h"

#include "particles/bezier_spline.h"
#include "particles/examples/particle_example_emitters.h"
#include "particles/examples/particle_example_movers.h"
#include "particles/examples/particle_example_panels.h"
#include "particles/manipulator_handle.h"
#include "particles/particle_event_scripts.h"
#include "particles/particle_input_emitters.h"
#include "particles/particle_manager.h"
#include "particles/particle_scene_scripts.h"
#include "particles/particle_setting_drivers.h"
#include "particles/particle_simulator.h"
#include "particles/particle_switches.h"
#include "particles/particle_timed_emitters.h"
#include "particles/particle_trails.h"
#include "particles/snapshot_cycler.h"
#include "platform/core/component_registry.h"

namespace trackway {

// Types that are only part of a component have no call here: CollisionPlane, for one, lists its
// own fields in Reflect and lives in a ParticleSimulator's collisionPlanes. Each type appears once
// in the list, so look through all the groups before adding one.
void RegisterParticleComponents(ComponentRegistry& registry) {
  registry.Register<ParticleManager>();
  registry.Register<ParticleSimulator>();
  registry.Register<BezierSpline>();
  registry.Register<ManipulatorParticleRegistration>();
  registry.Register<ParticleAttachToManipulator>();
  registry.Register<TapInstantiator>();
  registry.Register<MeshSourceSwitcher>();
  // Driver scripts.
  registry.Register<ClickParticleEmitter>();
  registry.Register<MouseDownParticleBurst>();
  registry.Register<MouseDownParticleTrigger>();
  registry.Register<MouseHoldParticleFlag>();
  registry.Register<PaintOnClick>();
  registry.Register<LineEmitter>();
  registry.Register<TimedParticleEmitter>();
  registry.Register<ParticleBurstSequence>();
  registry.Register<ParticleTargetEmitter>();
  registry.Register<MovementEmitSwitch>();
  registry.Register<ParticleDistanceSwitch>();
  registry.Register<ParticleRangeActivator>();
  // This is a separate type from ParticleDistanceSwitch above, and neither call stands in for the
  // other.
  registry.Register<DistanceSwitch>();
  registry.Register<ParticleSettingsScaler>();
  registry.Register<SkinnedFrameIntervalSetter>();
  registry.Register<ParticleEventLogger>();
  registry.Register<EventPositionGizmo>();
  registry.Register<GlobalManipulatorKiller>();
  registry.Register<LocalManipulatorKiller>();
  registry.Register<SnapshotCycler>();
  registry.Register<ParticleTrails>();
  // Example scripts.
  registry.Register<NoiseMover>();
  registry.Register<PingPongMover>();
  registry.Register<PositionOscillator>();
  registry.Register<CircularMover>();
  registry.Register<WaveRotator>();
  registry.Register<CameraOrbit>();
  registry.Register<FaceCamera>();
  registry.Register<MeshAssigner>();
  registry.Register<EmitAtPointer>();
  registry.Register<BurstEmitter>();
  registry.Register<RingBurstEmitter>();
  registry.Register<ManipulatorHoldControl>();
  registry.Register<SplineOffsetPanel>();
  registry.Register<BeamLengthByRaycast>();
  registry.Register<EventPushedObject>();
  registry.Register<ExampleOverlay>();
  registry.Register<ExampleGui>();
  registry.Register<ExampleSettingsPanel>();
  registry.Register<ExampleSceneSwitcher>();
  registry.Register<EventListenerReadout>();
  // Taking a call out of this list leaves the type itself compiling, so the loss would show only
  // where the registry is asked for it.
  registry.Register<ManipulatorHandle>();
}

}  // namespace trackway
