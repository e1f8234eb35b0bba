// The track-spline kit's queries on a 200-point track, each against a baseline measured in the same
// iterations:
//   position at a fraction: the kit's table look-up against evaluating the cubic from the control points;
//   nearest fraction:       the kit's pruned search against a plain linear scan over the sampled points.
// The counter ratio_vs_baseline is the kit's time divided by the baseline's (below 1 means the kit is
// faster).

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>
#include <vector>

#include "platform/bench_clock.h"
#include "platform/engine.h"
#include "platform/engine_areas.h"
#include "platform/spline/track_spline.h"

namespace trackway {
namespace {

using bench::Clock;
using bench::Seconds;

// One engine for the benchmarks, holding a wavy closed track of 200 control points.
struct Track {
  std::unique_ptr<Engine> engine;
  TrackSpline* spline = nullptr;
  std::vector<Vector3> points;

  Track() {
    EngineOptions options;
    options.dataDir = (std::filesystem::temp_directory_path() / "trackway-bench").string();
    std::filesystem::create_directories(options.dataDir);
    engine = std::make_unique<Engine>(options);
    InstallEngineAreas(*engine);
    for (int i = 0; i < 200; ++i) {
      float a = 6.2831853f * static_cast<float>(i) / 200.0f;
      float r = 400.0f + 60.0f * std::sin(7.0f * a);
      points.push_back({r * std::cos(a), 15.0f * std::sin(3.0f * a), r * std::sin(a)});
    }
    spline = GameObject::Create("Track")->AddComponent<TrackSpline>();
    spline->ControlPoints = points;
    spline->Closed = true;
    spline->Refresh();
  }
  // The uniform Catmull-Rom of the closed control polygon, evaluated directly.
  Vector3 Evaluate(float fraction) const {
    const int n = static_cast<int>(points.size());
    float x = fraction * static_cast<float>(n);
    int i = std::min(static_cast<int>(x), n - 1);
    float t = x - static_cast<float>(i);
    const Vector3& p0 = points[static_cast<size_t>((i + n - 1) % n)];
    const Vector3& p1 = points[static_cast<size_t>(i)];
    const Vector3& p2 = points[static_cast<size_t>((i + 1) % n)];
    const Vector3& p3 = points[static_cast<size_t>((i + 2) % n)];
    float t2 = t * t, t3 = t2 * t;
    return 0.5f * ((2.0f * p1) + (p2 - p0) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                   (3.0f * p1 - p0 - 3.0f * p2 + p3) * t3);
  }
  // The baseline's nearest sample.
  float ScanNearest(const Vector3& p) const {
    const auto& samples = spline->samplePoints();
    float best = std::numeric_limits<float>::infinity();
    size_t at = 0;
    for (size_t i = 0; i < samples.size(); ++i) {
      float d = (samples[i] - p).sqrMagnitude();
      if (d < best) {
        best = d;
        at = i;
      }
    }
    return static_cast<float>(at) / static_cast<float>(samples.size() - 1);
  }
};

Track& TheTrack() {
  static Track track;
  return track;
}

std::vector<float> Fractions() {
  std::vector<float> out;
  for (int i = 0; i < 1024; ++i) out.push_back(std::fmod(static_cast<float>(i) * 0.618034f, 1.0f));
  return out;
}

std::vector<Vector3> QueryPoints() {
  RandomGenerator rng(11);
  std::vector<Vector3> out;
  for (int i = 0; i < 256; ++i)
    out.push_back({rng.Range(-500.0f, 500.0f), rng.Range(-20.0f, 20.0f), rng.Range(-500.0f, 500.0f)});
  return out;
}

void BM_SplinePositionAt(benchmark::State& state) {
  Track& track = TheTrack();
  const auto fractions = Fractions();
  double kit = 0, baseline = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    for (float f : fractions) benchmark::DoNotOptimize(track.spline->PositionAt(f));
    const auto t1 = Clock::now();
    for (float f : fractions) benchmark::DoNotOptimize(track.Evaluate(f));
    const auto t2 = Clock::now();
    kit += Seconds(t0, t1);
    baseline += Seconds(t1, t2);
  }
  state.counters["ratio_vs_baseline"] = kit / baseline;
  state.counters["kit_ns_per_query"] = 1e9 * kit / static_cast<double>(state.iterations() * fractions.size());
}
BENCHMARK(BM_SplinePositionAt);

void BM_SplineNearestFraction(benchmark::State& state) {
  Track& track = TheTrack();
  const auto queries = QueryPoints();
  double kit = 0, baseline = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    for (const Vector3& p : queries) benchmark::DoNotOptimize(track.spline->NearestFraction(p));
    const auto t1 = Clock::now();
    for (const Vector3& p : queries) benchmark::DoNotOptimize(track.ScanNearest(p));
    const auto t2 = Clock::now();
    kit += Seconds(t0, t1);
    baseline += Seconds(t1, t2);
  }
  state.counters["ratio_vs_baseline"] = kit / baseline;
  state.counters["kit_ns_per_query"] = 1e9 * kit / static_cast<double>(state.iterations() * queries.size());
  state.counters["samples"] = static_cast<double>(track.spline->samplePoints().size());
}
BENCHMARK(BM_SplineNearestFraction);

}  // namespace
}  // namespace trackway
