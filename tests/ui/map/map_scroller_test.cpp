#include <gtest/gtest.h>

#include "platform/spline/track_spline.h"
#include "platform/ui/rect_transform.h"
#include "support/game_fixture.h"
#include "ui/map/map_markers.h"
#include "ui/map/map_scroller.h"
#include "ui/menu/menu_screen.h"

namespace trackway::testing {
namespace {

// The rig on a straight 2000-unit path along x, the menu screen whose mode it switches, a back control and
// the three parallax layers.
constexpr const char* kScene = R"({"objects": [
  {"id": 1, "name": "Path", "components": [{"type": "TrackSpline", "ControlPoints": [[0, 0, 0], [2000, 0, 0]]}]},
  {"id": 2, "name": "Menu", "components": [{"type": "MenuScreen"}]},
  {"id": 3, "name": "Back", "components": [{"type": "LevelMapDataComponent"}]},
  {"id": 4, "name": "LayerA", "components": [{"type": "RectTransform"}]},
  {"id": 5, "name": "LayerB", "components": [{"type": "RectTransform"}]},
  {"id": 6, "name": "LayerC", "components": [{"type": "RectTransform"}]},
  {"id": 7, "name": "Rig", "components": [{"type": "MapScroller", "spline": {"ref": 1, "type": "TrackSpline"},
    "backControl": {"ref": 3, "type": "LevelMapDataComponent"}, "menuScreen": {"ref": 2, "type": "MenuScreen"},
    "layerA": {"ref": 4, "type": "RectTransform"}, "layerB": {"ref": 5, "type": "RectTransform"},
    "layerC": {"ref": 6, "type": "RectTransform"}}]}]})";

class MapScrollerTest : public GameFixture {
 protected:
  void Load(const char* scene = kScene) {
    auto err = LoadSceneText(scene);
    ASSERT_FALSE(err) << *err;
    RunFrames(2);
  }
  MapScroller* rig() { return GameObject::Find("Rig")->GetComponent<MapScroller>(); }
  MenuScreen* menu() { return MenuScreen::Instance(); }
  // Presses at x, then moves the pointer by dx in the next frame; the button stays down.
  void Drag(float x, float dx) {
    input().SetMousePosition(Vector3(x, 100, 0));
    input().SetMouseButton(0, true);
    RunFrames(1);
    input().SetMousePosition(Vector3(x + dx, 100, 0));
    RunFrames(1);
  }
  void Release() {
    input().SetMouseButton(0, false);
    RunFrames(1);
  }
};

TEST_F(MapScrollerTest, ADragSetsTheVelocityByItsLengthUpToTheCap) {
  Load();
  struct Case {
    float dx;
    float velocity;
  };
  // Left scrolls out along the path, right back toward the start; the cap is reached at 90 px.
  for (const Case c : {Case{-100, 315}, Case{-90, 315}, Case{-40, 140}, Case{40, -140}, Case{0, 0}}) {
    Drag(500, c.dx);
    EXPECT_FLOAT_EQ(rig()->velocity, c.velocity) << c.dx;
    EXPECT_FLOAT_EQ(rig()->releaseVelocity, c.velocity) << c.dx;
    Release();
    rig()->velocity = 0;
  }
}

TEST_F(MapScrollerTest, TheCoastEasesToRestInAboutOneSecondAndSwitchesTheMenuModeOnce) {
  Load();
  ASSERT_EQ(menu()->Mode(), MenuScreen::kMainMode);
  Drag(500, -100);
  Release();
  const float released = rig()->velocity;
  EXPECT_GT(released, 300.0f);
  RunSeconds(0.5f);
  const float half = rig()->velocity;
  EXPECT_GT(half, 0.0f);
  EXPECT_LT(half, released);
  RunSeconds(0.5f);
  EXPECT_GT(rig()->velocity, 0.0f);  // still coasting at 1 s
  RunSeconds(0.2f);
  EXPECT_EQ(rig()->velocity, 0.0f);  // at rest by 1.2 s (the share runs out after 1 / 0.9 s)
  // Travelled about half the release speed for the coast's length: past the threshold, the map's mode on.
  EXPECT_GT(rig()->Position(), MapScroller::kBackThreshold);
  EXPECT_EQ(menu()->Mode(), MenuScreen::kLevelMapMode);
  EXPECT_TRUE(GameObject::Find("Back")->GetComponent<LevelMapDataComponent>()->enabled());
  EXPECT_FLOAT_EQ(GameObject::Find("LayerA")->GetComponent<RectTransform>()->anchoredPosition.x,
                  MapScroller::kLayerAMin);
  // Dragged back below the threshold: the main mode again.
  for (int i = 0; i < 3 && rig()->Position() > 0.0f; ++i) {
    Drag(500, 100);
    Release();
    RunSeconds(1.5f);
  }
  EXPECT_LE(rig()->Position(), MapScroller::kBackThreshold);
  EXPECT_EQ(menu()->Mode(), MenuScreen::kMainMode);
}

// A map's prefab names no menu screen: the scroller drags and switches the menu that holds the map.
TEST_F(MapScrollerTest, WithoutAMenuScreenOfItsOwnTheScrollerFollowsTheMenuThatHoldsTheMap) {
  std::string scene = kScene;
  const std::string named = R"("menuScreen": {"ref": 2, "type": "MenuScreen"},)";
  scene.erase(scene.find(named), named.size());
  Load(scene.c_str());
  ASSERT_FALSE(rig()->menuScreen);
  ASSERT_EQ(menu()->Mode(), MenuScreen::kMainMode);
  Drag(500, -100);
  EXPECT_FLOAT_EQ(rig()->velocity, 315.0f);
  Release();
  RunSeconds(1.5f);
  EXPECT_GT(rig()->Position(), MapScroller::kBackThreshold);
  EXPECT_EQ(menu()->Mode(), MenuScreen::kLevelMapMode);
}

TEST_F(MapScrollerTest, CoastingForwardStopsAtTheLimitButBackwardPassesIt) {
  Load();
  rig()->scrollLimit = 0.03f;
  for (int i = 0; i < 4; ++i) {
    Drag(500, -100);
    Release();
    RunSeconds(1.5f);
  }
  const float stopped = rig()->Position();
  // A fixed step may carry it one step past the limit, no further.
  EXPECT_GE(stopped, 0.03f);
  EXPECT_LT(stopped, 0.03f + 315.0f * 0.02f / 2000.0f + 1e-4f);
  Drag(500, 100);
  Release();
  RunSeconds(1.5f);
  EXPECT_LT(rig()->Position(), stopped);
}

TEST_F(MapScrollerTest, APressStopsAMoveToANodeButNotAReturnToTheStart) {
  Load();
  rig()->MoveTo(Vector3(400, 5, 0), 2.0f);
  EXPECT_FLOAT_EQ(rig()->Position(), 0.2f);
  EXPECT_EQ(rig()->Target(), Vector3(400, 0, 0));
  EXPECT_FLOAT_EQ(rig()->autoSpeed, 6.0f);
  RunSeconds(0.5f);
  ASSERT_TRUE(rig()->AutoMoving());
  input().SetMouseButton(0, true);
  RunFrames(1);
  EXPECT_FALSE(rig()->AutoMoving());
  input().SetMouseButton(0, false);
  RunFrames(1);

  rig()->ReturnToStart(0.0f);
  RunFrames(3);
  input().SetMouseButton(0, true);
  RunFrames(1);
  EXPECT_TRUE(rig()->AutoMoving());
  input().SetMouseButton(0, false);
  RunSeconds(2.0f);
  EXPECT_FALSE(rig()->AutoMoving());
  EXPECT_FALSE(rig()->locked);
  EXPECT_LE(rig()->Position(), MapScroller::kStartTolerance);
  EXPECT_EQ(menu()->Mode(), MenuScreen::kMainMode);
}

TEST_F(MapScrollerTest, AReturnThatCannotReachTheStartEndsAfterAFewSeconds) {
  // The path bends back so that the point just before its start lies nearest to its end: the rig never
  // reaches position 0, and the return must still give the menu its input back.
  Load(R"({"objects": [
    {"id": 1, "name": "Path", "components": [{"type": "TrackSpline",
      "ControlPoints": [[0, 0, 0], [50, 0, 0], [50, 0, 50], [-2, 0, 50], [-2, 0, 0.5]]}]},
    {"id": 2, "name": "Menu", "components": [{"type": "MenuScreen"}]},
    {"id": 3, "name": "Back", "components": [{"type": "LevelMapDataComponent"}]},
    {"id": 7, "name": "Rig", "components": [{"type": "MapScroller", "spline": {"ref": 1, "type": "TrackSpline"},
      "backControl": {"ref": 3, "type": "LevelMapDataComponent"}, "menuScreen": {"ref": 2, "type": "MenuScreen"}}]}]})");
  rig()->MoveTo(Vector3(50, 0, 25), 1.0f);
  RunSeconds(1.5f);
  ASSERT_FALSE(rig()->AutoMoving());
  rig()->ReturnToStart(0.0f);
  RunSeconds(MapScroller::kReturnTimeout - 0.5f);
  EXPECT_TRUE(rig()->AutoMoving());
  EXPECT_GT(rig()->Position(), 0.5f);
  RunSeconds(1.0f);
  EXPECT_FALSE(rig()->AutoMoving());
  EXPECT_FALSE(rig()->locked);
}

}  // namespace
}  // namespace trackway::testing
