#pragma once
// The track-spline kit: a spline component through control points from scene data, open or closed, with
// cubic (Catmull-Rom) interpolation. It samples itself once into a table of points, tangents and distances;
// every query afterwards is a table look-up plus a linear interpolation between two samples.
//
// A fraction (0..1) runs uniformly over the segments between control points: segment i of n covers
// [i / n, (i + 1) / n]. Distances are measured along the sampled polyline, so position, distance and fraction
// always agree with each other.
//
// Moves by distance can pass through connections: a connection joins a control point of this spline to a
// control point of another one and carries tags; a move follows it only when one of its tags is among the
// tags the caller passes.
#include <string>
#include <vector>

#include "platform/core/event.h"
#include "platform/core/mono_behaviour.h"
#include "platform/math/quaternion.h"
#include "platform/math/vector3.h"

namespace trackway {

class ComponentRegistry;
class Fields;
class TrackSpline;

// What a move does at the ends of a spline (fraction 0 and 1): stop there, wrap to the other end, or turn
// back and run the other way. The same codes as the data uses: 0, 1, 2.
enum class SplineClamping { Clamp = 0, Loop = 1, PingPong = 2 };
// The clamping of a code from data: 1 loop, 2 ping-pong, anything else clamp.
inline SplineClamping SplineClampingFromCode(int code) {
  return code == 1 ? SplineClamping::Loop : code == 2 ? SplineClamping::PingPong : SplineClamping::Clamp;
}

// A handle of one segment of a spline (the stretch between two neighbouring control points). It reads as
// none once the spline is gone or has sampled itself again, since its segments are then new ones.
struct SplineSegment {
  Ref<TrackSpline> spline;
  int index = -1;
  unsigned build = 0;

  bool valid() const;
  explicit operator bool() const { return valid(); }
};

// A junction from one control point of a spline to a control point of another spline.
struct SplineConnection {
  int ControlPoint = 0;           // index on the spline that holds the connection
  Ref<TrackSpline> Target;        // the spline the move continues on
  int TargetControlPoint = 0;     // where on the target it continues
  int TargetDirection = 0;        // direction on the target: 0 keeps the mover's, > 0 forward, < 0 backward
  std::vector<std::string> Tags;  // the move follows the connection when one of these is among its tags

  void Reflect(Fields& f);
};

class TrackSpline : public MonoBehaviour {
  TRACKWAY_COMPONENT(TrackSpline, MonoBehaviour)

 public:
  static constexpr int kMaxSamplesPerSegment = 256;
  static constexpr int kMaxControlPoints = 100000;

  // ---- scene data ----
  std::vector<Vector3> ControlPoints;  // in the object's local space
  bool Closed = false;                 // the last control point joins the first
  Vector3 Up = Vector3::up();          // the spline's up, in the object's local space
  int SamplesPerSegment = 16;          // table resolution (clamped to 1..kMaxSamplesPerSegment)
  std::vector<SplineConnection> Connections;

  void Reflect(Fields& f) override;
  // Samples itself when it has control points (scene data is in place before Awake).
  void Awake() override;

  // Samples the spline now, in world space: after changing control points or moving the object. Fewer than
  // two control points or a non-finite one leave it uninitialised (the latter with an error in the log).
  void Refresh();
  // Raised after every refresh (whether or not the spline came out initialised), so that what is laid out
  // along the spline can follow its changes.
  Event<>& changed() { return changed_; }

  // ---- properties ----
  bool isInitialized() const { return initialized_; }
  bool closed() const { return Closed; }
  float length() const { return length_; }
  int segmentCount() const { return segments_; }
  int controlPointCount() const { return static_cast<int>(ControlPoints.size()); }
  // A control point in world space (the index clamped to the control points); zero when there are none.
  // Read from the control points themselves, so it answers before the spline has sampled itself.
  Vector3 ControlPointPosition(int index) const;
  Vector3 lastControlPointPosition() const { return ControlPointPosition(controlPointCount() - 1); }
  // The sampled points in world space (the last equals the first on a closed spline).
  const std::vector<Vector3>& samplePoints() const { return points_; }
  // The spline's up in world space (taken when it sampled itself).
  Vector3 upVector() const { return up_; }

  // ---- queries (fractions are clamped to 0..1; an uninitialised spline answers zero / identity) ----
  Vector3 PositionAt(float fraction) const;
  // Unit tangent in the direction of growing fraction; zero where the spline does not move.
  Vector3 TangentAt(float fraction) const;
  // Looking along the tangent with the spline's up; identity for a zero tangent.
  Quaternion OrientationAt(float fraction) const;
  float DistanceAt(float fraction) const;
  // Distances at or below 0 give 0; at or past the length, 1.
  float FractionAt(float distance) const;
  // The fraction of the point of the spline nearest to a world point (on a closed spline 1 is given as 0).
  float NearestFraction(const Vector3& worldPoint) const;
  // The fraction at a control point; the index is clamped to the control points.
  float ControlPointFraction(int index) const;

  // ---- moves ----
  // Moves the fraction by a distance along this spline in the direction (+1 / -1) and handles the ends by the
  // clamping; ping-pong turns the direction round. Returns the new world position.
  Vector3 Move(float& fraction, int& direction, float distance, SplineClamping clamping) const;
  // The move by distance on the sampled table that stops at the ends: forward for a positive distance, back
  // for a negative one. Returns the new world position.
  Vector3 FastMoveClamped(float& fraction, float distance) const;
  // The same, passing through connections whose tags match: spline, fraction and direction may change (the
  // spline pointer starts as this spline). Returns the new world position on the spline it ended on.
  Vector3 MoveThroughConnections(TrackSpline*& spline, float& fraction, int& direction, float distance,
                                 SplineClamping clamping, const std::vector<std::string>& tags) const;
  // Moves the fraction by direction x step in fraction space and handles the ends by the clamping.
  // Returns the new world position: the curve's own point, or the sampled one when fast.
  Vector3 MoveByFraction(float& fraction, int& direction, float step, SplineClamping clamping,
                         bool fast) const;
  // The same with a world distance, turned into a fraction step by the spline's pace at the fraction
  // (measured over a fraction of kPaceProbe, at least kMinPaceProbe near the ends).
  Vector3 MoveByDistance(float& fraction, int& direction, float distance, SplineClamping clamping,
                         bool fast) const;
  static constexpr float kPaceProbe = 0.002f;
  static constexpr float kMinPaceProbe = 0.0001f;

  // ---- the curve itself (the queries above read the sampled table, the kit's fast form) ----
  Vector3 ExactPositionAt(float fraction) const;
  // Unit tangent of the curve; zero where the curve does not move.
  Vector3 ExactTangentAt(float fraction) const;

  // ---- segments and control points ----
  // Grows each time the spline samples itself; segment handles of an older build read as none.
  unsigned build() const { return build_; }
  // The segment of an index; none when out of range or uninitialised.
  SplineSegment Segment(int index) const;
  // The segment under a fraction (the last one at fraction 1) and the local fraction within it.
  SplineSegment SegmentAt(float fraction, float& local) const;
  // The fraction of a local fraction in a segment (0 for a segment that is none or of another spline).
  float SegmentToFraction(const SplineSegment& segment, float local) const;
  float SegmentToFraction(int segment, float local) const;
  // Neighbouring segments; a closed spline wraps round, an open one gives none past its ends.
  SplineSegment NextSegment(const SplineSegment& segment) const;
  SplineSegment PreviousSegment(const SplineSegment& segment) const;
  // Neighbouring control points by index; -1 past the ends of an open spline.
  int NextControlPoint(int index) const;
  int PreviousControlPoint(int index) const;
  // The orientation at a control point.
  Quaternion ControlPointOrientation(int index) const { return OrientationAt(ControlPointFraction(index)); }
  // The nearest fraction to a world point on the segments first..last (inclusive, clamped to the spline).
  float NearestFraction(const Vector3& worldPoint, int firstSegment, int lastSegment) const;
  // The sampled approximation points in world space.
  const std::vector<Vector3>& approximationPoints() const { return points_; }

 private:
  // Fills the sampled table from the control points (the body of Refresh, without its event).
  void Sample();
  // A point or the derivative of the curve in a segment at a local fraction.
  Vector3 CurvePoint(int segment, float local, bool derivative) const;
  // The fraction's segment and local fraction (for an initialised spline).
  void SplitFraction(float fraction, int& segment, float& local) const;
  // Index of the sample at or below a clamped fraction and the blend towards the next sample.
  void Locate(float fraction, int& index, float& blend) const;
  // The first matching connection strictly after `from` and at most `to` (forward), or strictly before `from`
  // and at least `to` (backward); null when none. `at` gets the connection's distance on this spline.
  const SplineConnection* NextConnection(float from, float to, int direction,
                                         const std::vector<std::string>& tags, float& at) const;
  // The nearest point on the chords of samples [first, last]; updates best and bestFraction.
  void NearestInRange(const Vector3& p, int first, int last, float& best, float& bestFraction) const;

  bool initialized_ = false;
  unsigned build_ = 0;
  std::vector<Vector3> world_;  // the control points in world space, taken when it sampled itself
  int segments_ = 0;
  int perSegment_ = 1;
  float length_ = 0;
  Vector3 up_ = Vector3::up();
  std::vector<Vector3> points_;
  std::vector<Vector3> tangents_;
  std::vector<float> distances_;  // cumulative, one per sample
  // Bounding boxes of runs of kChunk chords, to prune the nearest-point search.
  static constexpr int kChunk = 16;
  struct Box {
    Vector3 min;
    Vector3 max;
  };
  std::vector<Box> boxes_;
  Event<> changed_;
};

inline bool SplineSegment::valid() const {
  const TrackSpline* s = spline.get();
  return s && s->isInitialized() && s->build() == build && index >= 0 && index < s->segmentCount();
}

// Registers the kit's component types for scene data.
void RegisterSplineComponents(ComponentRegistry& registry);

}  // namespace trackway
