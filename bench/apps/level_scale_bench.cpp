// The player's whole run of the demo level (loaded through the catalogue, its scripted steering, its
// reports), on the level as shipped and on copies of it with 10 to 1,000 times its track objects (the
// pickups, hazards and gates). The copies stand far to the side of the ridden path, so every size plays the
// same run; same_run_as_1x is 1 when the run's printed lines equal those of the shipped level.
//
// BM_DemoRunWithCopiesOfTheTrackObjects, one run per repetition: frame_us and budget_pct (a frame against
// the 33.3 ms of a frame at 30 fps), startup_ms (engine, scene load, every Awake), teardown_ms (quit and the
// engine's end), realtime_factor (simulated seconds over the wall time of the whole run, start-up included).
// The wall time includes the waits of the saves' flushes on the shared disk, which do not depend on the
// number of objects; frame_cpu_us and cpu_realtime_factor are the same measures in the process's CPU time,
// without those waits.
//
// BM_DemoRunLinearity, after the runs, one row per size: the frame per track object from the median CPU
// frame of each size's repetitions (every repetition is reported: a run makes one iteration, so the library
// makes no trial runs). frame_ns_per_object is the whole frame over the track objects, ns_per_track_object
// the cost of one more track object from the 1x frame (the slope from 1x), ns_per_object_from_10x the slope
// from the 10x frame. slope_vs_1x_10x is a size's slope from 1x over the 1x-10x slope and line_ratio its
// frame over the straight line through the 1x and 10x frames: both are 1 when the frame grows linearly with
// the objects and about 10 at 100x when it grows with their square. linearity compares each size's slope
// with the next smaller size's.
//
// BM_DemoRunDiskWaits: the shipped level played again and again over one data folder, as a player's device
// keeps it: the flushes of the files' data (data_syncs_*) and of folders (folder_syncs_*) of the first run on
// a fresh folder, of the second, and of the run from the third on that flushed the most; for that run
// also the files replaced (replaces_later: a store of unchanged bytes replaces nothing) and the moments
// whose folders were flushed together (sync_batches_later), against which data_syncs_later and
// folder_syncs_later are read; beside them realtime_factor, the median over the runs from the third on, and
// load_1min, the machine's load average as the runs ended.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/bench_clock.h"
#include "platform/core/content_folder.h"
#include "platform/storage/file_system.h"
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
  const fs::path shipped = ContentFolder::OfRunningProgram();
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

// The sizes played, and the repetitions of each (the largest plays for minutes, fewer times).
constexpr int kSizes[] = {1, 10, 30, 60, 100};
constexpr int kRepetitions = 5;
constexpr int kLargestSize = 1000;
constexpr int kLargestSizeRepetitions = 3;
// BM_DemoRunDiskWaits: the runs after the first two, over which its real-time factor is the median.
constexpr int kLaterRuns = 5;

const fs::path& WorkDir() {
  static const fs::path work = fs::temp_directory_path() / "trackway-level-bench";
  return work;
}

// An empty data folder of that name in the benchmark's own folder, as a first start finds it.
fs::path FreshDataFolder(const char* name) {
  const fs::path data = WorkDir() / name;
  fs::remove_all(data);
  fs::create_directories(data);
  return data;
}

// One whole run of the player: its parts in wall and CPU time, and the flushes it asked of the disk.
struct RunMeasures {
  double startup = 0, frames = 0, teardown = 0, simulated = 0;
  double cpuWhole = 0, cpuFrames = 0;
  int64_t frameCount = 0;
  int64_t dataSyncs = 0, folderSyncs = 0, replaces = 0, syncBatches = 0;
  double wall() const { return startup + frames + teardown; }
  double realtimeFactor() const { return simulated / wall(); }
};

// Plays the level of the content folder over the data folder, its printed lines into outputFile. A level
// given as the scene loads through the catalogue; the start scenes' logo, tutorial and menus are not part of
// its cost.
std::optional<std::string> PlayLevel(const std::string& scene, const std::string& contentDir,
                                     const fs::path& data, const std::string& outputFile, RunMeasures& out) {
  PlayerOptions options;
  options.dataDir = data.string();
  options.contentDir = contentDir;
  options.scene = scene;
  StdoutToFile capture(outputFile);
  const FileSystem::SyncCounts s0 = FileSystem::syncCounts();
  const auto t0 = Clock::now();
  const double c0 = ProcessCpuSeconds();
  auto session = std::make_unique<PlayerSession>(options);
  if (auto err = session->Boot()) return err;
  const auto t1 = Clock::now();
  const double c1 = ProcessCpuSeconds();
  while (session->Running()) session->Step();
  const auto t2 = Clock::now();
  const double c2 = ProcessCpuSeconds();
  out.frameCount = session->frames();
  out.simulated = session->simulated();
  session->Finish();
  session.reset();
  const auto t3 = Clock::now();
  const FileSystem::SyncCounts s1 = FileSystem::syncCounts();
  out.cpuWhole = ProcessCpuSeconds() - c0;
  out.cpuFrames = c2 - c1;
  out.startup = Seconds(t0, t1);
  out.frames = Seconds(t1, t2);
  out.teardown = Seconds(t2, t3);
  out.dataSyncs = s1.data - s0.data;
  out.folderSyncs = s1.folders - s0.folders;
  out.replaces = s1.replaces - s0.replaces;
  out.syncBatches = s1.batches - s0.batches;
  return std::nullopt;
}

std::optional<std::string> PlayDemo(const std::string& contentDir, const fs::path& data,
                                    const std::string& outputFile, RunMeasures& out) {
  return PlayLevel("demo", contentDir, data, outputFile, out);
}

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const size_t mid = values.size() / 2;
  return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

// The CPU frame of every run of each size.
struct SizeRuns {
  std::vector<double> frameSeconds;
  int trackObjects = 0;
};
std::map<int, SizeRuns>& Runs() {
  static std::map<int, SizeRuns> runs;
  return runs;
}

void BM_DemoRunWithCopiesOfTheTrackObjects(benchmark::State& state) {
  const int copies = static_cast<int>(state.range(0));
  const ScaledContent content = MakeContent(copies);
  const std::string outputFile = (WorkDir() / ("run-x" + std::to_string(copies) + ".txt")).string();
  RunMeasures sum;
  for (auto _ : state) {
    const fs::path data = FreshDataFolder("data");
    RunMeasures run;
    if (auto err = PlayDemo(content.dir, data, outputFile, run)) {
      state.SkipWithError(err->c_str());
      return;
    }
    sum.startup += run.startup;
    sum.frames += run.frames;
    sum.teardown += run.teardown;
    sum.simulated += run.simulated;
    sum.cpuWhole += run.cpuWhole;
    sum.cpuFrames += run.cpuFrames;
    sum.frameCount += run.frameCount;
  }
  const double runs = static_cast<double>(state.iterations());
  const double frame = sum.frames / static_cast<double>(sum.frameCount);
  state.counters["frame_us"] = 1e6 * frame;
  state.counters["budget_pct"] = 100.0 * frame * 30.0;
  state.counters["startup_ms"] = 1e3 * sum.startup / runs;
  state.counters["teardown_ms"] = 1e3 * sum.teardown / runs;
  state.counters["realtime_factor"] = sum.realtimeFactor();
  const double frameCpu = sum.cpuFrames / static_cast<double>(sum.frameCount);
  state.counters["frame_cpu_us"] = 1e6 * frameCpu;
  state.counters["cpu_realtime_factor"] = sum.simulated / sum.cpuWhole;
  state.counters["track_objects"] = content.trackObjects;
  state.counters["frame_ns_per_object"] = 1e9 * frameCpu / content.trackObjects;
  SizeRuns& size = Runs()[copies];
  size.trackObjects = content.trackObjects;
  size.frameSeconds.push_back(frameCpu);
  if (copies > 1 && fs::exists(WorkDir() / "run-x1.txt"))
    state.counters["same_run_as_1x"] =
        ReadFile(outputFile) == ReadFile((WorkDir() / "run-x1.txt").string()) ? 1.0 : 0.0;
}

void BM_DemoRunLinearity(benchmark::State& state) {
  const int copies = static_cast<int>(state.range(0));
  for (auto _ : state) {
  }
  struct Point {
    double frame = 0;
    int trackObjects = 0;
  };
  std::map<int, Point> medians;
  for (const auto& [c, runs] : Runs()) medians[c] = {Median(runs.frameSeconds), runs.trackObjects};
  const auto self = medians.find(copies);
  const auto one = medians.find(1);
  if (self == medians.end() || one == medians.end()) {
    state.SkipWithError("the runs of this size and of the shipped level come first");
    return;
  }
  auto slope = [](const Point& from, const Point& to) {
    return (to.frame - from.frame) / (to.trackObjects - from.trackObjects);
  };
  state.counters["track_objects"] = self->second.trackObjects;
  state.counters["repetitions"] = static_cast<double>(Runs()[copies].frameSeconds.size());
  state.counters["frame_cpu_us"] = 1e6 * self->second.frame;
  state.counters["frame_ns_per_object"] = 1e9 * self->second.frame / self->second.trackObjects;
  if (copies == 1) return;
  state.counters["ns_per_track_object"] = 1e9 * slope(one->second, self->second);
  // The slope of the next smaller size measured, against which this one is compared.
  auto smaller = std::prev(self);
  if (smaller->first == 1) smaller = self;
  state.counters["linearity"] = slope(one->second, self->second) / slope(one->second, smaller->second);
  if (auto ten = medians.find(10); ten != medians.end() && copies > 10) {
    const double base = slope(one->second, ten->second);
    state.counters["ns_per_object_from_10x"] = 1e9 * slope(ten->second, self->second);
    state.counters["slope_vs_1x_10x"] = slope(one->second, self->second) / base;
    state.counters["line_ratio"] =
        self->second.frame /
        (one->second.frame + base * (self->second.trackObjects - one->second.trackObjects));
  }
}

void BM_DemoRunDiskWaits(benchmark::State& state) {
  const std::string content = ContentFolder::OfRunningProgram();
  const std::string outputFile = (WorkDir() / "run-kept.txt").string();
  for (auto _ : state) {
    const fs::path data = FreshDataFolder("kept-data");
    std::vector<RunMeasures> runs(2 + kLaterRuns);
    for (RunMeasures& run : runs)
      if (auto err = PlayDemo(content, data, outputFile, run)) {
        state.SkipWithError(err->c_str());
        return;
      }
    state.counters["data_syncs_first"] = static_cast<double>(runs[0].dataSyncs);
    state.counters["folder_syncs_first"] = static_cast<double>(runs[0].folderSyncs);
    state.counters["data_syncs_second"] = static_cast<double>(runs[1].dataSyncs);
    state.counters["folder_syncs_second"] = static_cast<double>(runs[1].folderSyncs);
    // The counts of the later run with the most data flushes.
    const RunMeasures* most = &runs[2];
    std::vector<double> factors;
    for (size_t i = 2; i < runs.size(); ++i) {
      if (runs[i].dataSyncs + runs[i].folderSyncs > most->dataSyncs + most->folderSyncs) most = &runs[i];
      factors.push_back(runs[i].realtimeFactor());
    }
    state.counters["data_syncs_later"] = static_cast<double>(most->dataSyncs);
    state.counters["folder_syncs_later"] = static_cast<double>(most->folderSyncs);
    state.counters["replaces_later"] = static_cast<double>(most->replaces);
    state.counters["sync_batches_later"] = static_cast<double>(most->syncBatches);
    state.counters["realtime_factor"] = Median(factors);
    double load[1] = {0};
    state.counters["load_1min"] = getloadavg(load, 1) == 1 ? load[0] : -1;
  }
}

// The objects a scene file builds: its own and those of the prefabs it places (0 for a missing file).
size_t SceneObjects(const fs::path& content, const std::string& scene) {
  std::ifstream in(content / "scenes" / (scene + ".scene.json"));
  const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
  if (!doc.is_object() || !doc.contains("objects")) return 0;
  size_t n = 0;
  for (const auto& o : doc["objects"]) {
    ++n;
    if (!o.contains("prefab") || !o["prefab"].is_string()) continue;
    std::ifstream prefab(content / "resources" / (o["prefab"].get<std::string>() + ".prefab.json"));
    const nlohmann::json p = nlohmann::json::parse(prefab, nullptr, false);
    if (p.is_object() && p.contains("objects")) n += p["objects"].size() - 1;
  }
  return n;
}

// The level of the shipped catalogue (main and objective lists) whose scene builds the most objects.
std::pair<std::string, size_t> DensestCatalogueLevel() {
  const fs::path content = ContentFolder::OfRunningProgram();
  std::ifstream in(content / "resources" / "flow" / "level_catalogue.prefab.json");
  const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
  std::pair<std::string, size_t> densest{"demo", 0};
  if (!doc.is_object()) return densest;
  for (const auto& object : doc.value("objects", nlohmann::json::array()))
    for (const auto& component : object.value("components", nlohmann::json::array()))
      for (const char* list : {"Levels", "ObjectiveLevels"})
        for (const auto& level : component.value(list, nlohmann::json::array())) {
          const std::string name = level.value("Name", std::string());
          if (const size_t n = SceneObjects(content, name); n > densest.second) densest = {name, n};
        }
  return densest;
}

// The player's whole run of the densest catalogue level as shipped, beside the demo level's (the 1x size of
// the benchmark above, which runs first): its frame against the 33.3 ms budget, and frame_vs_demo, its CPU
// frame over the demo's.
void BM_DensestLevelRun(benchmark::State& state) {
  const auto [level, objects] = DensestCatalogueLevel();
  const std::string outputFile = (WorkDir() / "run-densest.txt").string();
  RunMeasures sum;
  for (auto _ : state) {
    const fs::path data = FreshDataFolder("data");
    RunMeasures run;
    if (auto err = PlayLevel(level, ContentFolder::OfRunningProgram(), data, outputFile, run)) {
      state.SkipWithError(err->c_str());
      return;
    }
    sum.frames += run.frames;
    sum.cpuFrames += run.cpuFrames;
    sum.frameCount += run.frameCount;
  }
  const double frame = sum.frames / static_cast<double>(sum.frameCount);
  const double frameCpu = sum.cpuFrames / static_cast<double>(sum.frameCount);
  state.SetLabel(level);
  state.counters["scene_objects"] = static_cast<double>(objects);
  state.counters["frame_us"] = 1e6 * frame;
  state.counters["budget_pct"] = 100.0 * frame * 30.0;
  state.counters["frame_cpu_us"] = 1e6 * frameCpu;
  state.counters["cpu_budget_pct"] = 100.0 * frameCpu * 30.0;
  if (auto demo = Runs().find(1); demo != Runs().end() && !demo->second.frameSeconds.empty())
    state.counters["frame_vs_demo"] = frameCpu / Median(demo->second.frameSeconds);
}

void SmallerSizes(benchmark::internal::Benchmark* b) {
  for (int copies : kSizes) b->Arg(copies);
}
void AllSizes(benchmark::internal::Benchmark* b) {
  SmallerSizes(b);
  b->Arg(kLargestSize);
}

BENCHMARK(BM_DemoRunWithCopiesOfTheTrackObjects)
    ->Apply(SmallerSizes)
    ->Iterations(1)
    ->Repetitions(kRepetitions)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DemoRunWithCopiesOfTheTrackObjects)
    ->Arg(kLargestSize)
    ->Iterations(1)
    ->Repetitions(kLargestSizeRepetitions)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DemoRunLinearity)->Apply(AllSizes)->Iterations(1);
BENCHMARK(BM_DemoRunDiskWaits)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DensestLevelRun)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace trackway
