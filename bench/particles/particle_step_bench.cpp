// Cost of one calculation step of one particle system, per particle, for 10k, 100k and 1M slots in a typical
// set-up (free motion, gravity, damping, a speed limit, a size curve, a three-key colour gradient, looping),
// and the same with four-dimensional simplex turbulence inline. Measured in the same run against:
//  - a plain single-thread loop over arrays doing the same arithmetic (overhead = framework / plain loop);
//  - a memory-bandwidth floor: a triad over arrays far larger than the last-level cache gives the bytes per
//    second the machine streams; at the bytes a particle-step touches (kBytesPerParticleStep, the published
//    copy included) that is the least a step can cost (floor fraction = floor / framework, 1 would be the
//    machine's limit).
// The machine may be shared: each case also gives the load average at its start (`load`).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "particles/particle_bench_support.h"
#include "particles/particle_manager.h"
#include "particles/particle_simulator.h"
#include "particles/simplex_noise.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/engine_areas.h"

namespace trackway {
namespace {

using bench::Clock;
using bench::kBytesPerParticleStep;
using bench::Seconds;
using bench::StreamBandwidth;
constexpr float kStep = 1.0f / 60.0f;

struct Bench {
  std::unique_ptr<Engine> engine;
  ParticleSimulator* system = nullptr;
  Bench(int count, bool turbulence) {
    engine = std::make_unique<Engine>();
    InstallEngineAreas(*engine);
    GameObject::Create("Manager")->AddComponent<ParticleManager>()->threadMode = kThreadInline;
    system = bench::TypicalSystem(count, turbulence, 11);
    for (int i = 0; i < 120 && !(system->IsReady() && ParticleManager::GlobalTime > 2.5f); ++i)
      engine->Frame(kStep);
  }
};

// The same arithmetic as the framework's step for this set-up, over plain arrays.
struct PlainLoop {
  std::vector<Vector3> positions, velocities, sources;
  std::vector<float> births, deaths, ages, sizes, currentSizes;
  std::vector<ParticleSystem::Particle> out;
  AnimationCurve sizeCurve = AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 0.2f);
  Gradient gradient;
  float time = 0.0f;
  explicit PlainLoop(int n)
      : positions(n),
        velocities(n, Vector3(1, 4, 0)),
        sources(n),
        births(n),
        deaths(n),
        ages(n),
        sizes(n, 1.0f),
        currentSizes(n),
        out(n) {
    for (int i = 0; i < n; ++i) {
      births[static_cast<size_t>(i)] = -2.0f * static_cast<float>(i) / static_cast<float>(n);
      deaths[static_cast<size_t>(i)] = births[static_cast<size_t>(i)] + 2.0f;
    }
    gradient.SetKeys(
        {{Color(1, 1, 0, 1), 0.0f}, {Color(1, 0.5f, 0, 1), 0.5f}, {Color(0.2f, 0.2f, 0.2f, 1), 1.0f}},
        {{1.0f, 0.0f}, {1.0f, 0.7f}, {0.0f, 1.0f}});
  }
  void Step(bool turbulence) {
    time += kStep;
    const float dt = kStep;
    const Vector3 g(0.0f, 9.81f, 0.0f);
    const size_t n = positions.size();
    for (size_t i = 0; i < n; ++i) {
      const float L = deaths[i] - births[i];
      const float t = Mathf::Clamp01(ages[i] / L);
      out[i].startColor = Color32(gradient.Evaluate(t));
      Vector3 v = velocities[i];
      if (ages[i] > 0.0f) {
        currentSizes[i] = sizes[i] * sizeCurve.Evaluate(t);
        v -= g * dt;
        if (turbulence) {
          const Vector3 P = positions[i];
          const double x = (P.x + 1.0) * 1.0, y = (P.y + 2.0) * 1.0, z = (P.z + 3.0) * 1.0, w = time * 0.5;
          v.x += static_cast<float>(SimplexNoise::Noise4(x, y, z, w) * 3.0 * dt);
          v.y += static_cast<float>(SimplexNoise::Noise4(y, x, z, w) * 3.0 * dt);
          v.z += static_cast<float>(SimplexNoise::Noise4(z, x, y, w) * 3.0 * dt);
        }
        if (v.sqrMagnitude() > 64.0f) v = Vector3::ClampMagnitude(v, 8.0f);
        v = Vector3::Lerp(v, Vector3::zero(), dt * 0.3f);
        positions[i] += v * dt;
        velocities[i] = v;
      }
      if (ages[i] >= L) {
        births[i] = deaths[i];
        deaths[i] += 2.0f;
        ages[i] = 0.0f;
        positions[i] = sources[i];
        velocities[i] = Vector3(1, 4, 0);
      } else {
        ages[i] = time - births[i];
        out[i].remainingLifetime = Mathf::Clamp(L - ages[i], 0.08f, L);
      }
      out[i].startSize = currentSizes[i];
      out[i].position = positions[i];
    }
  }
};

void BM_ParticleStep(benchmark::State& state) {
  state.counters["load"] = bench::MachineLoad();
  const int n = static_cast<int>(state.range(0));
  const bool turbulence = state.range(1) != 0;
  Bench bench(n, turbulence);
  PlainLoop plain(n);
  for (int k = 0; k < 3; ++k) plain.Step(turbulence);  // past the newborns' first step, as the system is
  ParticleSimulator& s = *bench.system;
  double framework = 0.0, loop = 0.0;
  for (auto _ : state) {
    ParticleManager::GlobalTime += kStep;
    s.clockTime = ParticleManager::GlobalTime;
    const auto t0 = Clock::now();
    ParticleSimulator::CalculateParticles(s);
    const auto t1 = Clock::now();
    plain.Step(turbulence);
    const auto t2 = Clock::now();
    benchmark::DoNotOptimize(s.particles.data());
    benchmark::DoNotOptimize(plain.out.data());
    framework += Seconds(t0, t1);
    loop += Seconds(t1, t2);
  }
  const double steps = static_cast<double>(state.iterations()) * n;
  const double frameworkNs = framework / steps * 1e9;
  const double loopNs = loop / steps * 1e9;
  const double floorNs = kBytesPerParticleStep / StreamBandwidth() * 1e9;
  state.counters["ns_per_particle"] = frameworkNs;
  state.counters["plain_loop_ns"] = loopNs;
  state.counters["overhead_ratio"] = frameworkNs / loopNs;
  state.counters["floor_ns"] = floorNs;
  state.counters["floor_fraction"] = floorNs / frameworkNs;
  state.counters["cache_bytes_per_slot"] = static_cast<double>(s.cache->bytes()) / n;
}
BENCHMARK(BM_ParticleStep)
    ->ArgsProduct({{10000, 100000, 1000000}, {0, 1}})
    ->ArgNames({"slots", "turbulence"})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.5);

}  // namespace
}  // namespace trackway
