// A whole frame of the open demo level with the player's craft riding the start straight, against a baseline
// measured in the same iterations: the same frame of the same scene with the craft and its rider switched
// off. The counter ratio_vs_baseline is the frame with the craft divided by the frame without it: what the
// craft's ground rays, edge checks, wall probes and the rider's steering and effects add to a level's frame.
// The anchor is held still (the runner's own update off) so that every frame rides the same stretch; the
// rider leans back and forth, so the side steps and their edge checks run too.

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

#include "flow/craft/craft_controller.h"
#include "flow/craft/rider.h"
#include "flow/game_components.h"
#include "flow/run/game_state.h"
#include "flow/run/track_runner.h"
#include "platform/bench_clock.h"
#include "platform/engine.h"
#include "platform/engine_areas.h"

namespace trackway {
namespace {

using bench::Clock;
using bench::Seconds;

void BM_CraftFrameOnTheDemoLevel(benchmark::State& state) {
  EngineOptions options;
  options.dataDir = (std::filesystem::temp_directory_path() / "trackway-bench").string();
  std::filesystem::create_directories(options.dataDir);
  Engine engine(options);
  InstallEngineAreas(engine);
  RegisterGameComponents(engine.components());
  if (auto err = engine.LoadSceneNow("demo")) {
    state.SkipWithError(err->c_str());
    return;
  }
  constexpr float kDt = 1.0f / 30.0f;
  engine.Frame(kDt);
  auto* craft = Object::FindObjectOfType<CraftController>();
  auto* rider = Object::FindObjectOfType<PlayerRider>();
  auto* runner = Object::FindObjectOfType<TrackRunner>();
  if (!craft || !rider || !runner || !GameState::Instance()) {
    state.SkipWithError("the demo level has no craft, rider, runner or game state");
    return;
  }
  runner->setEnabled(false);
  runner->transform()->setPosition({20.0f, 0.0f, 0.0f});
  GameState::Instance()->SetState(GameState::kRunning);
  for (int i = 0; i < 30; ++i) engine.Frame(kDt);

  constexpr int kFrames = 64;
  double ours = 0, baseline = 0;
  int frame = 0;
  for (auto _ : state) {
    craft->setEnabled(true);
    rider->setEnabled(true);
    const auto t0 = Clock::now();
    for (int i = 0; i < kFrames; ++i, ++frame) {
      // A gentle weave across the straight: two seconds each way.
      rider->Lean = (frame / 60) % 2 ? 2.0f : -2.0f;
      engine.Frame(kDt);
    }
    const auto t1 = Clock::now();
    craft->setEnabled(false);
    rider->setEnabled(false);
    const auto t2 = Clock::now();
    for (int i = 0; i < kFrames; ++i) engine.Frame(kDt);
    const auto t3 = Clock::now();
    ours += Seconds(t0, t1);
    baseline += Seconds(t2, t3);
  }
  benchmark::DoNotOptimize(craft->transform()->position());
  state.counters["ratio_vs_baseline"] = ours / baseline;
  state.counters["craft_frame_ns"] = 1e9 * ours / static_cast<double>(state.iterations() * kFrames);
  state.counters["baseline_frame_ns"] = 1e9 * baseline / static_cast<double>(state.iterations() * kFrames);
}
BENCHMARK(BM_CraftFrameOnTheDemoLevel);

}  // namespace
}  // namespace trackway
