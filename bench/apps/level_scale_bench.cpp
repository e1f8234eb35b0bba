// The player's whole run of the demo level (booted directly, its scripted steering, its reports), on the
// level as shipped and on copies of it with 10 to 100 times its track objects (the pickups, hazards and
// gates). The copies stand far to the side of the ridden path, so every size plays the same run;
// same_run_as_1x is 1 when the run's printed lines equal those of the shipped level.
//
// Counters: frame_us and budget_pct (a frame against the 33.3 ms of a frame at 30 fps), startup_ms (engine,
// scene load, every Awake), teardown_ms (quit and the engine's end), realtime_factor (simulated seconds over
// the wall time of the whole run, start-up included). The wall time includes the waits of the saves' fsyncs
// on the shared disk, which do not depend on the number of objects; frame_cpu_us and cpu_realtime_factor are
// the same measures in the process's CPU time, without those waits.
//
// The frame per track object, in CPU time (each size keeps its cheapest run, the least disturbed by other
// load on the machine): frame_ns_per_object is the whole frame over the track objects, ns_per_track_object
// the cost of one more track object from the 1x frame (the slope from 1x), ns_per_object_from_10x the slope
// from the 10x frame. slope_vs_1x_10x is a size's slope from 1x over the 1x-10x slope and line_ratio its
// frame over the straight line through the 1x and 10x frames: both are 1 when the frame grows linearly with
// the objects and about 10 at 100x when it grows with their square. linearity compares each size's slope with
// the next smaller size's. The sizes run in order, so one run of the benchmark holds every ratio.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "platform/bench_clock.h"
#include "player_session.h"

namespace trackway {
namespace {

namespace fs = std::filesystem;
using bench::Clock;
using bench::ProcessCpuSeconds;
using bench::Seconds;

constexpr const char* kTrackPrefabs = "track/";
// The copies stand in rows this far apart beside the level (which spans about 40 units across).
constexpr float kCopySpacing = 100.0f;

// A content folder like the shipped one whose demo scene holds `copies` times the track objects.
struct ScaledContent {
  std::string dir;
  int trackObjects = 0;
};

ScaledContent MakeContent(int copies) {
  const fs::path shipped = TRACKWAY_CONTENT_DIR;
  const fs::path dir = fs::temp_directory_path() / ("trackway-level-bench/x" + std::to_string(copies));
  fs::remove_all(dir);
  fs::create_directories(dir / "scenes");
  for (const auto& entry : fs::directory_iterator(shipped))
    if (entry.path().filename() != "scenes")
      fs::create_directory_symlink(entry.path(), dir / entry.path().filename());
  for (const auto& entry : fs::directory_iterator(shipped / "scenes"))
    if (entry.path().filename() != "demo.scene.json")
      fs::create_symlink(entry.path(), dir / "scenes" / entry.path().filename());
  std::ifstream in(shipped / "scenes" / "demo.scene.json");
  nlohmann::json scene = nlohmann::json::parse(in);
  nlohmann::json& objects = scene["objects"];
  std::vector<nlohmann::json> originals;
  for (const auto& o : objects)
    if (o.contains("prefab") && o["prefab"].get<std::string>().starts_with(kTrackPrefabs))
      originals.push_back(o);
  ScaledContent out{dir.string(), static_cast<int>(originals.size()) * copies};
  for (int k = 1; k < copies; ++k) {
    for (size_t i = 0; i < originals.size(); ++i) {
      nlohmann::json copy = originals[i];
      copy["id"] = 1000000 + k * 1000 + static_cast<int>(i);
      copy["name"] = copy.value("name", std::string("Copy")) + "_" + std::to_string(k);
      copy["position"][2] = copy["position"][2].get<float>() + kCopySpacing * static_cast<float>(k);
      objects.push_back(std::move(copy));
    }
  }
  std::ofstream(dir / "scenes" / "demo.scene.json") << scene.dump(1);
  return out;
}

// Sends the process's standard output to a file while it lives.
class StdoutToFile {
 public:
  explicit StdoutToFile(const std::string& path) {
    std::fflush(stdout);
    saved_ = dup(STDOUT_FILENO);
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(fd, STDOUT_FILENO);
    close(fd);
  }
  ~StdoutToFile() {
    std::fflush(stdout);
    dup2(saved_, STDOUT_FILENO);
    close(saved_);
  }

 private:
  int saved_ = -1;
};

std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

struct SizeResult {
  double frameSeconds = 0;
  int trackObjects = 0;
};
std::map<int, SizeResult>& Results() {
  static std::map<int, SizeResult> results;
  return results;
}

void BM_DemoRunWithCopiesOfTheTrackObjects(benchmark::State& state) {
  const int copies = static_cast<int>(state.range(0));
  const ScaledContent content = MakeContent(copies);
  const fs::path work = fs::temp_directory_path() / "trackway-level-bench";
  const std::string outputFile = (work / ("run-x" + std::to_string(copies) + ".txt")).string();
  double startup = 0, frames = 0, teardown = 0, simulated = 0;
  double cpuWhole = 0, cpuFrames = 0;
  int64_t frameCount = 0;
  for (auto _ : state) {
    const fs::path data = work / "data";
    fs::remove_all(data);
    fs::create_directories(data);
    PlayerOptions options;
    options.dataDir = data.string();
    options.contentDir = content.dir;
    // The demo level booted directly: the start scenes' logo, tutorial and menus are not part of its cost.
    options.scene = "demo";
    StdoutToFile capture(outputFile);
    const auto t0 = Clock::now();
    const double c0 = ProcessCpuSeconds();
    auto session = std::make_unique<PlayerSession>(options);
    if (auto err = session->Boot()) {
      state.SkipWithError(err->c_str());
      return;
    }
    const auto t1 = Clock::now();
    const double c1 = ProcessCpuSeconds();
    while (session->Running()) session->Step();
    const auto t2 = Clock::now();
    const double c2 = ProcessCpuSeconds();
    frameCount += session->frames();
    simulated += session->simulated();
    session->Finish();
    session.reset();
    const auto t3 = Clock::now();
    cpuWhole += ProcessCpuSeconds() - c0;
    cpuFrames += c2 - c1;
    startup += Seconds(t0, t1);
    frames += Seconds(t1, t2);
    teardown += Seconds(t2, t3);
  }
  const double runs = static_cast<double>(state.iterations());
  const double frame = frames / static_cast<double>(frameCount);
  state.counters["frame_us"] = 1e6 * frame;
  state.counters["budget_pct"] = 100.0 * frame * 30.0;
  state.counters["startup_ms"] = 1e3 * startup / runs;
  state.counters["teardown_ms"] = 1e3 * teardown / runs;
  state.counters["realtime_factor"] = simulated / (startup + frames + teardown);
  const double frameCpu = cpuFrames / static_cast<double>(frameCount);
  state.counters["frame_cpu_us"] = 1e6 * frameCpu;
  state.counters["cpu_realtime_factor"] = simulated / cpuWhole;
  state.counters["track_objects"] = content.trackObjects;
  state.counters["frame_ns_per_object"] = 1e9 * frameCpu / content.trackObjects;
  auto& results = Results();
  // Repetitions of a size keep its cheapest frame.
  if (auto [at, first] = results.try_emplace(copies, SizeResult{frameCpu, content.trackObjects});
      !first && frameCpu < at->second.frameSeconds)
    at->second.frameSeconds = frameCpu;
  const SizeResult& self = results[copies];
  auto slope = [](const SizeResult& from, const SizeResult& to) {
    return (to.frameSeconds - from.frameSeconds) / (to.trackObjects - from.trackObjects);
  };
  if (auto one = results.find(1); one != results.end() && copies > 1) {
    state.counters["same_run_as_1x"] =
        ReadFile(outputFile) == ReadFile((work / "run-x1.txt").string()) ? 1.0 : 0.0;
    state.counters["ns_per_track_object"] = 1e9 * slope(one->second, self);
    // The slope of the next smaller size measured, against which this one is compared.
    auto smaller = results.find(copies);
    if (smaller != results.begin() && std::prev(smaller)->first > 1) --smaller;
    state.counters["linearity"] = slope(one->second, self) / slope(one->second, smaller->second);
    if (auto ten = results.find(10); ten != results.end() && copies > 10) {
      const double base = slope(one->second, ten->second);
      state.counters["ns_per_object_from_10x"] = 1e9 * slope(ten->second, self);
      state.counters["slope_vs_1x_10x"] = slope(one->second, self) / base;
      state.counters["line_ratio"] =
          self.frameSeconds /
          (one->second.frameSeconds + base * (self.trackObjects - one->second.trackObjects));
    }
  }
}
BENCHMARK(BM_DemoRunWithCopiesOfTheTrackObjects)
    ->Arg(1)
    ->Arg(10)
    ->Arg(30)
    ->Arg(60)
    ->Arg(100)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace trackway
