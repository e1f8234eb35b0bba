#pragma once
// Shared by the particle benchmarks: the machine's streaming bandwidth, measured once per run (the floor a
// memory-bound step cannot beat), and the typical system they simulate.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "particles/particle_config.h"
#include "particles/particle_simulator.h"
#include "particles/simplex_noise.h"
#include "platform/bench_clock.h"
#include "platform/core/game_object.h"
#include "platform/render/particle_system.h"
#include "platform/threading/worker_pool.h"

namespace trackway::bench {

// Bytes one live particle's step reads and writes in the typical set-up, each array element the step reads
// counted once and each it writes counted once, as a streaming copy reads half its bytes and writes half:
//  - read only: death and birth times, lifetime cut, start size, rotation speed (5 x 4) = 20;
//  - read and written: flags, age, rotation (3 x 4), source position, velocity, position (3 x 12) = 48,
//    twice = 96;
//  - written only (written before the step reads them): colour, visibility, current size (3 x 4), last source
//    position, position before the move, last position (3 x 12) = 48;
//  - the working engine particle (44 bytes), read and written = 88;
//  - the back published particle (44) and its published position (12), written as the step finishes the
//    slot = 56.
// 20 + 96 + 48 + 88 + 56 = 308.
inline constexpr double kBytesPerParticleStep = 308.0;

// The machine's one-minute load average (runnable threads of every process), -1 when unknown.
inline double MachineLoad() {
  double load[1] = {-1.0};
  return getloadavg(load, 1) == 1 ? load[0] : -1.0;
}

// Seconds for a plain streaming copy that reads and writes `bytes` in all (half each) split over the pool's
// threads, one job per thread, queued and awaited as the dispatch's jobs are (best of three, after one run
// that maps the pages). An inline pool copies on the calling thread.
inline double ParallelCopySeconds(WorkerPool& pool, double bytes) {
  const size_t half = static_cast<size_t>(bytes / 2.0);
  std::vector<char> from(half, 1), to(half, 0);
  const size_t jobs = static_cast<size_t>(std::max(pool.threadCount(), 1));
  const size_t share = (half + jobs - 1) / jobs;
  auto copy = [&] {
    for (size_t k = 0; k < jobs; ++k)
      pool.Queue([&, k] {
        const size_t begin = std::min(half, k * share), end = std::min(half, begin + share);
        std::memcpy(to.data() + begin, from.data() + begin, end - begin);
      });
    pool.WaitIdle();
  };
  copy();
  double best = 1e30;
  for (int round = 0; round < 3; ++round) {
    const auto t0 = Clock::now();
    copy();
    best = std::min(best, Seconds(t0, Clock::now()));
    benchmark::DoNotOptimize(to.data());
  }
  return best;
}

// The four-dimensional noise's per-thread speed with every pool thread evaluating it at once, against one
// thread alone (1: the machine loses nothing when all the workers calculate; below 1: what it loses, the
// most parallel efficiency the turbulence can reach). Each job evaluates the same points, which need no
// memory beyond the noise's tables; each figure is the best of five. An inline pool gives 1.
inline double NoiseCeiling(WorkerPool& pool) {
  constexpr int kPoints = 200000;
  auto evaluate = [] {
    double sum = 0.0;
    for (int k = 0; k < kPoints; ++k) {
      const double t = k * 0.0137;
      sum += SimplexNoise::Noise4(t, t * 0.71, t * 1.37, t * 0.29);
    }
    benchmark::DoNotOptimize(sum);
  };
  if (pool.runsInline()) return 1.0;
  const int jobs = pool.threadCount();
  double alone = 1e30, together = 1e30;
  for (int round = 0; round < 5; ++round) {
    auto t0 = Clock::now();
    evaluate();
    alone = std::min(alone, Seconds(t0, Clock::now()));
    t0 = Clock::now();
    for (int k = 0; k < jobs; ++k) pool.Queue(evaluate);
    pool.WaitIdle();
    together = std::min(together, Seconds(t0, Clock::now()));
  }
  return alone / together;
}

// Bytes per second of a triad a = b + s * c over three arrays of 64 MiB each (best of five).
inline double StreamBandwidth() {
  static const double bandwidth = [] {
    const size_t n = (64u << 20) / sizeof(double);
    std::vector<double> a(n, 0.0), b(n, 1.0), c(n, 2.0);
    double best = 0.0;
    for (int round = 0; round < 5; ++round) {
      const auto t0 = Clock::now();
      for (size_t i = 0; i < n; ++i) a[i] = b[i] + 0.5 * c[i];
      const auto t1 = Clock::now();
      benchmark::DoNotOptimize(a.data());
      best = std::max(best, 3.0 * sizeof(double) * static_cast<double>(n) / Seconds(t0, t1));
    }
    return best;
  }();
  return bandwidth;
}

// Free motion, gravity, damping, a speed limit, a size curve, a three-key colour gradient, looping; with
// turbulence, four-dimensional simplex noise inline.
inline void Typical(ParticleSimulator& p, int count, bool turbulence) {
  p.particleCount = count;
  p.lifetime = 2.0f;
  p.emissionPattern = kPatternRandom;
  p.gravity = {0.0f, 9.81f, 0.0f};
  p.damping = 0.3f;
  p.maxSpeed = 8.0f;
  p.initialVelocity = true;
  p.initialVelocityMin = {-2.0f, 3.0f, -2.0f};
  p.initialVelocityMax = {2.0f, 6.0f, 2.0f};
  p.compensateBirthTime = false;
  p.sizeOverLifetimeCurve = AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 0.2f);
  p.colorMode = kColorGradient;
  p.colorGradient.SetKeys(
      {{Color(1, 1, 0, 1), 0.0f}, {Color(1, 0.5f, 0, 1), 0.5f}, {Color(0.2f, 0.2f, 0.2f, 1), 1.0f}},
      {{1.0f, 0.0f}, {1.0f, 0.7f}, {0.0f, 1.0f}});
  p.turbulenceType = turbulence ? kTurbulenceSimplex : kTurbulenceNone;
  p.turbulenceStrength = turbulence ? 3.0f : 0.0f;
  p.turbulenceTimeScale = 0.5f;
}

// A typical system on its own object's transform source, simulating in world space, woken.
inline ParticleSimulator* TypicalSystem(int count, bool turbulence, int seed) {
  GameObject* go = GameObject::Create("System");
  go->SetActive(false);
  go->AddComponent<ParticleSystem>()->setSimulationSpace(ParticleSystemSimulationSpace::World);
  go->AddComponent<ParticleSystemRenderer>();
  auto* s = go->AddComponent<ParticleSimulator>();
  s->source = kSourceTransform;
  s->sourceTransform = go->transform();
  s->SetRandomSeed(seed);
  Typical(*s, count, turbulence);
  go->SetActive(true);
  return s;
}

}  // namespace trackway::bench
