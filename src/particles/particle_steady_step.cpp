// The steady slots' step: a pass that sorts a block's slots and finds their lifetime fractions, then one that
// moves, sizes, colours and ages the steady ones.
#include "particles/particle_steady_step.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

#if defined(__SSE2__)
// Four lanes of one float each, side by side: lane by lane the scalar operations, in their order.
__m128 Select(__m128 mask, __m128 yes, __m128 no) {
  return _mm_or_ps(_mm_and_ps(mask, yes), _mm_andnot_ps(mask, no));
}
__m128i Select(__m128 mask, __m128i yes, __m128i no) {
  const __m128i m = _mm_castps_si128(mask);
  return _mm_or_si128(_mm_and_si128(m, yes), _mm_andnot_si128(m, no));
}

// values[index] in each lane (0 <= index < n).
inline __attribute__((always_inline)) __m128 Pick(const float* values, int n, __m128i index) {
  __m128 v = _mm_setzero_ps();
  for (int j = 0; j < n; ++j)
    v = _mm_or_ps(
        v, _mm_and_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(index, _mm_set1_epi32(j))), _mm_set1_ps(values[j])));
  return v;
}

// gradient_detail::Locate for four times t at once, each in [0, 1].
inline __attribute__((always_inline)) void Locate(const float* times, int n, bool fixed, __m128 t, __m128i& a,
                                                  __m128i& b, __m128& f) {
  const __m128 low = _mm_cmple_ps(t, _mm_set1_ps(times[0]));
  const __m128 high = _mm_cmpge_ps(t, _mm_set1_ps(times[n - 1]));
  // Inside the keys: the inner keys before t, counted.
  __m128i i = _mm_set1_epi32(1);
  for (int k = 1; k + 1 < n; ++k)
    i = _mm_sub_epi32(i, _mm_castps_si128(_mm_cmplt_ps(_mm_set1_ps(times[k]), t)));
  a = fixed ? i : _mm_sub_epi32(i, _mm_set1_epi32(1));
  b = i;
  const __m128i last = _mm_set1_epi32(n - 1), zero = _mm_setzero_si128();
  a = Select(low, zero, Select(high, last, a));
  b = Select(low, zero, Select(high, last, b));
  if (fixed) {
    f = _mm_setzero_ps();
    return;
  }
  const __m128 ta = Pick(times, n, a), tb = Pick(times, n, b);
  const __m128 span = _mm_sub_ps(tb, ta);
  f = Select(_mm_cmpgt_ps(span, _mm_setzero_ps()), _mm_div_ps(_mm_sub_ps(t, ta), span), _mm_set1_ps(1.0f));
  f = _mm_andnot_ps(_mm_or_ps(low, high), f);
}

// The channel at the located keys: ka + (kb - ka) * f.
inline __attribute__((always_inline)) __m128 Channel(const float* values, int n, __m128i a, __m128i b,
                                                     __m128 f) {
  const __m128 ka = Pick(values, n, a), kb = Pick(values, n, b);
  return _mm_add_ps(ka, _mm_mul_ps(_mm_sub_ps(kb, ka), f));
}

// ParticleColorByte of each lane, as a whole number.
__m128i ColorBytes(__m128 channel) {
  const __m128 positive = _mm_cmpgt_ps(channel, _mm_setzero_ps());
  const __m128i whole =
      _mm_cvttps_epi32(_mm_mul_ps(_mm_min_ps(channel, _mm_set1_ps(1.0f)), _mm_set1_ps(255.0f)));
  return _mm_and_si128(_mm_castps_si128(positive), whole);
}
#endif

// The colours of a block's count lifetime fractions (count a multiple of four), as
// ParticleColor32(gradient.EvaluateInKeyForm(t)) gives them.
void BlockColours(const ParticleSteadyStep::Settings& s, const float* fractions, int count,
                  Color32* colours) {
#if defined(__SSE2__)
  const ParticleSteadyStep::GradientKeys& keys = s.keys;
  for (int k = 0; k < count; k += 4) {
    __m128 t = _mm_loadu_ps(fractions + k);
    t = _mm_andnot_ps(_mm_cmpunord_ps(t, t), t);  // NaN gives 0
    t = Select(_mm_cmplt_ps(t, _mm_setzero_ps()), _mm_setzero_ps(), t);
    t = Select(_mm_cmpgt_ps(t, _mm_set1_ps(1.0f)), _mm_set1_ps(1.0f), t);
    __m128i a, b;
    __m128 f;
    Locate(keys.colourTimes, keys.colours, keys.fixed, t, a, b, f);
    const __m128i r = ColorBytes(Channel(keys.r, keys.colours, a, b, f));
    const __m128i g = ColorBytes(Channel(keys.g, keys.colours, a, b, f));
    const __m128i bl = ColorBytes(Channel(keys.b, keys.colours, a, b, f));
    Locate(keys.alphaTimes, keys.alphas, keys.fixed, t, a, b, f);
    const __m128i al = ColorBytes(Channel(keys.a, keys.alphas, a, b, f));
    const __m128i words = _mm_or_si128(_mm_or_si128(r, _mm_slli_epi32(g, 8)),
                                       _mm_or_si128(_mm_slli_epi32(bl, 16), _mm_slli_epi32(al, 24)));
    std::uint32_t lanes[4];
    _mm_storeu_si128(reinterpret_cast<__m128i*>(lanes), words);
    for (int j = 0; j < 4; ++j)
      colours[k + j] =
          Color32(static_cast<std::uint8_t>(lanes[j]), static_cast<std::uint8_t>(lanes[j] >> 8),
                  static_cast<std::uint8_t>(lanes[j] >> 16), static_cast<std::uint8_t>(lanes[j] >> 24));
  }
#else
  for (int k = 0; k < count; ++k) colours[k] = ParticleColor32(s.gradient->EvaluateInKeyForm(fractions[k]));
#endif
}

// The size curve at a block's count lifetime fractions (count a multiple of four), as
// curve.Evaluate(t) gives it.
void BlockSizeFactors(const ParticleSteadyStep::Settings& s, const float* fractions, int count,
                      float* factors) {
  const ParticleSteadyStep::PlainCurve& pc = s.sizeCurve;
#if defined(__SSE2__)
  if (pc.plain) {
    const __m128 first = _mm_set1_ps(pc.firstTime), last = _mm_set1_ps(pc.lastTime);
    const __m128 v0 = _mm_set1_ps(pc.firstValue), v1 = _mm_set1_ps(pc.lastValue);
    const __m128 span = _mm_set1_ps(pc.span);
    // The tangents scaled to the segment.
    const __m128 m0 = _mm_set1_ps(pc.firstTangent * pc.span), m1 = _mm_set1_ps(pc.lastTangent * pc.span);
    const __m128 one = _mm_set1_ps(1.0f), two = _mm_set1_ps(2.0f), three = _mm_set1_ps(3.0f);
    const __m128 minusTwo = _mm_set1_ps(-2.0f);
    for (int k = 0; k < count; k += 4) {
      __m128 t = _mm_loadu_ps(fractions + k);
      t = Select(_mm_cmpunord_ps(t, t), first, t);  // NaN reads as the first key's time
      if (_mm_movemask_ps(_mm_or_ps(_mm_cmplt_ps(t, first), _mm_cmpgt_ps(t, last))) != 0) {
        // Outside the keys the wrap modes decide: the curve itself.
        for (int j = 0; j < 4; ++j) factors[k + j] = s.sizeOverLifetime->Evaluate(fractions[k + j]);
        continue;
      }
      const __m128 u = _mm_div_ps(_mm_sub_ps(t, first), span);
      const __m128 u2 = _mm_mul_ps(u, u);
      const __m128 u3 = _mm_mul_ps(u2, u);
      const __m128 a = _mm_add_ps(_mm_sub_ps(_mm_mul_ps(two, u3), _mm_mul_ps(three, u2)), one);
      const __m128 b = _mm_add_ps(_mm_sub_ps(u3, _mm_mul_ps(two, u2)), u);
      const __m128 c = _mm_sub_ps(u3, u2);
      const __m128 d = _mm_add_ps(_mm_mul_ps(minusTwo, u3), _mm_mul_ps(three, u2));
      const __m128 inside = _mm_add_ps(
          _mm_add_ps(_mm_add_ps(_mm_mul_ps(a, v0), _mm_mul_ps(b, m0)), _mm_mul_ps(c, m1)), _mm_mul_ps(d, v1));
      const __m128 value = Select(_mm_cmple_ps(t, first), v0, Select(_mm_cmpge_ps(t, last), v1, inside));
      _mm_storeu_ps(factors + k, value);
    }
    return;
  }
#endif
  (void)pc;
  for (int k = 0; k < count; ++k) factors[k] = s.sizeOverLifetime->Evaluate(fractions[k]);
}

}  // namespace

void ParticleSteadyStep::Prepare(Settings& s) {
  s.sizeCurve = PlainCurve{};
  if (s.sizeOverLifetime && s.sizeOverLifetime->keys.size() == 2) {
    const Keyframe& k0 = s.sizeOverLifetime->keys[0];
    const Keyframe& k1 = s.sizeOverLifetime->keys[1];
    const float span = k1.time - k0.time;
    const bool weighted = (k0.weightedMode & static_cast<int>(WeightedMode::Out)) != 0 ||
                          (k1.weightedMode & static_cast<int>(WeightedMode::In)) != 0;
    if (span > 0.0f && !weighted && !std::isinf(k0.outTangent) && !std::isinf(k1.inTangent)) {
      PlainCurve& pc = s.sizeCurve;
      pc.plain = true;
      pc.firstTime = k0.time;
      pc.lastTime = k1.time;
      pc.span = span;
      pc.firstValue = k0.value;
      pc.lastValue = k1.value;
      pc.firstTangent = k0.outTangent;
      pc.lastTangent = k1.inTangent;
    }
  }
  GradientKeys& keys = s.keys;
  keys = GradientKeys{};
  if (!s.gradient) return;
  keys.fixed = s.gradient->mode == GradientMode::Fixed;
  const auto& ck = s.gradient->colorKeys;
  const auto& ak = s.gradient->alphaKeys;
  keys.colours = static_cast<int>(std::min<size_t>(ck.size(), Gradient::kMaxKeys));
  for (int j = 0; j < keys.colours; ++j) {
    keys.colourTimes[j] = ck[static_cast<size_t>(j)].time;
    keys.r[j] = ck[static_cast<size_t>(j)].color.r;
    keys.g[j] = ck[static_cast<size_t>(j)].color.g;
    keys.b[j] = ck[static_cast<size_t>(j)].color.b;
  }
  if (keys.colours == 0) {
    keys.colours = 1;
    keys.r[0] = keys.g[0] = keys.b[0] = 1.0f;
  }
  keys.alphas = static_cast<int>(std::min<size_t>(ak.size(), Gradient::kMaxKeys));
  for (int j = 0; j < keys.alphas; ++j) {
    keys.alphaTimes[j] = ak[static_cast<size_t>(j)].time;
    keys.a[j] = ak[static_cast<size_t>(j)].alpha;
  }
  if (keys.alphas == 0) {
    keys.alphas = 1;
    keys.a[0] = 1.0f;
  }
}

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
  // Every lane of the last group of four reads a fraction.
  const int padded = (n + 3) / 4 * 4;
  for (int k = n; k < padded; ++k) fractions[k] = 0.0f;
  Color32 colours[kBlockSlots];
  BlockColours(s, fractions, padded, colours);
  float sizeFactors[kBlockSlots];
  if (s.sizeOverLifetime) BlockSizeFactors(s, fractions, padded, sizeFactors);

  // The settings as locals: the slots' arrays, written below, cannot then be taken to alias them.
  const float dt = s.dt;
  const Vector3 gravityStep = s.gravity * dt;
  const float maxSpeed = s.maxSpeed, maxSpeedSq = maxSpeed * maxSpeed;
  const float move = s.velocityScale * dt;
  const bool damp = s.damping > 0.0f;
  const float dampingStep = dt * s.damping;
  const Vector3 parking = s.parking, sourcePosition = s.sourcePosition, scatterScale = s.scatterScale;
  const bool scatter = s.scatter, sizeOverLifetime = s.sizeOverLifetime != nullptr, turbulence = s.turbulence;
  const bool cutDies = s.cutDies, rotate = dt != 0.0f;
  const ParticleAxisLock lock = s.lock;
  const float sizeMultiplier = s.sizeMultiplier, minRemaining = s.minRemainingLifetime;
  const AnimationCurve* sizeByIndex = s.sizeByIndex;
  const float slotCount = static_cast<float>(s.count);
  int count = 0;
  for (int k = 0; k < n; ++k) {
    const int i = first + k;
    const std::uint8_t turn = turns[k];
    if (turn == kTurnGeneral) {
      others[count++] = i;
      continue;
    }
    const std::uint32_t fl = c.flags[i];
    ParticleSystem::Particle& ep = engine[i];
    const float L = lifetimes[k];
    const float birth = c.birthTimes[i];
    const float full = c.deathTimes[i] - birth;

    c.visibility[i] = 1.0f;
    const Color32 colour = colours[k];
    ep.startColor = colour;
    c.colors[i] = colour;

    // The source as the last step left it (the last source of a slot that does not move), and as it is now.
    const Vector3 lastSource = c.sourcePositions[i];
    Vector3 source = sourcePosition;
    if (scatter) source += Vector3::Scale(c.scatterOffsets[i], scatterScale);
    c.sourcePositions[i] = source;

    Vector3 p = parking;
    if (turn == kTurnParked) {
      // Its death was reported: it stays parked until its next birth.
      c.lastSourcePositions[i] = lastSource;
    } else {
      if (!(fl & kSlotSizeLocked)) {
        float size = c.sizes[i];
        if (sizeOverLifetime) size *= sizeFactors[k];
        if (sizeByIndex) size *= sizeByIndex->Evaluate(static_cast<float>(i) / slotCount);
        c.currentSizes[i] = size * sizeMultiplier;
      }
      Vector3 v = c.velocities[i];
      c.lastSourcePositions[i] = source;
      v -= gravityStep;
      if (turbulence) {
        c.velocities[i] = v;
        ParticleTurbulence::Apply(c, i, s.turbulencePass);
        v = c.velocities[i];
      }
      // The speed limit, computed for every slot and kept where it holds (no branch to mispredict).
      const float sq = v.sqrMagnitude();
      const float mag = std::sqrt(sq);
      const Vector3 limited{v.x / mag * maxSpeed, v.y / mag * maxSpeed, v.z / mag * maxSpeed};
      const bool over = sq > maxSpeedSq;
      v = {over ? limited.x : v.x, over ? limited.y : v.y, over ? limited.z : v.z};
      if (damp) v = Vector3::Lerp(v, Vector3::zero(), dampingStep);
      if (lock.lockX) v.x = 0.0f;
      if (lock.lockY) v.y = 0.0f;
      if (lock.lockZ) v.z = 0.0f;
      c.velocities[i] = v;
      p = c.positions[i];
      c.preMovePositions[i] = p;
      p += v * move;
      if (rotate) c.currentRotations[i] += dt * c.rotationSpeeds[i];
      ep.setRotation(c.currentRotations[i]);
      c.lastPositions[i] = p;
    }

    const float F = L > 0.0f ? (T - birth) / L : 3.0f;
    const float age = T - birth;
    c.ages[i] = age;
    ep.remainingLifetime = Mathf::Clamp(L * (1.0f - F), minRemaining, std::max(full, minRemaining));
    if (cutDies && age > L) {
      ep.velocity = Vector3::zero();
      p = parking;
    }
    c.positions[i] = p;
    ep.startSize = ep.position.y == parking.y ? 0.0f : c.currentSizes[i];
    ep.position = p;
    c.flags[i] = (fl & ~kSlotHidden) | kSlotCalculatedThisStep;
  }
  return count;
}

}  // namespace trackway
