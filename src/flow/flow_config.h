#pragma once
// Names and literals of the game-flow subsystem that content and code must agree on: input names, junction
// tags, resource paths and the format of saved keys. Nowhere else in code are these literals written.
#include <fmt/format.h>

#include <array>
#include <string>
#include <string_view>

#include "progress/save_keys.h"

namespace trackway::flow_config {

// ---- input ----
// The controller's horizontal stick (-1..1), read by the controller steering.
inline constexpr const char* kSteerAxis = "Horizontal";
// The axis that scrolls the menu scene's drag camera.
inline constexpr const char* kDragAxis = "Horizontal";
// The two on-screen steering buttons arrive as these input buttons (pressed and released as one touches and
// lets go of them).
inline constexpr const char* kSteerLeftButton = "SteerLeft";
inline constexpr const char* kSteerRightButton = "SteerRight";

// The pause button, and the two buttons that end the coast after the finish (the first as it goes down,
// the second as it is released).
inline constexpr const char* kPauseButton = "Pause";
inline constexpr const char* kContinueButton = "Continue";
inline constexpr const char* kContinueButtonB = "ContinueAlt";

// ---- the run's HUD ----
// Decimals of the distance texts; the one-value and pair formats of the HUD texts; a milestone's message
// (the friend, then the score); the placeholder of a level without a best distance.
inline constexpr int kDistanceDecimals = 0;
inline constexpr const char* kOneValueFormat = "{}";
inline constexpr const char* kPairFormat = "{} / {}";
inline constexpr const char* kMilestoneFormat = "{} {}";
inline constexpr const char* kNoBestPlaceholder = "--";
// The localisation key of the new-record message.
inline constexpr const char* kRecordMessageKey = "msg_new_record";
// The HUD Animator's state played when an item is collected.
inline constexpr const char* kCollectState = "Collect";
// The level whose start flies the camera in from far away, for longer.
inline constexpr const char* kLongIntroLevel = "demo_loop";

// ---- track splines ----
// Junction tags: the spline's object name, the middle literal and a side suffix; the suffix says on which
// side of the anchor the craft rides: kJunctionFarSide when its world z is greater than the anchor's.
// Connections in the level content carry tags of the same form (e.g. "MainTrack_side_far").
inline constexpr const char* kJunctionMiddle = "_side_";
inline constexpr const char* kJunctionFarSide = "far";
inline constexpr const char* kJunctionNearSide = "near";

// ---- cameras ----
// The engine tag of the main camera; the runner finds the follow camera from the object that carries it.
inline constexpr const char* kMainCameraTag = "MainCamera";
// The engine tag of view points: disabled camera objects under the camera rig whose view the camera takes.
inline constexpr const char* kViewPointTag = "ViewPoint";

// ---- resources ----
// The level's one link marker, made by the game state at Awake.
inline constexpr const char* kLinkMarkerResource = "track/link_marker";
// The wreck that a crash leaves behind, made once per level by the checkpoint manager.
inline constexpr const char* kWreckResource = "track/wreck";

// ---- scenes and levels ----
// The scenes of the game, the main scene first.
inline constexpr std::array<const char*, 3> kSceneNames = {"main", "screens", "sound"};
// The built-in levels of the two special scenes; each name is also its scene's name.
inline constexpr const char* kBuiltinLevelA = "demo_tutorial";
inline constexpr const char* kBuiltinLevelB = "demo_cruise";
// The two levels whose runs set the run statistics' result flags that the achievements read.
inline constexpr const char* kGoalLevelA = "demo_ridge";
inline constexpr const char* kGoalLevelB = "demo_canyon";

// ---- craft surfaces ----
// Engine tags of the colliders the craft reacts to; the level content tags its surfaces with these.
inline constexpr const char* kJumpTag = "Jump";                  // jump surface
inline constexpr const char* kJumpTagB = "JumpPad";              // jump surface, contact as for kJumpTag
inline constexpr const char* kHopTag = "Hop";                    // jump surface with the short hop
inline constexpr const char* kFollowerExitTag = "FollowerExit";  // written when the craft leaves a carrier
inline constexpr const char* kRecoverJumpTag = "RecoverJump";    // an upright recovery on it launches
inline constexpr const char* kRideSurfaceTag = "RideSurface";    // the model turns to the collider's right
inline constexpr const char* kSidePushTag = "SidePush";          // pushes the rider's lean (SidePushSurface)
inline constexpr const char* kBoostPadTag = "BoostPad";          // starts a runner boost
inline constexpr const char* kLandingEffectTag = "SplashLanding";  // landing on it shows the second effect
// Launch vertical speeds by launch index (negative goes up): 0 a jump surface, 1 a drop met while recovering
// upright, 2 a recover-jump surface, 3 a drop.
inline constexpr std::array<int, 4> kLaunchTable = {-14, -6, -12, -8};

// ---- the rider ----
// The property of the follow camera's transform that the crash punch moves.
inline constexpr const char* kCameraPunchProperty = "position";
// The property of the main camera's transform that the level-start fly-in moves.
inline constexpr const char* kCameraFlyInProperty = "position";

// ---- the screen-transition overlay ----
// The three states of the overlay's Animator: resting, covering the screen and revealing it again.
inline constexpr const char* kOverlayIdleState = "Idle";
inline constexpr const char* kOverlayCoverState = "Cover";
inline constexpr const char* kOverlayRevealState = "Reveal";

// Parameters and the stunt layer of the rider's Animator controller (content/resources/flow/rider).
inline constexpr const char* kRiderSteerRightParam = "SteerRight";
inline constexpr const char* kRiderSteerLeftParam = "SteerLeft";
inline constexpr const char* kRiderFallParam = "Fall";
inline constexpr const char* kRiderFinishParam = "Finish";
inline constexpr const char* kRiderSpeedParam = "Speed";
inline constexpr const char* kRiderReversedParam = "Reversed";
inline constexpr const char* kRiderFollowerParam = "Follower";
inline constexpr const char* kRiderStuntParam = "Stunt";
inline constexpr const char* kRiderLandParam = "Land";
inline constexpr const char* kRiderRampParam = "Ramp";
inline constexpr const char* kRiderIdleTimeParam = "IdleTime";
inline constexpr const char* kRiderStuntLayer = "Stunts";
// The engine tag of surfaces over which the rider brakes the runner (when the brake is switched on).
inline constexpr const char* kBrakeSurfaceTag = "BrakeSurface";
// The text in a selected item's name that marks the special item: its jet is hidden and, on objective
// levels, its two special stunts replace the picks.
inline constexpr const char* kSpecialItemText = "Phantom";
// The three layers on which a ground marker looks for the ground.
inline constexpr std::array<const char*, 3> kGroundMarkerLayers = {"Ground", "Track", "Scenery"};

// ---- craft resources ----
// The beam shown while the craft travels along a link, and the two landing effects (plain, and on surfaces
// tagged kLandingEffectTag).
inline constexpr const char* kLinkBeamResource = "flow/link_beam";
inline constexpr const char* kLandingEffectResource = "flow/landing_dust";
inline constexpr const char* kLandingEffectResourceB = "flow/landing_splash";

// ---- screen and scene flow ----
// The neutral scene: started in it, the game is neither in the main scene nor in a level.
inline constexpr const char* kNeutralSceneName = "neutral";
// The value the flow manager saves under its boot key each time the game starts.
inline constexpr const char* kBootKey = "boot";
inline constexpr const char* kBootValue = "started";
// The scene that a flow bootstrap loads when the game was started without a flow manager.
inline constexpr const char* kBootstrapScene = "main";
// Seconds after which a level root or a transition's root that never appeared is given up.
inline constexpr float kSceneRootTimeout = 30.0f;

// ---- level loading ----
// Layers that cameras of a loaded level stop rendering: the menu's own layer, and the overlay layer unless
// the camera itself is on it.
inline constexpr const char* kMenuOnlyLayer = "MenuOnly";
inline constexpr const char* kOverlayLayer = "Overlay";
// The key of the first level's first start (the last level played is kLastLevelKey).
inline constexpr const char* kFirstLevelKey = "first_level_started";

// ---- the audio manager ----
inline constexpr const char* kMusicOffKey = "music_off";
inline constexpr const char* kStartTrackKey = "start_track";
inline constexpr const char* kTrackUnlockPrefix = "track_unlocked";
// The mixer's exposed volume parameter of the effects group, in decibels.
inline constexpr const char* kEffectsVolumeParameter = "EffectsVolume";
// The name of a music track's object: a fixed text and the clip's name.
inline std::string TrackObjectName(std::string_view clipName) { return fmt::format("Music_{}", clipName); }
// The title of a track in the music picker: its number (from 1) and its title.
inline std::string TrackTitle(int number, std::string_view title) {
  return fmt::format("{}. {}", number, title);
}

// ---- saved keys ----
// The key format shared by the game's saved keys: a prefix and a name (a level name, an item id).
using save_keys::SaveKey;
// Prefix of the player-preferences key that marks a level's start hints as seen.
inline constexpr const char* kHintKeyPrefix = "hints";
// The player's lives.
inline constexpr const char* kLivesKey = "lives";
// Prefix of a level's progress record key (with the level name).
inline constexpr const char* kLevelRecordPrefix = "level_record";
// The name of the last played level (also the cloud document's member of it).
inline constexpr const char* kLastLevelKey = save_keys::kLastLevelKey;
// The key of the objective plays left on one day: the year and the day of the year (1..366).
inline std::string TodayKey(int year, int dayOfYear) { return fmt::format("today_{}_{}", year, dayOfYear); }

// ---- the recorded leader ----
// The leader (rider and craft, with an Animator and an AudioSource) and the end marker (with an Animator).
inline constexpr const char* kAvatarLeaderResource = "flow/avatar/leader";
inline constexpr const char* kAvatarMarkerResource = "flow/avatar/marker";
// The sounds of the two drop kinds.
inline constexpr const char* kAvatarClipAResource = "flow/avatar/drop_a";
inline constexpr const char* kAvatarClipBResource = "flow/avatar/drop_b";
// The kind-A object when the level names no model (a run item), and the kind-B flash.
inline constexpr const char* kAvatarDefaultModelResource = "track/pickups/item";
inline constexpr const char* kAvatarFlashResource = "flow/avatar/flash";
// The marker's two states: reset at every respawn and restart, played once where the recording ends.
inline constexpr const char* kAvatarMarkerStartState = "Start";
inline constexpr const char* kAvatarMarkerEndState = "End";
// Shipped recordings are record files under content/resources named with this prefix and the level's
// avatar name; saved ones are keys of the data folder with the other prefix and the level's name.
inline constexpr const char* kRecordingResourcePrefix = "flow/recordings/recording";
inline constexpr const char* kSavedRecordingPrefix = "recording";
// The record file extension the storage expects of shipped resources.
inline constexpr const char* kRecordingResourceExtension = ".bytes";
inline std::string RecordingResourceIdentifier(std::string_view avatarName) {
  return SaveKey(kRecordingResourcePrefix, avatarName) + kRecordingResourceExtension;
}

// ---- walking figures ----
// Surface tags the ground walker reacts to: the three launch tags (a jump, a slide jump, a short hop), a
// tilted surface that turns into a launch once the walker rights itself, a side-facing surface and a belt
// that carries the walker at its component's "Speed".
inline constexpr const char* kWalkerLaunchTag = "WalkLaunch";
inline constexpr const char* kWalkerSlideTag = "WalkSlide";
inline constexpr const char* kWalkerHopTag = "WalkHop";
inline constexpr const char* kWalkerTiltTag = "WalkTilt";
inline constexpr const char* kWalkerSideTag = "WalkSide";
inline constexpr const char* kWalkerBeltTag = "WalkBelt";
inline constexpr const char* kWalkerBeltSpeedField = "Speed";
// The figure's Animator parameters, in the character animator's order, and its one weighted layer.
inline constexpr std::array<const char*, 10> kFigureParams = {
    "WalkBack", "WalkForward", "Stumble",  "FlagA",   "Blend",
    "Facing",   "StateFour",   "JumpMode", "Landing", "OnLaunch"};
inline constexpr const char* kFigureLayer = "Air";

// ---- dressing and test tools ----
// The click placer's container of placed copies (a child of the object hit), its brush cursor, the key that
// places and the error line for an empty prefab slot.
inline constexpr const char* kPlacerGroupName = "PlacedCopies";
inline constexpr const char* kPlacerCursorName = "PlacerCursor";
inline constexpr const char* kPlacerEmptySlotError = "ClickPlacementInput on {}: prefab slot {} is empty";
// The tween test's end text, the labels it shows its two tweened fields with and its completion line.
inline constexpr const char* kTweenTestEndText = "tweened text";
// The tween test's two tweened fields, by the names the tween kit finds them under.
inline constexpr const char* kTweenTestTextProperty = "TweenedText";
inline constexpr const char* kTweenTestValueProperty = "TweenedValue";
inline constexpr const char* kTweenTestTextLabel = "Text: ";
inline constexpr const char* kTweenTestValueLabel = "Value: ";
inline constexpr const char* kTweenTestCompleteLine =
    "MaterialTweenAnimator: a loop of the first target ended";
// The message test's three messages, the texts joined for the third and their separator.
inline constexpr const char* kMessageTestStart = "OnMessageTestStart";
inline constexpr const char* kMessageTestNumber = "OnMessageTestNumber";
inline constexpr const char* kMessageTestText = "OnMessageTestText";
inline constexpr const char* kMessageTestTextA = "first";
inline constexpr const char* kMessageTestTextB = "second";
inline constexpr const char* kMessageTestSeparator = "|";
inline constexpr int kMessageTestNumberValue = 100;

// ---- presentation director ----
// The colour property of the skybox material that a shot tints.
inline constexpr const char* kSkyTintProperty = "_Tint";
// The name under which the director's next shot is invoked.
inline constexpr const char* kNextShotInvoke = "NextShot";

}  // namespace trackway::flow_config
