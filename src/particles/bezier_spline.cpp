/*
 * Evaluates and edits a chain of cubic Bezier curves in which neighbouring curves share an anchor,
 * so c curves take 3c + 1 control points, with anchors at multiples of three and handles between.
 * Three arrays belong together: stored points and their binding objects by point, continuity modes
 * by anchor; edits that add, remove or reorder points must change them together. A bound point
 * takes its place from a transform that Update samples. Evaluation maps time, finds the curve,
 * blends its four local points, then applies the offset and the cached matrix. SplineSnapshot
 * repeats that on copied data.
 */
#include "particles/bezier_spline.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "particles/bezier_math.h"
#include "particles/particle_config.h"
#include "platform/core/debug.h"
#include "platform/core/fields.h"
#include "platform/core/game_object.h"

namespace trackway {

// Takes the transform's world position and also stores it in the spline's local space, so bound
// points can be blended with stored ones. The position before is kept in previousPosition.
void SplineControlPoint::UpdateFromTransform(const Transform& splineTransform) {
  Transform* t = pointTransform.get();
  if (useTransform && t) {
    previousPosition = pointPosition;
    pointPosition = t->position();
    pointLocalPosition = splineTransform.InverseTransformPoint(pointPosition);
    transformValid = true;
  } else {
    transformValid = false;
  }
}

// Moves only the transform; pointPosition follows at the next UpdateFromTransform.
void SplineControlPoint::SetPosition(Vector3 p) {
  if (Transform* t = pointTransform.get()) t->setPosition(p);
}

void SplineControlPoint::Move(Vector3 delta) {
  if (Transform* t = pointTransform.get()) t->setPosition(t->position() + delta);
}

void SplineControlPoint::Reflect(Fields& f) {
  f("useTransform", useTransform);
  f("pointTransform", pointTransform);
}

void BezierSpline::Awake() {
  matrixReady = false;
  splineTransform = transform();
  UpdateMatrix();
}

void BezierSpline::Update() {
  UpdateMatrix();
  if (Transform* st = splineTransform.get())
    for (auto& cp : controlPointObjects) cp.UpdateFromTransform(*st);
}

void BezierSpline::Reflect(Fields& f) {
  Super::Reflect(f);
  f("splinePoints", splinePoints);
  f("modes", modes);
  f("splineLoop", splineLoop);
  f("controlPointObjects", controlPointObjects);
  f("reverse", reverse);
  f("timeOffset", timeOffset);
  f("positionOffset", positionOffset);
  f("insertSpacing", insertSpacing);
  f("overrideBoundPoints", overrideBoundPoints);
  f("parentHandleObjects", parentHandleObjects);
  if (f.reading()) {
    // Loaded arrays may differ in length, so they are matched to the points: added binding objects
    // are default ones and missing modes become aligned.
    controlPointObjects.resize(splinePoints.size());
    modes.resize(static_cast<size_t>(CurveCount() + 1), kBezierAligned);
  }
}

namespace {

// t mapped by the direction and time offset into the curve's 0..1.
float MapSplineTime(float t, bool reverse, float timeOffset) {
  if (reverse) {
    // fmod keeps the sign, so a negative result is raised by one: t = 0.9 with offset 0.3 gives
    // -0.2, then 0.8.
    float u = std::fmod(1.0f - t - timeOffset, 1.0f);
    return u < 0.0f ? u + 1.0f : u;
  }
  return std::fmod(timeOffset + t, 1.0f);  // a negative u is clamped to the start by LocateCurve
}

// The first control point of the curve that u falls on, and u within that curve.
void LocateCurve(float u, int pointCount, int& first, float& local) {
  // With 7 points there are 2 curves; u = 0.75 scales to 1.5, so the second curve (first point 3)
  // is used at 0.5.
  const int curves = (pointCount - 1) / 3;
  // The end belongs to the last curve; u may exceed 1 here because the cubic evaluation clamps it.
  if (u >= 1.0f) {
    first = pointCount - 4;
    local = u;
    return;
  }
  const float s = Mathf::Clamp01(u) * static_cast<float>(curves);
  const int c = std::min(Mathf::TruncToInt(s), curves - 1);
  local = s - static_cast<float>(c);
  first = 3 * c;
}

}  // namespace

float BezierSpline::MapTime(float t) const { return MapSplineTime(t, reverse, timeOffset); }

void BezierSpline::Locate(float u, int& first, float& local) const {
  LocateCurve(u, ControlPointCount(), first, local);
}

Vector3 SplineSnapshot::GetPoint(float t) const {
  const int n = static_cast<int>(points.size());
  if (n < 4) return matrix.MultiplyPoint3x4((n > 0 ? points[0] : Vector3::zero()) + offset);
  int first = 0;
  float local = 0.0f;
  LocateCurve(MapSplineTime(t, reverse, timeOffset), n, first, local);
  const size_t k = static_cast<size_t>(first);
  return matrix.MultiplyPoint3x4(
      BezierMath::CubicPoint(points[k], points[k + 1], points[k + 2], points[k + 3], local) + offset);
}

// Freezes bound points at their last sampled local positions, so transforms that move later do not
// affect out until the next call.
void BezierSpline::Snapshot(SplineSnapshot& out) const {
  out.points.resize(splinePoints.size());
  for (size_t i = 0; i < splinePoints.size(); ++i) out.points[i] = GetLocalControlPoint(static_cast<int>(i));
  out.matrix = splineMatrix;
  out.offset = positionOffset;
  out.reverse = reverse;
  out.timeOffset = timeOffset;
}

Vector3 BezierSpline::GetPoint(float t) const {
  if (ControlPointCount() < 4)
    return splineMatrix.MultiplyPoint3x4((splinePoints.empty() ? Vector3::zero() : GetLocalControlPoint(0)) +
                                         positionOffset);
  int first = 0;
  float local = 0.0f;
  Locate(MapTime(t), first, local);
  const Vector3 p =
      BezierMath::CubicPoint(GetLocalControlPoint(first), GetLocalControlPoint(first + 1),
                             GetLocalControlPoint(first + 2), GetLocalControlPoint(first + 3), local);
  // The offset is added before the matrix, so it turns and scales with the spline.
  return splineMatrix.MultiplyPoint3x4(p + positionOffset);
}

Vector3 BezierSpline::GetVelocity(float t) const {
  if (ControlPointCount() < 4) return Vector3::zero();
  int first = 0;
  float local = 0.0f;
  Locate(MapTime(t), first, local);
  const Vector3 d = BezierMath::CubicFirstDerivative(
      GetLocalControlPoint(first), GetLocalControlPoint(first + 1), GetLocalControlPoint(first + 2),
      GetLocalControlPoint(first + 3), local);
  // A derivative is a direction: the matrix turns and scales it, and neither the position nor the offset
  // moves it.
  return splineMatrix.MultiplyVector(d);
}

// Compares evenly spaced samples in world space; the upper bound itself is not sampled, so 10
// steps over 0..1 test 0 to 0.9. On a tie the earlier sample wins.
float BezierSpline::FindClosestT(int steps, Vector3 position, float from, float to) const {
  if (steps < 1) return 0.0f;
  from = Mathf::Clamp01(from);
  to = Mathf::Clamp01(to);
  float best = from;
  float bestDistance = Mathf::Infinity;
  for (int i = 0; i < steps; ++i) {
    const float t = from + (to - from) / static_cast<float>(steps) * static_cast<float>(i);
    const float d = (GetPoint(t) - position).sqrMagnitude();
    if (d < bestDistance) {
      bestDistance = d;
      best = t;
    }
  }
  return best;
}

// Searches coarsely, then refines four times around the best sample with half-widths of about 0.1,
// 0.011, 0.0012 and 0.00014; FindClosestT clamps windows that pass either end. The coarse pass
// picks the region, so a nearer point between its samples can be missed.
float BezierSpline::GetClosestT(Vector3 position) const {
  float t = FindClosestT(10, position, 0.0f, 1.0f);
  float range = 0.1f;
  for (int k = 0; k < 4; ++k) {
    t = FindClosestT(10, position, t - range, t + range);
    range /= 9.0f;
  }
  return t;
}

// A bound point answers in world space and a stored one as it is stored, matching what
// SetControlPointRaw writes for each.
Vector3 BezierSpline::GetControlPoint(int i) const {
  const auto& cp = controlPointObjects.at(static_cast<size_t>(i));
  return cp.IsBound() ? cp.pointPosition : splinePoints.at(static_cast<size_t>(i));
}

Vector3 BezierSpline::GetLocalControlPoint(int i) const {
  const size_t k = static_cast<size_t>(i);
  if (k < controlPointObjects.size() && controlPointObjects[k].IsBound())
    return controlPointObjects[k].pointLocalPosition;
  return splinePoints.at(k);
}

Vector3 BezierSpline::GetWorldControlPoint(int i) const {
  const auto& cp = controlPointObjects.at(static_cast<size_t>(i));
  return cp.IsBound()
             ? cp.pointPosition
             : splineMatrix.MultiplyPoint3x4(splinePoints.at(static_cast<size_t>(i)) + positionOffset);
}

std::vector<Vector3> BezierSpline::GetControlPointsWithOffset() const {
  std::vector<Vector3> out;
  out.reserve(splinePoints.size());
  for (int i = 0; i < ControlPointCount(); ++i) out.push_back(GetControlPoint(i) + positionOffset);
  return out;
}

bool BezierSpline::IsControlPointBound(int i) const { return Bound(i); }

void BezierSpline::SetControlPointRaw(int i, Vector3 v) {
  auto& cp = controlPointObjects.at(static_cast<size_t>(i));
  if (cp.IsBound())
    cp.SetPosition(v);
  else
    splinePoints.at(static_cast<size_t>(i)) = v;
}

void BezierSpline::MoveControlPoint(int i, Vector3 delta) {
  auto& cp = controlPointObjects.at(static_cast<size_t>(i));
  if (cp.IsBound())
    cp.Move(delta);
  else
    splinePoints.at(static_cast<size_t>(i)) += delta;
}

// Moving an anchor carries its handles by the same delta, so the shape around it holds; on an open
// spline bound handles stay put unless overrideBoundPoints is set. A negative index counts as 0,
// one past the end throws.
void BezierSpline::SetControlPoint(int i, Vector3 point) {
  if (i < 0) i = 0;
  const int n = ControlPointCount();
  if (i >= n) throw std::out_of_range("BezierSpline::SetControlPoint");
  if (i % 3 == 0) {
    const Vector3 delta = point - GetControlPoint(i);
    auto shift = [&](int j) { SetControlPointRaw(j, GetControlPoint(j) + delta); };
    if (!splineLoop) {
      if (i > 0 && (overrideBoundPoints || !Bound(i - 1))) shift(i - 1);
      if (i + 1 < n && (overrideBoundPoints || !Bound(i + 1))) shift(i + 1);
    } else if (i == 0) {
      // The first and last anchor of a loop are the same place: the neighbours are points 1 and n
      // - 2, and the other end is moved along.
      shift(1);
      shift(n - 2);
      if (!(Bound(n - 1) && !overrideBoundPoints)) SetControlPointRaw(n - 1, point);
    } else if (i == n - 1) {
      SetControlPointRaw(0, point);
      shift(1);
      shift(i - 1);
    } else {
      shift(i - 1);
      shift(i + 1);
    }
  }
  SetControlPointRaw(i, point);
  EnforceMode(i);
}

void BezierSpline::EnforceMode(int i) {
  const int n = ControlPointCount();
  const int m = (i + 1) / 3;
  if (i < 0 || m >= static_cast<int>(modes.size()) || n < 4) return;
  const int mode = modes[static_cast<size_t>(m)];
  if (mode == kBezierFree) return;
  // The end anchors of an open spline have one handle, so there is nothing to align.
  if (!splineLoop && (m == 0 || m == static_cast<int>(modes.size()) - 1)) return;
  const int middle = 3 * m;
  int fixed, enforced;
  // The handle on the side of i stays and the opposite one is adjusted; i at the anchor keeps the
  // incoming handle. In a loop the neighbours wrap past the duplicate anchor: with 7 points,
  // anchor 0 pairs handles 1 and 5.
  if (i > middle) {
    fixed = middle + 1 >= n ? 1 : middle + 1;
    enforced = middle - 1 < 0 ? n - 2 : middle - 1;
  } else {
    fixed = middle - 1 < 0 ? n - 2 : middle - 1;
    enforced = middle + 1 >= n ? 1 : middle + 1;
  }
  const Vector3 mid = GetControlPoint(middle);
  Vector3 tangent = mid - GetControlPoint(fixed);
  // Aligned keeps the enforced handle's own distance and only turns it; without this step the
  // handle becomes a full mirror image.
  if (mode == kBezierAligned)
    tangent = tangent.normalized() * Vector3::Distance(mid, GetControlPoint(enforced));
  if (!(!overrideBoundPoints && Bound(enforced))) SetControlPointRaw(enforced, mid + tangent);
}

void BezierSpline::SetControlPointMode(int i, int mode) {
  const size_t m = static_cast<size_t>((i + 1) / 3);
  modes.at(m) = mode;
  if (splineLoop && !modes.empty()) {
    if (m == 0)
      modes.back() = mode;
    else if (m == modes.size() - 1)
      modes.front() = mode;
  }
  EnforceMode(i);
}

void BezierSpline::SetLoop(bool on) {
  splineLoop = on;
  if (on && CurveCount() >= 2) {
    modes.back() = modes.front();
    // Setting the first anchor to its own position runs the loop branch, which pulls the last
    // anchor onto it; splineLoop must already be set.
    SetControlPoint(0, splinePoints.front());
  }
}

void BezierSpline::SetPoints(const std::vector<Vector3>& points) {
  // A list of another length is logged and dropped, since accepting it would break the match with
  // the bindings and modes.
  if (points.size() != splinePoints.size()) {
    Debug::Log(std::string(particle_config::kSetPointsMismatch) + std::to_string(points.size()) +
               particle_config::kSetPointsMismatchEnd + std::to_string(splinePoints.size()) + ")");
    return;
  }
  splinePoints = points;
}

void BezierSpline::Translate(Vector3 delta) {
  for (auto& p : splinePoints) p += delta;
}

void BezierSpline::InsertCurve(int c) {
  if (ControlPointCount() < 4) return;
  c = std::clamp(c, 0, CurveCount());
  const int a = 3 * c;
  const Vector3 anchor = GetControlPoint(a);
  // Continues the line of the anchor's incoming handle; the first anchor has none, so its outgoing
  // handle gives the direction.
  const Vector3 d = c <= 0 ? (GetControlPoint(a + 1) - anchor) * insertSpacing
                           : (anchor - GetControlPoint(a - 1)) * insertSpacing;
  const auto at = splinePoints.begin() + a + 1;
  // Points a + 1, a + 2, a + 3: the first new handle lies twice as far out as the second.
  splinePoints.insert(at, {anchor + d * 2.0f, anchor + d, anchor + d * 3.0f});
  controlPointObjects.insert(controlPointObjects.begin() + a + 1, 3, SplineControlPoint{});
  const size_t mc = std::min(static_cast<size_t>(c), modes.size() - 1);
  modes.insert(modes.begin() + static_cast<long>(mc), modes[mc]);
  EnforceMode(c);
  SetControlPoint(a + 3, GetControlPoint(a + 3));
  if (splineLoop) {
    splinePoints.back() = splinePoints.front();
    modes.back() = modes.front();
    EnforceMode(0);
  }
}

void BezierSpline::RemoveCurve(int c) {
  const int n = ControlPointCount();
  if (n < 5) return;
  c = std::clamp(c, 0, CurveCount());
  const int e = 3 * c;
  // Normally the anchor and the two points after it go, so with 7 points c = 1 removes 3 to 5 and
  // joins 0, 1, 2 and 6. The last anchor has no points after it, so the three ending with it go.
  const int from = e >= n - 1 ? e - 2 : e;
  splinePoints.erase(splinePoints.begin() + from, splinePoints.begin() + from + 3);
  controlPointObjects.erase(controlPointObjects.begin() + from, controlPointObjects.begin() + from + 3);
  if (static_cast<size_t>(c) < modes.size()) modes.erase(modes.begin() + c);
  if (c - 1 >= 0) EnforceMode(c - 1);
  const int k = c <= 0 ? 0 : e - 3;
  SetControlPoint(k, GetControlPoint(k));
}

// Turns round the stored order itself, unlike the reverse flag, which only maps time. With 3c + 1
// points, anchors land on anchors again.
void BezierSpline::Reverse() {
  std::reverse(splinePoints.begin(), splinePoints.end());
  std::reverse(controlPointObjects.begin(), controlPointObjects.end());
  std::reverse(modes.begin(), modes.end());
}

// a and b are the point indices of each curve's first anchor, not curve numbers: the second curve
// is 3. A curve's closing anchor is not swapped with it, as that point also starts the next curve.
void BezierSpline::SwapCurves(int a, int b) {
  for (int k = 0; k < 3; ++k) {
    std::swap(splinePoints.at(static_cast<size_t>(a + k)), splinePoints.at(static_cast<size_t>(b + k)));
    std::swap(controlPointObjects.at(static_cast<size_t>(a + k)),
              controlPointObjects.at(static_cast<size_t>(b + k)));
  }
  std::swap(modes.at(static_cast<size_t>(a / 3)), modes.at(static_cast<size_t>(b / 3)));
}

void BezierSpline::Reset() {
  splinePoints = {Vector3(1, 0, 0), Vector3(2, 0, 0), Vector3(3, 0, 0), Vector3(4, 0, 0)};
  modes = {kBezierAligned, kBezierAligned};
  controlPointObjects.assign(4, SplineControlPoint{});
}

std::vector<Transform*> BezierSpline::CreateControlPointTransforms() {
  std::vector<Transform*> out;
  Transform* st = splineTransform.get() ? splineTransform.get() : transform();
  for (int i = 0; i < ControlPointCount(); ++i) {
    const int anchor = (i + 1) / 3;
    std::string name = i % 3 == 0 ? particle_config::kAnchorObjectName + std::to_string(anchor)
                                  : particle_config::kHandleObjectName + std::to_string(anchor) +
                                        ((i >= 3 && i % 3 == 1) ? " out" : " in");
    GameObject* go = GameObject::Create(name);
    Transform* t = go->transform();
    t->SetParent(st, false);
    t->setPosition(st->TransformPoint(GetLocalControlPoint(i) + positionOffset));
    out.push_back(t);
  }
  // A second pass, because point 2 hangs under anchor 3, which does not exist yet when point 2 is
  // made. Keeping world positions leaves the handles where they are.
  if (parentHandleObjects)
    for (int i = 0; i < ControlPointCount(); ++i)
      if (i % 3 != 0)
        out[static_cast<size_t>(i)]->SetParent(out[static_cast<size_t>(3 * ((i + 1) / 3))], true);
  return out;
}

bool BezierSpline::AddUser(Transform* t) {
  if (HasUser(t)) return false;
  users.emplace_back(t);
  return true;
}

bool BezierSpline::RemoveUser(Transform* t) {
  auto it = std::find_if(users.begin(), users.end(), [t](const Ref<Transform>& u) { return u.get() == t; });
  if (it == users.end()) return false;
  users.erase(it);
  return true;
}

bool BezierSpline::HasUser(const Transform* t) const {
  return std::any_of(users.begin(), users.end(), [t](const Ref<Transform>& u) { return u.get() == t; });
}

void BezierSpline::UpdateMatrix() {
  Transform* t = splineTransform.get();
  if (!t) return;
  const Vector3 p = t->position();
  const Quaternion q = t->rotation();
  const Vector3 s = t->localScale();
  // Rebuilds only on a changed pose; a false matrixReady forces the first build, when the cached
  // values mean nothing yet.
  if (matrixReady && p == cachedPosition && q == cachedRotation && s == cachedScale) return;
  splineMatrix = Matrix4x4::TRS(p, q, s);
  cachedPosition = p;
  cachedRotation = q;
  cachedScale = s;
  matrixReady = true;
}

}  // namespace trackway
