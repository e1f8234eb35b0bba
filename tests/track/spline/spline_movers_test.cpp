/*
 * Checks four users of a spline: a walker, a mover that drops copies, a drifter and a line drawer.
 * Each test loads the rider level and builds its object in code, setting the fields before a frame
 * runs. The walker is then run by whole frames, while the others are advanced by direct calls of
 * Step, DriftUpdate or Draw, so that one call is one step. Two splines are in play: the straight
 * riderTrack() of 30 units and track(), the one the runner follows.
 */
#include <gtest/gtest.h>

#include "platform/spline/spline_group.h"
#include "track/rider_level.h"
#include "track/scenery/spline_drifter.h"
#include "track/spline/spline_emitter_mover.h"
#include "track/spline/spline_line_drawer.h"
#include "track/spline/spline_walker_with_sound.h"
#include "track/spline/track_lanes.h"

namespace trackway::testing {
namespace {

class SplineMoversTest : public RiderLevel {
 protected:
  void SetUp() override { LoadRiderLevel(); }
  TrackSpline* track() { return runner()->Spline.get(); }

  // Lanes are added to the track for a positive laneWidth only, so 0 gives a drifter without
  // lanes. The fields have to be set before RunFrames, as Start reads the object in that frame.
  SplineDrifter* AddDrifter(float speed, float laneWidth) {
    if (laneWidth > 0.0f) track()->gameObject()->AddComponent<TrackLanes>()->LaneWidth = laneWidth;
    auto* go = Create("Drifter");
    auto* body = Create("DrifterBody")->AddComponent<TrackObject>();
    body->transform()->SetParent(go->transform(), false);
    auto* d = go->AddComponent<SplineDrifter>();
    d->Spline = track();
    d->Speed = speed;
    d->LaneMin = 0;
    d->LaneMax = 1;
    d->Body = body;
    RunFrames(1);  // its Start
    return d;
  }
};

TEST_F(SplineMoversTest, AWalkerByFractionCrossesTheSplineInTheTimeItsSpeedGives) {
  auto* w = Create("Walker")->AddComponent<SplineWalkerWithSound>();
  w->Spline = riderTrack();
  w->Speed = -0.1f;  // made positive
  // At 0.1 of the spline per second, 5 s give 0.5. The next 5.1 s make 10.1 s in total, just over
  // the 10 s needed, so the fraction is clamped to exactly 1.
  RunSeconds(5.0f);
  EXPECT_NEAR(w->Fraction, 0.5f, 0.01f);
  RunSeconds(5.1f);
  EXPECT_EQ(w->Fraction, 1.0f);
  EXPECT_NEAR(w->transform()->position().x, 30.0f, 1e-3f);
}

TEST_F(SplineMoversTest, AnEmitterMoverHoldsWhileTheRunnerStandsAndStartsOverAtTheEnd) {
  auto* templ = Create("Spark");
  auto* m = Create("Mover")->AddComponent<SplineEmitterMover>();
  m->Spline = riderTrack();
  m->Template = templ;
  m->ByDistance = true;
  RunFrames(1);
  ASSERT_EQ(m->Pool.size(), CopyPool::kSize);
  EXPECT_FALSE(templ->activeSelf());
  runner()->Speed = 0.0f;
  m->EmitCountdown = 0.5f;
  // Thirty steps of 0.02 s would use up the 0.5 s countdown, so an unchanged value shows that a
  // standing runner holds it.
  for (int i = 0; i < 30; ++i) m->Step();
  EXPECT_EQ(m->Fraction, 0.0f);
  EXPECT_EQ(m->EmitCountdown, 0.5f);
  EXPECT_EQ(m->Pool.size(), CopyPool::kSize);
  // With the runner moving it eases towards 26 units per second, emits, and starts over after the end.
  runner()->Speed = 10.0f;
  // 0.99 of 30 units leaves 0.3 to go, and 0.02 s at 26 units per second already covers 0.52. The
  // overshoot is dropped, hence a fraction of exactly 0.
  m->Fraction = 0.99f;
  m->CurrentSpeed = 26.0f;
  m->Step();
  EXPECT_EQ(m->Fraction, 0.0f);
  EXPECT_NEAR(m->transform()->position().x, 0.0f, 1e-3f);
  for (int i = 0; i < 200; ++i) m->Step();
  EXPECT_LT(m->Pool.size(), CopyPool::kSize);
}

TEST_F(SplineMoversTest, ADrifterShowsAheadDriftsBackAndWaitsAfterThePlayerPasses) {
  auto* d = AddDrifter(10.0f, 4.0f);
  EXPECT_GE(d->WaitTimer, 2.0f);
  EXPECT_LE(d->WaitTimer, 10.0f);
  // A pause or a crash freezes the wait.
  const float wait = d->WaitTimer;
  for (int s : {GameState::kPaused, GameState::kCrashed}) {
    SetState(s);
    d->DriftUpdate();
  }
  EXPECT_EQ(d->WaitTimer, wait);
  SetState(GameState::kRunning);
  runner()->TrackPosition = 0.2f;
  // Less than one step is left, so a single update ends the wait and puts the drifter 0.015 to
  // 0.05 ahead of the runner's 0.2.
  d->WaitTimer = 0.01f;
  d->DriftUpdate();
  EXPECT_GE(d->Fraction, 0.2f + 0.015f - 0.001f);
  EXPECT_LE(d->Fraction, 0.2f + 0.05f);
  EXPECT_FALSE(d->LanePlaced);
  // The next update draws the lane: lane 0 of width 4 sits at x = -(f + 4 - 1) with f in [-2, 2].
  d->DriftUpdate();
  EXPECT_TRUE(d->LanePlaced);
  // f = -2 gives x = -1 and f = 2 gives x = -5. The speed is drawn again as well, within 2 of the
  // 10 it was built with.
  const float x = d->Body->transform()->localPosition().x;
  EXPECT_GE(x, -5.0f);
  EXPECT_LE(x, -1.0f);
  EXPECT_GE(d->Speed, 8.0f);
  EXPECT_LE(d->Speed, 12.0f);
  // It drifts back; once the runner is 60 to 70 units past it, it waits 2 to 10 s.
  const float before = d->Fraction;
  d->DriftUpdate();
  EXPECT_LT(d->Fraction, before);
  EXPECT_LE(d->WaitTimer, 0.0f);
  // 65 is the middle of that range, so the short move back in the next update cannot carry the gap
  // out of it.
  runner()->SplineDistance = track()->DistanceAt(d->Fraction) + 65.0f;
  d->DriftUpdate();
  EXPECT_GE(d->WaitTimer, 2.0f);
  EXPECT_LE(d->WaitTimer, 10.0f);
}

TEST_F(SplineMoversTest, ADrifterWithoutLanesKeepsItsBodyAndSpeed) {
  auto* d = AddDrifter(10.0f, 0.0f);
  d->Body->transform()->setLocalPosition({3, 0, 0});
  // Asks for a lane on a track that has none: the update must leave x at 3 and the speed at 10.
  d->LanePlaced = false;
  d->DriftUpdate();
  EXPECT_EQ(d->Body->transform()->localPosition().x, 3.0f);
  EXPECT_EQ(d->Speed, 10.0f);
  d->ResetState(true);
  EXPECT_EQ(d->transform()->position(), SplineDrifter::kHiddenPosition);
}

TEST_F(SplineMoversTest, TheLineDrawerListsTheLinesOfSplinesAndGroups) {
  auto* group = Create("Group")->AddComponent<SplineGroup>();
  // riderTrack() is listed by itself and again through the group, and its lines count twice:
  // nothing is merged.
  group->Splines = {riderTrack(), track()};
  auto* drawer = Create("Lines")->AddComponent<SplineLineDrawer>();
  drawer->Splines = {riderTrack(), group};
  drawer->Colors = {Color::red()};
  drawer->Draw();
  const size_t riderLines = riderTrack()->approximationPoints().size() - 1;
  const size_t trackLines = track()->approximationPoints().size() - 1;
  ASSERT_EQ(drawer->lines().size(), riderLines + riderLines + trackLines);
  EXPECT_EQ(drawer->lines().front().color, Color::red());
  EXPECT_EQ(drawer->lines().back().color, Color::green());  // no colour for the second entry
  EXPECT_EQ(drawer->lines().front().from, riderTrack()->approximationPoints()[0]);
  EXPECT_NE(drawer->LineMaterial(), nullptr);
}

}  // namespace
}  // namespace trackway::testing
