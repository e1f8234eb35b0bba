#pragma once
// The save keys the records share with the run: the format of a composed key and the key of the last played
// level, which the level catalogue saves and the cloud document carries. The flow's configuration takes them
// from here.
#include <fmt/format.h>

#include <string>
#include <string_view>

namespace trackway::save_keys {

// The key format shared by the game's saved keys: a prefix and a name (a level name, an item id).
inline std::string SaveKey(std::string_view prefix, std::string_view name) {
  return fmt::format("{}_{}", prefix, name);
}
// The name of the last played level (also the cloud document's member of it).
inline constexpr const char* kLastLevelKey = "last_level";

}  // namespace trackway::save_keys
