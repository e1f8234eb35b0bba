#pragma once
// Reading scene and prefab files: only regular files, up to a size cap, with a clear error for anything else.
#include <cstddef>
#include <optional>
#include <string>

#include "platform/storage/file_system.h"

namespace trackway {

// Scene and prefab files larger than this are refused: content this big is a mistake, and reading it
// could exhaust memory.
inline constexpr size_t kMaxContentFileBytes = size_t{64} << 20;

// The file's text; without it, *error says why (missing, not a regular file, too large, unreadable).
inline std::optional<std::string> ReadContentFile(const std::string& path, std::string* error) {
  return FileSystem::ReadTextFile(path, kMaxContentFileBytes, error);
}

}  // namespace trackway
