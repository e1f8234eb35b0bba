/*
 * Fills the component registry with the track subsystem's types and installs the shared spawn
 * source link. RegisterTrackComponents is the entry point: it registers its own types and passes
 * the same registry to RegisterRiderComponents and RegisterTrackObjectComponents, so one call
 * covers all three lists. The lists share no type, so a type moved from one to another must be
 * taken out of the first.
 */
#include "track/track_components.h"

#include "platform/core/component_registry.h"
#include "track/hazards/brake_gate.h"
#include "track/hazards/break_apart.h"
#include "track/hazards/hazard.h"
#include "track/hazards/launch_trigger.h"
#include "track/hazards/link_marker.h"
#include "track/hazards/link_obstacle.h"
#include "track/hazards/link_offer_trigger.h"
#include "track/hazards/strike_trap.h"
#include "track/hazards/warp_trigger.h"
#include "track/pickups/pickup.h"
#include "track/pickups/timed_activator.h"
#include "track/scenery/camera_steering_components.h"
#include "track/scenery/fixed_step_rotator.h"
#include "track/scenery/ground_glider.h"
#include "track/scenery/local_bobbing.h"
#include "track/spawners/ground_ray_placer.h"
#include "track/spawners/pooled_spawners.h"
#include "track/spawners/spawn_registry.h"
#include "track/spawners/spawn_source_link.h"
#include "track/spawners/track_end_placer.h"
#include "track/spline/track_follower.h"
#include "track/spline_rider_components.h"
#include "track/track_object_components.h"
#include "track/triggers/animation_triggers.h"
#include "track/triggers/environment_zones.h"
#include "track/triggers/fog_blend_zone.h"
#include "track/triggers/fog_settings.h"
#include "track/triggers/follower_attach_trigger.h"
#include "track/triggers/goal_checkpoint_trigger.h"
#include "track/triggers/track_window_activator.h"
#include "track/triggers/trigger_activators.h"
#include "track/visuals/collider_renderer_toggle.h"
#include "track/visuals/fade_and_destroy.h"
#include "track/visuals/material_flash.h"
#include "track/visuals/mesh_source_tool.h"
#include "track/visuals/particle_hooks.h"
#include "track/visuals/renderer_blink.h"
#include "track/visuals/theme_material_loader.h"
#include "track/visuals/window_wave_mesh.h"

namespace trackway {

void RegisterTrackComponents(ComponentRegistry& registry) {
  // The object-state saver reaches the spawn registry through this.
  SpawnSourceLink::InstallShared();
  // Register gets the type alone here; the FixedStepRotator line further down uses the form that
  // takes a name and a factory.
  registry.Register<LinkMarker>();
  registry.Register<SpawnRegistry>();
  registry.Register<TrackEndPlacer>();
  registry.Register<BreakApart>();
  // Scene data supplies four references (CarrierRenderer, Craft, Box and Body); the ride's own
  // state is not reflected and keeps its defaults until Attach sets it.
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
  // TrackLanes and SplineWalkerWithSound are among the types this call covers; a line for either
  // of them here would register it twice.
  RegisterRiderComponents(registry);
  registry.Register<FogBlendZone>();
  registry.Register<EnvironmentColorZone>();
  registry.Register<FarClipZone>();
  registry.Register<CameraSetupZone>();
  registry.Register<FogToggle>();
  registry.Register<LaunchTrigger>();
  registry.Register<WarpTrigger>();
  registry.Register<LocalBobbing>();
  registry.Register<LinkOfferTrigger>();
  registry.Register<FollowerAttachTrigger>();
  registry.Register<ColliderMaterialToggle>();
  registry.Register<AudioVisualFade>();
  registry.Register<TrackWindowActivator>();
  registry.Register<TriggerAnimationPlayer>();
  registry.Register<TagActivationTrigger>();
  registry.Register<TriggerRendererSwitch>();
  registry.Register<KinematicOnTag>();
  registry.Register<SineBlinker>();
  registry.Register<TrackEndDressing>();
  registry.Register<GroundRayPlacer>();
  registry.Register<ThemeMaterialLoader>();
  registry.Register<AnimationTriggerZone>();
  registry.Register<AnimatedTriggerObstacle>();
  // An obstacle's Driver field and a driver's Target field refer to each other's type, so scene
  // data that pairs them needs both this entry and the one above.
  registry.Register<AnimatorFloatDriver>();
  registry.Register<CameraShakeSource>();
  registry.Register<RendererBlink>();
  registry.Register<ColliderRendererToggle>();
  // Level dressing types have their own list, with TrackWidth and the child placers in it; a new
  // one belongs there rather than here.
  RegisterTrackObjectComponents(registry);
  // The lambda makes a new FixedStepRotator on each call and hands its ownership to the caller.
  // The name comes from a constant, so changing that constant changes the name the type is
  // registered under.
  registry.Register(kFixedStepRotatorTypeName, [] { return std::make_unique<FixedStepRotator>(); });
  registry.Register<CameraZoom>();
  registry.Register<AutoSteerDriver>();
  // Pooled spawners and particle hooks.
  registry.Register<PooledScatterSpawner>();
  registry.Register<RaycastImpact>();
  registry.Register<PooledSpawner>();
  registry.Register<ParticleHook>();
  registry.Register<MeshSourceTool>();
  registry.Register<ParticleEventListener>();
  registry.Register<ManipulatorProbeLogger>();
}

}  // namespace trackway
