// The headless player: boots a scene from content/ and runs it on a simulated 30 fps clock.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "demo_components.h"
#include "flow/game_components.h"
#include "platform/engine.h"
#include "player_options.h"

using namespace trackway;

int main(int argc, char** argv) {
  PlayerOptions options;
  if (auto err = ParsePlayerOptions(argc, argv, options)) {
    std::fprintf(stderr, "trackway: %s\n%s", err->c_str(), PlayerUsage().c_str());
    return 2;
  }
  if (options.help) {
    std::fputs(PlayerUsage().c_str(), stdout);
    return 0;
  }
  return RunPlayer(options);
}
