/*
 * Exercises the parts that work on top of a sampled spline: clamped positions, segments, moves,
 * groups and ribbon meshes. Most tests use two shapes whose answers can be worked by hand, a
 * straight line of length 30 with three segments and a closed ring of radius 10 with sixteen.
 * Moves take the fraction and direction by reference and rewrite them, so each check reads both
 * back and sets them again before the next move. Refresh samples a spline anew and makes the
 * segments handed out before it stale.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/mesh.h"
#include "platform/render/renderer.h"
#include "platform/spline/spline_controller.h"
#include "platform/spline/spline_group.h"
#include "platform/spline/spline_mesh_builder.h"
#include "platform/spline/spline_position.h"
#include "platform/spline_fixture.h"

namespace trackway::testing {
namespace {

TEST(SplinePositionTest, ValidatesItsValueByTheBoundAndStoresTwoDirections) {
  // All steps share this one object, so their order matters: the value is held to 0..1 while there
  // is no bound and to 0..bound afterwards.
  SplinePosition p;
  EXPECT_EQ(p.direction(), 1);
  EXPECT_FALSE(p.hasBound());
  p.setValue(1.7f);
  EXPECT_EQ(p.value(), 1.0f);  // no bound: a fraction
  p.setBound(30.0f);
  p.setValue(17.0f);
  EXPECT_EQ(p.value(), 17.0f);
  p.setBound(10.0f);  // a smaller bound pulls the value in
  EXPECT_EQ(p.value(), 10.0f);
  p.setValue(-3.0f);
  EXPECT_EQ(p.value(), 0.0f);
  // NaN compares false with every number, so a clamp made of plain comparisons can let it through;
  // here it must end as 0.
  p.setValue(std::nanf(""));
  EXPECT_EQ(p.value(), 0.0f);
  // Zero counts as backwards, together with the negative numbers.
  for (int d : {0, -1, -7}) {
    p.setDirection(d);
    EXPECT_EQ(p.direction(), -1) << d;
  }
  p.setDirection(5);
  EXPECT_EQ(p.direction(), 1);
  SplinePosition copy = p;
  EXPECT_EQ(copy.bound(), 10.0f);
  EXPECT_EQ(copy.direction(), 1);
}

TEST_F(SplineTest, ExactPointsLieOnTheCurveAndAgreeWithTheSampledOnes) {
  TrackSpline* line = Line();
  TrackSpline* circle = Circle();
  for (float f : {0.0f, 0.13f, 0.5f, 0.77f, 1.0f}) {
    EXPECT_LT(Vector3::Distance(line->ExactPositionAt(f), {30.0f * f, 0, 0}), 1e-3f) << f;
    // The curve itself runs close to the radius (the sampled chords cut inside it).
    EXPECT_NEAR(circle->ExactPositionAt(f).magnitude(), 10.0f, 0.03f) << f;
    // The difference is signed: chord points lie nearer the centre than the curve, so the exact
    // radius is normally the larger one.
    EXPECT_LT(circle->ExactPositionAt(f).magnitude() - circle->PositionAt(f).magnitude(), 0.05f) << f;
    // For unit tangents a dot product above 0.999 means they are less than about 2.6 degrees
    // apart.
    EXPECT_GT(Vector3::Dot(circle->ExactTangentAt(f), circle->TangentAt(f)), 0.999f) << f;
  }
}

TEST_F(SplineTest, SegmentsConvertToFractionsAndGoStaleWhenTheSplineIsRebuilt) {
  TrackSpline* line = Line();  // three segments
  float local = -1;
  // Half of three segments is 1.5, which splits into segment 1 and local position 0.5.
  SplineSegment seg = line->SegmentAt(0.5f, local);
  ASSERT_TRUE(seg);
  EXPECT_EQ(seg.index, 1);
  EXPECT_NEAR(local, 0.5f, 1e-5f);
  EXPECT_NEAR(line->SegmentToFraction(seg, local), 0.5f, 1e-6f);
  EXPECT_EQ(line->SegmentAt(1.0f, local).index, 2);  // the end belongs to the last segment
  EXPECT_EQ(local, 1.0f);
  // The way back is (2 + 0.25) / 3 = 0.75.
  EXPECT_NEAR(line->SegmentToFraction(2, 0.25f), 0.75f, 1e-6f);
  EXPECT_FALSE(line->NextSegment(line->Segment(2)));
  EXPECT_FALSE(line->PreviousSegment(line->Segment(0)));
  // Three segments have four control points, 0 to 3, so an open spline has nothing after point 3
  // and no segment 3.
  EXPECT_EQ(line->NextControlPoint(3), -1);
  EXPECT_FALSE(line->Segment(3));
  // A closed spline wraps round.
  TrackSpline* circle = Circle();
  EXPECT_EQ(circle->NextSegment(circle->Segment(15)).index, 0);
  EXPECT_EQ(circle->PreviousSegment(circle->Segment(0)).index, 15);
  EXPECT_EQ(circle->NextControlPoint(15), 0);
  EXPECT_EQ(circle->PreviousControlPoint(0), 15);
  // A segment of another spline converts to nothing; a rebuilt spline's old segments read as none.
  EXPECT_EQ(line->SegmentToFraction(circle->Segment(3), 0.5f), 0.0f);
  line->Refresh();
  // The segment was taken before the refresh, so it reads as none although the shape is unchanged;
  // it has to be asked for again.
  EXPECT_FALSE(seg);
  EXPECT_TRUE(line->SegmentAt(0.5f, local));
}

TEST_F(SplineTest, NearestFractionWithinSegmentsKeepsToThem) {
  TrackSpline* line = Line();
  EXPECT_NEAR(line->NearestFraction({25, 3, 0}), 25.0f / 30.0f, 1e-4f);
  // Limited to the first segment, the nearest point is its end.
  EXPECT_NEAR(line->NearestFraction({25, 3, 0}, 0, 0), 1.0f / 3.0f, 1e-4f);
  // Segments 1 to 2 cover x from 10 to 30, so x = 15 is inside the limit and gives 15 / 30.
  EXPECT_NEAR(line->NearestFraction({15, 3, 0}, 1, 2), 0.5f, 1e-4f);
}

// One row of the move table. The step carries no sign; the direction decides which way it goes.
struct FractionMove {
  const char* what;
  SplineClamping clamping;
  float from;
  int direction;
  float step;
  float to;
  int toDirection;
};

TEST_F(SplineTest, MovesByFractionAndByDistanceHandleTheEnds) {
  // In the last row 0.1 of the 1.3 reaches the end, 1.0 runs back to the start and 0.2 is left
  // going forwards, so two turns restore the direction. Looping back from 0.1 by 0.3 gives -0.2,
  // which wraps to 0.8.
  const FractionMove cases[] = {
      {"in range", SplineClamping::Clamp, 0.2f, 1, 0.3f, 0.5f, 1},
      {"clamp at 1", SplineClamping::Clamp, 0.9f, 1, 0.3f, 1.0f, 1},
      {"clamp at 0", SplineClamping::Clamp, 0.1f, -1, 0.3f, 0.0f, -1},
      {"loop past 1", SplineClamping::Loop, 0.9f, 1, 0.3f, 0.2f, 1},
      {"loop past 0", SplineClamping::Loop, 0.1f, -1, 0.3f, 0.8f, -1},
      {"ping-pong off 1", SplineClamping::PingPong, 0.9f, 1, 0.3f, 0.8f, -1},
      {"ping-pong off 0", SplineClamping::PingPong, 0.1f, -1, 0.3f, 0.2f, 1},
      {"ping-pong off both", SplineClamping::PingPong, 0.9f, 1, 1.3f, 0.2f, 1},
  };
  TrackSpline* line = Line();
  for (bool fast : {false, true}) {
    for (const auto& c : cases) {
      float f = c.from;
      int dir = c.direction;
      Vector3 p = line->MoveByFraction(f, dir, c.step, c.clamping, fast);
      EXPECT_NEAR(f, c.to, 1e-5f) << c.what << (fast ? " fast" : " exact");
      EXPECT_EQ(dir, c.toDirection) << c.what;
      // The returned point must belong to the updated fraction, not to the one passed in.
      EXPECT_NEAR(p.x, 30.0f * c.to, 1e-3f) << c.what;
      // The same move as a world distance on the line of length 30.
      f = c.from;
      dir = c.direction;
      line->MoveByDistance(f, dir, 30.0f * c.step, c.clamping, fast);
      EXPECT_NEAR(f, c.to, 1e-4f) << c.what << " by distance" << (fast ? " fast" : " exact");
      EXPECT_EQ(dir, c.toDirection) << c.what << " by distance";
    }
  }
  // On the circle a distance step covers about that much of the ring, exact or fast (the step comes from the
  // pace at the start, and the pace of a curve through control points varies a little).
  TrackSpline* circle = Circle();
  for (bool fast : {false, true}) {
    float f = 0.25f;
    int dir = 1;
    const float before = circle->DistanceAt(f);
    circle->MoveByDistance(f, dir, 2.0f, SplineClamping::Loop, fast);
    EXPECT_NEAR(circle->DistanceAt(f) - before, 2.0f, 0.06f) << fast;
    // About 0.6 of the ring's length of roughly 62.8 is left here, so a step of 2 passes the seam
    // and lands near 0.02.
    f = 0.99f;
    circle->MoveByDistance(f, dir, 2.0f, SplineClamping::Loop, fast);
    EXPECT_LT(f, 0.1f) << "over the seam " << fast;
  }
}

TEST_F(SplineTest, GroupsAnswerForTheirMembers) {
  auto* group = Create("Group")->AddComponent<SplineGroup>();
  EXPECT_FALSE(group->isInitialized());
  TrackSpline* line = Line();
  TrackSpline* circle = Circle();
  group->Splines = {line, circle};
  EXPECT_TRUE(group->isInitialized());
  EXPECT_NEAR(group->length(), line->length() + circle->length(), 1e-3f);
  Object::DestroyImmediate(circle->gameObject());
  // One destroyed member makes the whole group uninitialized, while splines() still returns the
  // survivor.
  EXPECT_FALSE(group->isInitialized());
  EXPECT_EQ(group->splines().size(), 1u);
}

TEST_F(SplineTest, MeshBuilderSweepsBetweenItsFractionsWithTheScalesOfItsSubscribers) {
  TrackSpline* line = Line();
  auto* go = Create("Ribbon");
  go->AddComponent<MeshFilter>();
  auto* builder = go->AddComponent<SplineMeshBuilder>();
  builder->Spline = line;
  builder->FromFraction = 0.5f;
  builder->ToFraction = 1.0f;
  builder->Samples = 5;
  builder->Width = 2.0f;
  // The token keeps the subscription alive. The callback scales the ribbon's cross-section at each
  // row's fraction, and the rows lie at 0.5, 0.6 and so on to 1.0, so just the last one is
  // tripled.
  auto token = builder->SubscribeScale([](float f, Vector3& s) { s = s * (f > 0.95f ? 3.0f : 1.0f); });
  builder->Refresh();
  const Mesh* mesh = builder->mesh();
  // Five samples make six rows of two vertices, and the five quads between them need 5 * 2 * 3 =
  // 30 indices.
  ASSERT_EQ(mesh->vertexCount(), 12);
  EXPECT_EQ(go->GetComponent<MeshFilter>()->mesh(), mesh);
  EXPECT_EQ(mesh->triangles().size(), 30u);
  EXPECT_NEAR(mesh->vertices()[0].x, 15.0f, 1e-3f);
  EXPECT_NEAR(Vector3::Distance(mesh->vertices()[0], mesh->vertices()[1]), 2.0f, 1e-3f);
  EXPECT_NEAR(Vector3::Distance(mesh->vertices()[10], mesh->vertices()[11]), 6.0f, 1e-3f);
  token.reset();
  builder->Refresh();
  EXPECT_NEAR(Vector3::Distance(builder->mesh()->vertices()[10], builder->mesh()->vertices()[11]), 2.0f,
              1e-3f);
  // Just the two explicit calls count: neither setting the fields nor dropping the token refreshed
  // the builder.
  EXPECT_EQ(builder->refreshCount(), 2);
}

}  // namespace
}  // namespace trackway::testing
