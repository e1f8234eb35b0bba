/*
 * Implements the longer Vector3 operations: turning and blending directions, projection, angles,
 * orthonormal pairs and damped motion. Slerp and RotateTowards split a vector into direction and
 * length, turn the direction about an axis with RotateAboutAxis, and then scale it by a separately
 * computed length. Where two directions are opposite, or a tangent vanishes, OrthoNormalVectorFast
 * supplies a perpendicular vector. Inputs too short to have a direction take explicit fallback
 * paths instead of being divided by their length.
 */
#include "platform/math/vector3.h"

#include "platform/math/math_format.h"

namespace trackway {

namespace {

// Rotates unit vector v about unit axis by angle radians (Rodrigues).
Vector3 RotateAboutAxis(Vector3 v, Vector3 axis, float angle) {
  float c = std::cos(angle), s = std::sin(angle);
  Vector3 cross = Vector3::Cross(axis, v);
  float d = Vector3::Dot(axis, v);
  // The axis must have unit length or the result is distorted. Turning (1, 0, 0) by π/2 about (0,
  // 1, 0) gives (0, 0, -1).
  return v * c + cross * s + axis * (d * (1.0f - c));
}

// A unit vector orthogonal to unit vector n (the engine's OrthoNormalVectorFast).
Vector3 OrthoNormalVectorFast(Vector3 n) {
  constexpr float k1OverSqrt2 = 0.7071067811865475244f;
  // Picks the pair of components whose squares sum to at least about 0.5 for unit n, so the square
  // root is well away from zero. (0, 0, 1) takes this branch and gives (0, -1, 0).
  if (std::fabs(n.z) > k1OverSqrt2) {
    float a = n.y * n.y + n.z * n.z;
    float k = 1.0f / std::sqrt(a);
    return {0.0f, -n.z * k, n.y * k};
  }
  float a = n.x * n.x + n.y * n.y;
  float k = 1.0f / std::sqrt(a);
  return {-n.y * k, n.x * k, 0.0f};
}

}  // namespace

std::string Vector3::ToString() const { return ToString(1); }

std::string Vector3::ToString(int decimals) const {
  return "(" + FormatFloatFixed(x, decimals) + ", " + FormatFloatFixed(y, decimals) + ", " +
         FormatFloatFixed(z, decimals) + ")";
}

// Direction and length are blended apart. From (2, 0, 0) to (0, 4, 0) at t = 0.5 the length is 3
// and the turn 45 degrees, giving about (2.12, 2.12, 0).
Vector3 Vector3::SlerpUnclamped(Vector3 a, Vector3 b, float t) {
  float aMag = a.magnitude();
  float bMag = b.magnitude();
  // A vector this short has no reliable direction to turn, so the blend is a straight line.
  if (aMag < kEpsilon || bMag < kEpsilon) return LerpUnclamped(a, b, t);
  float lerpedMagnitude = Mathf::LerpUnclamped(aMag, bMag, t);
  float dot = Dot(a, b) / (aMag * bMag);
  // Here the cross product is too small to give a steady axis, and rounding could take dot above
  // 1, outside the domain of acos.
  if (dot > 1.0f - kEpsilon) return LerpUnclamped(a, b, t);  // same direction
  Vector3 aNorm = a / aMag;
  if (dot < -1.0f + kEpsilon) {  // opposite directions: turn about some orthogonal axis
    // The cross product vanishes here as well, so the axis is chosen from a alone; the full turn
    // is π, which reaches b's direction at t = 1.
    Vector3 axis = OrthoNormalVectorFast(aNorm);
    return RotateAboutAxis(aNorm, axis, Mathf::PI * t) * lerpedMagnitude;
  }
  Vector3 axis = Cross(a, b).normalized();
  // The two guards above leave dot strictly between -1 and 1, so acos needs no clamp.
  float angle = std::acos(dot) * t;
  return RotateAboutAxis(aNorm, axis, angle) * lerpedMagnitude;
}

Vector3 Vector3::Slerp(Vector3 a, Vector3 b, float t) { return SlerpUnclamped(a, b, Mathf::Clamp01(t)); }

Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta) {
  float tx = target.x - current.x, ty = target.y - current.y, tz = target.z - current.z;
  float sq = tx * tx + ty * ty + tz * tz;
  // The sign test keeps a negative step from passing as a positive one once squared; that step
  // moves away from target. The zero test prevents a division by zero below.
  if (sq == 0.0f || (maxDistanceDelta >= 0.0f && sq <= maxDistanceDelta * maxDistanceDelta)) return target;
  float dist = std::sqrt(sq);
  return {current.x + tx / dist * maxDistanceDelta, current.y + ty / dist * maxDistanceDelta,
          current.z + tz / dist * maxDistanceDelta};
}

Vector3 Vector3::RotateTowards(Vector3 current, Vector3 target, float maxRadiansDelta,
                               float maxMagnitudeDelta) {
  float curMag = current.magnitude();
  float tarMag = target.magnitude();
  // Both vectors need a direction for a turn; otherwise the final return moves in a straight line,
  // limited by maxMagnitudeDelta.
  if (curMag > kEpsilon && tarMag > kEpsilon) {
    Vector3 curNorm = current / curMag;
    Vector3 tarNorm = target / tarMag;
    float dot = Dot(curNorm, tarNorm);
    if (dot > 1.0f - kEpsilon) return MoveTowards(current, target, maxMagnitudeDelta);
    if (dot < -1.0f + kEpsilon) {
      // Opposite vectors define no unique turning plane, so one perpendicular axis is picked from
      // curNorm.
      Vector3 axis = OrthoNormalVectorFast(curNorm);
      return RotateAboutAxis(curNorm, axis, maxRadiansDelta) *
             Mathf::MoveTowards(curMag, tarMag, maxMagnitudeDelta);
    }
    float angle = std::acos(Mathf::Clamp(dot, -1.0f, 1.0f));
    Vector3 axis = Cross(curNorm, tarNorm).normalized();
    // Capping at the remaining angle stops the turn on the target: at 90 degrees apart, a limit of
    // 2 radians turns about 1.571. A negative limit turns away.
    Vector3 dir = RotateAboutAxis(curNorm, axis, Mathf::Min(maxRadiansDelta, angle));
    return dir * Mathf::MoveTowards(curMag, tarMag, maxMagnitudeDelta);
  }
  return MoveTowards(current, target, maxMagnitudeDelta);
}

Vector3 Vector3::ClampMagnitude(Vector3 v, float maxLength) {
  float sq = v.sqrMagnitude();
  // Comparing squares avoids the root for vectors already within the limit, which come back
  // unchanged.
  if (sq > maxLength * maxLength) {
    float mag = std::sqrt(sq);
    return {v.x / mag * maxLength, v.y / mag * maxLength, v.z / mag * maxLength};
  }
  return v;
}

Vector3 Vector3::Project(Vector3 v, Vector3 onNormal) {
  float sq = Dot(onNormal, onNormal);
  // Dividing by sq below lets onNormal have any length, but not zero. (3, 4, 0) onto (2, 0, 0) has
  // sq 4 and d 6, giving (3, 0, 0).
  if (sq < Mathf::Epsilon) return zero();
  float d = Dot(v, onNormal);
  return {onNormal.x * d / sq, onNormal.y * d / sq, onNormal.z * d / sq};
}

Vector3 Vector3::ProjectOnPlane(Vector3 v, Vector3 planeNormal) {
  float sq = Dot(planeNormal, planeNormal);
  // With no usable normal nothing is removed, which matches Project returning zero: the two
  // results still add up to v.
  if (sq < Mathf::Epsilon) return v;
  float d = Dot(v, planeNormal);
  return {v.x - planeNormal.x * d / sq, v.y - planeNormal.y * d / sq, v.z - planeNormal.z * d / sq};
}

float Vector3::Angle(Vector3 from, Vector3 to) {
  float denominator = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
  if (denominator < kEpsilonNormalSqrt) return 0.0f;
  // Keeps rounding from taking the ratio outside the domain of acos.
  float dot = Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
  return std::acos(dot) * Mathf::Rad2Deg;
}

float Vector3::SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
  float unsignedAngle = Angle(from, to);
  float crossX = from.y * to.z - from.z * to.y;
  float crossY = from.z * to.x - from.x * to.z;
  float crossZ = from.x * to.y - from.y * to.x;
  // Just the sign of this dot product matters, so axis need not be unit length.
  float sign = Mathf::Sign(axis.x * crossX + axis.y * crossY + axis.z * crossZ);
  return unsignedAngle * sign;
}

void Vector3::OrthoNormalize(Vector3& normal, Vector3& tangent) {
  float mag = normal.magnitude();
  // The normal is settled first because the subtraction below removes the tangent's full normal
  // part just when normal has unit length. Normal (0, 2, 0) with tangent (1, 1, 0) ends as (0, 1,
  // 0) and (1, 0, 0).
  if (mag > kEpsilon)
    normal = normal / mag;
  else
    normal = right();
  tangent = tangent - normal * Dot(normal, tangent);
  mag = tangent.magnitude();
  // A tangent parallel to normal, or a zero one, leaves almost nothing after the subtraction, so a
  // perpendicular is made from normal.
  if (mag > kEpsilon)
    tangent = tangent / mag;
  else
    tangent = OrthoNormalVectorFast(normal);
}

Vector3 Vector3::SmoothDamp(Vector3 current, Vector3 target, Vector3& currentVelocity, float smoothTime,
                            float maxSpeed, float deltaTime) {
  if (!(deltaTime > 0.0f)) return current;
  // A floor on smoothTime keeps omega finite when the caller passes zero or less.
  smoothTime = Mathf::Max(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  float x = omega * deltaTime;
  // Approximates e^-x: smoothTime 0.5 and deltaTime 0.1 give omega 4, x = 0.4 and about 0.670.
  float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  float changeX = current.x - target.x;
  float changeY = current.y - target.y;
  float changeZ = current.z - target.z;
  Vector3 originalTo = target;
  float maxChange = maxSpeed * smoothTime;
  float maxChangeSq = maxChange * maxChange;
  float sqrmag = changeX * changeX + changeY * changeY + changeZ * changeZ;
  // Shortens the offset as a whole vector, so the speed limit applies to the length and not to
  // each axis.
  if (sqrmag > maxChangeSq) {
    float mag = std::sqrt(sqrmag);
    changeX = changeX / mag * maxChange;
    changeY = changeY / mag * maxChange;
    changeZ = changeZ / mag * maxChange;
  }
  target.x = current.x - changeX;
  target.y = current.y - changeY;
  target.z = current.z - changeZ;
  // temp uses the old velocity, so it has to be computed before the velocity is updated. With
  // omega 4, deltaTime 0.1, no starting velocity and a target 10 units away on x, changeX is -10
  // and tempX -4; velocity becomes about 10.7 and the position moves about 0.62.
  float tempX = (currentVelocity.x + omega * changeX) * deltaTime;
  float tempY = (currentVelocity.y + omega * changeY) * deltaTime;
  float tempZ = (currentVelocity.z + omega * changeZ) * deltaTime;
  currentVelocity.x = (currentVelocity.x - omega * tempX) * exp;
  currentVelocity.y = (currentVelocity.y - omega * tempY) * exp;
  currentVelocity.z = (currentVelocity.z - omega * tempZ) * exp;
  Vector3 output{target.x + (changeX + tempX) * exp, target.y + (changeY + tempY) * exp,
                 target.z + (changeZ + tempZ) * exp};
  // Prevent overshooting.
  float origMinusCurrentX = originalTo.x - current.x;
  float origMinusCurrentY = originalTo.y - current.y;
  float origMinusCurrentZ = originalTo.z - current.z;
  float outMinusOrigX = output.x - originalTo.x;
  float outMinusOrigY = output.y - originalTo.y;
  float outMinusOrigZ = output.z - originalTo.z;
  // Compares the way to the real target with the offset of output from it; a positive dot product
  // means the step went past.
  if (origMinusCurrentX * outMinusOrigX + origMinusCurrentY * outMinusOrigY +
          origMinusCurrentZ * outMinusOrigZ >
      0.0f) {
    output = originalTo;
    // output was just set to originalTo, so each component becomes zero and the next step starts
    // at rest.
    currentVelocity.x = (output.x - originalTo.x) / deltaTime;
    currentVelocity.y = (output.y - originalTo.y) / deltaTime;
    currentVelocity.z = (output.z - originalTo.z) / deltaTime;
  }
  return output;
}

}  // namespace trackway
