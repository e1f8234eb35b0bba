/*
 * Creates, converts, combines and prints rotations held as quaternions. Most conversions widen the
 * float components to double, work there, and round once on return, so that errors do not pile up
 * across steps. LookRotation builds an orthonormal basis and converts it through FromMatrix,
 * falling back to FromToRotation when the basis is undefined; Slerp, Lerp and RotateTowards all
 * end in the unclamped interpolators. Degenerate input such as zero-length vectors generally
 * yields identity rather than NaN. A quaternion and its negation are the same rotation, and
 * several methods choose or ignore the sign on that ground.
 */
#include "platform/math/quaternion.h"

#include "platform/math/math_format.h"

namespace trackway {

namespace {

// Double-precision working copy; it carries no unit-length guarantee of its own.
struct QuatD {
  double x, y, z, w;
};

// Hamilton product; as a rotation, r is applied first and l second.
QuatD Mul(QuatD l, QuatD r) {
  return {l.w * r.x + l.x * r.w + l.y * r.z - l.z * r.y, l.w * r.y + l.y * r.w + l.z * r.x - l.x * r.z,
          l.w * r.z + l.z * r.w + l.x * r.y - l.y * r.x, l.w * r.w - l.x * r.x - l.y * r.y - l.z * r.z};
}

Quaternion ToFloat(QuatD q) {
  return {static_cast<float>(q.x), static_cast<float>(q.y), static_cast<float>(q.z), static_cast<float>(q.w)};
}

constexpr double kDeg2RadD = 3.14159265358979323846 / 180.0;
constexpr double kRad2DegD = 180.0 / 3.14159265358979323846;

// Rotation matrix (row-major m[row][col]) → quaternion, Shepperd's method.
QuatD FromMatrix(const double m[3][3]) {
  // Each branch solves for a component that is safely away from zero, since s is four times that
  // component and divides the others. A half turn about x has diagonal (1, −1, −1): the trace is
  // −1, the second branch gives s = 4, and the result is x = 1 with the rest 0. The matrix must be
  // orthonormal and not mirrored.
  double trace = m[0][0] + m[1][1] + m[2][2];
  QuatD q{};
  if (trace > 0.0) {
    double s = std::sqrt(trace + 1.0) * 2.0;
    q.w = 0.25 * s;
    q.x = (m[2][1] - m[1][2]) / s;
    q.y = (m[0][2] - m[2][0]) / s;
    q.z = (m[1][0] - m[0][1]) / s;
  } else if (m[0][0] > m[1][1] && m[0][0] > m[2][2]) {
    double s = std::sqrt(1.0 + m[0][0] - m[1][1] - m[2][2]) * 2.0;
    q.w = (m[2][1] - m[1][2]) / s;
    q.x = 0.25 * s;
    q.y = (m[0][1] + m[1][0]) / s;
    q.z = (m[0][2] + m[2][0]) / s;
  } else if (m[1][1] > m[2][2]) {
    double s = std::sqrt(1.0 + m[1][1] - m[0][0] - m[2][2]) * 2.0;
    q.w = (m[0][2] - m[2][0]) / s;
    q.x = (m[0][1] + m[1][0]) / s;
    q.y = 0.25 * s;
    q.z = (m[1][2] + m[2][1]) / s;
  } else {
    double s = std::sqrt(1.0 + m[2][2] - m[0][0] - m[1][1]) * 2.0;
    q.w = (m[1][0] - m[0][1]) / s;
    q.x = (m[0][2] + m[2][0]) / s;
    q.y = (m[1][2] + m[2][1]) / s;
    q.z = 0.25 * s;
  }
  // Removes the length error left by a basis that is only orthonormal up to rounding.
  double n = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
  if (n > 0.0) q = {q.x / n, q.y / n, q.z / n, q.w / n};
  return q;
}

float WrapDegrees360(double a) {
  // fmod keeps the sign of its input, so −90 stays −90 here and becomes 270 on the next line.
  a = std::fmod(a, 360.0);
  if (a < 0.0) a += 360.0;
  float f = static_cast<float>(a) + 0.0f;  // also turns −0 into +0
  // A tiny negative angle such as −1e-12 becomes just under 360 in double but rounds to 360 as a
  // float, which would break the half-open range.
  if (f >= 360.0f) f = 0.0f;
  return f;
}

}  // namespace

namespace {
// The turn by a half angle about the axis (0: x, 1: y, 2: z). A zero angle (most turns are about one axis)
// skips the library's sine and cosine and takes the very values they give for it: the zero itself, with its
// sign, and 1.
QuatD HalfTurn(double half, int axis) {
  const double s = half == 0.0 ? half : std::sin(half);
  const double c = half == 0.0 ? 1.0 : std::cos(half);
  return {axis == 0 ? s : 0.0, axis == 1 ? s : 0.0, axis == 2 ? s : 0.0, c};
}
}  // namespace

// The angles are not wrapped first. Euler(0, 360, 0) therefore gives w = −1, which is the identity
// rotation yet compares unequal to identity().
Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
  QuatD qx = HalfTurn(static_cast<double>(xDeg) * kDeg2RadD * 0.5, 0);
  QuatD qy = HalfTurn(static_cast<double>(yDeg) * kDeg2RadD * 0.5, 1);
  QuatD qz = HalfTurn(static_cast<double>(zDeg) * kDeg2RadD * 0.5, 2);
  return ToFloat(Mul(Mul(qy, qx), qz));
}

Vector3 Quaternion::eulerAngles() const {
  double qx = x, qy = y, qz = z, qw = w;
  double n = std::sqrt(qx * qx + qy * qy + qz * qz + qw * qw);
  // The negated comparison also catches NaN, which would slip through n <= 0.
  if (!(n > 0.0) || !std::isfinite(n)) return Vector3::zero();
  qx /= n;
  qy /= n;
  qz /= n;
  qw /= n;
  // Rotation matrix elements of R = Ry · Rx · Rz.
  double m00 = 1.0 - 2.0 * (qy * qy + qz * qz);
  double m01 = 2.0 * (qx * qy - qw * qz);
  double m02 = 2.0 * (qx * qz + qw * qy);
  double m10 = 2.0 * (qx * qy + qw * qz);
  double m11 = 1.0 - 2.0 * (qx * qx + qz * qz);
  double m12 = 2.0 * (qy * qz - qw * qx);
  double m22 = 1.0 - 2.0 * (qx * qx + qy * qy);
  // In this rotation order element m12 is −sin x, while m10 and m11 are cos x times sin z and cos
  // z. Their combined length is therefore |cos x|, and atan2 of the pair keeps x within ±90° and
  // stays accurate near the ends, where asin would not.
  double sx = -m12;
  double cx = std::sqrt(m10 * m10 + m11 * m11);
  double ax = std::atan2(sx, cx);
  double ay, az;
  // cos x cancels out of both atan2 ratios, so they work until it is almost zero.
  if (cx > 1e-6) {
    ay = std::atan2(m02, m22);
    az = std::atan2(m10, m11);
  } else {  // gimbal lock: put the whole turn into y
    az = 0.0;
    // Looking straight up or down, only one combination of y and z can be recovered: y − z at x =
    // 90 and y + z at x = −90. Angles (90, 30, 10) thus read back as (90, 20, 0), the same
    // rotation.
    ay = sx > 0.0 ? std::atan2(m01, m00) : std::atan2(-m01, m00);
  }
  return {WrapDegrees360(ax * kRad2DegD), WrapDegrees360(ay * kRad2DegD), WrapDegrees360(az * kRad2DegD)};
}

Quaternion Quaternion::AngleAxis(float angleDeg, Vector3 axis) {
  double ax = axis.x, ay = axis.y, az = axis.z;
  double mag = std::sqrt(ax * ax + ay * ay + az * az);
  if (!(mag > 0.000001)) return identity();
  double half = static_cast<double>(angleDeg) * kDeg2RadD * 0.5;
  // Dividing by the length here normalises the axis and applies the sine in one step. For 90°
  // about (0, 2, 0), s is about 0.3536 and y becomes 0.7071.
  double s = std::sin(half) / mag;
  return ToFloat({ax * s, ay * s, az * s, std::cos(half)});
}

void Quaternion::ToAngleAxis(float& angleDeg, Vector3& axis) const {
  Quaternion q = normalized();
  // For a unit quaternion this is the squared sine of the half angle. Below the threshold the axis
  // has no reliable direction, so a full turn with w = −1 also reports 0°.
  double sq = double{q.x} * q.x + double{q.y} * q.y + double{q.z} * q.z;
  if (sq > 1e-12) {
    double len = std::sqrt(sq);
    // Rounding can push w slightly past ±1, where acos returns NaN. A negative w is kept, so w =
    // −0.5 reports 240° rather than 120° about the reversed axis.
    double cw = q.w < -1.0f ? -1.0 : (q.w > 1.0f ? 1.0 : double{q.w});
    angleDeg = static_cast<float>(2.0 * std::acos(cw) * kRad2DegD);
    axis = {static_cast<float>(q.x / len), static_cast<float>(q.y / len), static_cast<float>(q.z / len)};
  } else {
    angleDeg = 0.0f;
    axis = {1.0f, 0.0f, 0.0f};
  }
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 upwards) {
  double fx = forward.x, fy = forward.y, fz = forward.z;
  double fmag = std::sqrt(fx * fx + fy * fy + fz * fz);
  if (!(fmag > Vector3::kEpsilon) || !std::isfinite(fmag)) return identity();
  fx /= fmag;
  fy /= fmag;
  fz /= fmag;
  double ux = upwards.x, uy = upwards.y, uz = upwards.z;
  // right = up × forward
  double rx = uy * fz - uz * fy;
  double ry = uz * fx - ux * fz;
  double rz = ux * fy - uy * fx;
  double rmag = std::sqrt(rx * rx + ry * ry + rz * rz);
  double umag = std::sqrt(ux * ux + uy * uy + uz * uz);
  // As forward is already unit length, rmag is the length of up times the sine of the angle
  // between them. Scaling the limit by umag makes the parallel test independent of how long up is.
  if (!(rmag > 1e-6 * (umag > 0.0 ? umag : 1.0)) || !std::isfinite(rmag)) {
    // forward parallel to up (or up zero): shortest turn of the forward axis onto forward
    return FromToRotation(Vector3::forward(),
                          {static_cast<float>(fx), static_cast<float>(fy), static_cast<float>(fz)});
  }
  rx /= rmag;
  ry /= rmag;
  rz /= rmag;
  // true up = forward × right
  double tx = fy * rz - fz * ry;
  double ty = fz * rx - fx * rz;
  double tz = fx * ry - fy * rx;
  // The columns are right, true up and forward, the images of x, y and z. For forward (1, 0, 0)
  // and up (0, 1, 0) they are (0, 0, −1), (0, 1, 0) and (1, 0, 0), a 90° turn about y. True up
  // needs no normalising because forward and right are perpendicular unit vectors.
  const double m[3][3] = {{rx, tx, fx}, {ry, ty, fy}, {rz, tz, fz}};
  return ToFloat(FromMatrix(m));
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
  double ax = from.x, ay = from.y, az = from.z;
  double bx = to.x, by = to.y, bz = to.z;
  double am = std::sqrt(ax * ax + ay * ay + az * az);
  double bm = std::sqrt(bx * bx + by * by + bz * bz);
  if (!(am > Vector3::kEpsilon) || !(bm > Vector3::kEpsilon) || !std::isfinite(am) || !std::isfinite(bm))
    return identity();
  ax /= am;
  ay /= am;
  az /= am;
  bx /= bm;
  by /= bm;
  bz /= bm;
  double d = ax * bx + ay * by + az * bz;
  // Within about 0.08° of opposite, the cross product and 1 + d both approach zero and no longer
  // define an axis.
  if (d < -1.0 + 1e-6) {
    // Opposite: half turn about an axis orthogonal to from, chosen from the coordinate axis along which
    // `from` is smallest (as the engine's from-to matrix does).
    double px = 0, py = 0, pz = 0;
    double fx = std::fabs(ax), fy = std::fabs(ay), fz = std::fabs(az);
    if (fx < fy) {
      if (fx < fz)
        px = 1;
      else
        pz = 1;
    } else {
      if (fy < fz)
        py = 1;
      else
        pz = 1;
    }
    // axis = p × from
    double cx = py * az - pz * ay;
    double cy = pz * ax - px * az;
    double cz = px * ay - py * ax;
    // Never near zero: the smallest component of a unit vector is at most 1/√3, so cm is at least
    // about 0.816. For from = (0, 0, 1), p is y and the axis is (1, 0, 0).
    double cm = std::sqrt(cx * cx + cy * cy + cz * cz);
    return ToFloat({cx / cm, cy / cm, cz / cm, 0.0});
  }
  double cx = ay * bz - az * by;
  double cy = az * bx - ax * bz;
  double cz = ax * by - ay * bx;
  // The cross product has length sin θ and w is 1 + cos θ, a ratio of tan(θ/2), so normalising
  // yields the half-angle quaternion without trigonometry. From x to y gives (0, 0, 1, 1) before
  // scaling, which is 90° about z.
  QuatD q{cx, cy, cz, 1.0 + d};
  double n = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
  return ToFloat({q.x / n, q.y / n, q.z / n, q.w / n});
}

// Expects unit inputs; t outside [0, 1] extrapolates past the ends.
Quaternion Quaternion::SlerpUnclamped(Quaternion a, Quaternion b, float t) {
  double ax = a.x, ay = a.y, az = a.z, aw = a.w;
  double bx = b.x, by = b.y, bz = b.z, bw = b.w;
  double dot = ax * bx + ay * by + az * bz + aw * bw;
  // Negating b keeps its rotation but takes the shorter arc. At t = 1 the result is then −b, which
  // operator== does not treat as equal to b.
  if (dot < 0.0) {  // shortest path
    dot = -dot;
    bx = -bx;
    by = -by;
    bz = -bz;
    bw = -bw;
  }
  double td = t;
  double wa, wb;
  // Closer than this, s would be nearly zero and the division unstable, while straight linear
  // weights are practically identical.
  if (dot < 1.0 - 1e-7) {
    double angle = std::acos(dot > 1.0 ? 1.0 : dot);
    double s = std::sin(angle);
    // With 60° between the quaternions and t = 0.5, both weights are sin 30° / sin 60°, about
    // 0.577.
    wa = std::sin((1.0 - td) * angle) / s;
    wb = std::sin(td * angle) / s;
  } else {
    wa = 1.0 - td;
    wb = td;
  }
  QuatD r{ax * wa + bx * wb, ay * wa + by * wb, az * wa + bz * wb, aw * wa + bw * wb};
  double n = std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z + r.w * r.w);
  if (!(n > 0.0) || !std::isfinite(n)) return identity();
  return ToFloat({r.x / n, r.y / n, r.z / n, r.w / n});
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
  return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

// Cheaper than slerp and on the same arc, but the angular speed varies with t. Normalising brings
// the chord point back to unit length.
Quaternion Quaternion::LerpUnclamped(Quaternion a, Quaternion b, float t) {
  Quaternion r;
  if (Dot(a, b) < 0.0f) {
    r = {a.x + t * (-b.x - a.x), a.y + t * (-b.y - a.y), a.z + t * (-b.z - a.z), a.w + t * (-b.w - a.w)};
  } else {
    r = {a.x + t * (b.x - a.x), a.y + t * (b.y - a.y), a.z + t * (b.z - a.z), a.w + t * (b.w - a.w)};
  }
  return Normalize(r);
}

Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t) {
  return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta) {
  float angle = Angle(from, to);
  // Avoids dividing by zero and lands exactly on the target once Angle regards the two as equal.
  if (angle == 0.0f) return to;
  // With 90° to go and a step of 30°, t is 1/3. Min caps only the upper side, so a negative step
  // gives a negative t and extrapolates away from the target.
  return SlerpUnclamped(from, to, Mathf::Min(1.0f, maxDegreesDelta / angle));
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
  // Abs makes q and −q count as the same rotation, and Min keeps acos in its domain.
  float dot = Mathf::Min(Mathf::Abs(Dot(a, b)), 1.0f);
  // The equality tolerance makes separations below roughly 0.16° read as exactly 0.
  return IsEqualUsingDot(dot) ? 0.0f : std::acos(dot) * 2.0f * Mathf::Rad2Deg;
}

Quaternion Quaternion::Inverse(Quaternion q) {
  float n2 = Dot(q, q);
  if (!(n2 > 0.0f) || !std::isfinite(n2)) return identity();
  // Exactly unit input skips the division; otherwise (0, 0, 0, 2) has n2 = 4 and gives w = 0.5,
  // whose product with the input is identity.
  if (n2 == 1.0f) return {-q.x, -q.y, -q.z, q.w};
  return {-q.x / n2, -q.y / n2, -q.z / n2, q.w / n2};
}

Quaternion Quaternion::Normalize(Quaternion q) {
  float mag = std::sqrt(Dot(q, q));
  // NaN passes the first comparison as false, so the finite check is what catches it, along with
  // components whose squares overflow.
  if (mag < Mathf::Epsilon || !std::isfinite(mag)) return identity();
  return {q.x / mag, q.y / mag, q.z / mag, q.w / mag};
}

std::string Quaternion::ToString() const { return ToString(1); }

// Prints the raw components in x, y, z, w order, not angles.
std::string Quaternion::ToString(int decimals) const {
  return "(" + FormatFloatFixed(x, decimals) + ", " + FormatFloatFixed(y, decimals) + ", " +
         FormatFloatFixed(z, decimals) + ", " + FormatFloatFixed(w, decimals) + ")";
}

}  // namespace trackway
