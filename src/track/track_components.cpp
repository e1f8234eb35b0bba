#include "track/track_components.h"

#include "platform/core/component_registry.h"
#include "track/break_apart.h"
#include "track/environment_zones.h"
#include "track/fade_and_destroy.h"
#include "track/fog_blend_zone.h"
#include "track/fog_settings.h"
#include "track/level_offset_adjuster.h"
#include "track/spline_line_drawer.h"
#include "track/lane_traffic_vehicle.h"
#include "track/pattern_element.h"
#include "track/spline_pattern_spawner.h"
#include "track/fixed_step_motion.h"
#include "track/scenery_aim.h"
#include "track/scenery_motion.h"
#include "track/spline_attached_object.h"
#include "track/spline_beam_emitter.h"
#include "track/spline_drifter.h"
#include "track/spline_emitter_controller.h"
#include "track/spline_emitter_mover.h"
#include "track/spline_walker_with_sound.h"
#include "track/track_lanes.h"
#include "track/goal_checkpoint_trigger.h"
#include "track/ground_glider.h"
#include "track/hazard.h"
#include "track/link_marker.h"
#include "track/link_obstacle.h"
#include "track/material_flash.h"
#include "track/pickup.h"
#include "track/strike_trap.h"
#include "track/timed_activator.h"
#include "track/track_end_placer.h"
#include "track/track_follower.h"
#include "track/window_wave_mesh.h"

namespace trackway {

void RegisterTrackComponents(ComponentRegistry& registry) {
  registry.Register<LinkMarker>();
  registry.Register<TrackEndPlacer>();
  registry.Register<BreakApart>();
  registry.Register<TrackFollower>();
  registry.Register<LinkObstacle>();
  registry.Register<MaterialFlash>();
  registry.Register<FadeAndDestroy>();
  registry.Register<Pickup>();
  registry.Register<TimedActivator>();
  registry.Register<HazardTrigger>();
  registry.Register<GoalCheckpointTrigger>();
  registry.Register<StrikeTrap>();
  registry.Register<GroundGlider>();
  registry.Register<WindowWaveMesh>();
  registry.Register<FogSettings>();
  registry.Register<FogBlendZone>();
  registry.Register<EnvironmentColorZone>();
  registry.Register<FarClipZone>();
  registry.Register<CameraSetupZone>();
  registry.Register<FogToggle>();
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
  registry.Register<AnimatorSpeedRandomizer>();
}

}  // namespace trackway
