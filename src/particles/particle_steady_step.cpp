// The steady slots' step: a pass that sorts a block's slots and finds their lifetime fractions, then one that
// moves, sizes, colours and ages the steady ones.
#include "particles/particle_steady_step.h"

#include <algorithm>
#include <cmath>

#include "particles/particle_color.h"
#include "platform/math/mathf.h"

namespace trackway {

std::atomic<bool> ParticleSteadyStep::enabled_{true};

namespace {

// The flags a steady slot has all of, and those it has none of; a dead one (its death reported, it waits
// parked for its next birth) may also be frozen.
constexpr std::uint32_t kSteadyOn = kSlotInUse | kSlotEmitted;
constexpr std::uint32_t kSteadyOff = kSlotColorLocked | kSlotColorBlended;
constexpr std::uint32_t kMovingOff = kSteadyOff | kSlotFrozen | kSlotDead;

// What a block slot's turn is.
enum SlotTurn : std::uint8_t { kTurnGeneral = 0, kTurnMoving = 1, kTurnParked = 2 };

}  // namespace

int ParticleSteadyStep::RunBlock(const Settings& s, ParticleCache& c, ParticleSystem::Particle* engine,
                                 int first, int end, int* others) {
  const int n = end - first;
  float lifetimes[kBlockSlots], fractions[kBlockSlots];
  std::uint8_t turns[kBlockSlots];
  const float T = s.systemTime;
  // The lifetime fraction and the sort: the general step's tests, each as it words them, so a slot whose
  // values make any of them go the other way (NaN included) goes to the general step.
  for (int k = 0; k < n; ++k) {
    const int i = first + k;
    const std::uint32_t fl = c.flags[i];
    const float age = c.ages[i], birth = c.birthTimes[i];
    const float full = c.deathTimes[i] - birth;
    const float L = full - c.lifetimeCuts[i];
    const float q = age / L;
    fractions[k] = L > 0.0f ? Mathf::Clamp01(q) : 1.0f;
    lifetimes[k] = L;
    const bool steady = (fl & kSteadyOn) == kSteadyOn && (fl & kSteadyOff) == 0 && !(age <= 0.0f) &&
                        !(birth > T) && !(L <= 0.0f) && !(birth + age > T + L) && age < full;
    turns[k] = !steady                  ? kTurnGeneral
               : (fl & kMovingOff) == 0 ? kTurnMoving
               : (fl & kSlotDead) != 0  ? kTurnParked
                                        : kTurnGeneral;
  }
  int count = 0;
  const Vector3 gravityStep = s.gravity * s.dt;
  const float maxSpeedSq = s.maxSpeed * s.maxSpeed;
  const float move = s.velocityScale * s.dt;
  const float dampingStep = s.dt * s.damping;
  const float parkingY = s.parking.y;
  for (int k = 0; k < n; ++k) {
    const int i = first + k;
    const std::uint8_t turn = turns[k];
    if (turn == kTurnGeneral) {
      others[count++] = i;
      continue;
    }
    const std::uint32_t fl = c.flags[i];
    ParticleSystem::Particle& ep = engine[i];
    const float t = fractions[k], L = lifetimes[k];
    const float birth = c.birthTimes[i];
    const float full = c.deathTimes[i] - birth;

    c.visibility[i] = 1.0f;
    const Color32 colour = ParticleColor32(s.gradient->EvaluateInKeyForm(t));
    ep.startColor = colour;
    c.colors[i] = colour;

    // The source as the last step left it (the last source of a slot that does not move), and as it is now.
    const Vector3 lastSource = c.sourcePositions[i];
    Vector3 source = s.sourcePosition;
    if (s.scatter) source += Vector3::Scale(c.scatterOffsets[i], s.scatterScale);
    c.sourcePositions[i] = source;

    Vector3 p = s.parking;
    if (turn == kTurnParked) {
      // Its death was reported: it stays parked until its next birth.
      c.lastSourcePositions[i] = lastSource;
    } else {
      if (!(fl & kSlotSizeLocked)) {
        float size = c.sizes[i];
        if (s.sizeOverLifetime) size *= s.sizeOverLifetime->Evaluate(t);
        if (s.sizeByIndex)
          size *= s.sizeByIndex->Evaluate(static_cast<float>(i) / static_cast<float>(s.count));
        c.currentSizes[i] = size * s.sizeMultiplier;
      }
      Vector3 v = c.velocities[i];
      c.lastSourcePositions[i] = source;
      v -= gravityStep;
      if (s.turbulence) {
        c.velocities[i] = v;
        ParticleTurbulence::Apply(c, i, s.turbulencePass);
        v = c.velocities[i];
      }
      const float sq = v.sqrMagnitude();
      if (sq > maxSpeedSq) {
        const float mag = std::sqrt(sq);
        v = {v.x / mag * s.maxSpeed, v.y / mag * s.maxSpeed, v.z / mag * s.maxSpeed};
      }
      if (s.damping > 0.0f) v = Vector3::Lerp(v, Vector3::zero(), dampingStep);
      if (s.lock.lockX) v.x = 0.0f;
      if (s.lock.lockY) v.y = 0.0f;
      if (s.lock.lockZ) v.z = 0.0f;
      c.velocities[i] = v;
      p = c.positions[i];
      c.preMovePositions[i] = p;
      p += v * move;
      if (s.dt != 0.0f) c.currentRotations[i] += s.dt * c.rotationSpeeds[i];
      ep.setRotation(c.currentRotations[i]);
      c.lastPositions[i] = p;
    }

    const float F = L > 0.0f ? (T - birth) / L : 3.0f;
    const float age = T - birth;
    c.ages[i] = age;
    ep.remainingLifetime =
        Mathf::Clamp(L * (1.0f - F), s.minRemainingLifetime, std::max(full, s.minRemainingLifetime));
    if (s.cutDies && age > L) {
      ep.velocity = Vector3::zero();
      p = s.parking;
    }
    c.positions[i] = p;
    ep.startSize = ep.position.y == parkingY ? 0.0f : c.currentSizes[i];
    ep.position = p;
    c.flags[i] = (fl & ~kSlotHidden) | kSlotCalculatedThisStep;
  }
  return count;
}

}  // namespace trackway
