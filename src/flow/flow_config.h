#pragma once
// Names and literals of the game-flow subsystem that content and code must agree on: input names, junction
// tags, resource paths and the format of saved keys. Nowhere else in code are these literals written.
#include <fmt/format.h>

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

// ---- saved keys ----
// The key format shared by the game's saved keys: a prefix and a name (a level name, an item id).
inline std::string SaveKey(std::string_view prefix, std::string_view name) {
  return fmt::format("{}_{}", prefix, name);
}
// Prefix of the player-preferences key that marks a level's start hints as seen.
inline constexpr const char* kHintKeyPrefix = "hints";

}  // namespace trackway::flow_config
