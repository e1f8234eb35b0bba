#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "craft_report.h"
#include "demo_components.h"
#include "demo_driver.h"
#include "flow/game_components.h"
#include "platform/engine.h"
#include "platform/engine_areas.h"
#include "player_options.h"
#include "run_events.h"
#include "run_report.h"

namespace trackway {

std::string PlayerUsage() {
  return "usage: trackway [--scene NAME] [--seconds S] [--data-dir DIR] [--seed N] [--realtime] [--help]\n"
         "  --scene NAME    scene to boot from content/scenes (default: demo)\n"
         "  --seconds S     simulated time limit in seconds (default: 60; a finished run ends earlier)\n"
         "  --data-dir DIR  folder for saved data (default: $XDG_DATA_HOME/trackway)\n"
         "  --seed N        seed of the random generator (default: 0)\n"
         "  --realtime      pace frames to the wall clock\n"
         "  --help          this text\n";
}

std::optional<std::string> ParsePlayerOptions(int argc, char** argv, PlayerOptions& out) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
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
      if (!v || end == v->c_str() || *end || n > 0xffffffffull || (*v)[0] == '-')
        return "--seed needs a whole number";
      out.seed = static_cast<uint32_t>(n);
    } else {
      return "unknown option " + a;
    }
  }
  return std::nullopt;
}

namespace {

bool HasEnvironment(const char* name) {
  const char* value = std::getenv(name);
  return value && *value;
}

// The stretches of the demo level over which the script holds a side. The first pass keeps the near side
// that its starting tap gives (the low road, into the counted hazard); after the respawn a short hold before
// the junction takes the far side (the high road, to the finish).
std::vector<DemoDriver::Hold> DemoSteering(const std::string& scene) {
  if (scene != "demo") return {};
  return {{2, 0.0f, 70.0f, true}};
}

// The player begins the level itself (the game loads no levels): once the catalogue has chosen the current
// level (at its Start), the run statistics begin the level with its record, so a finished run is evaluated
// and saved.
void BeginLevelRun() {
  RunStats* stats = RunStats::Instance();
  LevelDatabase* levels = LevelDatabase::Instance();
  auto level = levels ? levels->CurrentLevel() : nullptr;
  if (stats && level && level->Record && !stats->Record()) stats->BeginLevel(level->Record);
}

}  // namespace

int RunPlayer(const PlayerOptions& options) {
  EngineOptions eo;
  eo.dataDir = options.dataDir;
  eo.seed = options.seed;
  eo.echoLog = true;
  if (!options.contentDir.empty()) eo.contentDir = options.contentDir;
  Engine engine(eo);
  InstallEngineAreas(engine);
  // Without --data-dir and without a data home the folder is a relative one: say where it is.
  if (options.dataDir.empty() && !HasEnvironment("XDG_DATA_HOME") && !HasEnvironment("HOME")) {
    std::error_code ec;
    const auto where = std::filesystem::absolute(engine.dataDir(), ec);
    Debug::LogWarning("neither XDG_DATA_HOME nor HOME is set: saved data goes to {}",
                      ec ? engine.dataDir() : where.string());
  }
  if (!FileSystem::IsWritableDirectory(engine.dataDir())) {
    std::fprintf(stderr, "trackway: error: the data folder %s cannot be written\n", engine.dataDir().c_str());
    return 2;
  }
  Analytics::SetLogFile(engine.dataDir() + "/" + Analytics::kLogFileName);
  RegisterGameComponents(engine.components());
  RegisterDemoComponents(engine.components());
  Application::setTargetFrameRate(30);
  if (auto err = engine.LoadSceneNow(options.scene)) {
    std::fprintf(stderr, "trackway: error: %s\n", err->c_str());
    return 2;
  }
  // The scripted steering of the player.
  auto steering = std::make_shared<ScriptedInput>();
  DemoDriver driver(*steering, DemoSteering(options.scene));
  engine.input().source = steering;
  RunReport report;
  CraftReport craft;
  RunEvents events;
  events.ReportSaved(options.scene);
  int frames = 0;
  double simulated = 0;
  auto wallStart = std::chrono::steady_clock::now();
  while (simulated + 1e-9 < options.seconds && !Application::quitRequested() && !events.Done()) {
    int fps = Application::targetFrameRate() > 0 ? Application::targetFrameRate() : 30;
    float dt = 1.0f / static_cast<float>(fps);
    driver.Step();
    engine.Frame(dt);
    if (frames == 0) BeginLevelRun();
    report.Poll();
    craft.Poll();
    events.Poll();
    ++frames;
    simulated += dt;
    if (options.realtime) std::this_thread::sleep_until(wallStart + std::chrono::duration<double>(simulated));
  }
  craft.Finish();
  engine.Quit();
  std::printf("trackway: %d frames, %.2f simulated seconds\n", frames, simulated);
  return 0;
}

}  // namespace trackway
