#pragma once
// Names and literals of the game-flow subsystem that content and code must agree on: input names, junction
// tags, resource paths and the format of saved keys. Nowhere else in code are these literals written.
#include <fmt/format.h>

#include <array>
#include <string>
#include <string_view>

namespace trackway::flow_config {

// ---- input ----
// The controller's horizontal stick (-1..1), read by the controller steering.
inline constexpr const char* kSteerAxis = "Horizontal";
// The two on-screen steering buttons arrive as these input buttons (pressed and released as one touches and
// lets go of them).
inline constexpr const char* kSteerLeftButton = "SteerLeft";
inline constexpr const char* kSteerRightButton = "SteerRight";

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

// ---- saved keys ----
// The key format shared by the game's saved keys: a prefix and a name (a level name, an item id).
inline std::string SaveKey(std::string_view prefix, std::string_view name) {
  return fmt::format("{}_{}", prefix, name);
}
// Prefix of the player-preferences key that marks a level's start hints as seen.
inline constexpr const char* kHintKeyPrefix = "hints";
// The player's lives.
inline constexpr const char* kLivesKey = "lives";
// Prefix of a level's progress record key (with the level name).
inline constexpr const char* kLevelRecordPrefix = "level_record";
// The key of the objective plays left on one day: the year and the day of the year (1..366).
inline std::string TodayKey(int year, int dayOfYear) { return fmt::format("today_{}_{}", year, dayOfYear); }

}  // namespace trackway::flow_config
