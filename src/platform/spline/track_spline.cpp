/*
 * Samples a Catmull-Rom curve through control points into tables of world positions, tangents and
 * running distances, and answers position, distance, nearest-point and movement queries from them.
 * Sample fills the tables, and the queries that read them check initialized_ first. A fraction
 * counts segments evenly, whatever their length, so moves by distance convert through the distance
 * table or a local pace. The Exact methods evaluate the curve itself from the stored world points.
 * After a change of points or transform, Refresh must run before the tables follow.
 */
#include "platform/spline/track_spline.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/component_registry.h"
#include "platform/core/debug.h"
#include "platform/core/fields.h"
#include "platform/core/transform.h"
#include "platform/math/mathf.h"
#include "platform/spline/spline_group.h"
#include "platform/spline/spline_clone_builder.h"
#include "platform/spline/spline_mesh_builder.h"

namespace trackway {

namespace {

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Uniform Catmull-Rom through p1 (t = 0) and p2 (t = 1).
Vector3 CatmullRom(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3, float t) {
  float t2 = t * t, t3 = t2 * t;
  return 0.5f * ((2.0f * p1) + (p2 - p0) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                 (3.0f * p1 - p0 - 3.0f * p2 + p3) * t3);
}

// The derivative is taken by t, not by length, so callers normalise it to get a direction. At t =
// 0 it is half of p2 - p0.
Vector3 CatmullRomDerivative(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3,
                             float t) {
  float t2 = t * t;
  return 0.5f * ((p2 - p0) + 2.0f * (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t +
                 3.0f * (3.0f * p1 - p0 - 3.0f * p2 + p3) * t2);
}

// Zero inside the box. No point within the box can be nearer than this, which is what lets
// NearestFraction skip whole runs.
float SqrDistanceToBox(const Vector3& p, const Vector3& mn, const Vector3& mx) {
  float dx = p.x < mn.x ? mn.x - p.x : (p.x > mx.x ? p.x - mx.x : 0.0f);
  float dy = p.y < mn.y ? mn.y - p.y : (p.y > mx.y ? p.y - mx.y : 0.0f);
  float dz = p.z < mn.z ? mn.z - p.z : (p.z > mx.z ? p.z - mx.z : 0.0f);
  return dx * dx + dy * dy + dz * dz;
}

// One shared tag is enough. An empty list on either side matches nothing, so a connection without
// tags is not followed.
bool TagsMatch(const std::vector<std::string>& have, const std::vector<std::string>& wanted) {
  for (const auto& t : have)
    if (std::find(wanted.begin(), wanted.end(), t) != wanted.end()) return true;
  return false;
}

// The control point i of a spline's world points, for the curve around a segment: on a closed spline the
// index wraps; open ends mirror the neighbour, so a row of evenly spaced points gives an evenly paced line.
Vector3 NeighbourPoint(const std::vector<Vector3>& world, bool closed, int i) {
  const int n = static_cast<int>(world.size());
  // The remainder of a negative number is negative in C++, hence the second step: with n = 4, i =
  // -1 gives -1, then 3.
  if (closed) return world[static_cast<size_t>(((i % n) + n) % n)];
  if (i < 0) return 2.0f * world[0] - world[1];
  if (i >= n) return 2.0f * world[static_cast<size_t>(n - 1)] - world[static_cast<size_t>(n - 2)];
  return world[static_cast<size_t>(i)];
}

// Where a move that ends at x (in a range 0..len) lands: clamped at an end, wrapped round, or turned back
// (every end it passes turns it once; an odd number of turns flips the direction).
double ApplyEnds(double x, double len, SplineClamping clamping, int heading, int& direction) {
  // Both ends belong to the range, so a loop that lands exactly on len stays there and does not
  // jump to 0.
  if (x >= 0.0 && x <= len) return x;
  switch (clamping) {
    case SplineClamping::Loop: {
      double r = std::fmod(x, len);
      // For len = 10, an x of -3 leaves the remainder -3 and lands at 7.
      return r < 0.0 ? r + len : r;
    }
    case SplineClamping::PingPong: {
      // k counts the lengths passed, rounded down. With len = 10, x = 12 gives k = 1 and inside =
      // 2, so it lands at 8 and turns; x = 25 gives k = 2 and lands at 5 with the heading kept.
      double k = std::floor(x / len);
      double inside = x - k * len;
      bool odd = std::fmod(std::fabs(k), 2.0) == 1.0;
      if (odd) direction = -heading;
      return odd ? len - inside : inside;
    }
    case SplineClamping::Clamp:
    default: return x < 0.0 ? 0.0 : len;
  }
}

// A move follows at most this many connections in one call, so that connections pointing at each other
// cannot hold a move in a loop.
constexpr int kMaxHops = 16;

}  // namespace

void SplineConnection::Reflect(Fields& f) {
  f("ControlPoint", ControlPoint);
  f("Target", Target);
  f("TargetControlPoint", TargetControlPoint);
  f("TargetDirection", TargetDirection);
  f("Tags", Tags);
}

void TrackSpline::Reflect(Fields& f) {
  Super::Reflect(f);
  f("ControlPoints", ControlPoints);
  f("Closed", Closed);
  f("Up", Up);
  f("SamplesPerSegment", SamplesPerSegment);
  f("Connections", Connections);
}

void TrackSpline::Awake() {
  if (!ControlPoints.empty()) Refresh();
}

// Listeners are told even when sampling was refused, so they have to ask isInitialized themselves.
void TrackSpline::Refresh() {
  Sample();
  changed_.Invoke();
}

void TrackSpline::Sample() {
  // Segment puts this number into the handles it gives out, which tells handles of an earlier
  // sampling from current ones.
  ++build_;
  world_.clear();
  // Stays false until the last line of the method, so any early return leaves an empty,
  // uninitialised spline instead of the old curve.
  initialized_ = false;
  segments_ = 0;
  length_ = 0;
  points_.clear();
  tangents_.clear();
  distances_.clear();
  boxes_.clear();

  const int n = static_cast<int>(ControlPoints.size());
  if (n < 2) return;
  if (n > kMaxControlPoints) {
    Debug::LogError("spline {}: {} control points, at most {} are allowed", name(), n, kMaxControlPoints);
    return;
  }
  std::vector<Vector3> world(static_cast<size_t>(n));
  const Transform* t = transform();
  for (int i = 0; i < n; ++i) {
    if (!Finite(ControlPoints[static_cast<size_t>(i)])) {
      Debug::LogError("spline {}: control point {} is not a finite point", name(), i);
      return;
    }
    // Control points are local to the object; from here on the tables are in world space and do
    // not follow later movement of the transform.
    world[static_cast<size_t>(i)] =
        t ? t->TransformPoint(ControlPoints[static_cast<size_t>(i)]) : ControlPoints[static_cast<size_t>(i)];
  }
  Vector3 up = t ? t->TransformDirection(Up) : Up;
  // A zero or non-finite up vector cannot be normalised, so the world's up takes its place.
  up_ = up.sqrMagnitude() > 0.0f && Finite(up) ? up.normalized() : Vector3::up();

  perSegment_ = std::clamp(SamplesPerSegment, 1, kMaxSamplesPerSegment);
  // Four points make three segments when open and four when closed, the extra one leading back to
  // the first point.
  segments_ = Closed ? n : n - 1;
  world_ = world;
  auto at = [&](int i) { return NeighbourPoint(world, Closed, i); };

  // One sample per step plus the end sample: 3 segments of 10 steps give 31 samples and 30 chords.
  const size_t total = static_cast<size_t>(segments_) * static_cast<size_t>(perSegment_) + 1;
  points_.reserve(total);
  tangents_.reserve(total);
  distances_.reserve(total);
  // Summed in double, because adding many short chords to a long float total would lose precision.
  double run = 0;
  for (int s = 0; s < segments_; ++s) {
    Vector3 p0 = at(s - 1), p1 = at(s), p2 = at(s + 1), p3 = at(s + 2);
    for (int k = 0; k < perSegment_; ++k) {
      float u = static_cast<float>(k) / static_cast<float>(perSegment_);
      // The first sample of a segment is the control point itself, free of rounding, so sample s *
      // perSegment_ is exactly control point s.
      Vector3 p = k == 0 ? p1 : CatmullRom(p0, p1, p2, p3, u);
      if (!points_.empty()) run += Vector3::Distance(points_.back(), p);
      points_.push_back(p);
      tangents_.push_back(CatmullRomDerivative(p0, p1, p2, p3, u).normalized());
      distances_.push_back(static_cast<float>(run));
    }
  }
  // The end sample: the last control point (the first again on a closed spline).
  {
    // These are the four points of the last segment, needed for the tangent at its end (t = 1),
    // which no later segment supplies.
    Vector3 p0 = at(segments_ - 2), p1 = at(segments_ - 1), p2 = at(segments_), p3 = at(segments_ + 1);
    Vector3 end = Closed ? world[0] : world[static_cast<size_t>(n - 1)];
    run += Vector3::Distance(points_.back(), end);
    points_.push_back(end);
    tangents_.push_back(CatmullRomDerivative(p0, p1, p2, p3, 1.0f).normalized());
    distances_.push_back(static_cast<float>(run));
  }
  length_ = static_cast<float>(run);

  const int chords = static_cast<int>(points_.size()) - 1;
  // Groups up to kChunk chords under one bounding box for the nearest-point search. The inner loop
  // includes sample last, so neighbouring boxes share a sample and the chord leading up to it is
  // covered.
  for (int first = 0; first < chords; first += kChunk) {
    int last = std::min(first + kChunk, chords);
    Box b{points_[static_cast<size_t>(first)], points_[static_cast<size_t>(first)]};
    for (int i = first + 1; i <= last; ++i) {
      const Vector3& p = points_[static_cast<size_t>(i)];
      b.min = {std::min(b.min.x, p.x), std::min(b.min.y, p.y), std::min(b.min.z, p.z)};
      b.max = {std::max(b.max.x, p.x), std::max(b.max.y, p.y), std::max(b.max.z, p.z)};
    }
    boxes_.push_back(b);
  }
  initialized_ = true;
}

// Fractions spread evenly over the samples. With 31 samples, 0.75 becomes 22.5: index 22, blend
// 0.5. A fraction of 1 gives index 29 and blend 1, so callers can always read index + 1. The
// tables must be filled.
void TrackSpline::Locate(float fraction, int& index, float& blend) const {
  const int last = static_cast<int>(points_.size()) - 1;
  float f = std::isfinite(fraction) ? Mathf::Clamp01(fraction) : 0.0f;
  float x = f * static_cast<float>(last);
  index = std::clamp(Mathf::FloorToInt(x), 0, last - 1);
  blend = Mathf::Clamp01(x - static_cast<float>(index));
}

Vector3 TrackSpline::PositionAt(float fraction) const {
  if (!initialized_) return Vector3::zero();
  int i;
  float u;
  Locate(fraction, i, u);
  return Vector3::LerpUnclamped(points_[static_cast<size_t>(i)], points_[static_cast<size_t>(i) + 1], u);
}

Vector3 TrackSpline::TangentAt(float fraction) const {
  if (!initialized_) return Vector3::zero();
  int i;
  float u;
  Locate(fraction, i, u);
  return Vector3::LerpUnclamped(tangents_[static_cast<size_t>(i)], tangents_[static_cast<size_t>(i) + 1], u)
      .normalized();
}

Quaternion TrackSpline::OrientationAt(float fraction) const {
  Vector3 tangent = TangentAt(fraction);
  // A zero tangent, as an unsampled spline returns, gives no direction to look along.
  if (tangent.sqrMagnitude() == 0.0f) return Quaternion::identity();
  return Quaternion::LookRotation(tangent, up_);
}

float TrackSpline::DistanceAt(float fraction) const {
  if (!initialized_) return 0.0f;
  int i;
  float u;
  Locate(fraction, i, u);
  return Mathf::LerpUnclamped(distances_[static_cast<size_t>(i)], distances_[static_cast<size_t>(i) + 1], u);
}

// The inverse of DistanceAt. With distances 0, 2, 5 a distance of 3 falls between samples 1 and 2,
// a third of the way, and gives (1 + 1/3) / 2, about 0.67.
float TrackSpline::FractionAt(float distance) const {
  // Written as a negation so that NaN also ends here. Together with the next check it keeps the
  // search result off both ends of the table, so hi - 1 and hi are valid indices.
  if (!initialized_ || !(distance > 0.0f)) return 0.0f;
  if (distance >= length_) return 1.0f;
  auto it = std::upper_bound(distances_.begin(), distances_.end(), distance);
  size_t hi = static_cast<size_t>(it - distances_.begin());  // first sample beyond the distance (>= 1)
  size_t lo = hi - 1;
  float span = distances_[hi] - distances_[lo];
  // Coinciding control points can give samples with equal distances; the test avoids dividing by
  // zero.
  float u = span > 0.0f ? (distance - distances_[lo]) / span : 0.0f;
  const float last = static_cast<float>(points_.size() - 1);
  return Mathf::Clamp01((static_cast<float>(lo) + u) / last);
}

// Projects the point onto the chords first to last - 1 and improves best, a squared distance, and
// bestFraction in place, so several calls can share one search. For a chord from (0,0,0) to
// (4,0,0) and the point (1,3,0), u is 0.25 and d is 9. On a tie the earlier find stays.
void TrackSpline::NearestInRange(const Vector3& p, int first, int last, float& best,
                                 float& bestFraction) const {
  const float count = static_cast<float>(points_.size() - 1);
  for (int i = first; i < last; ++i) {
    const Vector3& a = points_[static_cast<size_t>(i)];
    Vector3 ab = points_[static_cast<size_t>(i) + 1] - a;
    float len2 = ab.sqrMagnitude();
    float u = len2 > 0.0f ? Mathf::Clamp01(Vector3::Dot(p - a, ab) / len2) : 0.0f;
    float d = (a + ab * u - p).sqrMagnitude();
    if (d < best) {
      best = d;
      bestFraction = (static_cast<float>(i) + u) / count;
    }
  }
}

float TrackSpline::NearestFraction(const Vector3& worldPoint) const {
  if (!initialized_ || !Finite(worldPoint)) return 0.0f;
  const int chords = static_cast<int>(points_.size()) - 1;
  // First the run whose box lies nearest, then every other run whose box could still hold a nearer point.
  size_t start = 0;
  float startBound = std::numeric_limits<float>::infinity();
  for (size_t b = 0; b < boxes_.size(); ++b) {
    float d = SqrDistanceToBox(worldPoint, boxes_[b].min, boxes_[b].max);
    if (d < startBound) {
      startBound = d;
      start = b;
    }
  }
  float best = std::numeric_limits<float>::infinity();
  float fraction = 0.0f;
  auto scan = [&](size_t b) {
    int first = static_cast<int>(b) * kChunk;
    NearestInRange(worldPoint, first, std::min(first + kChunk, chords), best, fraction);
  };
  // Scanning the nearest box first makes best small early, so that the test below can reject more
  // of the others.
  scan(start);
  for (size_t b = 0; b < boxes_.size(); ++b)
    if (b != start && SqrDistanceToBox(worldPoint, boxes_[b].min, boxes_[b].max) < best) scan(b);
  // Both fractions name the same point on a closed spline; the start is the one returned.
  if (Closed && fraction >= 1.0f) fraction = 0.0f;
  return fraction;
}

// Control points sit at even fractions because all segments have the same number of samples. Index
// 3 of four points is 3/3 = 1 when open and 3/4 when closed.
float TrackSpline::ControlPointFraction(int index) const {
  if (segments_ <= 0) return 0.0f;
  int i = std::clamp(index, 0, std::max(0, controlPointCount() - 1));
  return static_cast<float>(i) / static_cast<float>(segments_);
}

// Reads the current point and transform, not the tables, so it works before sampling and can
// differ from PositionAt after the object has moved.
Vector3 TrackSpline::ControlPointPosition(int index) const {
  const int n = controlPointCount();
  if (n == 0) return Vector3::zero();
  const Vector3& local = ControlPoints[static_cast<size_t>(std::clamp(index, 0, n - 1))];
  const Transform* t = transform();
  return t ? t->TransformPoint(local) : local;
}

Vector3 TrackSpline::FastMoveClamped(float& fraction, float distance) const {
  int direction = 1;
  return Move(fraction, direction, distance, SplineClamping::Clamp);
}

// Moves by arc length: fraction to distance, add, apply the ends, back to a fraction. On a length
// of 10, going 5 on from distance 8 ends at 10 with Clamp, at 3 with Loop, and at 7 with the
// direction turned with PingPong.
Vector3 TrackSpline::Move(float& fraction, int& direction, float distance, SplineClamping clamping) const {
  if (!initialized_) return Vector3::zero();
  const int heading = direction >= 0 ? 1 : -1;
  direction = heading;
  if (!std::isfinite(distance)) distance = 0.0f;
  const float len = length_;
  // The loop and ping-pong arithmetic divides by the length, so a spline whose points all coincide
  // stops here.
  if (len <= 0.0f) return PositionAt(fraction);
  // A negative distance moves against the heading; the heading itself changes only by a ping-pong turn.
  double d = static_cast<double>(DistanceAt(fraction)) + heading * static_cast<double>(distance);
  fraction = FractionAt(static_cast<float>(ApplyEnds(d, len, clamping, heading, direction)));
  return PositionAt(fraction);
}

// Finds the first usable connection that a move between two distances meets. The parameter at is
// written only when one is found.
const SplineConnection* TrackSpline::NextConnection(float from, float to, int direction,
                                                    const std::vector<std::string>& tags, float& at) const {
  const SplineConnection* found = nullptr;
  float bestGap = std::numeric_limits<float>::infinity();
  for (const auto& c : Connections) {
    TrackSpline* target = c.Target.get();
    if (!target || !target->isInitialized() || !TagsMatch(c.Tags, tags)) continue;
    // Has to come before ControlPointFraction, which would clamp a wrong index to an end and make
    // the connection appear there.
    if (c.ControlPoint < 0 || c.ControlPoint >= controlPointCount()) continue;
    float d = DistanceAt(ControlPointFraction(c.ControlPoint));
    // On a closed spline the first control point is also the end of the loop.
    float candidates[2] = {d, Closed && c.ControlPoint == 0 ? length_ : d};
    for (float cd : candidates) {
      // The start is excluded and the end included: a move that stops on a connection takes it,
      // and one that has just arrived at a point does not take a connection at that same point
      // again.
      bool crossed = direction > 0 ? (cd > from && cd <= to) : (cd < from && cd >= to);
      float gap = std::fabs(cd - from);
      if (crossed && gap < bestGap) {
        bestGap = gap;
        found = &c;
        at = cd;
      }
    }
  }
  return found;
}

// Travels in rounds, each ending at a connection, at an end of the spline or at the final
// position. The parameters spline, fraction and direction go in and come back changed; a null
// spline means this one. The caller must go on with the returned spline, since the fraction
// belongs to it.
Vector3 TrackSpline::MoveThroughConnections(TrackSpline*& spline, float& fraction, int& direction,
                                            float distance, SplineClamping clamping,
                                            const std::vector<std::string>& tags) const {
  TrackSpline* current = spline ? spline : const_cast<TrackSpline*>(this);
  spline = current;
  if (!current->isInitialized()) return current->PositionAt(fraction);
  int heading = direction >= 0 ? 1 : -1;
  float remaining = std::isfinite(distance) ? distance : 0.0f;
  // A negative distance travels against the heading.
  const int against = remaining < 0.0f ? -1 : 1;
  remaining = std::fabs(remaining);
  for (int hop = 0; hop <= kMaxHops; ++hop) {
    // The heading says which way the traveller faces, travel which way the fraction goes; they
    // differ when the distance is negative.
    const int travel = heading * against;
    const float len = current->length();
    const float from = current->DistanceAt(fraction);
    // Stay within this spline's ends: a move that passes an end continues (loop, ping-pong) in a next round.
    const float to = from + static_cast<float>(travel) * remaining;
    const float bounded = std::clamp(to, 0.0f, len);
    float at = 0;
    const SplineConnection* c =
        hop < kMaxHops ? current->NextConnection(from, bounded, travel, tags, at) : nullptr;
    if (c) {
      remaining -= std::fabs(at - from);
      TrackSpline* target = c->Target.get();
      fraction = target->ControlPointFraction(c->TargetControlPoint);
      // Multiplying by against makes travel in the next round equal to the sign of
      // TargetDirection, also for a backward move: with against = -1 and a target direction of 1,
      // heading is -1 and travel 1. Zero keeps the heading.
      if (c->TargetDirection != 0) heading = (c->TargetDirection > 0 ? 1 : -1) * against;
      current = target;
      spline = current;
      if (remaining <= 0.0f) break;
      continue;
    }
    // The last round, where no connection remains within reach. At the hop limit Move takes the
    // whole remaining distance under its own end rules, without looking at connections.
    if (to == bounded || clamping == SplineClamping::Clamp || len <= 0.0f || hop == kMaxHops) {
      direction = heading;
      return current->Move(fraction, direction, static_cast<float>(against) * remaining, clamping);
    }
    // Past an end with loop or ping-pong: go to the end, then on from the other end, or back.
    remaining -= std::fabs(bounded - from);
    if (clamping == SplineClamping::Loop) {
      fraction = travel > 0 ? 0.0f : 1.0f;
    } else {
      // Length 10, from 8, distance 5: the first round uses 2 to reach the end and turns, the next
      // goes back 3 to 7. Working in rounds lets the way back meet connections too.
      fraction = travel > 0 ? 1.0f : 0.0f;
      heading = -heading;
    }
  }
  // Reached through the break, when the distance ran out exactly at a connection; the position is
  // then the target's control point.
  direction = heading;
  return current->PositionAt(fraction);
}

// Moves in fraction, so the speed in world units varies with segment length. From 0.9 a step of
// 0.25 loops to 0.15, or turns back to 0.85. With fast the result comes from the samples,
// otherwise from the curve.
Vector3 TrackSpline::MoveByFraction(float& fraction, int& direction, float step, SplineClamping clamping,
                                    bool fast) const {
  if (!initialized_) return Vector3::zero();
  const int heading = direction >= 0 ? 1 : -1;
  direction = heading;
  const double from = std::isfinite(fraction) ? Mathf::Clamp01(fraction) : 0.0;
  const double x = from + heading * (std::isfinite(step) ? static_cast<double>(step) : 0.0);
  fraction = Mathf::Clamp01(static_cast<float>(ApplyEnds(x, 1.0, clamping, heading, direction)));
  return fast ? PositionAt(fraction) : ExactPositionAt(fraction);
}

// Converts the distance to a step in fraction using the pace near the start. That one pace serves
// the whole step, so a long move over uneven segments is approximate, where Move uses the distance
// table.
Vector3 TrackSpline::MoveByDistance(float& fraction, int& direction, float distance, SplineClamping clamping,
                                    bool fast) const {
  if (!initialized_) return Vector3::zero();
  const int heading = direction >= 0 ? 1 : -1;
  const float f = std::isfinite(fraction) ? Mathf::Clamp01(fraction) : 0.0f;
  // The pace (world units per fraction) over a short probe ahead, or behind when the end is too near.
  float a = f, b = f + kPaceProbe;
  if (b > 1.0f) {
    b = 1.0f;
    a = Mathf::Max(0.0f, Mathf::Min(f, 1.0f - kPaceProbe));
  }
  // The interval is the divisor of the pace, so one that is too short is replaced by one starting
  // at 0.
  if (b - a < kMinPaceProbe) {
    a = 0.0f;
    b = Mathf::Min(1.0f, kMinPaceProbe);
  }
  const float span =
      fast ? DistanceAt(b) - DistanceAt(a) : Vector3::Distance(ExactPositionAt(a), ExactPositionAt(b));
  const float pace = span / (b - a);
  // If the probe covers 0.5 units in 0.01 of fraction, the pace is 50 and a distance of 2 becomes
  // a step of 0.04. A pace of zero leaves the position where it is.
  const float step = pace > 0.0f && std::isfinite(distance) ? distance / pace : 0.0f;
  direction = heading;
  return MoveByFraction(fraction, direction, step, clamping, fast);
}

// Like Locate, but over segments: with 4 of them, 0.625 becomes 2.5, segment 2 and local 0.5, and
// 1 becomes segment 3 with local 1. There must be at least one segment, or the clamp has an empty
// range; callers check initialized_.
void TrackSpline::SplitFraction(float fraction, int& segment, float& local) const {
  const float f = std::isfinite(fraction) ? Mathf::Clamp01(fraction) : 0.0f;
  const float x = f * static_cast<float>(segments_);
  segment = std::clamp(Mathf::FloorToInt(x), 0, segments_ - 1);
  local = Mathf::Clamp01(x - static_cast<float>(segment));
}

// Works from the world points kept by Sample, so edits to ControlPoints have no effect here before
// the next Refresh.
Vector3 TrackSpline::CurvePoint(int segment, float local, bool derivative) const {
  Vector3 p0 = NeighbourPoint(world_, Closed, segment - 1), p1 = NeighbourPoint(world_, Closed, segment);
  Vector3 p2 = NeighbourPoint(world_, Closed, segment + 1), p3 = NeighbourPoint(world_, Closed, segment + 2);
  return derivative ? CatmullRomDerivative(p0, p1, p2, p3, local) : CatmullRom(p0, p1, p2, p3, local);
}

Vector3 TrackSpline::ExactPositionAt(float fraction) const {
  if (!initialized_) return Vector3::zero();
  int segment;
  float local;
  SplitFraction(fraction, segment, local);
  // The ends are the control points themselves.
  if (local == 0.0f) return NeighbourPoint(world_, Closed, segment);
  if (local == 1.0f) return NeighbourPoint(world_, Closed, segment + 1);
  return CurvePoint(segment, local, false);
}

Vector3 TrackSpline::ExactTangentAt(float fraction) const {
  if (!initialized_) return Vector3::zero();
  int segment;
  float local;
  SplitFraction(fraction, segment, local);
  return CurvePoint(segment, local, true).normalized();
}

SplineSegment TrackSpline::Segment(int index) const {
  if (!initialized_ || index < 0 || index >= segments_) return {};
  return {const_cast<TrackSpline*>(this), index, build_};
}

// Sets local to 0 before the check, so it has a defined value when the returned segment is empty.
SplineSegment TrackSpline::SegmentAt(float fraction, float& local) const {
  local = 0.0f;
  if (!initialized_) return {};
  int segment;
  SplitFraction(fraction, segment, local);
  return Segment(segment);
}

// The inverse of SplitFraction: segment 2 of 4 with local 0.5 gives 2.5 / 4 = 0.625. An index out
// of range is clamped to the nearest segment.
float TrackSpline::SegmentToFraction(int segment, float local) const {
  if (!initialized_) return 0.0f;
  const float u = std::isfinite(local) ? Mathf::Clamp01(local) : 0.0f;
  return Mathf::Clamp01((static_cast<float>(std::clamp(segment, 0, segments_ - 1)) + u) /
                        static_cast<float>(segments_));
}

float TrackSpline::SegmentToFraction(const SplineSegment& segment, float local) const {
  // An index means something on its own spline alone, so a segment of another spline gives 0.
  if (!segment || segment.spline.get() != this) return 0.0f;
  return SegmentToFraction(segment.index, local);
}

SplineSegment TrackSpline::NextSegment(const SplineSegment& segment) const {
  if (!segment || segment.spline.get() != this) return {};
  if (segment.index + 1 < segments_) return Segment(segment.index + 1);
  // Past the last segment an open spline returns an empty segment, which ends a walk; a closed one
  // starts over, so a walk there needs its own stop.
  return Closed ? Segment(0) : SplineSegment{};
}

SplineSegment TrackSpline::PreviousSegment(const SplineSegment& segment) const {
  if (!segment || segment.spline.get() != this) return {};
  if (segment.index > 0) return Segment(segment.index - 1);
  return Closed ? Segment(segments_ - 1) : SplineSegment{};
}

int TrackSpline::NextControlPoint(int index) const {
  const int n = controlPointCount();
  if (index < 0 || index >= n) return -1;
  if (index + 1 < n) return index + 1;
  return Closed ? 0 : -1;
}

int TrackSpline::PreviousControlPoint(int index) const {
  const int n = controlPointCount();
  if (index < 0 || index >= n) return -1;
  if (index > 0) return index - 1;
  return Closed ? n - 1 : -1;
}

// Accepts the two segments in either order and includes both. On a closed spline the end keeps the
// fraction 1 here, unlike in the search over the whole spline.
float TrackSpline::NearestFraction(const Vector3& worldPoint, int firstSegment, int lastSegment) const {
  if (!initialized_ || !Finite(worldPoint)) return 0.0f;
  const int first = std::clamp(std::min(firstSegment, lastSegment), 0, segments_ - 1);
  const int last = std::clamp(std::max(firstSegment, lastSegment), 0, segments_ - 1);
  float best = std::numeric_limits<float>::infinity();
  float fraction = SegmentToFraction(first, 0.0f);
  // Segments become chord indices: with 10 samples per segment, segments 1 to 2 scan chords 10 to
  // 29. The range is scanned in full, without the boxes.
  NearestInRange(worldPoint, first * perSegment_, (last + 1) * perSegment_, best, fraction);
  return fraction;
}

void RegisterSplineComponents(ComponentRegistry& registry) {
  registry.Register<TrackSpline>();
  registry.Register<SplineGroup>();
  registry.Register<SplineMeshBuilder>();
  registry.Register<SplineCloneBuilder>();
}

}  // namespace trackway
