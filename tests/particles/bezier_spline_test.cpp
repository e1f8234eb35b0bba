/*
 * Checks how a BezierSpline turns a time into a point, direction or velocity, how its points and
 * curves are edited, how it follows scene objects, and how a SplineSnapshot keeps its state. The
 * cases start from the default curve, straight along x from 1 to 4, or from two curves written
 * into the fields, so results can be worked by hand. Evaluation goes through a stored matrix, so a
 * case that moves the spline's transform calls UpdateMatrix before it reads. The reverse flag and
 * time offset apply at each call, which makes the order of setting and reading matter.
 */
#include <gtest/gtest.h>

#include "particles/bezier_spline.h"
#include "particles/particle_components.h"
#include "support/scene_fixture.h"

namespace trackway::testing {
namespace {

void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

class BezierSplineTest : public SceneFixture {
 protected:
  BezierSplineTest() : SceneFixture(kTestContent) { AddRegistration(RegisterParticleComponents); }
  BezierSpline* Make() { return Create("Spline")->AddComponent<BezierSpline>(); }
  // Two curves along x: anchors 0, 3, 6 at x = 0, 3, 6.
  BezierSpline* TwoCurves() {
    BezierSpline* s = Make();
    s->splinePoints = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}, {5, 0, 0}, {6, 0, 0}};
    // Writing the fields directly means sizing the parallel lists by hand: one object entry per
    // point (7) and one mode per anchor (3).
    s->controlPointObjects.assign(7, SplineControlPoint{});
    s->modes = {0, 0, 0};
    return s;
  }
};

TEST_F(BezierSplineTest, ResetPointsWrappingAndReverse) {
  BezierSpline unwoken;
  EXPECT_EQ(unwoken.GetPoint(0.5f), Vector3::zero());  // no matrix yet
  BezierSpline* s = Make();
  EXPECT_EQ(s->CurveCount(), 1);
  ExpectNear(s->GetPoint(0.5f), {2.5f, 0, 0});
  ExpectNear(s->GetPoint(1.0f), {1, 0, 0});    // wraps to the start
  ExpectNear(s->GetPoint(-0.25f), {1, 0, 0});  // a negative time is clamped to the start
  ExpectNear(s->GetDirection(0.3f), {1, 0, 0});
  s->reverse = true;
  const Vector3 reversed = s->GetPoint(0.25f);
  s->reverse = false;
  ExpectNear(reversed, s->GetPoint(0.75f));
}

TEST_F(BezierSplineTest, SevenPointsPickTheSecondCurve) {
  BezierSpline* s = TwoCurves();
  EXPECT_EQ(s->CurveCount(), 2);
  // Time spans the whole spline: 0.75 x 2 curves = 1.5, the middle of the second curve, halfway
  // between x = 3 and 6.
  ExpectNear(s->GetPoint(0.75f), {4.5f, 0, 0});
  EXPECT_NEAR(s->GetClosestT({4.5f, 1, 0}), 0.75f, 1e-3f);
}

TEST_F(BezierSplineTest, VelocityIsATurnedDirectionMappedAsThePoint) {
  BezierSpline* s = Make();
  s->transform()->setPosition({10, 0, 0});
  s->transform()->setRotation(Quaternion::Euler(0, 90, 0));
  s->UpdateMatrix();
  // The straight curve's derivative is (3, 0, 0) everywhere; turned by 90 degrees about y and not moved.
  ExpectNear(s->GetVelocity(0.3f), {0, 0, -3});
  s->positionOffset = {5, 5, 5};
  ExpectNear(s->GetVelocity(0.3f), {0, 0, -3});
  // Under reverse the velocity is taken where the point is taken.
  BezierSpline* bent = TwoCurves();
  // On evenly spaced points the velocity is the same at every time, so a wrong time would go
  // unnoticed; the bend makes it vary.
  bent->splinePoints[5] = {5, 3, 0};
  bent->reverse = true;
  bent->timeOffset = 0.1f;
  const Vector3 v = bent->GetVelocity(0.2f);
  bent->reverse = false;
  const float mapped = 1.0f - 0.2f - 0.1f;  // the reversed time of GetPoint
  // The mapped time, 0.7, already contains the offset, which would otherwise count twice.
  bent->timeOffset = 0.0f;
  ExpectNear(v, bent->GetVelocity(mapped));
}

TEST_F(BezierSplineTest, AnchorMovesCarryHandlesAndModesAreEnforced) {
  BezierSpline* s = TwoCurves();
  // The anchor rises by 1 in y, and the handles on both sides move by the same amount.
  s->SetControlPoint(3, {3, 1, 0});
  ExpectNear(s->splinePoints[2], {2, 1, 0});
  ExpectNear(s->splinePoints[4], {4, 1, 0});
  s->SetControlPointMode(3, kBezierMirrored);
  s->SetControlPoint(2, {2, 3, 0});
  // Mirrored: point 4 = 2 x point 3 - point 2.
  ExpectNear(s->splinePoints[4], {4, -1, 0});
  s->SetControlPointMode(3, kBezierAligned);
  // The kept distance is that from (3, 1) to (4, -1), about 2.236, so point 4 lands near (5.236,
  // 1, 0).
  s->SetControlPoint(2, {1, 1, 0});
  // Aligned: point 4 keeps its distance from the anchor, on the line through points 2 and 3.
  ExpectNear(s->splinePoints[4],
             Vector3(3, 1, 0) + Vector3(2, 0, 0) * (Vector3::Distance({3, 1, 0}, {4, -1, 0}) / 2.0f));
}

TEST_F(BezierSplineTest, AddRemoveAndSwapCurves) {
  BezierSpline* s = Make();
  s->RemoveCurve(0);  // one curve always stays
  EXPECT_EQ(s->ControlPointCount(), 4);
  // A new curve shares the old end point, so it adds three points, not four. They lie 1, 0.5 and
  // 1.5 beyond the old end at x = 4.
  s->AddCurve();
  ASSERT_EQ(s->ControlPointCount(), 7);
  ExpectNear(s->splinePoints[4], {5, 0, 0});
  ExpectNear(s->splinePoints[5], {4.5f, 0, 0});
  ExpectNear(s->splinePoints[6], {5.5f, 0, 0});
  EXPECT_EQ(s->modes.size(), 3u);
  // An index past the curves is clamped to the last one.
  s->RemoveCurve(99);
  EXPECT_EQ(s->ControlPointCount(), 4);
  EXPECT_EQ(s->modes.size(), 2u);
  BezierSpline* t = TwoCurves();
  t->modes = {kBezierAligned, kBezierMirrored, kBezierFree};
  // The arguments are control point indices, not curve numbers: 3 is the second anchor.
  t->SwapCurves(0, 3);
  // The modes of the anchors owning those points swap: modes[0] and modes[1].
  EXPECT_EQ(t->modes[0], kBezierMirrored);
  EXPECT_EQ(t->modes[1], kBezierAligned);
  ExpectNear(t->splinePoints[0], {3, 0, 0});
}

TEST_F(BezierSplineTest, FewerThanFourPointsHaveNoCurve) {
  BezierSpline* s = Make();
  s->splinePoints = {{2, 0, 0}, {3, 0, 0}};
  s->controlPointObjects.assign(2, SplineControlPoint{});
  ExpectNear(s->GetPoint(0.7f), {2, 0, 0});
  EXPECT_EQ(s->GetVelocity(0.7f), Vector3::zero());
  s->splinePoints.clear();
  s->controlPointObjects.clear();
  EXPECT_EQ(s->GetPoint(0.2f), Vector3::zero());
  s->SetPoints({{1, 1, 1}});  // wrong length: logged, unchanged
  EXPECT_TRUE(s->splinePoints.empty());
}

TEST_F(BezierSplineTest, BoundPointsFollowTheirObjects) {
  BezierSpline* s = Make();
  GameObject* target = Create("Target");
  target->transform()->setPosition({4, 2, 0});
  s->controlPointObjects[3].useTransform = true;
  s->controlPointObjects[3].pointTransform = target->transform();
  RunFrames(1);
  EXPECT_TRUE(s->IsControlPointBound(3));
  // Time 1 would wrap to the start, so the end is read just before it; the remaining 0.001 of time
  // covers only thousandths of a unit, well within the tolerance.
  ExpectNear(s->GetPoint(0.999f), {4, 2, 0}, 0.05f);
  Object::DestroyImmediate(target);
  RunFrames(1);
  // Once its object is destroyed, the point loses its binding on the next frame and is back at (4,
  // 0, 0), where it was before.
  EXPECT_FALSE(s->IsControlPointBound(3));
  ExpectNear(s->GetPoint(0.999f), {4, 0, 0}, 0.05f);
}

}  // namespace
}  // namespace trackway::testing

namespace trackway::testing {
namespace {

TEST_F(BezierSplineTest, ASnapshotEvaluatesAsItsSplineDidAndKeepsThatWhenTheSplineChanges) {
  BezierSpline* spline = Create("Spline")->AddComponent<BezierSpline>();
  spline->Reset();
  spline->AddCurve();
  spline->transform()->setPosition({0, 2, 0});
  spline->positionOffset = {1, 0, 0};
  spline->timeOffset = 0.1f;
  spline->UpdateMatrix();
  for (bool reverse : {false, true}) {
    spline->reverse = reverse;
    SplineSnapshot snap;
    spline->Snapshot(snap);
    for (float t : {0.0f, 0.3f, 0.5f, 0.99f, 1.4f}) {
      // Equality is exact: the snapshot must give the very same floats, also at 1.4, past the end.
      EXPECT_EQ(snap.GetPoint(t), spline->GetPoint(t)) << t;
      EXPECT_EQ(snap.GetDirection(t), spline->GetDirection(t)) << t;
    }
    const Vector3 before = snap.GetPoint(0.3f);
    // Point 3 is the anchor both curves share, so the spline's own point at 0.3 depends on it in
    // either direction.
    spline->MoveControlPoint(3, {0, 0, 5});
    EXPECT_EQ(snap.GetPoint(0.3f), before);
  }
}

}  // namespace
}  // namespace trackway::testing
