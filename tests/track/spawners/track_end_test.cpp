// The dressed end of an open track and the theme objects.
#include <gtest/gtest.h>

#include "flow/run/level_database.h"
#include "platform/render/renderer.h"
#include "platform/spline/track_spline.h"
#include "track/spawners/ground_ray_placer.h"
#include "track/spawners/track_end_placer.h"
#include "track/track_config.h"
#include "track/track_level.h"
#include "track/visuals/theme_material_loader.h"

namespace trackway::testing {
namespace {

class TrackEndTest : public TrackLevel {
 protected:
  // A short open spline along +z ending at the origin, a ground box 5.5 high under its end, and the placer.
  void SetUp() override {
    // Plinth covers x from -4 to 6 and z from -15 to -5, so the end placed at x 1, z -10 is above
    // it. Its top is 5 + 0.5 = 5.5.
    LoadLevel(R"([
      {"id": 20, "name": "Ends", "components": [{"type": "TrackEndPlacer"}]},
      {"id": 21, "name": "Short", "components": [{"type": "TrackSpline", "ControlPoints": [[0,0,-20],[0,0,0]]}]},
      {"id": 22, "name": "Plinth", "layer": 8, "position": [1, 5, -10],
        "components": [{"type": "BoxCollider", "size": [10, 1, 10]}]},
      {"id": 23, "name": "Empty", "components": [{"type": "TrackSpline"}]}])");
    RunFrames(1);
    placer = GameObject::Find("Ends")->GetComponent<TrackEndPlacer>();
    spline = GameObject::Find("Short")->GetComponent<TrackSpline>();
  }
  Vector3 EndAt() { return placer->EndTransform->position(); }
  TrackEndPlacer* placer = nullptr;
  TrackSpline* spline = nullptr;
};

TEST_F(TrackEndTest, PlacedBeyondTheLastPointLiftedAfterASecondThenDroppedOntoTheGround) {
  for (bool withGroundPlacer : {false, true}) {
    placer->Place(spline);
    ASSERT_TRUE(placer->EndTransform);
    ASSERT_TRUE(placer->GroundPlacer);
    // Clearing the ground placer after Place isolates the lift, which takes the end from 20 to 21.
    // With it kept, the end finishes at 5.6, which is 0.1 above the plinth's top.
    if (!withGroundPlacer) placer->GroundPlacer = nullptr;
    EXPECT_LT(Vector3::Distance(EndAt(), Vector3(1, 20, -10)), 1e-4f) << EndAt().ToString();
    // Frames 29 and 31 bracket the one-second wait: nothing has moved at the first check, and
    // everything has at the second.
    RunFrames(29);
    EXPECT_LT(Vector3::Distance(EndAt(), Vector3(1, 20, -10)), 1e-4f);
    RunFrames(2);
    const Vector3 want = withGroundPlacer ? Vector3(1, 5.6f, -10) : Vector3(1, 21, -10);
    EXPECT_LT(Vector3::Distance(EndAt(), want), 1e-4f) << EndAt().ToString();
    // Destroy is deferred, so a frame must pass before the second round places a new end.
    Object::Destroy(placer->EndTransform->gameObject());
    RunFrames(1);
  }
}

TEST_F(TrackEndTest, ASplineWithoutControlPointsPlacesNothingAndLevelADressingWins) {
  // A spline without points and a null one are both ignored, leaving no end and a timer that never
  // started.
  placer->Place(GameObject::Find("Empty")->GetComponent<TrackSpline>());
  placer->Place(nullptr);
  EXPECT_FALSE(placer->EndTransform);
  EXPECT_EQ(placer->Timer, 0.0f);

  auto* catalogue = GameObject::Find("Level")->AddComponent<LevelDatabase>();
  auto level = std::make_shared<LevelDefinition>();
  level->Name = track_config::kTrackEndLevelA;
  // The level is made current before Place, because the end placed next is expected to carry this
  // level's arch scale and skyline position.
  catalogue->SetCurrentLevel(level);
  placer->Place(spline);
  GameObject* arch = placer->EndTransform->Find("Arch")->gameObject();
  EXPECT_EQ(arch->transform()->localScale(), Vector3(0.25f, 1, 1));
  EXPECT_EQ(placer->EndTransform->Find("Backdrop/Skyline")->localPosition(), Vector3(0, 0, 60));
}

TEST_F(TrackEndTest, ThemeObjectsAreMadeOnceSnappedWithinReachAndWithoutARendererLeftAlone) {
  GameObject* host = Create("ThemeHost");
  host->transform()->setPosition(Vector3(1, 155.5f, -10));  // 150 above the plinth
  auto* loader = host->AddComponent<ThemeMaterialLoader>();
  // The child exists as soon as the component is added, before any frame has run.
  ASSERT_TRUE(loader->Instance);
  EXPECT_EQ(loader->Instance->name(), "Theme_rocks");
  EXPECT_TRUE(loader->Instance->CompareTag(track_config::kThemeTag));
  EXPECT_EQ(loader->Instance->GetComponent<Renderer>()->sharedMaterial(), loader->ThemeMaterial.get());
  loader->ThemeIndex = 2;
  loader->Refresh();
  EXPECT_EQ(loader->Instance->name(), "Theme_pines") << "the same child, renamed";
  EXPECT_EQ(host->transform()->childCount(), 1);
  // Index 9 is not accepted: Refresh keeps the object and the name from index 2.
  loader->ThemeIndex = 9;
  loader->Refresh();
  EXPECT_EQ(loader->Instance->name(), "Theme_pines");

  EXPECT_TRUE(loader->SnapToGround());
  EXPECT_NEAR(loader->Instance->transform()->position().y, 5.6f, 1e-4f);
  host->transform()->setPosition(Vector3(1, 255.5f, -10));
  // The first snap left the child 149.9 below its host. Without this line it would now be at
  // 105.6, only about 100 above the plinth and within reach, and the refusal could not be tested.
  loader->Instance->transform()->setLocalPosition(Vector3::zero());
  EXPECT_FALSE(loader->SnapToGround()) << "250 below is out of reach";

  // A tagged object without a renderer is skipped by the override.
  GameObject* bare = Create("Bare");
  // The tag puts this object among those the override visits, so a missing renderer must not stop
  // it from reaching the theme instance.
  bare->setTag(track_config::kThemeTag);
  loader->OverrideMaterial = Resources::Load<Material>(track_config::kThemeMaterialResource);
  loader->ApplyOverrideMaterial();
  EXPECT_EQ(loader->Instance->GetComponent<Renderer>()->sharedMaterial(), loader->OverrideMaterial.get());
}

}  // namespace
}  // namespace trackway::testing
