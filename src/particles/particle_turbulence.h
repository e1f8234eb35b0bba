#pragma once
// The particle turbulence: the noise force added to each slot's velocity (simplex noise in three
// dimensions, or four with time, or Perlin noise), and the records of the chunked jobs that spread a system's
// own turbulence pass over the workers.
#include <memory>
#include <vector>

#include "particles/particle_cache.h"
#include "particles/particle_config.h"
#include "particles/particle_dispatch_job.h"
#include "particles/particle_settings.h"
#include "particles/simplex_noise.h"
#include "platform/math/animation_curve.h"
#include "platform/math/mathf.h"

namespace trackway {

class ParticleTurbulence {
 public:
  // The settings of one pass.
  struct Pass {
    int type = kTurbulenceNone;
    float dt = 0.0f, timeScale = 0.0f, scale = 0.0f, strength = 0.0f;
    // The system's clock.
    float time = 0.0f;
    // The system's own turbulence strength: the Perlin noise acts only while it is above 0.
    float systemStrength = 0.0f;
    // The weight over the slot's lifetime, or null for 1.
    const AnimationCurve* lifetimeCurve = nullptr;
    ParticleAxisLock lock;
  };

  // Adds slot i's turbulence to its velocity (a slot in use and not parked).
  static void Apply(ParticleCache& c, int i, const Pass& pass);
  // Every unfrozen slot from first up to (not including) end.
  static void Run(ParticleCache& c, int first, int end, const Pass& pass) {
    for (int i = first < 0 ? 0 : first; i < end; ++i)
      if (!c.Has(i, kSlotFrozen)) Apply(c, i, pass);
  }

  // The chunks of a system's own pass over slots, each of at most particle_config::kTurbulenceChunkSlots.
  static int Chunks(int slots) {
    constexpr int chunk = particle_config::kTurbulenceChunkSlots;
    return slots > chunk ? (slots + chunk - 1) / chunk : 1;
  }
  // The record of chunk k, the records grown to hold it (main thread, no chunk of the system in flight).
  ParticleJob& ChunkRecord(int k) {
    while (static_cast<int>(chunkJobs_.size()) <= k) chunkJobs_.push_back(std::make_unique<ParticleJob>());
    return *chunkJobs_[static_cast<size_t>(k)];
  }

 private:
  std::vector<std::unique_ptr<ParticleJob>> chunkJobs_;
};

inline void ParticleTurbulence::Apply(ParticleCache& c, int i, const Pass& pass) {
  if (!c.Has(i, kSlotInUse)) return;
  const Vector3 P = c.positions[i];
  if (P.y == particle_config::kParkingPosition.y) return;
  Vector3& V = c.velocities[i];
  const float T = pass.time;
  const float scale = pass.scale, timeScale = pass.timeScale, strength = pass.strength, dt = pass.dt;
  auto weight = [&](float& h) {
    h = 1.0f;
    if (!pass.lifetimeCurve) return true;
    const float L = c.deathTimes[i] - c.birthTimes[i] - c.lifetimeCuts[i];
    h = pass.lifetimeCurve->Evaluate(L > 0.0f ? Mathf::Clamp01(c.ages[i] / L) : 1.0f);
    return h > 0.0f;
  };
  const ParticleAxisLock& lock = pass.lock;
  if (pass.type == kTurbulenceSimplex) {
    const double x = (static_cast<double>(P.x) + 1.0) * scale, y = (static_cast<double>(P.y) + 2.0) * scale,
                 z = (static_cast<double>(P.z) + 3.0) * scale;
    if (timeScale > 0.0f) {
      float h;
      if (!weight(h)) return;
      const double tau = static_cast<double>(T) * timeScale;
      if (!lock.lockX) V.x += h * static_cast<float>(SimplexNoise::Noise4(x, y, z, tau) * strength * dt);
      if (!lock.lockY) V.y += h * static_cast<float>(SimplexNoise::Noise4(y, x, z, tau) * strength * dt);
      if (!lock.lockZ) V.z += h * static_cast<float>(SimplexNoise::Noise4(z, x, y, tau) * strength * dt);
    } else {
      if (!lock.lockX) V.x += static_cast<float>(SimplexNoise::Noise3(x, y, z) * strength * dt);
      if (!lock.lockY) V.y += static_cast<float>(SimplexNoise::Noise3(y, x, z) * strength * dt);
      if (!lock.lockZ) V.z += static_cast<float>(SimplexNoise::Noise3(z, x, y) * strength * dt);
    }
    return;
  }
  if (pass.type == kTurbulenceNone) return;
  float h;
  if (!weight(h)) return;
  if (!(pass.systemStrength > 0.0f)) return;
  const float ts = T * timeScale;
  if (!lock.lockX) V.x += h * ((Mathf::PerlinNoise(ts, P.z * scale) - 0.5f) * strength * dt);
  if (!lock.lockY) V.y += h * ((Mathf::PerlinNoise(ts, P.x * scale) - 0.5f) * strength * dt);
  if (!lock.lockZ) V.z += h * ((Mathf::PerlinNoise(ts, P.y * scale) - 0.5f) * strength * dt);
}

}  // namespace trackway
