#include "flow/flow_components.h"

#include "flow/audio_manager.h"
#include "flow/camera_followers.h"
#include "flow/camera_fov_easer.h"
#include "flow/camera_group.h"
#include "flow/camera_shake.h"
#include "flow/character_animator.h"
#include "flow/checkpoint_manager.h"
#include "flow/click_object_placer.h"
#include "flow/click_placement_input.h"
#include "flow/collider_gizmo.h"
#include "flow/craft_audio.h"
#include "flow/craft_avatar.h"
#include "flow/craft_controller.h"
#include "flow/craft_particle_effects.h"
#include "flow/device_settings.h"
#include "flow/drag_camera.h"
#include "flow/follow_camera.h"
#include "flow/game_flow_manager.h"
#include "flow/game_state.h"
#include "flow/ground_walker.h"
#include "flow/level_database.h"
#include "flow/level_markers.h"
#include "flow/lives_counter.h"
#include "flow/material_tween_animator.h"
#include "flow/presentation_director.h"
#include "flow/rider.h"
#include "flow/run_controller.h"
#include "flow/run_stats.h"
#include "flow/scene_switches.h"
#include "flow/scene_transition.h"
#include "flow/send_message_test.h"
#include "flow/sound_components.h"
#include "flow/steering_buttons.h"
#include "flow/stunt_picker.h"
#include "flow/track_object.h"
#include "flow/track_runner.h"
#include "flow/visibility_switcher.h"
#include "platform/core/component_registry.h"

namespace trackway {

void RegisterFlowComponents(ComponentRegistry& registry) {
  registry.Register<TrackObject>();
  registry.Register<GameState>();
  registry.Register<TrackRunner>();
  registry.Register<RunController>();
  registry.Register<SteeringButtons>();
  registry.Register<DeviceSettings>();
  registry.Register<GameFlowManager>();
  registry.Register<LevelDatabase>();
  registry.Register<RunStats>();
  registry.Register<LivesCounter>();
  registry.Register<CheckpointManager>();
  registry.Register<CraftController>();
  registry.Register<SidePushSurface>();
  registry.Register<CraftAudio>();
  registry.Register<PlayerRider>();
  registry.Register<GroundMarker>();
  registry.Register<StuntPicker>();
  registry.Register<CraftAvatar>();
  registry.Register<FollowCamera>();
  registry.Register<CameraFovEaser>();
  registry.Register<VisibilitySwitcher>();
  registry.Register<ColliderGizmo>();
  registry.Register<FlyInMarker>();
  registry.Register<CameraGroup>();
  registry.Register<CameraGroupItem>();
  registry.Register<CameraEffectSet>();
  registry.Register<CharacterAnimator>();
  registry.Register<GroundWalker>();
  registry.Register<ClickObjectPlacer>();
  registry.Register<ClickPlacementInput>();
  registry.Register<MaterialTweenAnimator>();
  registry.Register<SendMessageTest>();
  registry.Register<CameraShake>();
  registry.Register<DragCamera>();
  registry.Register<SmoothFollowCamera>();
  registry.Register<SlerpFollow>();
  registry.Register<LocalRotationLerp>();
  registry.Register<CameraTilt>();
  registry.Register<TrackObjectMarker>();
  registry.Register<SceneTransition>();
  registry.Register<AudioManager>();
  registry.Register<EventSoundPlayer>();
  registry.Register<DopplerLevelSetter>();
  registry.Register<MixerSnapshotZone>();
  registry.Register<SoundTriggerZone>();
  registry.Register<EmptyMarker>();
  registry.Register<LoadHiddenMarker>();
  registry.Register<PersistentObject>();
  registry.Register<FlashOnEnable>();
  registry.Register<FlowSceneBootstrap>();
  registry.Register<QualityMaterialSwitch>();
  registry.Register<QualityObjectToggle>();
  registry.Register<DestroyWhenMissing>();
  registry.Register<AutoDisable>();
  registry.Register<ActiveOnStart>();
  registry.Register<PlayOnAwakeEnabler>();
  registry.Register<HeightSwitch>();
  registry.Register<ChildAudioSwitch>();
  registry.Register<IntValue>();
  registry.Register<TuningValues>();
  registry.Register<EffectSettings>();
  registry.Register<PresentationDirector>();
  registry.Register<CraftParticleEffects>();
}

}  // namespace trackway
