// The steady slots' step, eight slots at a time with AVX2: each group of eight slots finds its lifetime
// fractions and sorts its slots, then colours, sizes, moves and ages the steady ones in one pass. Lanes of
// the other slots keep every bit; the general step takes those slots after the block.
#include "particles/particle_steady_step.h"

#include <algorithm>
#include <cmath>
#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "platform/math/mathf.h"

namespace trackway {

std::atomic<bool> ParticleSteadyStep::enabled_{true};

#if defined(__x86_64__)

namespace {

// The lane functions are compiled for AVX2 whatever the build's target; the step takes them only where the
// processor has it (Supported).
#define STEADY_LANES __attribute__((target("avx2")))
#define STEADY_LANE_INLINE inline __attribute__((target("avx2"), always_inline))

constexpr int kLanes = 8;

// The flags a steady slot has all of, and those it has none of; a dead one (its death reported, it waits
// parked for its next birth) may also be frozen.
constexpr std::uint32_t kSteadyOn = kSlotInUse | kSlotEmitted;
constexpr std::uint32_t kSteadyOff = kSlotColorLocked | kSlotColorBlended;
constexpr std::uint32_t kMovingOff = kSteadyOff | kSlotFrozen | kSlotDead;

using Lanes = __m256;
using IntLanes = __m256i;

// What a group's step reads of the settings, as locals: the slots' arrays, written by the step, cannot then
// be taken to alias them.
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

// Lane by lane: yes where the mask's lane is set, else no (masks are whole lanes of ones or zeros).
STEADY_LANE_INLINE Lanes Select(Lanes mask, Lanes yes, Lanes no) { return _mm256_blendv_ps(no, yes, mask); }
STEADY_LANE_INLINE IntLanes Select(Lanes mask, IntLanes yes, IntLanes no) {
  return _mm256_castps_si256(_mm256_blendv_ps(_mm256_castsi256_ps(no), _mm256_castsi256_ps(yes), mask));
}
STEADY_LANE_INLINE Lanes Load(const float* p) { return _mm256_loadu_ps(p); }
STEADY_LANE_INLINE void Store(float* p, Lanes v) { _mm256_storeu_ps(p, v); }
STEADY_LANE_INLINE Lanes Splat(float v) { return _mm256_set1_ps(v); }
STEADY_LANE_INLINE Lanes Less(Lanes a, Lanes b) { return _mm256_cmp_ps(a, b, _CMP_LT_OQ); }
STEADY_LANE_INLINE Lanes LessOrEqual(Lanes a, Lanes b) { return _mm256_cmp_ps(a, b, _CMP_LE_OQ); }
STEADY_LANE_INLINE Lanes Greater(Lanes a, Lanes b) { return _mm256_cmp_ps(a, b, _CMP_GT_OQ); }
STEADY_LANE_INLINE Lanes GreaterOrEqual(Lanes a, Lanes b) { return _mm256_cmp_ps(a, b, _CMP_GE_OQ); }
// The negated tests, true where either side is NaN.
STEADY_LANE_INLINE Lanes NotLessOrEqual(Lanes a, Lanes b) { return _mm256_cmp_ps(a, b, _CMP_NLE_UQ); }
STEADY_LANE_INLINE Lanes NotGreater(Lanes a, Lanes b) { return _mm256_cmp_ps(a, b, _CMP_NGT_UQ); }
STEADY_LANE_INLINE Lanes FlagsAre(IntLanes flags, std::uint32_t mask, std::uint32_t value) {
  return _mm256_castsi256_ps(
      _mm256_cmpeq_epi32(_mm256_and_si256(flags, _mm256_set1_epi32(static_cast<int>(mask))),
                         _mm256_set1_epi32(static_cast<int>(value))));
}
// Eight Vector3 side by side as the x, y and z of eight lanes.
struct Lanes3 {
  Lanes x, y, z;
};

// v[0..7] as eight lanes: the low halves of the lanes hold v[0..3], the high halves v[4..7].
STEADY_LANE_INLINE Lanes3 Load3(const Vector3* v) {
  static_assert(sizeof(Vector3) == 3 * sizeof(float));
  const float* f = &v[0].x;
  // x0 y0 z0 x1 | x4 y4 z4 x5, y1 z1 x2 y2 | y5 z5 x6 y6, z2 x3 y3 z3 | z6 x7 y7 z7.
  const Lanes m03 = _mm256_insertf128_ps(_mm256_castps128_ps256(_mm_loadu_ps(f)), _mm_loadu_ps(f + 12), 1);
  const Lanes m14 =
      _mm256_insertf128_ps(_mm256_castps128_ps256(_mm_loadu_ps(f + 4)), _mm_loadu_ps(f + 16), 1);
  const Lanes m25 =
      _mm256_insertf128_ps(_mm256_castps128_ps256(_mm_loadu_ps(f + 8)), _mm_loadu_ps(f + 20), 1);
  const Lanes xy = _mm256_shuffle_ps(m14, m25, _MM_SHUFFLE(2, 1, 3, 2));  // x2 y2 x3 y3
  const Lanes yz = _mm256_shuffle_ps(m03, m14, _MM_SHUFFLE(1, 0, 2, 1));  // y0 z0 y1 z1
  return {_mm256_shuffle_ps(m03, xy, _MM_SHUFFLE(2, 0, 3, 0)),
          _mm256_shuffle_ps(yz, xy, _MM_SHUFFLE(3, 1, 2, 0)),
          _mm256_shuffle_ps(yz, m25, _MM_SHUFFLE(3, 0, 3, 1))};
}

// v[0..7] = eight lanes, as Load3 reads them.
STEADY_LANE_INLINE void Store3(Vector3* v, const Lanes3& l) {
  float* f = &v[0].x;
  const Lanes xy = _mm256_shuffle_ps(l.x, l.y, _MM_SHUFFLE(2, 0, 2, 0));  // x0 x2 y0 y2
  const Lanes yz = _mm256_shuffle_ps(l.y, l.z, _MM_SHUFFLE(3, 1, 3, 1));  // y1 y3 z1 z3
  const Lanes zx = _mm256_shuffle_ps(l.z, l.x, _MM_SHUFFLE(3, 1, 2, 0));  // z0 z2 x1 x3
  const Lanes m03 = _mm256_shuffle_ps(xy, zx, _MM_SHUFFLE(2, 0, 2, 0));   // x0 y0 z0 x1
  const Lanes m14 = _mm256_shuffle_ps(yz, xy, _MM_SHUFFLE(3, 1, 2, 0));   // y1 z1 x2 y2
  const Lanes m25 = _mm256_shuffle_ps(zx, yz, _MM_SHUFFLE(3, 1, 3, 1));   // z2 x3 y3 z3
  _mm256_storeu_ps(f, _mm256_permute2f128_ps(m03, m14, 0x20));
  _mm256_storeu_ps(f + 8, _mm256_permute2f128_ps(m25, m03, 0x30));
  _mm256_storeu_ps(f + 16, _mm256_permute2f128_ps(m14, m25, 0x31));
}

STEADY_LANE_INLINE Lanes3 Select(Lanes mask, const Lanes3& yes, const Lanes3& no) {
  return {Select(mask, yes.x, no.x), Select(mask, yes.y, no.y), Select(mask, yes.z, no.z)};
}
STEADY_LANE_INLINE Lanes3 Broadcast(Vector3 v) { return {Splat(v.x), Splat(v.y), Splat(v.z)}; }

// A key table's values as eight lanes (the table holds at most eight keys) and as floats.
struct KeyTable {
  const float* values = nullptr;
  Lanes lanes;
};

// Each lane's value of the table at its index (0 <= index < the table's keys).
STEADY_LANE_INLINE Lanes Pick(const KeyTable& table, IntLanes index) {
  return _mm256_permutevar8x32_ps(table.lanes, index);
}

// gradient_detail::Locate for eight times t at once, each in [0, 1], over count keys.
STEADY_LANE_INLINE void Locate(const KeyTable& times, int count, bool fixed, Lanes t, IntLanes& a,
                               IntLanes& b, Lanes& f) {
  const Lanes low = LessOrEqual(t, Splat(times.values[0]));
  const Lanes high = GreaterOrEqual(t, Splat(times.values[count - 1]));
  // Inside the keys: the inner keys before t, counted.
  IntLanes i = _mm256_set1_epi32(1);
  for (int k = 1; k + 1 < count; ++k)
    i = _mm256_sub_epi32(i, _mm256_castps_si256(Less(Splat(times.values[k]), t)));
  a = fixed ? i : _mm256_sub_epi32(i, _mm256_set1_epi32(1));
  b = i;
  const IntLanes last = _mm256_set1_epi32(count - 1), zero = _mm256_setzero_si256();
  a = Select(low, zero, Select(high, last, a));
  b = Select(low, zero, Select(high, last, b));
  if (fixed) {
    f = _mm256_setzero_ps();
    return;
  }
  const Lanes ta = Pick(times, a), tb = Pick(times, b);
  const Lanes span = _mm256_sub_ps(tb, ta);
  f = Select(Greater(span, _mm256_setzero_ps()), _mm256_div_ps(_mm256_sub_ps(t, ta), span), Splat(1.0f));
  f = _mm256_andnot_ps(_mm256_or_ps(low, high), f);
}

// The channel at the located keys: ka + (kb - ka) * f.
STEADY_LANE_INLINE Lanes Channel(const KeyTable& values, IntLanes a, IntLanes b, Lanes f) {
  const Lanes ka = Pick(values, a), kb = Pick(values, b);
  return _mm256_add_ps(ka, _mm256_mul_ps(_mm256_sub_ps(kb, ka), f));
}

// ParticleColorByte of each lane, as a whole number.
STEADY_LANE_INLINE IntLanes ColorBytes(Lanes channel) {
  const Lanes positive = Greater(channel, _mm256_setzero_ps());
  const IntLanes whole =
      _mm256_cvttps_epi32(_mm256_mul_ps(_mm256_min_ps(channel, Splat(1.0f)), Splat(255.0f)));
  return _mm256_and_si256(_mm256_castps_si256(positive), whole);
}

// A gradient's keys as the colour pass reads them.
struct ColourTables {
  KeyTable colourTimes, r, g, b, alphaTimes, a;
  int colours = 0, alphas = 0;
  bool fixed = false;
};

STEADY_LANE_INLINE KeyTable Table(const float* values) { return {values, Load(values)}; }

STEADY_LANE_INLINE ColourTables Tables(const ParticleSteadyStep::GradientKeys& keys) {
  static_assert(Gradient::kMaxKeys == kLanes, "a key table is one set of lanes");
  ColourTables t;
  t.colourTimes = Table(keys.colourTimes);
  t.r = Table(keys.r);
  t.g = Table(keys.g);
  t.b = Table(keys.b);
  t.alphaTimes = Table(keys.alphaTimes);
  t.a = Table(keys.a);
  t.colours = keys.colours;
  t.alphas = keys.alphas;
  t.fixed = keys.fixed;
  return t;
}

// ParticleColor32(gradient.EvaluateInKeyForm(t)) of eight lifetime fractions, as the words of eight Color32.
STEADY_LANE_INLINE IntLanes Colours(const ColourTables& keys, Lanes t) {
  t = _mm256_andnot_ps(_mm256_cmp_ps(t, t, _CMP_UNORD_Q), t);  // NaN gives 0
  t = Select(Less(t, _mm256_setzero_ps()), _mm256_setzero_ps(), t);
  t = Select(Greater(t, Splat(1.0f)), Splat(1.0f), t);
  IntLanes a, b;
  Lanes f;
  Locate(keys.colourTimes, keys.colours, keys.fixed, t, a, b, f);
  const IntLanes r = ColorBytes(Channel(keys.r, a, b, f));
  const IntLanes g = ColorBytes(Channel(keys.g, a, b, f));
  const IntLanes bl = ColorBytes(Channel(keys.b, a, b, f));
  Locate(keys.alphaTimes, keys.alphas, keys.fixed, t, a, b, f);
  const IntLanes al = ColorBytes(Channel(keys.a, a, b, f));
  // Color32 holds r, g, b and a in that order: the bytes of a little-endian word.
  static_assert(sizeof(Color32) == 4);
  return _mm256_or_si256(_mm256_or_si256(r, _mm256_slli_epi32(g, 8)),
                         _mm256_or_si256(_mm256_slli_epi32(bl, 16), _mm256_slli_epi32(al, 24)));
}

// The size curve at eight lifetime fractions, as curve.Evaluate(t) gives it; only the lanes in `needed`
// matter.
STEADY_LANE_INLINE Lanes SizeFactors(const ParticleSteadyStep::Settings& s, Lanes fractions, Lanes needed) {
  const ParticleSteadyStep::PlainCurve& pc = s.sizeCurve;
  if (pc.plain) {
    const Lanes first = Splat(pc.firstTime), last = Splat(pc.lastTime);
    const Lanes t =
        Select(_mm256_cmp_ps(fractions, fractions, _CMP_UNORD_Q), first, fractions);  // NaN: first
    if (_mm256_movemask_ps(_mm256_and_ps(needed, _mm256_or_ps(Less(t, first), Greater(t, last)))) == 0) {
      const Lanes v0 = Splat(pc.firstValue), v1 = Splat(pc.lastValue);
      // The tangents scaled to the segment.
      const Lanes m0 = Splat(pc.firstTangent * pc.span), m1 = Splat(pc.lastTangent * pc.span);
      const Lanes one = Splat(1.0f), two = Splat(2.0f), three = Splat(3.0f), minusTwo = Splat(-2.0f);
      const Lanes u = _mm256_div_ps(_mm256_sub_ps(t, first), Splat(pc.span));
      const Lanes u2 = _mm256_mul_ps(u, u);
      const Lanes u3 = _mm256_mul_ps(u2, u);
      const Lanes a = _mm256_add_ps(_mm256_sub_ps(_mm256_mul_ps(two, u3), _mm256_mul_ps(three, u2)), one);
      const Lanes b = _mm256_add_ps(_mm256_sub_ps(u3, _mm256_mul_ps(two, u2)), u);
      const Lanes c = _mm256_sub_ps(u3, u2);
      const Lanes d = _mm256_add_ps(_mm256_mul_ps(minusTwo, u3), _mm256_mul_ps(three, u2));
      const Lanes inside = _mm256_add_ps(
          _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(a, v0), _mm256_mul_ps(b, m0)), _mm256_mul_ps(c, m1)),
          _mm256_mul_ps(d, v1));
      return Select(LessOrEqual(t, first), v0, Select(GreaterOrEqual(t, last), v1, inside));
    }
  }
  // Any other curve, or a fraction outside the keys (where the wrap modes decide): the curve itself.
  alignas(32) float t[kLanes], factors[kLanes];
  _mm256_store_ps(t, fractions);
  const int bits = _mm256_movemask_ps(needed);
  for (int j = 0; j < kLanes; ++j) factors[j] = (bits >> j) & 1 ? s.sizeOverLifetime->Evaluate(t[j]) : 0.0f;
  return _mm256_load_ps(factors);
}

// The step of one block's slots from first to end: eight at a time, the steady slots of each eight moved in
// their lanes and the others' indices written, in order, to others; the last slots that make no eight go to
// others too. Returns the number of others.
STEADY_LANES int StepBlock(const ParticleSteadyStep::Settings& s, ParticleCache& c,
                           ParticleSystem::Particle* engine, int first, int end, int* others) {
  Motion m;
  m.T = s.systemTime;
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
  const ColourTables keys = Tables(s.keys);

  const Lanes zero = _mm256_setzero_ps(), one = Splat(1.0f), T = Splat(m.T);
  const Lanes3 parking = Broadcast(m.parking);
  const int n = end - first;
  int count = 0, k = 0;
  for (; k + kLanes <= n; k += kLanes) {
    const int i = first + k;
    // The lifetime fraction and the sort: the general step's tests, each as it words them, so a slot whose
    // values make any of them go the other way (NaN included) goes to the general step.
    const IntLanes fl = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(c.flags + i));
    const Lanes oldAge = Load(c.ages + i), birth = Load(c.birthTimes + i);
    const Lanes full = _mm256_sub_ps(Load(c.deathTimes + i), birth);
    const Lanes L = _mm256_sub_ps(full, Load(c.lifetimeCuts + i));
    const Lanes q = _mm256_div_ps(oldAge, L);
    const Lanes clamped = Select(Less(q, zero), zero, Select(Greater(q, one), one, q));
    const Lanes fraction = Select(Greater(L, zero), clamped, one);
    Lanes steady = _mm256_and_ps(FlagsAre(fl, kSteadyOn, kSteadyOn), FlagsAre(fl, kSteadyOff, 0));
    steady = _mm256_and_ps(steady, NotLessOrEqual(oldAge, zero));
    steady = _mm256_and_ps(steady, NotGreater(birth, T));
    steady = _mm256_and_ps(steady, NotLessOrEqual(L, zero));
    steady = _mm256_and_ps(steady, NotGreater(_mm256_add_ps(birth, oldAge), _mm256_add_ps(T, L)));
    steady = _mm256_and_ps(steady, Less(oldAge, full));
    // A steady slot moves, or waits parked after its reported death; a frozen one that is not dead goes to
    // the general step.
    const Lanes moving = _mm256_and_ps(steady, FlagsAre(fl, kMovingOff, 0));
    const Lanes turn = _mm256_or_ps(moving, _mm256_and_ps(steady, FlagsAre(fl, kSlotDead, kSlotDead)));
    const int movingBits = _mm256_movemask_ps(moving);
    const int turnBits = _mm256_movemask_ps(turn);
    for (int j = 0; j < kLanes; ++j)
      if (!((turnBits >> j) & 1)) others[count++] = i + j;
    if (turnBits == 0) continue;

    Store(c.visibility + i, Select(turn, one, Load(c.visibility + i)));
    const IntLanes colours = Colours(keys, fraction);
    auto* colourWords = reinterpret_cast<__m256i*>(c.colors + i);
    _mm256_storeu_si256(colourWords, Select(turn, colours, _mm256_loadu_si256(colourWords)));

    // The source as the last step left it (the last source of a slot that does not move), and as it is now.
    const Lanes3 lastSource = Load3(c.sourcePositions + i);
    Lanes3 source = Broadcast(m.sourcePosition);
    if (m.scatter) {
      const Lanes3 offset = Load3(c.scatterOffsets + i);
      source = {_mm256_add_ps(source.x, _mm256_mul_ps(offset.x, Splat(m.scatterScale.x))),
                _mm256_add_ps(source.y, _mm256_mul_ps(offset.y, Splat(m.scatterScale.y))),
                _mm256_add_ps(source.z, _mm256_mul_ps(offset.z, Splat(m.scatterScale.z)))};
    }
    Store3(c.sourcePositions + i, Select(turn, source, lastSource));
    Store3(c.lastSourcePositions + i,
           Select(moving, source, Select(turn, lastSource, Load3(c.lastSourcePositions + i))));

    // Size: moving slots whose size is not locked.
    const Lanes oldSize = Load(c.currentSizes + i);
    const Lanes sizeFree = _mm256_andnot_ps(FlagsAre(fl, kSlotSizeLocked, kSlotSizeLocked), moving);
    Lanes size = Load(c.sizes + i);
    if (m.sizeOverLifetime) size = _mm256_mul_ps(size, SizeFactors(s, fraction, sizeFree));
    if (m.sizeByIndex) {
      alignas(32) float byIndex[kLanes];
      for (int j = 0; j < kLanes; ++j)
        byIndex[j] = m.sizeByIndex->Evaluate(static_cast<float>(i + j) / m.slotCount);
      size = _mm256_mul_ps(size, _mm256_load_ps(byIndex));
    }
    const Lanes currentSize = Select(sizeFree, _mm256_mul_ps(size, Splat(m.sizeMultiplier)), oldSize);
    Store(c.currentSizes + i, currentSize);

    // Velocity.
    const Lanes3 oldVelocity = Load3(c.velocities + i);
    Lanes3 v = {_mm256_sub_ps(oldVelocity.x, Splat(m.gravityStep.x)),
                _mm256_sub_ps(oldVelocity.y, Splat(m.gravityStep.y)),
                _mm256_sub_ps(oldVelocity.z, Splat(m.gravityStep.z))};
    Lanes3 kept = oldVelocity;
    if (m.turbulence) {
      Store3(c.velocities + i, Select(moving, v, oldVelocity));
      for (int j = 0; j < kLanes; ++j)
        if ((movingBits >> j) & 1) ParticleTurbulence::Apply(c, i + j, s.turbulencePass);
      v = kept = Load3(c.velocities + i);
    }
    // The speed limit, where a moving slot is over it.
    const Lanes sq = _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(v.x, v.x), _mm256_mul_ps(v.y, v.y)),
                                   _mm256_mul_ps(v.z, v.z));
    const Lanes over = Greater(sq, Splat(m.maxSpeedSq));
    if (_mm256_movemask_ps(_mm256_and_ps(over, moving)) != 0) {
      const Lanes mag = _mm256_sqrt_ps(sq);
      const Lanes maxSpeed = Splat(m.maxSpeed);
      v = Select(over,
                 Lanes3{_mm256_mul_ps(_mm256_div_ps(v.x, mag), maxSpeed),
                        _mm256_mul_ps(_mm256_div_ps(v.y, mag), maxSpeed),
                        _mm256_mul_ps(_mm256_div_ps(v.z, mag), maxSpeed)},
                 v);
    }
    if (m.damp) {
      const Lanes f = Splat(m.dampingStep);
      v = {_mm256_add_ps(v.x, _mm256_mul_ps(_mm256_sub_ps(zero, v.x), f)),
           _mm256_add_ps(v.y, _mm256_mul_ps(_mm256_sub_ps(zero, v.y), f)),
           _mm256_add_ps(v.z, _mm256_mul_ps(_mm256_sub_ps(zero, v.z), f))};
    }
    if (m.lock.lockX) v.x = zero;
    if (m.lock.lockY) v.y = zero;
    if (m.lock.lockZ) v.z = zero;
    Store3(c.velocities + i, Select(moving, v, kept));

    // Position.
    const Lanes3 oldPosition = Load3(c.positions + i);
    const Lanes move = Splat(m.move);
    const Lanes3 moved = {_mm256_add_ps(oldPosition.x, _mm256_mul_ps(v.x, move)),
                          _mm256_add_ps(oldPosition.y, _mm256_mul_ps(v.y, move)),
                          _mm256_add_ps(oldPosition.z, _mm256_mul_ps(v.z, move))};
    Store3(c.preMovePositions + i, Select(moving, oldPosition, Load3(c.preMovePositions + i)));
    Store3(c.lastPositions + i, Select(moving, moved, Load3(c.lastPositions + i)));

    // Rotation.
    Lanes rotation = Load(c.currentRotations + i);
    if (m.rotate) {
      rotation = Select(
          moving, _mm256_add_ps(rotation, _mm256_mul_ps(Splat(m.dt), Load(c.rotationSpeeds + i))), rotation);
      Store(c.currentRotations + i, rotation);
    }

    // Age and remaining lifetime.
    const Lanes F = Select(Greater(L, zero), _mm256_div_ps(_mm256_sub_ps(T, birth), L), Splat(3.0f));
    const Lanes age = _mm256_sub_ps(T, birth);
    Store(c.ages + i, Select(turn, age, oldAge));
    const Lanes minRemaining = Splat(m.minRemaining);
    const Lanes maxRemaining = Select(Less(full, minRemaining), minRemaining, full);
    const Lanes value = _mm256_mul_ps(L, _mm256_sub_ps(one, F));
    const Lanes remaining = Select(Less(value, minRemaining), minRemaining,
                                   Select(Greater(value, maxRemaining), maxRemaining, value));
    const Lanes dies = m.cutDies ? Greater(age, L) : zero;
    const Lanes3 position = Select(_mm256_andnot_ps(dies, moving), moved, parking);
    Store3(c.positions + i, Select(turn, position, oldPosition));
    const IntLanes calculated =
        _mm256_or_si256(_mm256_andnot_si256(_mm256_set1_epi32(static_cast<int>(kSlotHidden)), fl),
                        _mm256_set1_epi32(static_cast<int>(kSlotCalculatedThisStep)));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(c.flags + i), Select(turn, calculated, fl));

    // The engine's particles.
    alignas(32) float px[kLanes], py[kLanes], pz[kLanes], sizes[kLanes], lives[kLanes], radians[kLanes];
    alignas(32) Color32 colour[kLanes];
    _mm256_store_ps(px, position.x);
    _mm256_store_ps(py, position.y);
    _mm256_store_ps(pz, position.z);
    _mm256_store_ps(sizes, currentSize);
    _mm256_store_ps(lives, remaining);
    _mm256_store_ps(radians, _mm256_mul_ps(rotation, Splat(0.0174532925f)));
    _mm256_store_si256(reinterpret_cast<__m256i*>(colour), colours);
    const int dying = _mm256_movemask_ps(dies);
    for (int j = 0; j < kLanes; ++j) {
      if (!((turnBits >> j) & 1)) continue;
      ParticleSystem::Particle& ep = engine[i + j];
      ep.startColor = colour[j];
      if ((movingBits >> j) & 1) ep.rotationRadians = radians[j];
      ep.remainingLifetime = lives[j];
      if ((dying >> j) & 1) ep.velocity = Vector3::zero();
      ep.startSize = ep.position.y == m.parking.y ? 0.0f : sizes[j];
      ep.position = Vector3(px[j], py[j], pz[j]);
    }
  }
  for (; k < n; ++k) others[count++] = first + k;
  return count;
}

#undef STEADY_LANE_INLINE
#undef STEADY_LANES

}  // namespace

bool ParticleSteadyStep::Supported() {
  static const bool avx2 = __builtin_cpu_supports("avx2");
  return avx2;
}

int ParticleSteadyStep::RunBlock(const Settings& s, ParticleCache& c, ParticleSystem::Particle* engine,
                                 int first, int end, int* others) {
  return StepBlock(s, c, engine, first, end, others);
}

#else

bool ParticleSteadyStep::Supported() { return false; }

int ParticleSteadyStep::RunBlock(const Settings&, ParticleCache&, ParticleSystem::Particle*, int first,
                                 int end, int* others) {
  for (int i = first; i < end; ++i) others[i - first] = i;
  return end - first;
}

#endif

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

}  // namespace trackway
