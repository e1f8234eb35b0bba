// The track runner's per-frame cost on a closed 200-point track, cruising, against a baseline measured in the
// same iterations: the bare work of moving an anchor by one frame (the kit's move through connections plus
// the anchor's position and rotation). The counter ratio_vs_baseline is the runner's time divided by the
// baseline's: what the runner's state handling, distance keeping and easing cost on top of the move.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "flow/game_components.h"
#include "flow/run/game_state.h"
#include "flow/run/track_runner.h"
#include "platform/bench_clock.h"
#include "platform/engine.h"
#include "platform/engine_areas.h"
#include "platform/spline/track_spline.h"

namespace trackway {
namespace {

using bench::Clock;
using bench::Seconds;

std::string LoopPoints() {
  std::string out = "[";
  for (int i = 0; i < 200; ++i) {
    float a = 6.2831853f * static_cast<float>(i) / 200.0f;
    float r = 400.0f + 60.0f * std::sin(7.0f * a);
    out += (i ? "," : "") + std::string("[") + std::to_string(r * std::cos(a)) + ",0," +
           std::to_string(r * std::sin(a)) + "]";
  }
  return out + "]";
}

void BM_TrackRunnerFrame(benchmark::State& state) {
  EngineOptions options;
  options.dataDir = (std::filesystem::temp_directory_path() / "trackway-bench").string();
  std::filesystem::create_directories(options.dataDir);
  Engine engine(options);
  InstallEngineAreas(engine);
  RegisterGameComponents(engine.components());
  const std::string scene = R"({"objects": [
    {"id": 1, "name": "Level", "components": [{"type": "GameState", "DistanceSpeedup": true}, {"type": "RunStats"}]},
    {"id": 2, "name": "Loop", "components": [{"type": "TrackSpline", "Closed": true, "ControlPoints": )" +
                            LoopPoints() + R"(}]},
    {"id": 3, "name": "Runner", "components": [{"type": "TrackRunner", "Spline": {"ref": 2, "type": "TrackSpline"},
      "Craft": {"ref": 4, "type": "CraftController"}}]},
    {"id": 4, "name": "Craft", "parent": 3, "components": [{"type": "CraftController"}]},
    {"id": 5, "name": "Anchor"}]})";
  if (auto err = engine.LoadSceneFromText(scene, "bench.scene.json")) {
    state.SkipWithError(err->c_str());
    return;
  }
  engine.Frame(1.0f / 30.0f);
  auto* runner = Object::FindObjectOfType<TrackRunner>();
  runner->StartRun();
  for (int i = 0; i < 40; ++i) engine.Frame(1.0f / 30.0f);

  Transform* anchor = GameObject::Find("Anchor")->transform();
  TrackSpline* loop = runner->Spline.get();
  float fraction = 0.0f;
  const std::vector<std::string> tags = runner->JunctionTags();
  double ours = 0, baseline = 0;
  constexpr int kFrames = 256;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    for (int i = 0; i < kFrames; ++i) runner->Update();
    const auto t1 = Clock::now();
    for (int i = 0; i < kFrames; ++i) {
      TrackSpline* s = loop;
      int direction = 1;
      Vector3 p = loop->MoveThroughConnections(s, fraction, direction, 1.0f, SplineClamping::Clamp, tags);
      anchor->setPosition(p);
      anchor->setRotation(s->OrientationAt(fraction));
      if (fraction >= 1.0f) fraction = 0.0f;
    }
    const auto t2 = Clock::now();
    ours += Seconds(t0, t1);
    baseline += Seconds(t1, t2);
  }
  benchmark::DoNotOptimize(runner->TotalDistance);
  state.counters["ratio_vs_baseline"] = ours / baseline;
  state.counters["runner_ns_per_frame"] = 1e9 * ours / static_cast<double>(state.iterations() * kFrames);
}
BENCHMARK(BM_TrackRunnerFrame);

}  // namespace
}  // namespace trackway
