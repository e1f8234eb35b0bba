#pragma once
// A chain of cubic Bezier curves in the component's local space: anchors at points 0, 3, 6, ... with two
// handles between each pair, one handle mode per anchor (aligned, mirrored, free), an optional closed loop, a
// time offset, a reverse flag and a position offset. Any control point may follow a scene object. Evaluation
// reads only the point lists and the matrix that the main thread refreshes each frame, so calculation threads
// may call it while nobody edits the spline.
#include <vector>

#include "platform/core/mono_behaviour.h"
#include "platform/core/transform.h"
#include "platform/math/matrix4x4.h"
#include "platform/math/quaternion.h"
#include "platform/math/vector3.h"

namespace trackway {

// Handle modes of an anchor.
enum BezierControlPointMode : int { kBezierAligned = 0, kBezierMirrored = 1, kBezierFree = 2 };

class SplineControlPoint {
 public:
  bool useTransform = false;
  Ref<Transform> pointTransform;
  bool transformValid = false;
  Vector3 pointPosition;
  Vector3 pointLocalPosition;
  Vector3 previousPosition;

  void UpdateFromTransform(const Transform& splineTransform);
  bool IsBound() const { return useTransform && transformValid; }
  Vector3 GetPosition() const { return pointPosition; }
  Vector3 GetLocalPosition() const { return pointLocalPosition; }
  void SetPosition(Vector3 p);
  void Move(Vector3 delta);
  Vector3 GetPositionChange() const { return previousPosition - pointPosition; }
  void Reflect(Fields& f);
};

// A spline as one frame sees it: its control points (bound ones as their objects' local positions), its
// matrix, offset, direction and time offset. A calculation reads this copy, never the spline that game code
// may edit while it runs.
struct SplineSnapshot {
  std::vector<Vector3> points;
  Matrix4x4 matrix = Matrix4x4::zero();
  Vector3 offset;
  bool reverse = false;
  float timeOffset = 0.0f;

  Vector3 GetPoint(float t) const;
  Vector3 GetDirection(float t) const { return (GetPoint(t + 0.001f) - GetPoint(t)).normalized(); }
};

class BezierSpline : public MonoBehaviour {
  TRACKWAY_COMPONENT(BezierSpline, MonoBehaviour)

 public:
  BezierSpline() { Reset(); }

  std::vector<Vector3> splinePoints;
  std::vector<int> modes;
  bool splineLoop = false;
  std::vector<SplineControlPoint> controlPointObjects;
  bool reverse = false;
  float timeOffset = 0.0f;
  Vector3 positionOffset;
  Ref<Transform> splineTransform;
  Matrix4x4 splineMatrix = Matrix4x4::zero();
  std::vector<Ref<Transform>> users;
  float insertSpacing = 0.5f;
  bool overrideBoundPoints = false;
  bool parentHandleObjects = false;
  Vector3 cachedPosition;
  Quaternion cachedRotation{0.0f, 0.0f, 0.0f, 0.0f};
  Vector3 cachedScale;
  bool matrixReady = false;

  void Awake() override;
  void Update() override;
  void Reflect(Fields& f) override;

  // Evaluation. t wraps into 0..1 (so t = 1 is the start again). A spline of fewer than four points has no
  // curve: its point is its first point (or the offset alone) and its velocity zero.
  Vector3 GetPoint(float t) const;
  // Copies the evaluation state into out (no allocation once out has room for the points).
  void Snapshot(SplineSnapshot& out) const;
  Vector3 GetVelocity(float t) const;
  Vector3 GetDirection(float t) const { return (GetPoint(t + 0.001f) - GetPoint(t)).normalized(); }
  float GetClosestT(Vector3 position) const;
  Vector3 GetClosestPoint(Vector3 position) const { return GetPoint(GetClosestT(position)); }
  float FindClosestT(int steps, Vector3 position, float from, float to) const;
  int CurveCount() const { return (ControlPointCount() - 1) / 3; }
  int ControlPointCount() const { return static_cast<int>(splinePoints.size()); }
  // Indices outside the point list throw std::out_of_range.
  Vector3 GetControlPoint(int i) const;
  Vector3 GetLocalControlPoint(int i) const;
  Vector3 GetWorldControlPoint(int i) const;
  std::vector<Vector3> GetControlPointsWithOffset() const;
  bool IsControlPointBound(int i) const;
  int GetControlPointMode(int i) const { return modes.at(static_cast<size_t>((i + 1) / 3)); }
  bool IsMatrixReady() const { return matrixReady; }
  bool loop() const { return splineLoop; }
  Vector3 GetCachedPosition() const { return cachedPosition; }
  Quaternion GetCachedRotation() const { return cachedRotation; }
  Vector3 GetCachedScale() const { return cachedScale; }

  // Editing (main thread).
  void SetControlPoint(int i, Vector3 point);
  void SetControlPointWithOffset(int i, Vector3 point, Vector3 offset) { SetControlPoint(i, point - offset); }
  void SetControlPointRaw(int i, Vector3 v);
  void MoveControlPoint(int i, Vector3 delta);
  void SetControlPointMode(int i, int mode);
  void SetLoop(bool on);
  void SetPoints(const std::vector<Vector3>& points);
  void Translate(Vector3 delta);
  void AddCurve() { InsertCurve(CurveCount()); }
  void InsertCurve(int c);
  void RemoveCurve(int c);
  void RemoveFirstCurve() { RemoveCurve(0); }
  void RemoveLastCurve() { RemoveCurve(CurveCount()); }
  void Reverse();
  void SwapCurves(int a, int b);
  void Reset();
  std::vector<Transform*> CreateControlPointTransforms();
  bool AddUser(Transform* t);
  bool RemoveUser(Transform* t);
  bool HasUser(const Transform* t) const;
  void UpdateMatrix();

 private:
  // The first point of the curve that holds u, and u's parameter on it.
  void Locate(float u, int& first, float& local) const;
  float MapTime(float t) const;
  void EnforceMode(int i);
  bool Bound(int i) const { return controlPointObjects.at(static_cast<size_t>(i)).IsBound(); }
};

}  // namespace trackway
