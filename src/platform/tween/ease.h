#pragma once
// Easing curves of the tween kit by their codes (the codes scene data and callers store), and the punch
// curves. Every curve maps the share of a tween's time (0..1) to the share of its change: 0 at the start and
// 1 at the end (the elastic, back and bounce curves overshoot in between).
namespace trackway {

enum class EaseType {
  Linear = 0,
  EaseInSine = 1,
  EaseOutSine = 2,
  EaseInOutSine = 3,
  EaseInQuad = 4,
  EaseOutQuad = 5,
  EaseInOutQuad = 6,
  EaseInCubic = 7,
  EaseOutCubic = 8,
  EaseInOutCubic = 9,
  EaseInQuart = 10,
  EaseOutQuart = 11,
  EaseInOutQuart = 12,
  EaseInQuint = 13,
  EaseOutQuint = 14,
  EaseInOutQuint = 15,
  EaseInExpo = 16,
  EaseOutExpo = 17,
  EaseInOutExpo = 18,
  EaseInCirc = 19,
  EaseOutCirc = 20,
  EaseInOutCirc = 21,
  EaseInElastic = 22,
  EaseOutElastic = 23,
  EaseInOutElastic = 24,
  EaseInBack = 25,
  EaseOutBack = 26,
  EaseInOutBack = 27,
  EaseInBounce = 28,
  EaseOutBounce = 29,
  EaseInOutBounce = 30,
};

// An ease code from data: a known code as its curve, anything else as Linear.
EaseType EaseFromCode(int code);

class Ease {
 public:
  // The elastic curves' overshoot (1 unless larger) and period (a share of the duration; 0.3, or 0.45 for
  // the in-out curve, unless positive).
  static constexpr float kDefaultAmplitude = 0.0f;
  static constexpr float kDefaultPeriod = 0.0f;
  // The back curves' overshoot.
  static constexpr float kBackOvershoot = 1.70158f;

  // The share of the change at the share t of the time (t clamped to 0..1).
  static float Evaluate(EaseType type, float t, float amplitude = kDefaultAmplitude,
                        float period = kDefaultPeriod);

  // A punch toward a value and back: 0 at both ends, swinging about 0 with the period (a share of the
  // duration; 0.1 unless positive) while each half swing keeps the amplitude's share (0 < amplitude < 1,
  // 0.5 otherwise) of the one before, and the whole fading out linearly by the end.
  static float Punch(float t, float amplitude, float period);
  // A punch from a value: 1 at the start, settling at 0 by the end with the same swings.
  static float PunchFrom(float t, float amplitude, float period);
};

}  // namespace trackway
