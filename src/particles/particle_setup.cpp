// Per-slot values drawn when a setting is applied, the emission flags and the emission clock.
#include "particles/particle_setup.h"

#include <algorithm>
#include <numeric>

#include "particles/particle_manager.h"
#include "particles/particle_simulator.h"

namespace trackway {

namespace {

// The sphere methods use min.x and max.x alone. Only the linear ones look at t, and an unknown
// method falls back to the box draw.
Vector3 DrawByMethod(ParticleRandom& random, int method, Vector3 min, Vector3 max, float t) {
  switch (method) {
    case kMethodSphereLinear: return ParticleSimulator::RandomInSphereLinear(random, min.x, max.x, t);
    case kMethodSphere: return ParticleSimulator::RandomInSphere(random, min.x, max.x);
    case kMethodLinear: return Vector3::Lerp(min, max, t);
    default: return ParticleSimulator::RandomVector3(random, min, max);
  }
}

// Fills one entry per cache slot, so out must hold count() vectors. The linear position is i / n
// and never reaches 1: four slots get 0, 0.25, 0.5 and 0.75.
void DrawVectors(ParticleSimulator& s, int method, Vector3 min, Vector3 max, Vector3* out) {
  const int n = s.cache->count();
  for (int i = 0; i < n; ++i)
    out[i] = DrawByMethod(s.random, method, min, max, static_cast<float>(i) / static_cast<float>(n));
}

// The cache and the engine particle array can differ in length; the smaller count keeps an index
// valid in both.
int Slots(const ParticleSimulator& s) {
  return s.cache ? std::min(s.cache->count(), static_cast<int>(s.particles.size())) : 0;
}

}  // namespace

// Storing the range as both setting and applied value keeps ApplySettingChanges from drawing new
// sizes again on its next pass.
void ParticleSetup::SetSizes(ParticleSimulator& s, float min, float max) {
  ParticleRandomShapes::RandomValues(s.cache->sizes, Slots(s), s.random, min, max);
  s.sizeMin = s.appliedSizeMin = min;
  s.sizeMax = s.appliedSizeMax = max;
}

void ParticleSetup::SetInitialRotations(ParticleSimulator& s, float min, float max) {
  const int n = Slots(s);
  ParticleRandomShapes::RandomValues(s.cache->initialRotations, n, s.random, min, max);
  // Current angles start over from the new draw, so the two arrays agree.
  std::copy(s.cache->initialRotations, s.cache->initialRotations + n, s.cache->currentRotations);
  s.rotationMin = s.appliedRotationMin = min;
  s.rotationMax = s.appliedRotationMax = max;
}

void ParticleSetup::SetRotationSpeeds(ParticleSimulator& s, float min, float max) {
  const int n = Slots(s);
  ParticleRandomShapes::RandomValues(s.cache->rotationSpeeds, n, s.random, min, max);
  // Drops the turn built up at the old speeds; the initial angles themselves are not redrawn.
  std::copy(s.cache->initialRotations, s.cache->initialRotations + n, s.cache->currentRotations);
  s.rotationSpeedMin = s.appliedRotationSpeedMin = min;
  s.rotationSpeedMax = s.appliedRotationSpeedMax = max;
}

void ParticleSetup::SetInitialVelocities(ParticleSimulator& s, Vector3 min, Vector3 max) {
  DrawVectors(s, s.initialVelocityMethod, min, max, s.cache->initialVelocities);
  s.initialVelocityMin = s.appliedInitialVelocityMin = min;
  s.initialVelocityMax = s.appliedInitialVelocityMax = max;
  // The method comes from the settings, not from a parameter. Recording it lets a change of method
  // alone trigger a new draw.
  s.appliedInitialVelocityMethod = s.initialVelocityMethod;
}

void ParticleSetup::SetInitialLocalVelocities(ParticleSimulator& s, Vector3 min, Vector3 max) {
  DrawVectors(s, s.initialLocalVelocityMethod, min, max, s.cache->initialLocalVelocities);
  s.initialLocalVelocityMin = s.appliedInitialLocalVelocityMin = min;
  s.initialLocalVelocityMax = s.appliedInitialLocalVelocityMax = max;
  s.appliedInitialLocalVelocityMethod = s.initialLocalVelocityMethod;
}

void ParticleSimulator::FillScatterOffsets() {
  ParticleCache& c = *cache;
  const int n = c.count();
  for (int i = 0; i < n; ++i) {
    if (!scatterSource) {
      // Clears offsets left from a time when scatter was on.
      c.scatterOffsets[i] = Vector3::zero();
      continue;
    }
    const float t = static_cast<float>(i) / static_cast<float>(n);
    switch (scatterMethod) {
      case kMethodBox: c.scatterOffsets[i] = RandomVector3(random, scatterMin, scatterMax); break;
      case kMethodLinear: c.scatterOffsets[i] = Vector3::Lerp(scatterMin, scatterMax, t); break;
      case kMethodSphere: c.scatterOffsets[i] = RandomInSphere(random, scatterMin.x, scatterMax.x); break;
      case kMethodSphereLinear:
        c.scatterOffsets[i] = RandomInSphereLinear(random, scatterMin.x, scatterMax.x, t);
        break;
      default: break;  // other methods keep the stored offsets
    }
  }
}

void ParticleSetup::SetLifetimeCuts(ParticleSimulator& s) {
  ParticleCache& c = *s.cache;
  for (int i = 0; i < c.count(); ++i)
    c.lifetimeCuts[i] =
        s.lifetimeMode == kLifetimeFull ? 0.0f : (s.lifetime - s.lifetimeMin) * s.random.NextFloat();
  s.appliedLifetimeMin = s.lifetimeMin;
  s.appliedLifetimeMode = s.lifetimeMode;
}

void ParticleSetup::SetEmissionFlags(ParticleSimulator& s) {
  if (!s.cache) return;
  ParticleCache& c = *s.cache;
  const int n = c.count();
  // Length of the emitting window at the end of the birth offsets. Lifetime 4 and rate 0.25 give
  // 1, so slots with an offset of 3 or more emit.
  const float lr = s.lifetime * s.emissionRate;
  for (int i = 0; i < n; ++i) {
    bool can;
    // Script sources get no automatic emission. A burst compares the rate with i / n instead of
    // offsets: rate 0.5 over four slots admits 0 and 1, as the comparison is strict.
    if (s.emissionRate == 0.0f || s.source == kSourceScript)
      can = false;
    else if (s.emissionPattern == kPatternBurst)
      can = s.emissionRate > static_cast<float>(i) / static_cast<float>(n) && s.emit;
    else
      can = c.birthOffsets[i] >= s.lifetime - lr ? s.emit : false;
    c.Set(i, kSlotCanEmit, can);
    // A slot that loses its permission keeps kSlotEmitted unless the source is a script; only
    // kSlotCanEmit changes for it.
    if (can)
      c.flags[i] |= kSlotEmitted | kSlotInUse;
    else if (s.source == kSourceScript)
      c.Set(i, kSlotEmitted, false);
  }
  s.appliedEmissionRate = s.emissionRate;
  s.active = true;
  s.allDead = false;
}

// Does nothing while the cache size differs from particleCount, which is the case until a resize
// has been carried out.
void ParticleSetup::RestartEmissionClock(ParticleSimulator& s) {
  if (!s.cache || s.cache->count() != s.particleCount || s.source == kSourceScript) return;
  s.NoteWorkingArrayEdit();
  ParticleCache& c = *s.cache;
  float start = ParticleManager::Now() + s.startDelay;
  // A start at or before time zero is replaced by one slightly ahead of the system's own clock.
  if (start <= 0.0f) start = s.systemTime + 0.1f;
  const int n = std::min(c.count(), static_cast<int>(s.particles.size()));
  for (int i = 0; i < c.count(); ++i) {
    // Births are set one lifetime back, so a slot's first death falls at start plus its offset.
    // With start 10, lifetime 4 and offset 1, birth is 7, death 11 and age 3.
    c.birthTimes[i] = start + c.birthOffsets[i] - s.lifetime;
    c.deathTimes[i] = s.lifetime + c.birthTimes[i];
    c.ages[i] = c.deathTimes[i] - c.birthOffsets[i] - c.birthTimes[i];
    if (i < n) {
      s.particles[static_cast<size_t>(i)].startLifetime = s.lifetime;
      s.particles[static_cast<size_t>(i)].startSize = 0.0f;
    }
    // Last and current source positions match, so no source movement can be derived from the jump
    // to the parking position.
    c.sourcePositions[i] = c.lastSourcePositions[i] = c.positions[i] = ParticleManager::ParkingPosition;
    c.flags[i] |= kSlotInUse | kSlotWasDead | kSlotDead;
    c.flags[i] &= ~kSlotCalculatedThisStep;
    if (!s.paused) c.flags[i] |= kSlotEmitted;
  }
  // All three clocks include the start delay: Now at 10 with a delay of 2 sets them to 12.
  s.systemTime = s.lastManagerTime = s.startTime = start;
  s.deltaTime = s.calcDeltaTime = 0.0f;
  s.firstStep = true;
  s.active = true;
  s.allDead = false;
}

// A looping system stopped for less than one lifetime keeps its slot times and only notes the gap.
// With lifetime 4, a stop at 10 and a resume at 11.5 store a delay of 1.5; a gap of 5 restarts the
// clock.
void ParticleSetup::ResumeEmissionClock(ParticleSimulator& s) {
  const float d = s.systemTime - s.stopTime;
  if (s.loop && d > 0.0f && d < s.lifetime && s.cache) {
    s.firstStep = true;
    ParticleCache& c = *s.cache;
    for (int i = 0; i < c.count(); ++i) {
      c.resumeDelays[i] = d;
      // The emitting share keeps its flag: a slot outside it must not start emitting after a short stop.
      c.flags[i] |= kSlotInUse;
      c.Set(i, kSlotEmitted, c.Has(i, kSlotCanEmit));
    }
    return;
  }
  RestartEmissionClock(s);
}

void ParticleSetup::QueueEmissionSchedule(ParticleSimulator& s, int pattern, float lifetime) {
  // A request made while a schedule or rebuild is pending is dropped, not kept for later.
  if (!s.enabled() || s.scheduleJobPending || s.cacheRebuildPending) return;
  // Set before the edit is handed over, so a second call is turned away even if the job has not
  // begun; StartupRoutine waits on this flag.
  s.scheduleJobPending = true;
  s.EditApart([pattern, lifetime](ParticleSimulator& sys) {
    sys.RunOrQueueOwnJob(
        [pattern, lifetime](ParticleSimulator& j) {
          ParticleSimulator::RunEmissionSchedule(j, pattern, lifetime);
        },
        "emission schedule");
  });
}

void ParticleSimulator::BuildFadeOrder() {
  const int n = cache->count();
  // Every entry starts at 0, and a mode not handled below leaves it so.
  cache->fadeOrder.assign(static_cast<size_t>(n), 0);
  auto& order = cache->fadeOrder;
  // Shuffling needs the ascending list first, since the swaps only rearrange what is there.
  if (fadeOrderMode == kFadeAscending || fadeOrderMode == kFadeShuffled)
    std::iota(order.begin(), order.end(), 0);
  if (fadeOrderMode == kFadeDescending)
    for (int i = 0; i < n; ++i) order[static_cast<size_t>(i)] = n - 1 - i;
  // Walks down from the last entry, swapping it with a drawn one. Swaps keep each slot index
  // present once; with fewer than two slots the loop does not run.
  if (fadeOrderMode == kFadeShuffled)
    for (int k = n - 1; k >= 1; --k)
      std::swap(order[static_cast<size_t>(k)], order[static_cast<size_t>(random.Next(0, k))]);
  cache->hasFadeOrder = true;
  appliedFadeOrderMode = fadeOrderMode;
}

}  // namespace trackway
