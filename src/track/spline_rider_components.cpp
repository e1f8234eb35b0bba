/*
 * Adds the spline riding and scenery motion types to the component registry it is given, one
 * Register call per type. RegisterTrackComponents calls it in the middle of its own list with the
 * same registry, and nothing is kept here between calls.
 */
#include "track/spline_rider_components.h"

#include "platform/core/component_registry.h"
#include "track/scenery/fixed_step_motion.h"
#include "track/scenery/scenery_aim.h"
#include "track/scenery/scenery_motion.h"
#include "track/scenery/spline_drifter.h"
#include "track/spline/lane_traffic_vehicle.h"
#include "track/spline/level_offset_adjuster.h"
#include "track/spline/pattern_element.h"
#include "track/spline/spline_attached_object.h"
#include "track/spline/spline_beam_emitter.h"
#include "track/spline/spline_emitter_controller.h"
#include "track/spline/spline_emitter_mover.h"
#include "track/spline/spline_formation_rider.h"
#include "track/spline/spline_line_drawer.h"
#include "track/spline/spline_pattern_spawner.h"
#include "track/spline/spline_walker_with_sound.h"
#include "track/spline/track_lanes.h"
#include "track/triggers/formation_activator.h"
#include "track/triggers/spline_window_object.h"
#include "track/triggers/window_motion.h"
#include "track/visuals/runner_mesh_window.h"
#include "track/visuals/window_wave_mesh.h"

namespace trackway {

void RegisterRiderComponents(ComponentRegistry& registry) {
  registry.Register<SplineAttachedObject>();
  registry.Register<SplineEmitterController>();
  registry.Register<SplineBeamEmitter>();
  // Its base ModeDrivenBehaviour has no entry: it leaves ModeStep pure virtual, so no object of it
  // can be made.
  registry.Register<SplineWalkerWithSound>();
  registry.Register<SplineEmitterMover>();
  registry.Register<SplineDrifter>();
  // Plain data: its Reflect exposes LaneWidth, and it overrides no engine message.
  registry.Register<TrackLanes>();
  registry.Register<SplineLineDrawer>();
  registry.Register<LevelOffsetAdjuster>();
  registry.Register<PatternElement>();
  registry.Register<SplinePatternSpawner>();
  registry.Register<LaneTrafficVehicle>();
  registry.Register<RunnerMeshWindow>();
  registry.Register<SplineFormationRider>();
  registry.Register<FormationActivator>();
  registry.Register<SplineWindowObject>();
  // WindowWaveMesh is not among the window types here, as RegisterTrackComponents registers it
  // itself before it calls this function.
  registry.Register<WindowMover>();
  registry.Register<WindowConstantMover>();
  registry.Register<DistanceWindowScaler>();
  registry.Register<WindowAnimator>();
  registry.Register<WindowEaser>();
  registry.Register<Bobbing>();
  registry.Register<Wobble>();
  registry.Register<Spinner>();
  registry.Register<FixedStepTranslator>();
  registry.Register<FixedStepTurner>();
  registry.Register<RandomScalePulse>();
  registry.Register<LookAtTarget>();
  registry.Register<LookAtCraft>();
  registry.Register<PositionFollower>();
  registry.Register<LocalPositionFollower>();
  registry.Register<AnimationSpeedSetter>();
  // A new component type needs its own line in a list like this; including its header does not
  // register it.
  registry.Register<AnimatorSpeedRandomizer>();
}

}  // namespace trackway
