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
enum SlotTurn : std::uint8_t { kTurnGeneral = 0, kTurnMoving = 1, kTurnParked = 2, kTurnDone = 3 };

// The turn of the moving and parked slots, as the block's loops read it.
struct Motion {
  float T = 0.0f, dt = 0.0f;
  Vector3 gravityStep;
  float maxSpeed = 0.0f, maxSpeedSq = 0.0f, move = 0.0f;
  bool damp = false;
  // The damping's lerp fraction, clamped as the lerp clamps it.
  float dampingStep = 0.0f;
  Vector3 parking, sourcePosition, scatterScale;
  bool scatter = false, sizeOverLifetime = false, turbulence = false, cutDies = false, rotate = false;
  ParticleAxisLock lock;
  float sizeMultiplier = 1.0f, minRemaining = 0.0f;
  const AnimationCurve* sizeByIndex = nullptr;
  float slotCount = 0.0f;
};

#if defined(__SSE2__)
// Four lanes of one float each, side by side: lane by lane the scalar operations, in their order.
__m128 Select(__m128 mask, __m128 yes, __m128 no) {
  return _mm_or_ps(_mm_and_ps(mask, yes), _mm_andnot_ps(mask, no));
}
__m128i Select(__m128 mask, __m128i yes, __m128i no) {
  const __m128i m = _mm_castps_si128(mask);
  return _mm_or_si128(_mm_and_si128(m, yes), _mm_andnot_si128(m, no));
}

// values[index] in each lane (0 <= index < N; N of 0 reads the count from n).
template <int N>
inline __attribute__((always_inline)) __m128 Pick(const float* values, int n, __m128i index) {
  const int count = N > 0 ? N : n;
  __m128 v = _mm_setzero_ps();
  for (int j = 0; j < count; ++j)
    v = _mm_or_ps(
        v, _mm_and_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(index, _mm_set1_epi32(j))), _mm_set1_ps(values[j])));
  return v;
}

// gradient_detail::Locate for four times t at once, each in [0, 1], over N keys (N of 0: n keys).
template <int N>
inline __attribute__((always_inline)) void Locate(const float* times, int n, bool fixed, __m128 t, __m128i& a,
                                                  __m128i& b, __m128& f) {
  const int count = N > 0 ? N : n;
  const __m128 low = _mm_cmple_ps(t, _mm_set1_ps(times[0]));
  const __m128 high = _mm_cmpge_ps(t, _mm_set1_ps(times[count - 1]));
  // Inside the keys: the inner keys before t, counted.
  __m128i i = _mm_set1_epi32(1);
  for (int k = 1; k + 1 < count; ++k)
    i = _mm_sub_epi32(i, _mm_castps_si128(_mm_cmplt_ps(_mm_set1_ps(times[k]), t)));
  a = fixed ? i : _mm_sub_epi32(i, _mm_set1_epi32(1));
  b = i;
  const __m128i last = _mm_set1_epi32(count - 1), zero = _mm_setzero_si128();
  a = Select(low, zero, Select(high, last, a));
  b = Select(low, zero, Select(high, last, b));
  if (fixed) {
    f = _mm_setzero_ps();
    return;
  }
  const __m128 ta = Pick<N>(times, n, a), tb = Pick<N>(times, n, b);
  const __m128 span = _mm_sub_ps(tb, ta);
  f = Select(_mm_cmpgt_ps(span, _mm_setzero_ps()), _mm_div_ps(_mm_sub_ps(t, ta), span), _mm_set1_ps(1.0f));
  f = _mm_andnot_ps(_mm_or_ps(low, high), f);
}

// The channel at the located keys: ka + (kb - ka) * f.
template <int N>
inline __attribute__((always_inline)) __m128 Channel(const float* values, int n, __m128i a, __m128i b,
                                                     __m128 f) {
  const __m128 ka = Pick<N>(values, n, a), kb = Pick<N>(values, n, b);
  return _mm_add_ps(ka, _mm_mul_ps(_mm_sub_ps(kb, ka), f));
}

// ParticleColorByte of each lane, as a whole number.
inline __attribute__((always_inline)) __m128i ColorBytes(__m128 channel) {
  const __m128 positive = _mm_cmpgt_ps(channel, _mm_setzero_ps());
  const __m128i whole =
      _mm_cvttps_epi32(_mm_mul_ps(_mm_min_ps(channel, _mm_set1_ps(1.0f)), _mm_set1_ps(255.0f)));
  return _mm_and_si128(_mm_castps_si128(positive), whole);
}

// BlockColours over NC colour and NA alpha keys (0: the keys' own counts).
template <int NC, int NA>
void ColoursOfKeys(const ParticleSteadyStep::GradientKeys& shared, const float* fractions, int count,
                   Color32* colours) {
  // A copy the colours written cannot be taken to alias.
  const ParticleSteadyStep::GradientKeys keys = shared;
  for (int k = 0; k < count; k += 4) {
    __m128 t = _mm_loadu_ps(fractions + k);
    t = _mm_andnot_ps(_mm_cmpunord_ps(t, t), t);  // NaN gives 0
    t = Select(_mm_cmplt_ps(t, _mm_setzero_ps()), _mm_setzero_ps(), t);
    t = Select(_mm_cmpgt_ps(t, _mm_set1_ps(1.0f)), _mm_set1_ps(1.0f), t);
    __m128i a, b;
    __m128 f;
    Locate<NC>(keys.colourTimes, keys.colours, keys.fixed, t, a, b, f);
    const __m128i r = ColorBytes(Channel<NC>(keys.r, keys.colours, a, b, f));
    const __m128i g = ColorBytes(Channel<NC>(keys.g, keys.colours, a, b, f));
    const __m128i bl = ColorBytes(Channel<NC>(keys.b, keys.colours, a, b, f));
    Locate<NA>(keys.alphaTimes, keys.alphas, keys.fixed, t, a, b, f);
    const __m128i al = ColorBytes(Channel<NA>(keys.a, keys.alphas, a, b, f));
    // Color32 holds r, g, b and a in that order: the bytes of a little-endian word.
    static_assert(sizeof(Color32) == 4);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(colours + k),
                     _mm_or_si128(_mm_or_si128(r, _mm_slli_epi32(g, 8)),
                                  _mm_or_si128(_mm_slli_epi32(bl, 16), _mm_slli_epi32(al, 24))));
  }
}

template <int NC>
void ColoursOfAlphaKeys(const ParticleSteadyStep::GradientKeys& keys, const float* fractions, int count,
                        Color32* colours) {
  switch (keys.alphas) {
    case 2: return ColoursOfKeys<NC, 2>(keys, fractions, count, colours);
    case 3: return ColoursOfKeys<NC, 3>(keys, fractions, count, colours);
    default: return ColoursOfKeys<NC, 0>(keys, fractions, count, colours);
  }
}
#endif

// The colours of a block's count lifetime fractions (count a multiple of four), as
// ParticleColor32(gradient.EvaluateInKeyForm(t)) gives them. The usual key counts have loops of their own.
void BlockColours(const ParticleSteadyStep::Settings& s, const float* fractions, int count,
                  Color32* colours) {
#if defined(__SSE2__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
  switch (s.keys.colours) {
    case 2: return ColoursOfAlphaKeys<2>(s.keys, fractions, count, colours);
    case 3: return ColoursOfAlphaKeys<3>(s.keys, fractions, count, colours);
    default: return ColoursOfAlphaKeys<0>(s.keys, fractions, count, colours);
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

#if defined(__SSE2__)
// Four Vector3 side by side as the x, y and z of four lanes.
struct Lanes3 {
  __m128 x, y, z;
};

// v[0..3], reading no float outside them.
Lanes3 Load3(const Vector3* v) {
  const float* f = &v[0].x;
  __m128 r0 = _mm_loadu_ps(f), r1 = _mm_loadu_ps(f + 3), r2 = _mm_loadu_ps(f + 6);
  const __m128 last = _mm_loadu_ps(f + 8);  // z2 x3 y3 z3
  __m128 r3 = _mm_shuffle_ps(last, last, _MM_SHUFFLE(0, 3, 2, 1));
  _MM_TRANSPOSE4_PS(r0, r1, r2, r3);
  return {r0, r1, r2};
}

// v[0..3] = lanes, writing no float outside them.
void Store3(Vector3* v, Lanes3 l) {
  float* f = &v[0].x;
  __m128 r0 = l.x, r1 = l.y, r2 = l.z, r3 = _mm_setzero_ps();
  _MM_TRANSPOSE4_PS(r0, r1, r2, r3);
  // Slots 0 to 2, each also writing the float after it (its successor's x, written again next), then slot 3
  // from z2 on.
  _mm_storeu_ps(f, r0);
  _mm_storeu_ps(f + 3, r1);
  _mm_storeu_ps(f + 6, r2);
  const __m128 t = _mm_shuffle_ps(r2, r3, _MM_SHUFFLE(0, 0, 2, 2));
  _mm_storeu_ps(f + 8, _mm_shuffle_ps(t, r3, _MM_SHUFFLE(2, 1, 2, 0)));
}

Lanes3 Select(__m128 mask, const Lanes3& yes, const Lanes3& no) {
  return {Select(mask, yes.x, no.x), Select(mask, yes.y, no.y), Select(mask, yes.z, no.z)};
}
Lanes3 Broadcast(Vector3 v) { return {_mm_set1_ps(v.x), _mm_set1_ps(v.y), _mm_set1_ps(v.z)}; }

// The lanes whose bit is set in bits.
__m128 LaneMask(int bits) {
  const __m128i lane = _mm_setr_epi32(1, 2, 4, 8);
  return _mm_castsi128_ps(_mm_cmpeq_epi32(_mm_and_si128(_mm_set1_epi32(bits), lane), lane));
}

// The turn of four slots from i, each moving (its bit in moving) or parked: lane by lane the scalar loop's
// operations in its order. k is slot i's place in the block's tables.
void StepFour(const Motion& m, const ParticleSteadyStep::Settings& s, ParticleCache& c,
              ParticleSystem::Particle* engine, int i, int k, int moving, const float* lifetimes,
              const Color32* colours, const float* sizeFactors) {
  const __m128 movingMask = LaneMask(moving);
  const __m128 zero = _mm_setzero_ps();
  const __m128i fl = _mm_loadu_si128(reinterpret_cast<const __m128i*>(c.flags + i));
  const __m128 L = _mm_loadu_ps(lifetimes + k);
  const __m128 birth = _mm_loadu_ps(c.birthTimes + i);
  const __m128 full = _mm_sub_ps(_mm_loadu_ps(c.deathTimes + i), birth);

  _mm_storeu_ps(c.visibility + i, _mm_set1_ps(1.0f));
  std::memcpy(c.colors + i, colours + k, 4 * sizeof(Color32));

  const Lanes3 lastSource = Load3(c.sourcePositions + i);
  Lanes3 source = Broadcast(m.sourcePosition);
  if (m.scatter) {
    const Lanes3 offset = Load3(c.scatterOffsets + i);
    source = {_mm_add_ps(source.x, _mm_mul_ps(offset.x, _mm_set1_ps(m.scatterScale.x))),
              _mm_add_ps(source.y, _mm_mul_ps(offset.y, _mm_set1_ps(m.scatterScale.y))),
              _mm_add_ps(source.z, _mm_mul_ps(offset.z, _mm_set1_ps(m.scatterScale.z)))};
  }
  Store3(c.sourcePositions + i, source);
  Store3(c.lastSourcePositions + i, Select(movingMask, source, lastSource));

  // Size: moving slots whose size is not locked.
  const __m128 oldSize = _mm_loadu_ps(c.currentSizes + i);
  const __m128 sizeFree = _mm_andnot_ps(
      _mm_castsi128_ps(_mm_cmpeq_epi32(_mm_and_si128(fl, _mm_set1_epi32(static_cast<int>(kSlotSizeLocked))),
                                       _mm_set1_epi32(static_cast<int>(kSlotSizeLocked)))),
      movingMask);
  __m128 size = _mm_loadu_ps(c.sizes + i);
  if (m.sizeOverLifetime) size = _mm_mul_ps(size, _mm_loadu_ps(sizeFactors + k));
  if (m.sizeByIndex) {
    alignas(16) float byIndex[4];
    for (int j = 0; j < 4; ++j) byIndex[j] = m.sizeByIndex->Evaluate(static_cast<float>(i + j) / m.slotCount);
    size = _mm_mul_ps(size, _mm_load_ps(byIndex));
  }
  const __m128 currentSize = Select(sizeFree, _mm_mul_ps(size, _mm_set1_ps(m.sizeMultiplier)), oldSize);
  _mm_storeu_ps(c.currentSizes + i, currentSize);

  // Velocity.
  const Lanes3 oldVelocity = Load3(c.velocities + i);
  Lanes3 v = {_mm_sub_ps(oldVelocity.x, _mm_set1_ps(m.gravityStep.x)),
              _mm_sub_ps(oldVelocity.y, _mm_set1_ps(m.gravityStep.y)),
              _mm_sub_ps(oldVelocity.z, _mm_set1_ps(m.gravityStep.z))};
  Lanes3 kept = oldVelocity;
  if (m.turbulence) {
    Store3(c.velocities + i, Select(movingMask, v, oldVelocity));
    for (int j = 0; j < 4; ++j)
      if (moving & (1 << j)) ParticleTurbulence::Apply(c, i + j, s.turbulencePass);
    v = kept = Load3(c.velocities + i);
  }
  const __m128 sq = _mm_add_ps(_mm_add_ps(_mm_mul_ps(v.x, v.x), _mm_mul_ps(v.y, v.y)), _mm_mul_ps(v.z, v.z));
  const __m128 mag = _mm_sqrt_ps(sq);
  const __m128 maxSpeed = _mm_set1_ps(m.maxSpeed);
  const __m128 over = _mm_cmpgt_ps(sq, _mm_set1_ps(m.maxSpeedSq));
  v = Select(over,
             Lanes3{_mm_mul_ps(_mm_div_ps(v.x, mag), maxSpeed), _mm_mul_ps(_mm_div_ps(v.y, mag), maxSpeed),
                    _mm_mul_ps(_mm_div_ps(v.z, mag), maxSpeed)},
             v);
  if (m.damp) {
    const __m128 f = _mm_set1_ps(m.dampingStep);
    v = {_mm_add_ps(v.x, _mm_mul_ps(_mm_sub_ps(zero, v.x), f)),
         _mm_add_ps(v.y, _mm_mul_ps(_mm_sub_ps(zero, v.y), f)),
         _mm_add_ps(v.z, _mm_mul_ps(_mm_sub_ps(zero, v.z), f))};
  }
  if (m.lock.lockX) v.x = zero;
  if (m.lock.lockY) v.y = zero;
  if (m.lock.lockZ) v.z = zero;
  Store3(c.velocities + i, Select(movingMask, v, kept));

  // Position.
  const Lanes3 oldPosition = Load3(c.positions + i);
  const __m128 move = _mm_set1_ps(m.move);
  const Lanes3 moved = {_mm_add_ps(oldPosition.x, _mm_mul_ps(v.x, move)),
                        _mm_add_ps(oldPosition.y, _mm_mul_ps(v.y, move)),
                        _mm_add_ps(oldPosition.z, _mm_mul_ps(v.z, move))};
  if (moving == 0xF) {
    Store3(c.preMovePositions + i, oldPosition);
    Store3(c.lastPositions + i, moved);
  } else {
    Store3(c.preMovePositions + i, Select(movingMask, oldPosition, Load3(c.preMovePositions + i)));
    Store3(c.lastPositions + i, Select(movingMask, moved, Load3(c.lastPositions + i)));
  }

  // Rotation.
  __m128 rotation = _mm_loadu_ps(c.currentRotations + i);
  if (m.rotate) {
    rotation = Select(movingMask,
                      _mm_add_ps(rotation, _mm_mul_ps(_mm_set1_ps(m.dt), _mm_loadu_ps(c.rotationSpeeds + i))),
                      rotation);
    _mm_storeu_ps(c.currentRotations + i, rotation);
  }

  // Age and remaining lifetime.
  const __m128 T = _mm_set1_ps(m.T);
  const __m128 F = Select(_mm_cmpgt_ps(L, zero), _mm_div_ps(_mm_sub_ps(T, birth), L), _mm_set1_ps(3.0f));
  const __m128 age = _mm_sub_ps(T, birth);
  _mm_storeu_ps(c.ages + i, age);
  const __m128 minRemaining = _mm_set1_ps(m.minRemaining);
  const __m128 maxRemaining = Select(_mm_cmplt_ps(full, minRemaining), minRemaining, full);
  const __m128 value = _mm_mul_ps(L, _mm_sub_ps(_mm_set1_ps(1.0f), F));
  const __m128 remaining = Select(_mm_cmplt_ps(value, minRemaining), minRemaining,
                                  Select(_mm_cmpgt_ps(value, maxRemaining), maxRemaining, value));
  const __m128 dies = m.cutDies ? _mm_cmpgt_ps(age, L) : zero;
  const Lanes3 parking = Broadcast(m.parking);
  const Lanes3 position = Select(_mm_andnot_ps(dies, movingMask), moved, parking);
  Store3(c.positions + i, position);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(c.flags + i),
                   _mm_or_si128(_mm_andnot_si128(_mm_set1_epi32(static_cast<int>(kSlotHidden)), fl),
                                _mm_set1_epi32(static_cast<int>(kSlotCalculatedThisStep))));

  // The engine's particles.
  alignas(16) float px[4], py[4], pz[4], sizes[4], lives[4], radians[4];
  _mm_store_ps(px, position.x);
  _mm_store_ps(py, position.y);
  _mm_store_ps(pz, position.z);
  _mm_store_ps(sizes, currentSize);
  _mm_store_ps(lives, remaining);
  _mm_store_ps(radians, _mm_mul_ps(rotation, _mm_set1_ps(0.0174532925f)));
  const int dying = _mm_movemask_ps(dies);
  for (int j = 0; j < 4; ++j) {
    ParticleSystem::Particle& ep = engine[i + j];
    ep.startColor = colours[k + j];
    if (moving & (1 << j)) ep.rotationRadians = radians[j];
    ep.remainingLifetime = lives[j];
    if (dying & (1 << j)) ep.velocity = Vector3::zero();
    ep.startSize = ep.position.y == m.parking.y ? 0.0f : sizes[j];
    ep.position = Vector3(px[j], py[j], pz[j]);
  }
}
#endif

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
  int k = 0;
#if defined(__SSE2__)
  {
    const __m128 zero = _mm_setzero_ps(), one = _mm_set1_ps(1.0f), time = _mm_set1_ps(T);
    const __m128i on = _mm_set1_epi32(static_cast<int>(kSteadyOn));
    const __m128i off = _mm_set1_epi32(static_cast<int>(kSteadyOff));
    const __m128i movingOff = _mm_set1_epi32(static_cast<int>(kMovingOff));
    const __m128i dead = _mm_set1_epi32(static_cast<int>(kSlotDead));
    const __m128i none = _mm_setzero_si128();
    for (; k + 4 <= n; k += 4) {
      const int i = first + k;
      const __m128i fl = _mm_loadu_si128(reinterpret_cast<const __m128i*>(c.flags + i));
      const __m128 age = _mm_loadu_ps(c.ages + i), birth = _mm_loadu_ps(c.birthTimes + i);
      const __m128 full = _mm_sub_ps(_mm_loadu_ps(c.deathTimes + i), birth);
      const __m128 L = _mm_sub_ps(full, _mm_loadu_ps(c.lifetimeCuts + i));
      const __m128 q = _mm_div_ps(age, L);
      const __m128 clamped = Select(_mm_cmplt_ps(q, zero), zero, Select(_mm_cmpgt_ps(q, one), one, q));
      _mm_storeu_ps(fractions + k, Select(_mm_cmpgt_ps(L, zero), clamped, one));
      _mm_storeu_ps(lifetimes + k, L);
      const __m128 flagsOk = _mm_castsi128_ps(_mm_and_si128(_mm_cmpeq_epi32(_mm_and_si128(fl, on), on),
                                                            _mm_cmpeq_epi32(_mm_and_si128(fl, off), none)));
      __m128 steady = _mm_and_ps(flagsOk, _mm_cmpnle_ps(age, zero));
      steady = _mm_and_ps(steady, _mm_cmpngt_ps(birth, time));
      steady = _mm_and_ps(steady, _mm_cmpnle_ps(L, zero));
      steady = _mm_and_ps(steady, _mm_cmpngt_ps(_mm_add_ps(birth, age), _mm_add_ps(time, L)));
      steady = _mm_and_ps(steady, _mm_cmplt_ps(age, full));
      const int steadyBits = _mm_movemask_ps(steady);
      const int movingBits =
          steadyBits & _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(_mm_and_si128(fl, movingOff), none)));
      const int deadBits = _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(_mm_and_si128(fl, dead), dead)));
      const int parkedBits = steadyBits & ~movingBits & deadBits;
      for (int j = 0; j < 4; ++j)
        turns[k + j] = (movingBits >> j) & 1   ? kTurnMoving
                       : (parkedBits >> j) & 1 ? kTurnParked
                                               : kTurnGeneral;
    }
  }
#endif
  for (; k < n; ++k) {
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
  Motion m;
  m.T = T;
  m.dt = s.dt;
  m.gravityStep = s.gravity * s.dt;
  m.maxSpeed = s.maxSpeed;
  m.maxSpeedSq = s.maxSpeed * s.maxSpeed;
  m.move = s.velocityScale * s.dt;
  m.damp = s.damping > 0.0f;
  m.dampingStep = Mathf::Clamp01(s.dt * s.damping);
  m.parking = s.parking;
  m.sourcePosition = s.sourcePosition;
  m.scatterScale = s.scatterScale;
  m.scatter = s.scatter;
  m.sizeOverLifetime = s.sizeOverLifetime != nullptr;
  m.turbulence = s.turbulence;
  m.cutDies = s.cutDies;
  m.rotate = s.dt != 0.0f;
  m.lock = s.lock;
  m.sizeMultiplier = s.sizeMultiplier;
  m.minRemaining = s.minRemainingLifetime;
  m.sizeByIndex = s.sizeByIndex;
  m.slotCount = static_cast<float>(s.count);
#if defined(__SSE2__)
  // Four steady slots at a time; a four with a slot for the general step goes slot by slot below.
  for (int k = 0; k + 4 <= n; k += 4) {
    int steady = 0, moving = 0;
    for (int j = 0; j < 4; ++j) {
      steady |= (turns[k + j] != kTurnGeneral ? 1 : 0) << j;
      moving |= (turns[k + j] == kTurnMoving ? 1 : 0) << j;
    }
    if (steady != 0xF) continue;
    StepFour(m, s, c, engine, first + k, k, moving, lifetimes, colours, sizeFactors);
    for (int j = 0; j < 4; ++j) turns[k + j] = kTurnDone;
  }
#endif
  const float dt = m.dt;
  const Vector3 gravityStep = m.gravityStep;
  const float maxSpeed = m.maxSpeed, maxSpeedSq = m.maxSpeedSq;
  const float move = m.move;
  const bool damp = m.damp;
  const float dampingStep = m.dampingStep;
  const Vector3 parking = m.parking, sourcePosition = m.sourcePosition, scatterScale = m.scatterScale;
  const bool scatter = m.scatter, sizeOverLifetime = m.sizeOverLifetime, turbulence = m.turbulence;
  const bool cutDies = m.cutDies, rotate = m.rotate;
  const ParticleAxisLock lock = m.lock;
  const float sizeMultiplier = m.sizeMultiplier, minRemaining = m.minRemaining;
  const AnimationCurve* sizeByIndex = m.sizeByIndex;
  const float slotCount = m.slotCount;
  int count = 0;
  for (int k = 0; k < n; ++k) {
    const int i = first + k;
    const std::uint8_t turn = turns[k];
    if (turn == kTurnDone) continue;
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
