/*
 * Makes the classes of the game-flow subsystem known to the component registry, with one typed
 * Register call for each class. Before that it installs the two shared links through which the
 * progress records reach the run and the level catalogue. The includes supply the class
 * definitions that the calls name, and the function keeps no state of its own: its effects lie in
 * the registry passed in and in the two links.
 */
#include "flow/flow_components.h"

#include "flow/audio/audio_manager.h"
#include "flow/audio/sound_components.h"
#include "flow/camera/camera_followers.h"
#include "flow/camera/camera_fov_easer.h"
#include "flow/camera/camera_group.h"
#include "flow/camera/camera_shake.h"
#include "flow/camera/drag_camera.h"
#include "flow/camera/follow_camera.h"
#include "flow/craft/character_animator.h"
#include "flow/craft/craft_audio.h"
#include "flow/craft/craft_avatar.h"
#include "flow/craft/craft_controller.h"
#include "flow/craft/craft_particle_effects.h"
#include "flow/craft/ground_walker.h"
#include "flow/craft/rider.h"
#include "flow/craft/stunt_picker.h"
#include "flow/device_settings.h"
#include "flow/run/checkpoint_manager.h"
#include "flow/run/game_state.h"
#include "flow/run/level_database.h"
#include "flow/run/level_markers.h"
#include "flow/run/level_records_link.h"
#include "flow/run/lives_counter.h"
#include "flow/run/run_controller.h"
#include "flow/run/run_facts_link.h"
#include "flow/run/run_stats.h"
#include "flow/run/steering_buttons.h"
#include "flow/run/track_object.h"
#include "flow/run/track_runner.h"
#include "flow/screens/game_flow_manager.h"
#include "flow/screens/scene_switches.h"
#include "flow/screens/scene_transition.h"
#include "flow/screens/visibility_switcher.h"
#include "flow/tools/click_object_placer.h"
#include "flow/tools/click_placement_input.h"
#include "flow/tools/material_tween_animator.h"
#include "flow/tools/message_send_tool.h"
#include "flow/tools/presentation_director.h"
#include "platform/core/component_registry.h"
#include "track/triggers/collider_gizmo.h"

namespace trackway {

// Runs straight through without conditions, so each call installs both links and registers the
// whole list. A class left out here is not made known by this function, even if its header is
// included above.
void RegisterFlowComponents(ComponentRegistry& registry) {
  // The records read the run and the level catalogue through these.
  RunFactsLink::InstallShared();
  // Both links are in place before the first type is registered, so no component created through
  // these registrations can come ahead of them.
  LevelRecordsLink::InstallShared();
  registry.Register<TrackObject>();
  registry.Register<GameState>();
  registry.Register<TrackRunner>();
  registry.Register<RunController>();
  registry.Register<SteeringButtons>();
  // A level scene may bring settings of its own beside the menu's; the class sorts that out by
  // order of waking, not by anything in this list.
  registry.Register<DeviceSettings>();
  registry.Register<GameFlowManager>();
  registry.Register<LevelDatabase>();
  registry.Register<RunStats>();
  registry.Register<LivesCounter>();
  registry.Register<CheckpointManager>();
  // Its reflected Runner and Checkpoints fields refer to TrackRunner and CheckpointManager, so a
  // scene that fills them relies on those two lines as well as this one.
  registry.Register<CraftController>();
  registry.Register<SidePushSurface>();
  // Plays nothing and only remembers the last id asked for, but scene data that names it still
  // needs the type.
  registry.Register<CraftAudio>();
  registry.Register<PlayerRider>();
  registry.Register<GroundMarker>();
  registry.Register<StuntPicker>();
  // Deriving from TrackObject does not cover it: Register takes one exact type, so base and
  // derived class each have a line.
  registry.Register<CraftAvatar>();
  registry.Register<FollowCamera>();
  registry.Register<CameraFovEaser>();
  registry.Register<VisibilitySwitcher>();
  // Its header lies under track/triggers rather than in a flow folder, yet the type is registered
  // with this subsystem.
  registry.Register<ColliderGizmo>();
  registry.Register<FlyInMarker>();
  registry.Register<CameraGroup>();
  registry.Register<CameraGroupItem>();
  registry.Register<CameraEffectSet>();
  registry.Register<CharacterAnimator>();
  registry.Register<GroundWalker>();
  // This and the next three are dressing and test tools, listed without a build switch, so scene
  // data can name them wherever this function is called.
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
  // No call here hands anything to the next; a new class goes in as one more line, with its header
  // among the includes.
  registry.Register<CraftParticleEffects>();
}

}  // namespace trackway
