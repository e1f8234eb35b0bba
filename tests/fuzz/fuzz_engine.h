#pragma once
// The engine a fuzz target runs an input in: a fresh one over an emptied data folder for each input, so that
// no input leans on what an earlier one left, with the game's component types, a short log, and as its data
// folder a temporary folder of the process's own (removed at exit).
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "flow/game_components.h"
#include "platform/core/engine.h"
#include "platform/engine_areas.h"

namespace trackway::fuzz {

// Held for the whole process (never destroyed), so the clean-up at exit can still read it.
inline const std::string& DataFolder(const std::string& target) {
  static const std::string* folder = [&] {
    const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                       ("trackway-fuzz-" + target + "-" + std::to_string(::getpid()));
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    auto* made = new std::string(path.string());
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(DataFolder({}), ignored);
    });
    return made;
  }();
  return *folder;
}

inline std::unique_ptr<Engine> MakeEngine(const std::string& target) {
  EngineOptions options;
  options.dataDir = DataFolder(target);
  std::error_code ec;
  std::filesystem::remove_all(options.dataDir, ec);
  std::filesystem::create_directories(options.dataDir, ec);
  auto engine = std::make_unique<Engine>(options);
  InstallEngineAreas(*engine);
  RegisterGameComponents(engine->components());
  engine->log().setCapacity(32);
  return engine;
}

}  // namespace trackway::fuzz
