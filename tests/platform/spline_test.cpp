/*
 * Checks the track spline itself: its length, the conversion between fractions and distances,
 * nearest points, orientation, and moves along one spline or across connections to another.
 * Control points are given in the object's space and sampled by Refresh, after which positions
 * come back in world space. Moves rewrite the fraction and direction passed to them, and
 * MoveThroughConnections can also replace the spline pointer, so a caller has to carry all three
 * from one move to the next. Expected values come from shapes that can be worked out by hand, or
 * from a plain scan over the samples.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/spline/track_spline.h"
#include "platform/spline_fixture.h"

namespace trackway::testing {
namespace {

TEST_F(SplineTest, StraightLineLengthPositionsDistancesAndOrientation) {
  TrackSpline* s = Line();
  ASSERT_TRUE(s->isInitialized());
  EXPECT_NEAR(s->length(), 30.0f, 1e-3f);
  // Evenly spaced points on a line are paced evenly: fraction and distance are proportional.
  for (float f : {0.0f, 0.1f, 0.37f, 0.5f, 0.93f, 1.0f}) {
    EXPECT_NEAR(s->PositionAt(f).x, 30.0f * f, 1e-3f) << f;
    EXPECT_NEAR(s->DistanceAt(f), 30.0f * f, 1e-3f) << f;
    EXPECT_NEAR(s->FractionAt(s->DistanceAt(f)), f, 1e-5f) << f;
  }
  EXPECT_EQ(s->FractionAt(30.0f), 1.0f);
  // Distances beyond either end are held to that end, not extrapolated.
  EXPECT_EQ(s->FractionAt(45.0f), 1.0f);
  EXPECT_EQ(s->FractionAt(-5.0f), 0.0f);
  // The orientation turns the forward axis onto the tangent, here +x, and leaves up pointing up.
  Vector3 ahead = s->OrientationAt(0.5f) * Vector3::forward();
  EXPECT_NEAR(ahead.x, 1.0f, 1e-4f);
  EXPECT_NEAR((s->OrientationAt(0.5f) * Vector3::up()).y, 1.0f, 1e-4f);
  // Projecting onto the line drops y and z, which leaves 12 / 30 = 0.4. Points before the start or
  // past the end give exactly 0 or 1.
  EXPECT_NEAR(s->NearestFraction({12, 5, -3}), 0.4f, 1e-4f);
  EXPECT_EQ(s->NearestFraction({-8, 0, 0}), 0.0f);
  EXPECT_EQ(s->NearestFraction({50, 1, 0}), 1.0f);
}

TEST_F(SplineTest, ControlPointsAreInTheObjectsSpace) {
  auto* go = Create("Moved");
  go->transform()->setPosition({100, 0, 0});
  go->transform()->setEulerAngles({0, 90, 0});  // local +x becomes world -z
  auto* s = go->AddComponent<TrackSpline>();
  s->ControlPoints = {{0, 0, 0}, {10, 0, 0}};
  s->Refresh();
  // The local end (10, 0, 0) turns into (0, 0, -10), and adding the object's position gives (100,
  // 0, -10).
  Vector3 end = s->PositionAt(1.0f);
  EXPECT_NEAR(end.x, 100.0f, 1e-3f);
  EXPECT_NEAR(end.z, -10.0f, 1e-3f);
}

TEST_F(SplineTest, CircleLengthRoundTripAndNearestFraction) {
  TrackSpline* s = Circle();
  ASSERT_TRUE(s->isInitialized());
  // The length is summed over a sampled curve, so it may differ from the true circumference by
  // half a percent, about 0.31.
  EXPECT_NEAR(s->length(), kTwoPi * 10.0f, 0.005f * kTwoPi * 10.0f);
  EXPECT_LT(Vector3::Distance(s->PositionAt(0.0f), s->PositionAt(1.0f)), 1e-4f);
  // The last distance stays below the shortest length allowed above, about 62.5, because a
  // distance past the end would be clamped and not survive the round trip.
  for (float d : {0.0f, 3.3f, 20.0f, 47.5f, 62.0f})
    EXPECT_NEAR(s->DistanceAt(s->FractionAt(d)), d, 1e-3f) << d;
  // Points outside and inside the ring map to the fraction of their angle (control points are at i/16).
  for (int i : {0, 3, 8, 13}) {
    float a = kTwoPi * static_cast<float>(i) / 16.0f;
    float expected = static_cast<float>(i) / 16.0f;
    EXPECT_NEAR(s->NearestFraction({15.0f * std::cos(a), 2.0f, 15.0f * std::sin(a)}), expected, 1e-3f) << i;
    // From inside, the sampled chords on both sides of a control point lie almost equally near.
    EXPECT_NEAR(s->NearestFraction({4.0f * std::cos(a), 0.0f, 4.0f * std::sin(a)}), expected, 5e-3f) << i;
  }
  // The tangent runs along the ring, square to the radius.
  Vector3 at = s->PositionAt(0.25f), ahead = s->OrientationAt(0.25f) * Vector3::forward();
  // Seen from the centre, the position is the radius, so its dot product with the tangent is near
  // zero.
  EXPECT_NEAR(Vector3::Dot(at.normalized(), ahead), 0.0f, 1e-2f);
}

TEST_F(SplineTest, NearestFractionAgreesWithAScanOfEverySample) {
  std::vector<Vector3> pts;
  for (int i = 0; i < 60; ++i)
    pts.push_back({static_cast<float>(i) * 7.0f, 3.0f * std::sin(0.4f * i), 20.0f * std::sin(0.15f * i)});
  TrackSpline* s = Make("Wavy", pts);
  // A fixed seed gives the same 200 points on each run, so a failing k can be repeated.
  RandomGenerator rng(7);
  for (int k = 0; k < 200; ++k) {
    // The curve spans x 0 to 413, y -3 to 3 and z -20 to 20; the wider ranges also give points
    // beyond its ends and far off to the sides.
    Vector3 p{rng.Range(-20.0f, 440.0f), rng.Range(-10.0f, 10.0f), rng.Range(-40.0f, 40.0f)};
    float best = 1e30f;
    // The nearest sample, found by brute force, sets the upper limit for the answer. Both sides
    // compare squared distances, so the slack is in squared units too.
    for (const Vector3& q : s->samplePoints()) best = std::fmin(best, (q - p).sqrMagnitude());
    float got = (s->PositionAt(s->NearestFraction(p)) - p).sqrMagnitude();
    // Never farther than the nearest sample (it projects onto the chords between samples).
    EXPECT_LE(got, best + 1e-2f) << k;
  }
}

// One row of the move tables, with distances along the spline in place of fractions; the direction
// gives the step its sign.
struct EndCase {
  const char* what;
  SplineClamping clamping;
  float fromDistance;
  int direction;
  float distance;
  float toDistance;
  int toDirection;
};

TEST_F(SplineTest, MovesHandleTheEndsByClampLoopAndPingPong) {
  // Off both ends: 5 of the 40 reach the end at 30, 30 run back to the start and 5 are left going
  // forwards, so the move ends at 5 with direction 1.
  const EndCase line[] = {
      {"in range", SplineClamping::Clamp, 5, 1, 10, 15, 1},
      {"clamp at the end", SplineClamping::Clamp, 25, 1, 10, 30, 1},
      {"clamp at the start", SplineClamping::Clamp, 5, -1, 10, 0, -1},
      {"loop past the end", SplineClamping::Loop, 25, 1, 10, 5, 1},
      {"loop past the start", SplineClamping::Loop, 5, -1, 10, 25, -1},
      {"ping-pong off the end", SplineClamping::PingPong, 25, 1, 10, 25, -1},
      {"ping-pong off the start", SplineClamping::PingPong, 5, -1, 10, 5, 1},
      {"ping-pong off both ends", SplineClamping::PingPong, 25, 1, 40, 5, 1},
  };
  TrackSpline* s = Line();
  for (const auto& c : line) {
    float f = s->FractionAt(c.fromDistance);
    int dir = c.direction;
    Vector3 p = s->Move(f, dir, c.distance, c.clamping);
    EXPECT_NEAR(s->DistanceAt(f), c.toDistance, 1e-3f) << c.what;
    EXPECT_NEAR(p.x, c.toDistance, 1e-3f) << c.what;
    EXPECT_EQ(dir, c.toDirection) << c.what;
  }

  TrackSpline* circle = Circle();
  // The ring cases are written relative to the measured length, since the sampled ring is not
  // exactly 2 * pi * 10 long.
  const float len = circle->length();
  // Closing a spline does not make it loop by itself: clamping still stops at the seam and
  // ping-pong still turns there. Looping from len - 2 by 5 leaves 3 past the seam.
  const EndCase ring[] = {
      {"clamp at the seam", SplineClamping::Clamp, len - 2, 1, 5, len, 1},
      {"loop over the seam", SplineClamping::Loop, len - 2, 1, 5, 3, 1},
      {"loop back over the seam", SplineClamping::Loop, 2, -1, 5, len - 3, -1},
      {"ping-pong at the seam", SplineClamping::PingPong, len - 2, 1, 5, len - 3, -1},
  };
  for (const auto& c : ring) {
    float f = circle->FractionAt(c.fromDistance);
    int dir = c.direction;
    circle->Move(f, dir, c.distance, c.clamping);
    EXPECT_NEAR(circle->DistanceAt(f), c.toDistance, 1e-2f) << c.what;
    EXPECT_EQ(dir, c.toDirection) << c.what;
  }
}

// A main line of length 40 along x whose control point 2, at x = 20, meets the start of two
// branches, one towards +z and one towards -z. Both connections sit on the same control point, so
// the tags alone decide which is taken.
class JunctionTest : public SplineTest {
 protected:
  void SetUp() override {
    main_ = Make("Main", {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}, {30, 0, 0}, {40, 0, 0}});
    far_ = Make("Far", {{20, 0, 0}, {20, 0, 10}, {20, 0, 20}});
    near_ = Make("Near", {{20, 0, 0}, {20, 0, -10}, {20, 0, -20}});
    // Each entry names the control point to leave at, the target, the control point to enter
    // there, a direction and the tags. With direction 0 the forward moves below carry on forwards.
    main_->Connections = {{2, far_, 0, 0, {"Main_far"}}, {2, near_, 0, 0, {"Main_near", "spare"}}};
  }
  TrackSpline* main_ = nullptr;
  TrackSpline* far_ = nullptr;
  TrackSpline* near_ = nullptr;
};

TEST_F(JunctionTest, MovesFollowTheConnectionWhoseTagsMatch) {
  struct Case {
    std::vector<std::string> tags;
    TrackSpline* ends;
    Vector3 at;
  };
  // From 15 a move of 10 spends 5 reaching the junction and the other 5 on the branch, or ends at
  // x = 25 on the main line if nothing matches. One shared tag is enough, but it must match as a
  // whole: "Other_far" does not take "Main_far".
  const Case cases[] = {
      {{"Main_far"}, far_, {20, 0, 5}}, {{"x", "Main_near"}, near_, {20, 0, -5}},
      {{"spare"}, near_, {20, 0, -5}},  {{"Other_far"}, main_, {25, 0, 0}},
      {{}, main_, {25, 0, 0}},
  };
  for (const auto& c : cases) {
    TrackSpline* s = main_;
    // The spline, fraction and direction are rewritten by the move, so each case starts with fresh
    // ones.
    float f = main_->FractionAt(15.0f);
    int dir = 1;
    Vector3 p = main_->MoveThroughConnections(s, f, dir, 10.0f, SplineClamping::Clamp, c.tags);
    EXPECT_EQ(s, c.ends) << (c.tags.empty() ? "no tags" : c.tags.front());
    EXPECT_LT(Vector3::Distance(p, c.at), 1e-3f) << (c.tags.empty() ? "no tags" : c.tags.front());
  }
}

TEST_F(JunctionTest, ConnectionsAreTakenOnceAndCanTurnTheDirection) {
  // Landing exactly on the junction takes it; the next move starts there and does not take it again.
  TrackSpline* s = main_;
  float f = main_->FractionAt(12.0f);
  int dir = 1;
  main_->MoveThroughConnections(s, f, dir, 8.0f, SplineClamping::Clamp, {"Main_far"});
  EXPECT_EQ(s, far_);
  // The 8 units from 12 are used up at the junction, so the move ends at the very start of the
  // branch.
  EXPECT_EQ(f, 0.0f);
  // The branch leads back onto the main spline, running backwards.
  far_->Connections = {{0, main_, 2, -1, {"Main_far"}}};
  // The position is on control point 0, which now has a matching connection, yet a move that
  // begins there stays on the branch.
  s->MoveThroughConnections(s, f, dir, 3.0f, SplineClamping::Clamp, {"Main_far"});
  EXPECT_EQ(s, far_);
  EXPECT_NEAR(s->DistanceAt(f), 3.0f, 1e-3f);
  // Going back, 3 of the 5 units reach the branch's start and the other 2 run down the main line
  // from x = 20, ending at 18.
  dir = -1;
  s->MoveThroughConnections(s, f, dir, 5.0f, SplineClamping::Clamp, {"Main_far"});
  EXPECT_EQ(s, main_);
  EXPECT_EQ(dir, -1);
  EXPECT_NEAR(main_->DistanceAt(f), 18.0f, 1e-3f);
  // Connections that lead round in a circle end the move after a bounded number of hops.
  main_->Connections = {{2, far_, 0, 0, {"t"}}};
  far_->Connections = {{1, main_, 1, 0, {"t"}}};
  s = main_;
  f = main_->FractionAt(15.0f);
  dir = 1;
  // A lap covers 10 units on the branch and 10 on the main line, so using up this distance would
  // take thousands of hops. Where the move stops depends on the hop limit, so the checks ask just
  // for a valid spline and fraction.
  main_->MoveThroughConnections(s, f, dir, 100000.0f, SplineClamping::Clamp, {"t"});
  EXPECT_TRUE(s == far_ || s == main_);
  EXPECT_GE(f, 0.0f);
  EXPECT_LE(f, 1.0f);
}

TEST_F(SplineTest, SceneDataBuildsConnectedSplines) {
  // Object 1 refers to object 2, which comes later in the text, so references can be resolved only
  // once the objects exist.
  auto err = LoadSceneText(R"({"objects": [
    {"id": 1, "name": "A", "components": [{"type": "TrackSpline", "ControlPoints": [[0,0,0],[10,0,0],[20,0,0]],
      "Connections": [{"ControlPoint": 1, "Target": {"ref": 2, "type": "TrackSpline"}, "Tags": ["go"]}]}]},
    {"id": 2, "name": "B", "position": [10, 0, 0],
     "components": [{"type": "TrackSpline", "Closed": true, "ControlPoints": [[0,0,0],[0,0,10],[5,0,5]]}]}]})");
  ASSERT_FALSE(err) << *err;
  auto* a = GameObject::Find("A")->GetComponent<TrackSpline>();
  auto* b = GameObject::Find("B")->GetComponent<TrackSpline>();
  ASSERT_TRUE(a->isInitialized());
  ASSERT_TRUE(b->isInitialized());
  EXPECT_TRUE(b->closed());
  EXPECT_EQ(a->Connections.at(0).Target.get(), b);
  TrackSpline* s = a;
  float f = 0;
  int dir = 1;
  // Ten units end exactly on A's control point 1, which enters B at its first point. B's local
  // origin lies at (10, 0, 0), so the world position is the same on both splines.
  Vector3 p = a->MoveThroughConnections(s, f, dir, 10.0f, SplineClamping::Clamp, {"go"});
  EXPECT_EQ(s, b);
  EXPECT_LT(Vector3::Distance(p, {10, 0, 0}), 1e-3f);
}

TEST_F(SplineTest, ControlPointPositionsAndTheClampedMove) {
  auto* go = Create("Placed");
  go->transform()->setPosition({0, 5, 0});
  auto* s = go->AddComponent<TrackSpline>();
  s->ControlPoints = {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}};
  // Read from the control points, before the spline has sampled itself.
  EXPECT_EQ(s->lastControlPointPosition(), Vector3(20, 5, 0));
  // An index outside 0 to 2 is held to the first or last control point.
  EXPECT_EQ(s->ControlPointPosition(-3), Vector3(0, 5, 0));
  EXPECT_EQ(s->ControlPointPosition(99), Vector3(20, 5, 0));
  s->Refresh();
  float f = 0.25f;
  // The distance is signed and there is no direction argument: 0.25 of 20 is 5, and 10 more gives
  // 15, or 0.75.
  Vector3 p = s->FastMoveClamped(f, 10.0f);
  EXPECT_NEAR(f, 0.75f, 1e-4f);
  EXPECT_NEAR(p.x, 15.0f, 1e-3f);
  p = s->FastMoveClamped(f, 100.0f);  // stops at the end
  EXPECT_EQ(f, 1.0f);
  EXPECT_NEAR(p.x, 20.0f, 1e-3f);
  s->FastMoveClamped(f, -100.0f);  // and at the start going back
  EXPECT_EQ(f, 0.0f);
  // With no control points there is no last one to index, so the answer is the zero vector.
  EXPECT_EQ(Make("Empty", {})->lastControlPointPosition(), Vector3::zero());
}

TEST_F(SplineTest, DegenerateSplinesAnswerSafely) {
  TrackSpline* one = Make("One", {{1, 2, 3}});
  EXPECT_FALSE(one->isInitialized());
  // A single point makes no segment, so the spline stays uninitialized and answers zero, not its
  // one point.
  EXPECT_EQ(one->PositionAt(0.5f), Vector3::zero());
  EXPECT_EQ(one->FractionAt(10.0f), 0.0f);
  float f = 0.5f;
  int dir = 1;
  one->Move(f, dir, 3.0f, SplineClamping::Loop);
  // A move on an uninitialized spline must leave the caller's fraction alone.
  EXPECT_EQ(f, 0.5f);

  TrackSpline* bad = Make("Bad", {{0, 0, 0}, {std::nanf(""), 0, 0}});
  EXPECT_FALSE(bad->isInitialized());
  EXPECT_TRUE(log().Contains("control point 1 is not a finite point"));

  // All points equal: no length and no tangent, so the orientation is the identity.
  TrackSpline* still = Make("Still", {{5, 0, 5}, {5, 0, 5}, {5, 0, 5}});
  ASSERT_TRUE(still->isInitialized());
  EXPECT_EQ(still->length(), 0.0f);
  EXPECT_EQ(still->OrientationAt(0.3f), Quaternion::identity());
  // With a length of 0 a distance of 1 is already past the end, so the fraction is 1; the
  // uninitialized spline above answers 0.
  EXPECT_EQ(still->FractionAt(1.0f), 1.0f);
  f = 0.2f;
  // Folding a distance into a length of zero would divide by zero or never finish, so the move has
  // to leave the fraction as it is.
  still->Move(f, dir, 4.0f, SplineClamping::PingPong);
  EXPECT_EQ(f, 0.2f);
  // Out-of-range and non-finite fractions are clamped, not read past the table.
  TrackSpline* line = Line();
  EXPECT_NEAR(line->PositionAt(7.0f).x, 30.0f, 1e-3f);
  EXPECT_NEAR(line->PositionAt(-2.0f).x, 0.0f, 1e-3f);
  EXPECT_NEAR(line->PositionAt(std::nanf("")).x, 0.0f, 1e-3f);
}

}  // namespace
}  // namespace trackway::testing
