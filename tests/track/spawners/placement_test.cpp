/*
 * Checks the components that put objects on the ground, spawn or enable children, and keep a
 * shadow marker below its owner. The objects are set up first and a frame is run so that the
 * components can act, except where a scale function is called directly. The level's ground box
 * serves as the target of the ground checks, and x = 5000, far past its end, stands for a place
 * without ground.
 */
#include <gtest/gtest.h>

#include "platform/core/transform.h"
#include "platform/render/renderer.h"
#include "track/scenery/ground_drop_snapper.h"
#include "track/spawners/child_placers.h"
#include "track/spawners/ground_ray_placer.h"
#include "track/spawners/random_placement.h"
#include "track/track_config.h"
#include "track/track_level.h"
#include "track/visuals/ground_shadow_marker.h"

namespace trackway::testing {
namespace {

// The level's ground box spans x −100..1100 with its top at y = 0.
class PlacementTest : public TrackLevel {
 protected:
  void SetUp() override { LoadLevel(); }
};

TEST_F(PlacementTest, ADropSnapperLandsOnGroundHitAtTheWorldOrigin) {
  GameObject* go = Create("Crate");
  go->transform()->setPosition({0, 5, 0});
  GameObject* landed = Create("Dust");
  // Starts inactive, so that finding it active later shows that the landing switched it on.
  landed->SetActive(false);
  auto* snapper = go->AddComponent<GroundDropSnapper>();
  snapper->LandedObject = landed;
  RunFrames(1);
  ASSERT_TRUE(snapper->HasGroundPoint);
  // The point found is exactly the zero vector, so zero cannot mean that no ground was found; the
  // separate flag tells the two apart.
  EXPECT_EQ(snapper->GroundPoint, Vector3::zero());
  RunSeconds(3.0f);
  // Landing clears the flag, which ends the drop.
  EXPECT_FALSE(snapper->HasGroundPoint);
  EXPECT_TRUE(landed->activeSelf());
  EXPECT_LT(go->transform()->position().y, GroundDropSnapper::kLandHeight);

  // Without ground below it stays where it is; a reset removes it.
  GameObject* floating = Create("Float");
  floating->transform()->setPosition({5000, 5, 0});
  auto* lost = floating->AddComponent<GroundDropSnapper>();
  RunSeconds(1.0f);
  EXPECT_FALSE(lost->HasGroundPoint);
  EXPECT_EQ(floating->transform()->position(), Vector3(5000, 5, 0));
  lost->ResetState(false);
  // The object is only marked for destruction at this point, so it can still be queried.
  EXPECT_TRUE(floating->destroyPending());
}

TEST_F(PlacementTest, ARayPlacerWithoutAParentCastsAlongItsOwnUp) {
  // Upside down under the ground box: its own up points down, so its ray goes up into the box's bottom.
  GameObject* go = Create("Hanging");
  go->transform()->setPosition({0, -5, 0});
  go->transform()->setRotation(Quaternion::Euler(180, 0, 0));
  auto* placer = go->AddComponent<GroundRayPlacer>();
  // Keeps the object upside down, so a placement does not turn the direction of a later cast.
  placer->KeepRotation = true;
  RunFrames(1);
  ASSERT_TRUE(placer->Place());
  // The box's bottom is at y = −1, and the height offset is added to that.
  EXPECT_NEAR(go->transform()->position().y, -1.0f + placer->HeightOffset, 1e-3f);
}

TEST_F(PlacementTest, TheSpawnerSkipsSlotsPastItsPositionsAndTheEnablerNeedsChildren) {
  GameObject* prefab = Create("Post");
  GameObject* row = Create("Row");
  auto* spawner = row->AddComponent<NamedChildSpawner>();
  spawner->Prefab = prefab;
  // Slot 0 takes position 0, slot 1 is off, slot 2 takes position 2 and slot 3 has no position.
  // That leaves two children, the second at (3, 0, 0): positions go by slot index and not by the
  // count of children spawned.
  spawner->Slots = {true, false, true, true};
  spawner->Positions = {{1, 0, 0}, {2, 0, 0}, {3, 0, 0}};
  RunFrames(1);
  ASSERT_EQ(row->transform()->childCount(), 2);
  EXPECT_EQ(row->transform()->GetChild(1)->gameObject()->name(), track_config::NumberedChildName(2));
  EXPECT_EQ(row->transform()->GetChild(1)->localPosition(), Vector3(3, 0, 0));

  GameObject* empty = Create("Empty");
  auto* enabler = Create("Enabler")->AddComponent<RandomChildEnabler>();
  enabler->Choose = true;
  enabler->Parent = empty;
  RunFrames(1);
  // With no child to choose from, the enabler leaves the parent itself active.
  EXPECT_TRUE(empty->activeSelf());
}

TEST_F(PlacementTest, TheShadowMarkerScalesByViewDistanceWithinItsLimits) {
  struct Case {
    float distance;
    float factor;
  };
  // Between the limits the factor is 0.04 per unit of distance: 20 gives 0.8. A distance of 5
  // would give 0.2 and is raised to 0.5; 80 would give 3.2 and is cut to 1.2.
  for (const Case& c :
       {Case{5.0f, 0.5f}, Case{12.5f, 0.5f}, Case{20.0f, 0.8f}, Case{30.0f, 1.2f}, Case{80.0f, 1.2f}})
    EXPECT_NEAR(GroundShadowMarker::ScaleFactor(c.distance), c.factor, 1e-5f) << c.distance;
}

TEST_F(PlacementTest, TheShadowMarkerHidesOverAGapAndKeepsItsLastPlace) {
  GameObject* marker = Create("Marker");
  marker->AddComponent<MeshRenderer>();
  GameObject* owner = Create("Owner");
  owner->transform()->setPosition({10, 2, 0});
  owner->AddComponent<GroundShadowMarker>()->Marker = marker;
  RunFrames(1);
  EXPECT_NEAR(marker->transform()->position().y, GroundShadowMarker::kLift, 1e-3f);
  EXPECT_TRUE(marker->GetComponent<Renderer>()->enabled());
  owner->transform()->setPosition({5000, 2, 0});
  RunFrames(1);
  // Only the renderer is switched off. The marker does not follow its owner to x = 5000 but stays
  // at 10, the last place with ground.
  EXPECT_FALSE(marker->GetComponent<Renderer>()->enabled());
  EXPECT_NEAR(marker->transform()->position().x, 10.0f, 1e-3f);
}

}  // namespace
}  // namespace trackway::testing
