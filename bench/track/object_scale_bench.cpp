// How the engine's costs grow with the number of objects.
//
// BM_StartupAndTeardownOfPickups: a scene of 1,000, 10,000 and 100,000 item pickups (each a root with its
// children, and each looking up the level's runner in Awake) is loaded, woken and started (one frame), then
// the engine ends with every root still in place. startup_ns_per_object and teardown_ns_per_object are the
// costs per pickup; per_object_vs_1k divides this size's per-pickup cost by the 1,000 pickups' cost (1 means
// linear; 10 at 10,000 pickups would mean quadratic). Each is given in wall time and in the main thread's CPU
// time (the _cpu_ counters), which other work on a loaded machine disturbs less.
//
// BM_DestroyingPickupsOneByOne: the same scenes of 1,000, 10,000 and 100,000 pickups, each root destroyed by
// its own Object::Destroy in one frame. destroy_ns_per_object is that frame's cost per pickup,
// per_object_vs_1k as above.
//
// BM_SecondOfADeepChain: one simulated second (30 frames) of objects that each carry a behaviour, nested in
// one chain of parents, against the same number of objects side by side as roots in the same iterations.
// deep_vs_flat is the chain's time over the roots' (1 means the depth costs nothing).

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "flow/game_components.h"
#include "platform/bench_clock.h"
#include "platform/engine.h"
#include "platform/engine_areas.h"

namespace trackway {
namespace {

using bench::Clock;
using bench::Seconds;
using bench::ThreadCpuSeconds;

constexpr const char* kPickupPrefab = "track/pickups/item";
constexpr float kDt = 1.0f / 30.0f;

EngineOptions BenchEngineOptions() {
  EngineOptions options;
  options.dataDir = (std::filesystem::temp_directory_path() / "trackway-scale-bench").string();
  std::filesystem::create_directories(options.dataDir);
  return options;
}

std::string PickupScene(int count) {
  std::string text = "{\"objects\": [";
  for (int i = 0; i < count; ++i) {
    if (i) text += ",";
    text += "{\"id\": " + std::to_string(i + 1) + ", \"prefab\": \"" + kPickupPrefab + "\", \"position\": [" +
            std::to_string(i % 100 * 3) + ", 0, " + std::to_string(i / 100 * 3) + "]}";
  }
  return text + "]}";
}

// Wall and main-thread CPU seconds of one measured part.
struct Cost {
  double wall = 0, cpu = 0;
};

struct Stopwatch {
  Clock::time_point wall = Clock::now();
  double cpu = ThreadCpuSeconds();
  // Adds the time since the last lap (or the start) to cost.
  void Lap(Cost& cost) {
    const auto nowWall = Clock::now();
    const double nowCpu = ThreadCpuSeconds();
    cost.wall += Seconds(wall, nowWall);
    cost.cpu += nowCpu - cpu;
    wall = nowWall;
    cpu = nowCpu;
  }
};

// Sets NAME_ns_per_object (wall) and NAME_cpu_ns_per_object (the main thread's CPU time, which a loaded
// machine disturbs less), and for sizes past 1,000 the same per-object costs over the 1,000 pickups' ones
// (NAME_per_object_vs_1k, NAME_cpu_per_object_vs_1k).
void Report(benchmark::State& state, const std::string& name, int count, const Cost& total) {
  static std::map<std::string, std::map<int, Cost>> perObject;
  const double objects = static_cast<double>(state.iterations()) * count;
  const Cost each{total.wall / objects, total.cpu / objects};
  state.counters[name + "_ns_per_object"] = 1e9 * each.wall;
  state.counters[name + "_cpu_ns_per_object"] = 1e9 * each.cpu;
  auto& sizes = perObject[name];
  sizes[count] = each;
  if (auto base = sizes.find(1000); base != sizes.end() && count > 1000) {
    state.counters[name + "_per_object_vs_1k"] = each.wall / base->second.wall;
    state.counters[name + "_cpu_per_object_vs_1k"] = each.cpu / base->second.cpu;
  }
}

void BM_StartupAndTeardownOfPickups(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const std::string scene = PickupScene(count);
  Cost startup, teardown;
  for (auto _ : state) {
    auto engine = std::make_unique<Engine>(BenchEngineOptions());
    InstallEngineAreas(*engine);
    RegisterGameComponents(engine->components());
    Stopwatch watch;
    if (auto err = engine->LoadSceneFromText(scene, "pickups.scene.json", LoadSceneMode::Single)) {
      state.SkipWithError(err->c_str());
      return;
    }
    engine->Frame(kDt);
    watch.Lap(startup);
    engine.reset();
    watch.Lap(teardown);
  }
  Report(state, "startup", count, startup);
  Report(state, "teardown", count, teardown);
}
BENCHMARK(BM_StartupAndTeardownOfPickups)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_DestroyingPickupsOneByOne(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const std::string scene = PickupScene(count);
  Cost destroy;
  for (auto _ : state) {
    auto engine = std::make_unique<Engine>(BenchEngineOptions());
    InstallEngineAreas(*engine);
    RegisterGameComponents(engine->components());
    if (auto err = engine->LoadSceneFromText(scene, "pickups.scene.json", LoadSceneMode::Single)) {
      state.SkipWithError(err->c_str());
      return;
    }
    engine->Frame(kDt);
    const std::vector<GameObject*> roots = SceneManager::GetActiveScene()->GetRootGameObjects();
    Stopwatch watch;
    for (GameObject* root : roots) Object::Destroy(root);
    engine->Frame(kDt);
    watch.Lap(destroy);
  }
  Report(state, "destroy", count, destroy);
}
BENCHMARK(BM_DestroyingPickupsOneByOne)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// A behaviour that is called every step and does nothing.
class IdleBehaviour : public MonoBehaviour {
  TRACKWAY_COMPONENT(IdleBehaviour, MonoBehaviour)

 public:
  void FixedUpdate() override { benchmark::ClobberMemory(); }
  void Update() override { benchmark::ClobberMemory(); }
};

double SimulatedSecond(int count, bool chain) {
  Engine engine(BenchEngineOptions());
  InstallEngineAreas(engine);
  Transform* parent = nullptr;
  for (int i = 0; i < count; ++i) {
    GameObject* go = GameObject::Create("link");
    if (chain && parent) go->transform()->SetParent(parent, false);
    go->AddComponent<IdleBehaviour>();
    parent = go->transform();
  }
  engine.Frame(kDt);  // the Starts
  const auto t0 = Clock::now();
  for (int i = 0; i < 30; ++i) engine.Frame(kDt);
  return Seconds(t0, Clock::now());
}

void BM_SecondOfADeepChain(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  double deep = 0, flat = 0;
  for (auto _ : state) {
    deep += SimulatedSecond(count, true);
    flat += SimulatedSecond(count, false);
  }
  state.counters["deep_vs_flat"] = deep / flat;
  state.counters["deep_ms"] = 1e3 * deep / static_cast<double>(state.iterations());
  state.counters["flat_ms"] = 1e3 * flat / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SecondOfADeepChain)->Arg(1000)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace trackway
