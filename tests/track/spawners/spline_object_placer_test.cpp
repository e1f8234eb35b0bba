#include <gtest/gtest.h>

#include "flow/craft/craft_controller.h"
#include "flow/run/track_runner.h"
#include "platform/core/transform.h"
#include "track/spawners/placed_object_slot.h"
#include "track/spawners/random_variant_selector.h"
#include "track/spawners/spline_object_placer.h"
#include "track/track_level.h"

namespace trackway::testing {
namespace {

// The level plus a placer on a 10-segment spline along the level's track (control points every 100 along
// x), a track width of 8, slots on control points 0 to 10 and a pool of groups of the given size classes.
class ObjectPlacerTest : public TrackLevel {
 protected:
  void Load(const std::vector<int>& sizes) {
    SceneText scene;
    int id = 40;
    for (int size : sizes)
      scene.Add(Json{{"id", id++},
                     {"name", "Group"},
                     {"components", {{{"type", "RandomVariantSelector"}, {"Size", size}}}}});
    Json points = Json::array();
    for (int i = 0; i <= 10; ++i) points.push_back({100 * i, 0, 0});
    scene.Add(Json{{"id", 20},
                   {"name", "Placer"},
                   {"components",
                    {{{"type", "TrackSpline"}, {"ControlPoints", points}},
                     {{"type", "SplineObjectPlacer"}},
                     {{"type", "TrackWidth"}, {"Width", 8}}}}});
    for (int i = 0; i <= 10; ++i)
      scene.Add(Json{{"id", 21 + i},
                     {"name", "Slot" + std::to_string(i)},
                     {"parent", 20},
                     {"components", {{{"type", "PlacedObjectSlot"}, {"ControlPoint", i}}}}});
    LoadLevel();
    LoadSceneOf(scene);
    RunFrames(1);
    placer = Object::FindObjectOfType<SplineObjectPlacer>();
  }
  PlacedObjectSlot* Slot(int cp) { return placer->SlotAt(cp); }
  // Puts the runner at x and runs one placement step past the step wait.
  void StepAt(float x) {
    runner()->transform()->setPosition({x, 0, 0});
    placer->Timer = 0.0f;
    placer->FixedUpdate();
  }

  SplineObjectPlacer* placer = nullptr;
};

TEST_F(ObjectPlacerTest, TheTargetClassFollowsTheDistanceAndTheHalvingDraw) {
  struct Case {
    float distance;
    int draw;
    int target;
  };
  for (const Case& c : {Case{0, 99, 0}, Case{3500, 80, 3}, Case{3500, 81, 1}, Case{12000, 50, 5},
                        Case{12000, 81, 2}, Case{999, 99, 0}})
    EXPECT_EQ(SplineObjectPlacer::TargetClass(c.distance, c.draw), c.target) << c.distance << " " << c.draw;
}

TEST_F(ObjectPlacerTest, CandidatesTopUpWithSmallerGroupsAndSearchUpThenDown) {
  Load({3, 1, 3, 1, 3, 1, 3, 1, 1, 0});
  // The reset has placed two small groups: free them all.
  for (const Ref<RandomVariantSelector>& s : placer->Selectors) s->InUse = false;
  std::vector<RandomVariantSelector*> c = SplineObjectPlacer::Candidates(placer->Selectors, 3);
  ASSERT_EQ(c.size(), 7u);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(c[i]->Size, 3) << i;
  // The first three free groups below class 3, in list order.
  EXPECT_EQ(c[4], placer->Selectors[1].get());
  EXPECT_EQ(c[5], placer->Selectors[3].get());
  EXPECT_EQ(c[6], placer->Selectors[5].get());

  // With every class-3 group in use and none of class 2, the search runs up to 6, then down to class 1.
  for (const Ref<RandomVariantSelector>& s : placer->Selectors) s->InUse = s->Size == 3;
  c = SplineObjectPlacer::Candidates(placer->Selectors, 3);
  ASSERT_EQ(c.size(), 5u);
  for (RandomVariantSelector* s : c) EXPECT_EQ(s->Size, 1);
  // Class 0 takes no top-up.
  for (const Ref<RandomVariantSelector>& s : placer->Selectors) s->InUse = false;
  c = SplineObjectPlacer::Candidates(placer->Selectors, 0);
  ASSERT_EQ(c.size(), 1u);
  EXPECT_EQ(c[0]->Size, 0);
}

TEST_F(ObjectPlacerTest, GroupsArePlacedAheadOfTheRunnerAndTakenAwayBehindIt) {
  Load({0, 0, 1, 1, 0, 1, 0, 1});
  EXPECT_EQ(placer->BrakeThreshold, 4.0f);
  // The reset fills the slots on control points 1 and 2 with small groups.
  ASSERT_TRUE(Slot(1)->CurrentObject);
  ASSERT_TRUE(Slot(2)->CurrentObject);
  EXPECT_TRUE(Slot(1)->CurrentObject->activeSelf());
  EXPECT_EQ(Slot(1)->CurrentObject->transform()->parent(), Slot(1)->transform());
  EXPECT_NEAR(Slot(1)->CurrentObject->transform()->position().x, 100.0f, 1e-3f);

  // Still in segment 0: nothing moves on.
  StepAt(50.0f);
  EXPECT_EQ(placer->CurrentSegment.index, 1);
  EXPECT_FALSE(Slot(3)->CurrentObject);
  // Entering segment 1 fills control point 3; entering segment 2 fills 4 and frees control point 0's slot.
  StepAt(150.0f);
  EXPECT_EQ(placer->CurrentSegment.index, 2);
  EXPECT_TRUE(Slot(3)->Placed);
  GameObject* third = Slot(3)->CurrentObject.get();
  StepAt(250.0f);
  EXPECT_TRUE(Slot(4)->Placed);
  StepAt(350.0f);
  EXPECT_FALSE(Slot(1)->CurrentObject);
  if (third) {
    EXPECT_TRUE(third->activeSelf());
  }
  int inUse = 0;
  for (const Ref<RandomVariantSelector>& s : placer->Selectors) inUse += s->InUse ? 1 : 0;
  EXPECT_LE(inUse, 4);
}

TEST_F(ObjectPlacerTest, TheBrakeFollowsTheCraftBeyondHalfTheTrackWidth) {
  Load({0, 0});
  CraftController* c = craft();
  struct Case {
    float x;
    bool brake;
  };
  for (const Case& s : {Case{4.5f, true}, Case{4.0f, false}, Case{-4.2f, true}, Case{-3.0f, false}}) {
    Vector3 local = c->transform()->localPosition();
    local.x = s.x;
    c->transform()->setLocalPosition(local);
    placer->FixedUpdate();
    EXPECT_EQ(c->BrakeEnabled, s.brake) << s.x;
  }
}

TEST_F(ObjectPlacerTest, APlacerOnASplineOfOneSegmentDoesNothing) {
  LoadLevel(
      R"([{"id": 20, "name": "Short", "components": [{"type": "TrackSpline", "ControlPoints": [[0,0,0],[50,0,0]]},
                 {"type": "SplineObjectPlacer"}, {"type": "TrackWidth", "Width": 8}]},
               {"id": 21, "name": "Group", "components": [{"type": "RandomVariantSelector"}]}])");
  RunFrames(2);
  auto* p = Object::FindObjectOfType<SplineObjectPlacer>();
  ASSERT_NE(p, nullptr);
  EXPECT_FALSE(p->CurrentSegment);
  Vector3 local = craft()->transform()->localPosition();
  local.x = 6.0f;
  craft()->transform()->setLocalPosition(local);
  p->FixedUpdate();
  EXPECT_FALSE(craft()->BrakeEnabled);
}

}  // namespace
}  // namespace trackway::testing
