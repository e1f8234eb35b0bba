#pragma once
// The step of a system's steady slots in the usual set-up, a block of slots at a time: a slot in use, in
// the middle of its life (born, not newborn, not at its end, not parked, frozen or dead), of a system that
// emits from one transform without laps, moves freely and colours by a gradient over the lifetime. Every
// setting the step would check per slot is read once per step, and eight slots go through the arithmetic
// side by side (AVX2), without those checks; each slot gets the same floating-point operations, in the same
// order, as the general step gives it, so both give the same bits. The other slots of a block are left to
// the general step, and so is every slot where the processor has no AVX2.
#include <atomic>
#include <cstdint>

#include "particles/particle_cache.h"
#include "particles/particle_turbulence.h"
#include "platform/math/animation_curve.h"
#include "platform/math/gradient.h"
#include "platform/math/vector3.h"
#include "platform/render/particle_system.h"

namespace trackway {

class ParticleSteadyStep {
 public:
  // Slots a block holds: its arrays stay in the first-level cache from its lanes' pass through its general
  // slots' turns to its copy into the publication.
  static constexpr int kBlockSlots = 64;

  // A gradient's keys as the lanes read them: at most Gradient::kMaxKeys of each kind, no colour keys as one
  // white key, no alpha keys as one key of 1 (the values an empty list gives).
  struct GradientKeys {
    int colours = 0, alphas = 0;
    bool fixed = false;
    float colourTimes[Gradient::kMaxKeys] = {}, r[Gradient::kMaxKeys] = {}, g[Gradient::kMaxKeys] = {},
          b[Gradient::kMaxKeys] = {};
    float alphaTimes[Gradient::kMaxKeys] = {}, a[Gradient::kMaxKeys] = {};
  };

  // A curve of two keys in order whose segment is a plain cubic (no weights, no steps), as the lanes read it;
  // `plain` false for any other curve, which they evaluate as it is.
  struct PlainCurve {
    bool plain = false;
    float firstTime = 0.0f, lastTime = 0.0f, span = 0.0f;
    float firstValue = 0.0f, lastValue = 0.0f, firstTangent = 0.0f, lastTangent = 0.0f;
  };

  // What the step reads of its system, once per step.
  struct Settings {
    float systemTime = 0.0f, dt = 0.0f;
    // The system's slot count (the size by index divides by it).
    int count = 0;
    // The gravity as the slot's transform turns it, and the speed limit, damping and velocity scale.
    Vector3 gravity;
    float maxSpeed = 0.0f, damping = 0.0f, velocityScale = 1.0f;
    ParticleAxisLock lock;
    // The source: the transform's position, and the scatter scale when scattering.
    Vector3 sourcePosition;
    bool scatter = false;
    Vector3 scatterScale;
    // The colour over the lifetime (keys in SetKeys' form), and its keys as the colour pass reads them
    // (Prepare fills them).
    const Gradient* gradient = nullptr;
    GradientKeys keys;
    // The size curves, null when off.
    const AnimationCurve* sizeOverLifetime = nullptr;
    PlainCurve sizeCurve;
    const AnimationCurve* sizeByIndex = nullptr;
    float sizeMultiplier = 1.0f;
    float minRemainingLifetime = 0.0f;
    // A slot past its cut lifetime dies.
    bool cutDies = false;
    // The turbulence runs inline in the step.
    bool turbulence = false;
    ParticleTurbulence::Pass turbulencePass;
    Vector3 parking;
  };

  // Fills the settings' tables from the settings they are read from (once per step).
  static void Prepare(Settings& settings);

  // Steps the steady slots from first up to (not including) end, at most kBlockSlots of them; writes the
  // other slots' indices, in order, to others and returns their number (the general step takes them).
  // Only where Supported().
  static int RunBlock(const Settings& settings, ParticleCache& c, ParticleSystem::Particle* engine, int first,
                      int end, int* others);

  // Whether the processor runs the steady slots' lanes.
  static bool Supported();
  // Whether steps use the steady slots' loop (on by default where supported; off, every slot takes the
  // general step: the reference both must agree with).
  static bool Enabled() { return enabled_.load(std::memory_order_relaxed) && Supported(); }
  static void SetEnabled(bool on) { enabled_.store(on, std::memory_order_relaxed); }

 private:
  static std::atomic<bool> enabled_;
};

}  // namespace trackway
