#include "track/track_components.h"

#include "platform/core/component_registry.h"
#include "track/animation_triggers.h"
#include "track/brake_gate.h"
#include "track/break_apart.h"
#include "track/camera_steering_components.h"
#include "track/collider_renderer_toggle.h"
#include "track/environment_zones.h"
#include "track/fade_and_destroy.h"
#include "track/fixed_step_rotator.h"
#include "track/fog_blend_zone.h"
#include "track/fog_settings.h"
#include "track/follower_attach_trigger.h"
#include "track/goal_checkpoint_trigger.h"
#include "track/ground_glider.h"
#include "track/ground_ray_placer.h"
#include "track/hazard.h"
#include "track/launch_trigger.h"
#include "track/link_marker.h"
#include "track/link_obstacle.h"
#include "track/link_offer_trigger.h"
#include "track/local_bobbing.h"
#include "track/material_flash.h"
#include "track/mesh_source_tool.h"
#include "track/particle_hooks.h"
#include "track/pickup.h"
#include "track/pooled_spawners.h"
#include "track/renderer_blink.h"
#include "track/rider_components.h"
#include "track/spawn_registry.h"
#include "track/strike_trap.h"
#include "track/theme_material_loader.h"
#include "track/timed_activator.h"
#include "track/track_end_placer.h"
#include "track/track_follower.h"
#include "track/track_object_components.h"
#include "track/track_window_activator.h"
#include "track/trigger_activators.h"
#include "track/warp_trigger.h"
#include "track/window_wave_mesh.h"

namespace trackway {

void RegisterTrackComponents(ComponentRegistry& registry) {
  registry.Register<LinkMarker>();
  registry.Register<SpawnRegistry>();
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
  registry.Register<AnimatorFloatDriver>();
  registry.Register<CameraShakeSource>();
  registry.Register<RendererBlink>();
  registry.Register<ColliderRendererToggle>();
  RegisterTrackObjectComponents(registry);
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
