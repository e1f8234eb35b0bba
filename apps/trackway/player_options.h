#pragma once
// Options of the player and the run itself, kept apart from main() so tests can drive them.
#include <cstdint>
#include <optional>
#include <string>

namespace trackway {

struct PlayerOptions {
  // Empty: the game's start scenes.
  std::string scene;
  double seconds = 90.0;
  std::string dataDir;
  uint32_t seed = 0;
  bool realtime = false;
  bool help = false;
  std::string contentDir;  // empty: the content folder beside the player (tests point it elsewhere)
};

std::string PlayerUsage();
// Returns an error text for a bad command line.
std::optional<std::string> ParsePlayerOptions(int argc, char** argv, PlayerOptions& out);
// Boots and runs; returns the process exit code (0, or 2 for a bad scene or data folder).
int RunPlayer(const PlayerOptions& options);

}  // namespace trackway
