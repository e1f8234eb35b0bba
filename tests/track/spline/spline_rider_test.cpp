/*
 * Checks what the spline riders share and what each adds: an attached object, a copy emitter, a
 * beam emitter and the pattern spawner. Initialize places a rider at its start fraction; after
 * that RiderUpdate, driven by the one message its update mode names, moves it, returns it to the
 * start or holds it, depending on the game state. Most tests skip the frame loop and call
 * RiderUpdate or a single part such as Emit or UpdateBeam. Positions follow from the straight
 * rider track of 30 units along x, where fraction 0.1 is x = 3.
 */
#include <gtest/gtest.h>

#include "platform/render/line_renderer.h"
#include "track/rider_level.h"
#include "track/spline/spline_attached_object.h"
#include "track/spline/spline_beam_emitter.h"
#include "track/spline/spline_emitter_controller.h"
#include "track/spline/spline_pattern_spawner.h"

namespace trackway::testing {
namespace {

class SplineRiderTest : public RiderLevel {
 protected:
  void SetUp() override { LoadRiderLevel(); }
};

// What one rider update does in a game state: move on, go back to the start, or hold.
enum Outcome { kMoves, kResets, kHolds };

TEST_F(SplineRiderTest, EachRiderGatesOnTheGameStateByItsOwnRule) {
  struct Row {
    const char* rider;
    // Indexed by the number of the game state, so the order of the columns must follow the
    // GameState values.
    Outcome byState[8];
  };
  const Row rows[] = {
      {"attached", {kResets, kHolds, kResets, kHolds, kMoves, kHolds, kHolds, kHolds}},
      {"emitter", {kResets, kHolds, kHolds, kHolds, kMoves, kHolds, kHolds, kHolds}},
      {"beam", {kResets, kHolds, kHolds, kHolds, kMoves, kHolds, kHolds, kHolds}},
      {"spawner", {kResets, kHolds, kHolds, kHolds, kMoves, kHolds, kHolds, kHolds}},
  };
  // The emitter and the beam are added below with a speed of 0 and still have to move in state 4,
  // so the runner is given one.
  runner()->Speed = 10.0f;
  runner()->ExtraSpeed = 0.0f;
  for (const Row& row : rows) {
    for (int s = 0; s < 8; ++s) {
      // A new rider is built for each state. An attached object returns to its start once per
      // stop, so one that had already returned in state 0 would hold in state 2, where a reset is
      // expected.
      SplineRider* r = nullptr;
      const std::string name = std::string(row.rider) + std::to_string(s);
      if (row.rider == std::string("attached")) r = AddRider<SplineAttachedObject>(name, 0.1f, 10.0f);
      if (row.rider == std::string("emitter")) r = AddRider<SplineEmitterController>(name, 0.1f, 0.0f);
      if (row.rider == std::string("beam")) r = AddRider<SplineBeamEmitter>(name, 0.1f, 0.0f);
      if (row.rider == std::string("spawner")) {
        auto* sp = Create(name)->AddComponent<SplinePatternSpawner>();
        sp->Spline = riderTrack();
        sp->StartFraction = 0.1f;
        sp->Initialized = sp->Initialize();
        r = sp;
      }
      ASSERT_TRUE(r && r->Initialized) << name;
      // Halfway along, away from the start at 0.1, the three outcomes can be told apart: above 0.5
      // it moved, exactly 0.1 is a reset, and anything else counts as a hold.
      r->Fraction = 0.5f;
      SetState(s);
      r->RiderUpdate();
      const float start = 0.1f;
      const Outcome got = r->Fraction > 0.5f ? kMoves : (r->Fraction == start ? kResets : kHolds);
      EXPECT_EQ(got, row.byState[s]) << row.rider << " in state " << s << " at " << r->Fraction;
      // No frame runs inside these loops, so a delayed destroy would leave the riders of earlier
      // rows in the scene.
      Object::DestroyImmediate(r->gameObject());
    }
  }
}

TEST_F(SplineRiderTest, TheUpdateModeNamesTheOneMessageThatDrivesTheRider) {
  auto* r = AddRider<SplineAttachedObject>("Late", 0.0f, 6.0f);
  r->UpdateMode = SplineController::kLateUpdate;
  SetState(GameState::kRunning);
  // The messages are called by hand, in the wrong modes first: a fraction still at 0 shows that
  // neither of them reached the rider.
  r->Update();
  r->FixedUpdate();
  EXPECT_EQ(r->Fraction, 0.0f);
  r->LateUpdate();
  EXPECT_GT(r->Fraction, 0.0f);
}

TEST_F(SplineRiderTest, ClampStopsAtTheEndAndPingPongTurnsBack) {
  SetState(GameState::kRunning);
  auto* clamp = AddRider<SplineAttachedObject>("Clamp", 0.9f, 90.0f);  // 3 units per 1/30 s frame
  auto* pong = AddRider<SplineAttachedObject>("Pong", 0.9f, 90.0f);
  pong->Clamping = static_cast<int>(SplineClamping::PingPong);
  // Fraction 0.9 is 27 units, so the first step of 3 units only just reaches the end at 30. The
  // further steps show what happens there: one rider stays at 1 with its direction unchanged, the
  // other is already on its way back.
  for (int i = 0; i < 3; ++i) {
    clamp->RiderUpdate();
    pong->RiderUpdate();
  }
  EXPECT_EQ(clamp->Fraction, 1.0f);
  EXPECT_EQ(clamp->CurrentPosition.direction(), 1);
  EXPECT_NEAR(clamp->transform()->position().x, 30.0f, 1e-3f);
  EXPECT_EQ(pong->CurrentPosition.direction(), -1);
  EXPECT_LT(pong->Fraction, 1.0f);
}

TEST_F(SplineRiderTest, StartValueIsAFractionInEveryPositionModeAndTheSplineSetterReinitialises) {
  auto* r = AddRider<SplineAttachedObject>("Mode", 0.25f, 0.0f);
  // 0.25 has to mean 7.5 units in all three modes; read as a distance in the last one, it would
  // put the rider at x = 0.25.
  for (int mode : {SplineRider::kAlongLength, SplineRider::kByFraction, SplineRider::kByDistance}) {
    // Moved away from the start first, so that the re-initialisation shows.
    r->Fraction = 0.9f;
    r->SetPositionMode(mode);  // a new mode re-initialises
    EXPECT_EQ(r->Fraction, 0.25f) << mode;
    EXPECT_NEAR(r->transform()->position().x, 7.5f, 1e-3f) << mode;
  }
  auto* a = AddRider<SplineAttachedObject>("Setter", 0.1f, 0.0f);
  a->Fraction = 0.7f;
  a->SetSpline(riderTrack());  // the same spline: nothing changes
  EXPECT_EQ(a->Fraction, 0.7f);
  auto* other = Create("Other")->AddComponent<TrackSpline>();
  other->ControlPoints = {{0, 0, 0}, {0, 0, 60}};
  // The new points need a refresh before the spline is handed over, as no frame runs in between to
  // bring its length up to date. It runs along z, so the z position proves that the rider has
  // changed splines.
  other->Refresh();
  a->SetSpline(other);
  EXPECT_NEAR(a->Fraction, 0.1f, 1e-6f);  // back at its start fraction, 6 units along the new spline
  EXPECT_NEAR(a->transform()->position().z, 6.0f, 1e-3f);
}

TEST_F(SplineRiderTest, AnAnchoredRiderWhoseSegmentIsGoneKeepsItsFractionAndAnchorsAgain) {
  SetState(GameState::kRunning);
  auto* r = AddRider<SplineAttachedObject>("Anchored", 0.1f, 3.0f);
  r->SetAnchorToSegment(true);
  ASSERT_TRUE(r->AnchorSegment);
  EXPECT_EQ(r->AnchorSegment.index, 0);
  riderTrack()->Refresh();  // the old segments are gone
  // The handle turns false by itself when its segment is gone, so a rider must test it before each
  // use.
  EXPECT_FALSE(r->AnchorSegment);
  const float before = r->Fraction;
  // With no valid anchor the update goes on from the stored fraction, then anchors to one of the
  // new segments.
  r->RiderUpdate();
  EXPECT_GT(r->Fraction, before);
  ASSERT_TRUE(r->AnchorSegment);
  // The segment and the local position are a second form of the fraction, so converting them back
  // must give the same value.
  EXPECT_NEAR(riderTrack()->SegmentToFraction(r->AnchorSegment, r->SegmentLocal), r->Fraction, 1e-6f);
}

TEST_F(SplineRiderTest, AnAttachedObjectReturnsToItsStartOncePerStop) {
  auto* a = AddRider<SplineAttachedObject>("Glider", 0.1f, 30.0f);
  SetState(GameState::kRunning);
  a->RiderUpdate();
  ASSERT_GT(a->Fraction, 0.1f);
  SetState(GameState::kRespawning);
  a->RiderUpdate();
  EXPECT_EQ(a->Fraction, 0.1f);
  a->Fraction = 0.4f;  // moved by hand during the stop: no second return
  SetState(GameState::kReady);
  a->RiderUpdate();
  EXPECT_EQ(a->Fraction, 0.4f);
  // An update while running arms the return again, so the next stop brings the object back to 0.1.
  // Respawning followed by ready, as above, counts as one stop.
  SetState(GameState::kRunning);
  a->RiderUpdate();
  SetState(GameState::kRespawning);
  a->RiderUpdate();
  EXPECT_EQ(a->Fraction, 0.1f);
  // A free-running one keeps going through a crash and never returns by itself.
  auto* free = AddRider<SplineAttachedObject>("Free", 0.1f, 30.0f);
  free->FreeRun = true;
  // A crash would hold an ordinary attached object, and the ready state would send it back to 0.1.
  SetState(GameState::kCrashed);
  free->RiderUpdate();
  SetState(GameState::kReady);
  free->RiderUpdate();
  EXPECT_GT(free->Fraction, 0.1f);
}

TEST_F(SplineRiderTest, AnAttachedObjectWrapsThroughItsRangeAndIsPlacedAtTheNearestPoint) {
  SetState(GameState::kRunning);
  auto* back = AddRider<SplineAttachedObject>("Back", 0.2f, 3.0f);
  back->FastMove = true;
  back->RangeStart = 0.3f;
  back->RangeEnd = 0.6f;
  // The direction belongs to the position and not to the sign of the speed, which stays at 3.
  back->CurrentPosition.setDirection(-1);
  back->RiderUpdate();  // below the range start: jumps to its end, then moves back 0.1 units
  EXPECT_NEAR(back->Fraction, 0.6f - 0.1f / kRiderLength, 1e-4f);
  auto* placed = AddRider<SplineAttachedObject>("Placed", 0.0f, 0.0f);
  // The nearest point on the straight track keeps only x: 12 / 30 = 0.4. Placing leaves the start
  // fraction alone, so a later return would still go to 0.
  placed->Place({12.0f, 7.0f, -40.0f});
  EXPECT_NEAR(placed->Fraction, 0.4f, 1e-4f);
  EXPECT_NEAR(placed->transform()->position().x, 12.0f, 1e-3f);
  EXPECT_NEAR(placed->StartFraction, 0.0f, 1e-6f);
}

TEST_F(SplineRiderTest, AnEmitterRunsItsPoolDryAndItsCountdownHolds) {
  auto* templ = Create("Rock");
  auto* e = Create("Emitter")->AddComponent<SplineEmitterController>();
  e->Spline = riderTrack();
  e->Template = templ;
  e->EmitOrigin = e->gameObject();
  ASSERT_TRUE(e->Initialize());
  EXPECT_FALSE(templ->activeSelf());
  EXPECT_EQ(e->Pool.size(), CopyPool::kSize);
  SetState(GameState::kRunning);
  int drops = 0;
  // The limit ends the loop if copies stop being dropped; the count of drops after it then fails.
  for (int i = 0; i < 2000 && !e->Pool.empty(); ++i) {
    const int before = e->Pool.size();
    e->Emit();
    // A smaller pool is the sign of a drop, and each drop draws a new countdown of 1 to 3 s.
    if (e->Pool.size() < before) {
      ++drops;
      EXPECT_GE(e->Countdown, 1.0f);
      EXPECT_LE(e->Countdown, 3.0f);
    }
  }
  EXPECT_EQ(drops, CopyPool::kSize);
  // With the pool empty, Emit leaves the countdown untouched, so the values must match exactly and
  // not just roughly.
  const float held = e->Countdown;
  for (int i = 0; i < 10; ++i) e->Emit();
  EXPECT_EQ(e->Countdown, held);
  // A reset fills the pool again.
  SetState(GameState::kReady);
  // The refill comes from RiderUpdate in the ready state; Emit by itself does not fill the pool.
  e->RiderUpdate();
  EXPECT_EQ(e->Pool.size(), CopyPool::kSize);
  EXPECT_EQ(e->Countdown, SplineEmitterController::kFirstCountdown);
}

TEST_F(SplineRiderTest, ABeamCollapsesWhileTheRunnerFacesAlongZ) {
  auto* beamObject = Create("Beam");
  auto* line = beamObject->AddComponent<LineRenderer>();
  // A position away from the origin, so that a collapsed beam can be told from line points still
  // at zero.
  beamObject->transform()->setPosition({1, 2, 3});
  auto* b = Create("BeamRider")->AddComponent<SplineBeamEmitter>();
  b->Spline = riderTrack();
  b->Beam = line;
  ASSERT_TRUE(b->Initialize());
  // The runner on the track along +x faces +x: offsets along x only, as its forward has no y.
  b->UpdateBeam();
  EXPECT_NE(b->BeamTarget, Vector3::zero());
  EXPECT_EQ(b->BeamTarget.z, 0.0f);
  // While the runner faces +x the offset is negative, so the target lies 2 to 5 units against its
  // facing.
  EXPECT_GE(b->BeamTarget.x, -5.0f);
  EXPECT_LE(b->BeamTarget.x, -2.0f);
  // Facing along z gives a zero offset: the beam shrinks to its own position for that interval.
  runner()->transform()->setRotation(Quaternion::identity());
  // The target is kept until the countdown runs out, so without this the second update would still
  // show the old offset.
  b->BeamCountdown = -1.0f;
  b->UpdateBeam();
  EXPECT_EQ(b->BeamTarget, Vector3::zero());
  EXPECT_EQ(line->GetPosition(1), Vector3(1, 2, 3));
  EXPECT_EQ(line->GetPosition(0), Vector3(1, 2, 3));
}

// Uses RiderLevel itself, because the SetUp of SplineRiderTest has already loaded the level
// without the extra object.
TEST_F(RiderLevel, ARiderFromSceneDataStartsOnceTheSplineIsReadyAndRidesInItsFixedSteps) {
  LoadRiderLevel(R"(, {"id": 30, "name": "Glider", "components": [{"type": "SplineAttachedObject",
      "Spline": {"ref": 20, "type": "TrackSpline"}, "UpdateMode": 2, "Speed": 3, "InitialPosition": {"Value": 0.1}}]})");
  auto* glider = GameObject::Find("Glider")->GetComponent<SplineAttachedObject>();
  // The scene gives 0.1 as the initial position, so the rider must stand at x = 3 after this
  // frame, before the game runs.
  RunFrames(1);
  ASSERT_TRUE(glider->Initialized);
  EXPECT_NEAR(glider->transform()->position().x, 3.0f, 1e-3f);
  state()->SetState(GameState::kRunning);
  // One second at 3 units takes it from x = 3 to 6. The tolerance of 0.07 allows for one fixed
  // step more or less, which is 0.06 units.
  RunSeconds(1.0f);
  // 3 units per second in fixed steps of 0.02 s.
  EXPECT_NEAR(glider->transform()->position().x, 6.0f, 0.07f);
  // The track lies at z = 10 over its whole length, so riding must not change z.
  EXPECT_NEAR(glider->transform()->position().z, 10.0f, 1e-3f);
}

}  // namespace
}  // namespace trackway::testing
