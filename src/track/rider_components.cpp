/*
 * Hands the track's component types to a ComponentRegistry, one Register call per type. It is a
 * plain list with no conditions and no state of its own, so the set of types is the same at each
 * call.
 */
#include "track/rider_components.h"

#include "platform/core/component_registry.h"
#include "track/fixed_step_motion.h"
#include "track/formation_activator.h"
#include "track/lane_traffic_vehicle.h"
#include "track/level_offset_adjuster.h"
#include "track/pattern_element.h"
#include "track/runner_mesh_window.h"
#include "track/scenery_aim.h"
#include "track/scenery_motion.h"
#include "track/spline_attached_object.h"
#include "track/spline_beam_emitter.h"
#include "track/spline_drifter.h"
#include "track/spline_emitter_controller.h"
#include "track/spline_emitter_mover.h"
#include "track/spline_formation_rider.h"
#include "track/spline_line_drawer.h"
#include "track/spline_pattern_spawner.h"
#include "track/spline_walker_with_sound.h"
#include "track/spline_window_object.h"
#include "track/track_lanes.h"
#include "track/window_motion.h"
#include "track/window_wave_mesh.h"

namespace trackway {

// The registry belongs to the caller and is used only during the call. Nothing here records that
// the list was registered, so a second call makes the same Register calls again. Including a
// component's header does not register it: a new type needs its own line here, and a header that
// declares several types needs one line for each.
void RegisterRiderComponents(ComponentRegistry& registry) {
  registry.Register<SplineAttachedObject>();
  registry.Register<SplineEmitterController>();
  registry.Register<SplineBeamEmitter>();
  registry.Register<SplineWalkerWithSound>();
  registry.Register<SplineEmitterMover>();
  registry.Register<SplineDrifter>();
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
  registry.Register<WindowMover>();
  registry.Register<WindowConstantMover>();
  registry.Register<DistanceWindowScaler>();
  registry.Register<WindowAnimator>();
  registry.Register<WindowEaser>();
  registry.Register<Bobbing>();
  registry.Register<Wobble>();
  registry.Register<Spinner>();
  registry.Register<FixedStepTranslator>();
  // FixedStepRotator is an alias of this type, not a type of its own, so a Register line for the
  // alias would register the turner twice.
  registry.Register<FixedStepTurner>();
  registry.Register<RandomScalePulse>();
  registry.Register<LookAtTarget>();
  registry.Register<LookAtCraft>();
  registry.Register<PositionFollower>();
  registry.Register<LocalPositionFollower>();
  registry.Register<AnimationSpeedSetter>();
  registry.Register<AnimatorSpeedRandomizer>();
}

}  // namespace trackway
