// The emission schedule, the slot revival and the prewarm.
#include <algorithm>

#include "particles/particle_manager.h"
#include "particles/particle_simulator.h"
#include "platform/core/transform.h"

namespace trackway {

// Gives each slot a birth offset within the lifetime, chosen by the pattern, then rebuilds the
// emission flags and restarts the clock from those offsets. Script-driven systems, and patterns
// without a case here, keep the zero offsets of the fill, so their slots share one birth moment.
void ParticleSetup::RunEmissionSchedule(ParticleSimulator& s, int pattern, float newLifetime) {
  // Whatever happens below, the pending mark goes.
  struct Release {
    // PrewarmRoutine waits on this mark and the manager skips a system that carries it, so it must
    // also fall on the early return for a missing cache.
    ParticleSimulator& s;
    ~Release() { s.scheduleJobPending = false; }
  } release{s};
  if (!s.cache) return;
  s.lifetime = newLifetime;
  SetLifetimeCuts(s);
  std::shared_ptr<ParticleCache> held = s.cache;  // the arrays stay while this job works on them
  ParticleCache& c = *held;
  const int n = c.count();
  std::fill(c.birthOffsets, c.birthOffsets + n, 0.0f);
  // A system that does not loop uses 95% of its spread: with spread 1 and lifetime 2 the cycle is
  // 1.9 instead of 2.
  const float spread = s.loop ? s.emissionSpread : s.emissionSpread * 0.95f;
  if (s.source != kSourceScript && n > 0) {
    const float cycle = spread * s.lifetime;
    switch (pattern) {
      case kPatternRandom:
        for (int k = 0; k < n; ++k) c.birthOffsets[k] = cycle * s.random.NextFloat();
        break;
      case kPatternShuffled:
      case kPatternEven:
        // Four slots and a cycle of 2 give 0, 0.5, 1 and 1.5, so no offset reaches the cycle's
        // end. The shuffled pattern then swaps these same values between slots, which keeps the
        // even spacing.
        for (int k = 0; k < n; ++k) c.birthOffsets[k] = static_cast<float>(k) / static_cast<float>(n) * cycle;
        if (pattern == kPatternShuffled)
          for (int k = n - 1; k >= 1; --k) std::swap(c.birthOffsets[k], c.birthOffsets[s.random.Next(0, k)]);
        break;
      case kPatternEvenReverse:
        for (int k = 0; k < n; ++k)
          c.birthOffsets[n - 1 - k] = static_cast<float>(k) / static_cast<float>(n) * cycle;
        break;
      case kPatternNearestFirst:
      case kPatternFarthestFirst: {
        // The clamped index is written back to the setting. The check for n > 0 above keeps the
        // upper bound from being negative.
        s.distanceOriginParticle = std::clamp(s.distanceOriginParticle, 0, n - 1);
        Vector3 origin = Vector3::zero();
        if (s.distanceOrigin == kOriginParticle)
          origin = c.sourcePositions[s.distanceOriginParticle];
        else if (s.distanceOrigin == kOriginPoint)
          origin = s.distanceOriginPoint;
        else if (s.distanceOrigin == kOriginTransform)
          origin = s.originPosition;
        float largest = 0.0f;
        for (int k = 0; k < n; ++k)
          largest = std::max(largest, (c.sourcePositions[k] - origin).sqrMagnitude());
        const float span = (spread - 0.001f) * s.lifetime;
        for (int k = 0; k < n; ++k) {
          // The ratio is of squared distances: with the farthest slot at distance 2, one at
          // distance 1 gets 1/4, not 1/2. When all slots lie on the origin, `largest` is 0 and the
          // offsets become 0 without a division.
          const float f = largest > 0.0f ? (c.sourcePositions[k] - origin).sqrMagnitude() / largest : 0.0f;
          c.birthOffsets[k] = largest > 0.0f ? (pattern == kPatternNearestFirst ? Mathf::Lerp(0.0f, span, f)
                                                                                : Mathf::Lerp(span, 0.0f, f))
                                             : 0.0f;
        }
        break;
      }
      case kPatternCurve:
        for (int k = 0; k < n; ++k)
          c.birthOffsets[k] = s.emissionSpread * s.lifetime *
                              s.emissionPatternCurve.Evaluate(static_cast<float>(k) / static_cast<float>(n));
        break;
      default: break;
    }
  }
  SetEmissionFlags(s);
  RestartEmissionClock(s);
  s.RememberAppliedSchedule();
  s.calculated = true;
  s.deltaTime = 0.0f;
  s.systemTime = s.lastManagerTime = ParticleManager::Now();
}

void ParticleSetup::RunSlotRevival(ParticleSimulator& s, bool reschedule) {
  if (!s.cache) return;
  ParticleCache& c = *s.cache;
  for (int i = 0; i < c.count(); ++i) {
    // Slots are only added to the emitted and in-use sets here. With a reschedule the in-use bit
    // is left as it was and the emission clock is resumed instead.
    c.flags[i] |= kSlotEmitted;
    if (!reschedule) c.flags[i] |= kSlotInUse;
  }
  if (reschedule) ResumeEmissionClock(s);
  s.stopTime = 0.0f;
}

void ParticleSimulator::PrewarmStep(int steps, float fraction) {
  // A lifetime of 2, a fraction of 1 and 10 steps give 0.2 per step. Zero steps give a step of
  // zero instead of a division by zero.
  const float dt = steps > 0 ? lifetime * fraction / static_cast<float>(steps) : 0.0f;
  deltaTime = calcDeltaTime = dt;
  systemTime += dt;
  CalculateParticles(*this);
  if (IsTurbulenceEligible() && stepTurbulenceMode_ == kThreadOneForAll) {
    const ParticleTurbulence::Pass pass =
        TurbulencePass(turbulenceType, dt, turbulenceTimeScale, turbulenceScale, turbulenceStrength);
    for (int i = 0; i < particleCount && cache && i < cache->count(); ++i)
      ParticleTurbulence::Apply(*cache, i, pass);
  }
}

void ParticleSimulator::StartPrewarm(int steps, float fraction) {
  StartCoroutine(PrewarmRoutine(steps, fraction));
}

// Prepares on the coroutine's side, runs the steps as a job of the system, and polls flags between
// the stages. `paused` stays up throughout, which makes the manager's update pass the system over
// while the job writes its arrays.
Coroutine ParticleSimulator::PrewarmRoutine(int steps, float fraction) {
  if (paused || loadingSnapshot) co_return;
  if (source == kSourceSkinnedMesh || IsTurbulenceEligible()) co_await NextFrame{};
  paused = true;
  // A step still in flight ends first: the preparation below and the prewarm job write its arrays.
  co_await WaitWhile{[this]() -> bool {
    return cacheRebuildPending || scheduleJobPending || HasOutstandingWork() || IsCalculating();
  }};
  steps = std::clamp(steps, 0, particle_config::kMaxPrewarmSteps);
  prepared = PrepareFrame(*this);
  if (prepared) {
    systemTime = lastManagerTime = ParticleManager::GlobalTime;
    if (emissionPattern == kPatternNearestFirst || emissionPattern == kPatternFarthestFirst) {
      if (distanceOrigin == kOriginTransform && distanceOriginTransform) {
        // The transform is read here and reduced to a plain position, in the system's own space if
        // it is local, which is all the schedule job reads.
        const Vector3 p = distanceOriginTransform->position();
        originPosition = localSpace ? transform()->InverseTransformPoint(p) : p;
      }
      // The distances need the source points: a burst schedule places every slot, then the distance
      // schedule orders the births by them.
      for (const int pattern : {static_cast<int>(kPatternBurst), emissionPattern}) {
        // The schedule ends by setting systemTime to the manager's present time, so the time from
        // before is put back after each of the two passes.
        const float savedTime = systemTime;
        QueueEmissionSchedule(*this, pattern, lifetime);
        co_await WaitWhile{[this]() -> bool { return scheduleJobPending; }};
        systemTime = savedTime;
        if (cache)
          for (int i = 0; i < std::min(particleCount, cache->count()); ++i) UpdateSourcePosition(i);
      }
    }
    co_await WaitWhile{[this]() -> bool { return scheduleJobPending; }};
    if (steps > 0) {
      // Raised before the job is queued: a job that ended first would find nothing to lower, and
      // the wait at the end would never finish.
      prewarmRunning_ = true;
      QueueOwnJob(
          [steps, fraction](ParticleSimulator& s) {
            struct Release {
              ParticleSimulator& s;
              ~Release() { s.prewarmRunning_ = false; }
            } release{s};
            for (int counter = 0; counter <= steps; ++counter) s.PrewarmStep(steps, fraction);
            if (s.applyOnMainThread && s.inheritMovement && s.cache)
              std::copy(s.cache->sourcePositions, s.cache->sourcePositions + s.cache->count(),
                        s.cache->lastSourcePositions);
          },
          "prewarm");
    }
  }
  // Passes at once when no job was queued, so a failed preparation or a count of zero steps also
  // lifts the pause.
  co_await WaitWhile{[this]() -> bool { return prewarmRunning_; }};
  paused = false;
}

}  // namespace trackway
