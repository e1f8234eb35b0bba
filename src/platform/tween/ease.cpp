/*
 * Computes easing and punch curves as pure functions of the time share t, with no state kept
 * between calls. Evaluate settles both ends first and then picks a formula by type, many of them
 * built from the power, bounce and elastic helpers above it. Punch and PunchFrom share one fading
 * envelope and differ in the wave they multiply it by, a sine that starts at 0 or a cosine that
 * starts at 1.
 */
#include "platform/tween/ease.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace trackway {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kTwoPi = 2.0f * kPi;

// Four parabolas of one steepness. As n = d * d, the first reaches 1 at t = 1/d, and the added
// constants make the others meet at 1 too: at t = 2/d the second gives 0.25 + 0.75.
float OutBounce(float t) {
  constexpr float n = 7.5625f;
  constexpr float d = 2.75f;
  if (t < 1.0f / d) return n * t * t;
  if (t < 2.0f / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

// The elastic curves' amplitude and the phase shift that makes the curve start at 0.
void ElasticShape(float amplitude, float period, float& a, float& s) {
  if (amplitude < 1.0f) {
    a = 1.0f;
    s = period / 4.0f;
  } else {
    a = amplitude;
    // At t = 0 the out curve's sine is then -1/a, which times a gives -1 and cancels the + 1. In
    // the branch above, a quarter period does the same for a = 1.
    s = period / kTwoPi * std::asin(1.0f / a);
  }
}

float Power(float t, int n) {
  float r = 1.0f;
  for (int i = 0; i < n; ++i) r *= t;
  return r;
}

float InPower(float t, int n) { return Power(t, n); }
// The in curve turned about the middle point: for n = 2, t = 0.25 gives 1 - 0.75 * 0.75 = 0.4375.
float OutPower(float t, int n) { return 1.0f - Power(1.0f - t, n); }
float InOutPower(float t, int n) {
  // Both halves meet at 0.5, since the power's argument is 1 there from either side.
  return t < 0.5f ? 0.5f * Power(2.0f * t, n) : 1.0f - 0.5f * Power(2.0f - 2.0f * t, n);
}

// The punch curves' envelope: each half period keeps the amplitude's share, and the whole fades out
// linearly so that the curve ends exactly at 0.
float Envelope(float t, float amplitude, float period) {
  // With amplitude 0.5 and period 0.2, t = 0.1 is one half period in: 0.9 * 0.5 = 0.45.
  return (1.0f - t) * std::pow(amplitude, 2.0f * t / period);
}

void PunchShape(float& amplitude, float& period) {
  // The tests are written so that NaN fails them and takes the default as well.
  if (!(amplitude > 0.0f && amplitude < 1.0f)) amplitude = 0.5f;
  if (!(period > 0.0f) || !std::isfinite(period)) period = 0.1f;
}

}  // namespace

EaseType EaseFromCode(int code) {
  // The check relies on the codes running from 0 to 30 without gaps; a curve added after the last
  // one needs a new upper bound here.
  return code >= 0 && code <= static_cast<int>(EaseType::EaseInOutBounce) ? static_cast<EaseType>(code)
                                                                          : EaseType::Linear;
}

float Ease::Evaluate(EaseType type, float t, float amplitude, float period) {
  // NaN also ends here. Fixing both ends matters for the exponential curves, whose formulas only
  // come near them: EaseInExpo would give 2^-10, about 0.001, at t = 0.
  if (!(t > 0.0f)) return 0.0f;
  if (t >= 1.0f) return 1.0f;
  const float s = kBackOvershoot;
  switch (type) {
    case EaseType::Linear: return t;
    case EaseType::EaseInSine: return 1.0f - std::cos(t * kPi / 2.0f);
    case EaseType::EaseOutSine: return std::sin(t * kPi / 2.0f);
    case EaseType::EaseInOutSine: return -0.5f * (std::cos(kPi * t) - 1.0f);
    case EaseType::EaseInQuad: return InPower(t, 2);
    case EaseType::EaseOutQuad: return OutPower(t, 2);
    case EaseType::EaseInOutQuad: return InOutPower(t, 2);
    case EaseType::EaseInCubic: return InPower(t, 3);
    case EaseType::EaseOutCubic: return OutPower(t, 3);
    case EaseType::EaseInOutCubic: return InOutPower(t, 3);
    case EaseType::EaseInQuart: return InPower(t, 4);
    case EaseType::EaseOutQuart: return OutPower(t, 4);
    case EaseType::EaseInOutQuart: return InOutPower(t, 4);
    case EaseType::EaseInQuint: return InPower(t, 5);
    case EaseType::EaseOutQuint: return OutPower(t, 5);
    case EaseType::EaseInOutQuint: return InOutPower(t, 5);
    case EaseType::EaseInExpo: return std::pow(2.0f, 10.0f * (t - 1.0f));
    case EaseType::EaseOutExpo: return 1.0f - std::pow(2.0f, -10.0f * t);
    case EaseType::EaseInOutExpo:
      return t < 0.5f ? 0.5f * std::pow(2.0f, 20.0f * t - 10.0f)
                      : 1.0f - 0.5f * std::pow(2.0f, -20.0f * t + 10.0f);
    case EaseType::EaseInCirc: return 1.0f - std::sqrt(1.0f - t * t);
    case EaseType::EaseOutCirc: return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
    case EaseType::EaseInOutCirc:
      return t < 0.5f ? 0.5f * (1.0f - std::sqrt(1.0f - 4.0f * t * t))
                      : 0.5f * (std::sqrt(1.0f - (2.0f * t - 2.0f) * (2.0f * t - 2.0f)) + 1.0f);
    case EaseType::EaseInElastic: {
      const float p = period > 0.0f ? period : 0.3f;
      float a, shift;
      ElasticShape(amplitude, p, a, shift);
      // Runs from -1 to 0, so the swings grow toward the end; at u = 0 the shifted sine makes the
      // result exactly 1 in theory, whatever the amplitude.
      const float u = t - 1.0f;
      return -(a * std::pow(2.0f, 10.0f * u) * std::sin((u - shift) * kTwoPi / p));
    }
    case EaseType::EaseOutElastic: {
      const float p = period > 0.0f ? period : 0.3f;
      float a, shift;
      ElasticShape(amplitude, p, a, shift);
      return a * std::pow(2.0f, -10.0f * t) * std::sin((t - shift) * kTwoPi / p) + 1.0f;
    }
    case EaseType::EaseInOutElastic: {
      const float p = period > 0.0f ? period : 0.45f;
      float a, shift;
      ElasticShape(amplitude, p, a, shift);
      // Maps the time to -1..1, growing swings before 0 and fading ones after; both branches come
      // to 0.5 at u = 0.
      const float u = 2.0f * t - 1.0f;
      if (u < 0.0f) return -0.5f * a * std::pow(2.0f, 10.0f * u) * std::sin((u - shift) * kTwoPi / p);
      return 0.5f * a * std::pow(2.0f, -10.0f * u) * std::sin((u - shift) * kTwoPi / p) + 1.0f;
    }
    // Negative while t < s / (s + 1), about 0.63, which is the pull back before the move.
    case EaseType::EaseInBack: return t * t * ((s + 1.0f) * t - s);
    case EaseType::EaseOutBack: {
      const float u = t - 1.0f;
      return u * u * ((s + 1.0f) * u + s) + 1.0f;
    }
    case EaseType::EaseInOutBack: {
      // Each half covers only half of the change, so the overshoot factor is raised to keep the
      // pull visible.
      const float s2 = s * 1.525f;
      float u = 2.0f * t;
      if (u < 1.0f) return 0.5f * (u * u * ((s2 + 1.0f) * u - s2));
      u -= 2.0f;
      return 0.5f * (u * u * ((s2 + 1.0f) * u + s2) + 2.0f);
    }
    case EaseType::EaseInBounce: return 1.0f - OutBounce(1.0f - t);
    case EaseType::EaseOutBounce: return OutBounce(t);
    case EaseType::EaseInOutBounce:
      return t < 0.5f ? 0.5f * (1.0f - OutBounce(1.0f - 2.0f * t)) : 0.5f * OutBounce(2.0f * t - 1.0f) + 0.5f;
  }
  // Reached only by a type value that is none of the enumerators.
  return t;
}

float Ease::Punch(float t, float amplitude, float period) {
  // Unlike Evaluate, the end value is 0, as the punch returns to where it began.
  if (!(t > 0.0f) || t >= 1.0f) return 0.0f;
  PunchShape(amplitude, period);
  return Envelope(t, amplitude, period) * std::sin(kTwoPi * t / period);
}

float Ease::PunchFrom(float t, float amplitude, float period) {
  if (!(t > 0.0f)) return 1.0f;
  if (t >= 1.0f) return 0.0f;
  PunchShape(amplitude, period);
  // With amplitude 0.5 and period 0.2, t = 0.1 gives 0.45 * cos(pi) = -0.45, a swing past the end
  // value.
  return Envelope(t, amplitude, period) * std::cos(kTwoPi * t / period);
}

}  // namespace trackway
