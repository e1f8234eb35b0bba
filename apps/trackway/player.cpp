/*
 * Turns the command line into PlayerOptions and drives one PlayerSession from boot to summary.
 * Parsing stops at the first bad argument, and what it read before that stays in the caller's
 * struct. A repeated option keeps its last value.
 */
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <thread>

#include "player_options.h"
#include "player_session.h"

namespace trackway {

std::string PlayerUsage() {
  return "usage: trackway [--scene NAME] [--seconds S] [--data-dir DIR] [--seed N] [--realtime] [--help]\n"
         "  --scene NAME    scene of content/scenes to play: a level of the catalogue loads through the\n"
         "                  catalogue as the map loads it, any other scene boots directly (default: the\n"
         "                  start scenes, where scripted input plays the demo level from the menus and\n"
         "                  returns to the map)\n"
         "  --seconds S     simulated time limit in seconds (default: 90; a finished run ends earlier)\n"
         "  --data-dir DIR  folder for saved data (default: $XDG_DATA_HOME/trackway)\n"
         "  --seed N        seed of the random generator (default: 0)\n"
         "  --realtime      pace frames to the wall clock\n"
         "  --help          this text\n";
}

std::optional<std::string> ParsePlayerOptions(int argc, char** argv, PlayerOptions& out) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Moves i past the value so that the loop does not read it as an option. A value may itself
    // start with dashes: "--scene --help" asks for a scene named "--help".
    auto value = [&](const char* name) -> std::optional<std::string> {
      if (i + 1 >= argc) return std::nullopt;
      (void)name;
      return std::string(argv[++i]);
    };
    if (a == "--help" || a == "-h") {
      out.help = true;
    } else if (a == "--realtime") {
      out.realtime = true;
    } else if (a == "--scene") {
      auto v = value("--scene");
      if (!v || v->empty()) return "--scene needs a name";
      out.scene = *v;
    } else if (a == "--seconds") {
      auto v = value("--seconds");
      char* end = nullptr;
      double s = v ? std::strtod(v->c_str(), &end) : 0;
      // A number with a tail is refused: "90s" leaves end at the s. NaN fails s > 0, and infinity
      // needs its own test.
      if (!v || end == v->c_str() || *end || !(s > 0) || !std::isfinite(s))
        return "--seconds needs a positive number";
      out.seconds = s;
    } else if (a == "--data-dir") {
      auto v = value("--data-dir");
      if (!v || v->empty()) return "--data-dir needs a folder";
      out.dataDir = *v;
    } else if (a == "--seed") {
      auto v = value("--seed");
      char* end = nullptr;
      unsigned long long n = v ? std::strtoull(v->c_str(), &end, 10) : 0;
      // strtoull accepts a minus sign and wraps the number round, so the sign is checked
      // separately. The upper bound keeps the cast to 32 bits from changing the seed.
      if (!v || end == v->c_str() || *end || n > 0xffffffffull || (*v)[0] == '-')
        return "--seed needs a whole number";
      out.seed = static_cast<uint32_t>(n);
    } else {
      return "unknown option " + a;
    }
  }
  return std::nullopt;
}

int RunPlayer(const PlayerOptions& options) {
  PlayerSession session(options);
  // Boot can fail before the engine exists, and Finish needs the engine, so this path skips it.
  if (auto err = session.Boot()) {
    std::fprintf(stderr, "trackway: error: %s\n", err->c_str());
    return 2;
  }
  auto wallStart = std::chrono::steady_clock::now();
  while (session.Running()) {
    session.Step();
    // The deadline counts from the start of the run, so a late frame is caught up by shorter
    // sleeps: at 30 frames a second the third frame ends at 0.1 s.
    if (options.realtime)
      std::this_thread::sleep_until(wallStart + std::chrono::duration<double>(session.simulated()));
  }
  session.Finish();
  return 0;
}

}  // namespace trackway
