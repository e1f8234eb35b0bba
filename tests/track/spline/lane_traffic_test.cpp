#include <gtest/gtest.h>

#include "platform/physics/primitive_colliders.h"
#include "track/spline/lane_traffic_vehicle.h"
#include "track/spline/track_lanes.h"
#include "track/track_level.h"

namespace trackway::testing {
namespace {

// A road of length 1000 beside the track, high above the ground so that the probes meet only vehicles.
class LaneTrafficTest : public TrackLevel {
 protected:
  void SetUp() override {
    LoadLevel(R"(, {"id": 20, "name": "Road", "components": [
        {"type": "TrackSpline", "ControlPoints": [[0,50,-40],[1000,50,-40]]}]})");
    road_ = GameObject::Find("Road")->GetComponent<TrackSpline>();
  }

  LaneTrafficVehicle* AddVehicle(float laneWidth, float speed = 10.0f) {
    if (laneWidth > 0.0f && !road_->GetComponent<TrackLanes>())
      road_->gameObject()->AddComponent<TrackLanes>()->LaneWidth = laneWidth;
    auto* go = Create("Car");
    auto* body = Create("CarBody");
    body->transform()->SetParent(go->transform(), false);
    body->AddComponent<BoxCollider>()->setSize({4, 1, 2});
    auto* v = go->AddComponent<LaneTrafficVehicle>();
    v->Spline = road_;
    v->Speed = speed;
    v->Body = body->transform();
    RunFrames(2);  // its Start, and the spline ready
    v->WaitTimer = 0.0f;
    return v;
  }
  // Puts the vehicle `gap` units behind the runner along the road and lets it stand still.
  void PlaceBehind(LaneTrafficVehicle* v, float gap) {
    runner()->SplineDistance = 500.0f;
    v->Placed = true;
    v->Speed = 0.0f;
    v->SpeedCap = 0.0f;
    v->Fraction = road_->FractionAt(500.0f - gap);
  }

  TrackSpline* road_ = nullptr;
};

TEST_F(LaneTrafficTest, AForwardVehicleIsRecycledOnlyMoreThanAHundredUnitsBehind) {
  auto* v = AddVehicle(4.0f);
  PlaceBehind(v, 100.0f);
  v->Step();
  EXPECT_LE(v->WaitTimer, 0.0f);
  PlaceBehind(v, 100.5f);
  v->Step();
  EXPECT_GE(v->WaitTimer, 5.0f);  // 10 - 0 / 1000, halved at least
  EXPECT_LE(v->WaitTimer, 10.0f);
}

TEST_F(LaneTrafficTest, LateInALongRunARecycledVehicleIsShownAgainAtTheNextStep) {
  auto* v = AddVehicle(4.0f);
  runner()->TotalDistance = 20000.0f;  // the wait would be Random.Range(-5, -10)
  runner()->TrackPosition = 0.3f;
  PlaceBehind(v, 150.0f);
  v->Step();
  EXPECT_GT(v->WaitTimer, 0.0f);
  v->Step();
  EXPECT_LE(v->WaitTimer, 0.0f);
  EXPECT_GE(v->Fraction, 0.38f);
  EXPECT_LE(v->Fraction, 0.4f + 1e-4f);
}

TEST_F(LaneTrafficTest, TheSpeedCapStopsGrowingAtAboutTwenty) {
  auto* v = AddVehicle(4.0f);
  v->Calm = true;
  runner()->TotalDistance = 100000.0f;  // + 0.01 per step
  v->SpeedCap = 10.0f;
  for (int i = 0; i < 1500; ++i) v->Step();
  EXPECT_GE(v->SpeedCap, 20.0f);
  EXPECT_LT(v->SpeedCap, 20.011f);
}

TEST_F(LaneTrafficTest, OuterLanesChangeInwardByFixedRules) {
  auto* v = AddVehicle(4.0f);
  v->ProbeRadius = 6.0f;
  struct Case {
    const char* lane;
    float bodyX;
    float targetMin;
    float targetMax;
  };
  // Lane 3 (|x| / 4 = 3): f = 3, target x = r - (3 x 4 - 3); lane 0: f = 2, target x = r - (2 x 4 - 2).
  const Case cases[] = {{"lane 3", 13.0f, -10.4f, -7.6f}, {"lane 0", 1.0f, -7.4f, -4.6f}};
  for (const Case& c : cases) {
    v->Body->setLocalPosition({c.bodyX, 0, 0});
    v->LastLaneDir = 1;
    ASSERT_TRUE(v->TryLaneChange()) << c.lane;
    EXPECT_GE(v->LaneTarget.x, c.targetMin) << c.lane;
    EXPECT_LE(v->LaneTarget.x, c.targetMax) << c.lane;
    EXPECT_EQ(v->LaneState, LaneTrafficVehicle::kChangingLanes);
    EXPECT_EQ(v->LastLaneDir, 1) << c.lane;  // only a middle lane remembers its direction
  }
  // Something on the side it would move to blocks the change (lane 0 moves to the left).
  auto* blocker = Create("Blocker");
  blocker->AddComponent<BoxCollider>()->setSize({2, 2, 2});
  blocker->transform()->setPosition(v->Body->position() - v->transform()->right() * 4.0f);
  v->setEnabled(false);  // the frame only lets the physics see the blocker
  RunFrames(1);
  v->Body->setLocalPosition({1.0f, 0, 0});
  v->LaneState = LaneTrafficVehicle::kCruising;
  EXPECT_FALSE(v->TryLaneChange());
}

TEST_F(LaneTrafficTest, WithoutLanesAVehicleIsNeverPlacedAndNeverChangesLane) {
  auto* v = AddVehicle(0.0f);
  for (int i = 0; i < 20; ++i) v->Step();
  EXPECT_FALSE(v->Placed);
  EXPECT_FALSE(v->TryLaneChange());
  EXPECT_EQ(v->LaneState, LaneTrafficVehicle::kCruising);
  v->ResetState(false);
  EXPECT_EQ(v->transform()->position(), LaneTrafficVehicle::kHiddenPosition);
  EXPECT_EQ(v->Fraction, v->StartFraction);
}

}  // namespace
}  // namespace trackway::testing
