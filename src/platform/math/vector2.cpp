/*
 * Holds the Vector2 operations that need text formatting, trigonometry or a longer calculation.
 * SignedAngle takes its size from Angle and adds a direction, while SmoothDamp advances a damped
 * spring by one time step and hands the new velocity back through its reference argument.
 */
#include "platform/math/vector2.h"

#include "platform/math/math_format.h"

namespace trackway {

std::string Vector2::ToString() const { return ToString(1); }

std::string Vector2::ToString(int decimals) const {
  return "(" + FormatFloatFixed(x, decimals) + ", " + FormatFloatFixed(y, decimals) + ")";
}

float Vector2::Angle(Vector2 from, Vector2 to) {
  float denominator = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
  if (denominator < kEpsilonNormalSqrt) return 0.0f;
  // Rounding can push the ratio slightly past ±1, where acos returns NaN.
  float dot = Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
  return std::acos(dot) * Mathf::Rad2Deg;
}

float Vector2::SignedAngle(Vector2 from, Vector2 to) {
  float unsignedAngle = Angle(from, to);
  // The 2-D cross product gives the turning side: (1, 0) to (0, -1) yields -1, hence -90.
  float sign = Mathf::Sign(from.x * to.y - from.y * to.x);
  return unsignedAngle * sign;
}

Vector2 Vector2::SmoothDamp(Vector2 current, Vector2 target, Vector2& currentVelocity, float smoothTime,
                            float maxSpeed, float deltaTime) {
  // Written as a negation so that NaN is caught along with zero and negative steps; velocity stays
  // untouched.
  if (!(deltaTime > 0.0f)) return current;
  smoothTime = Mathf::Max(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  float x = omega * deltaTime;
  // Rational approximation of e^-x that needs no call to std::exp.
  float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  float changeX = current.x - target.x;
  float changeY = current.y - target.y;
  Vector2 originalTo = target;
  float maxChange = maxSpeed * smoothTime;
  float maxChangeSq = maxChange * maxChange;
  float sqDist = changeX * changeX + changeY * changeY;
  // Limiting the distance the spring sees limits its pull; the direction is kept.
  if (sqDist > maxChangeSq) {
    float mag = std::sqrt(sqDist);
    changeX = changeX / mag * maxChange;
    changeY = changeY / mag * maxChange;
  }
  // Moves the working target to the shortened distance; originalTo keeps the real one for the
  // overshoot test.
  target.x = current.x - changeX;
  target.y = current.y - changeY;
  float tempX = (currentVelocity.x + omega * changeX) * deltaTime;
  float tempY = (currentVelocity.y + omega * changeY) * deltaTime;
  currentVelocity.x = (currentVelocity.x - omega * tempX) * exp;
  currentVelocity.y = (currentVelocity.y - omega * tempY) * exp;
  Vector2 output{target.x + (changeX + tempX) * exp, target.y + (changeY + tempY) * exp};
  float origMinusCurrentX = originalTo.x - current.x;
  float origMinusCurrentY = originalTo.y - current.y;
  float outMinusOrigX = output.x - originalTo.x;
  float outMinusOrigY = output.y - originalTo.y;
  // A positive dot product means the output lies beyond the real target, so it snaps there and the
  // velocity becomes zero.
  if (origMinusCurrentX * outMinusOrigX + origMinusCurrentY * outMinusOrigY > 0.0f) {
    output = originalTo;
    currentVelocity.x = (output.x - originalTo.x) / deltaTime;
    currentVelocity.y = (output.y - originalTo.y) / deltaTime;
  }
  return output;
}

}  // namespace trackway
