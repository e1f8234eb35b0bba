#include <gtest/gtest.h>

#include "flow/craft_fixture.h"
#include "platform/math/mathf.h"
#include "platform/physics/collider.h"

namespace trackway::testing {
namespace {

// The open demo level as shipped: the craft rides the start straight beside the wall, leaves the drop at its
// edge, lands on the lower ground, takes the high road at the junction and flies off the ramp.
class CraftDemoTest : public CraftFixture {
 protected:
  // The bounds of a ground object's collider in the loaded scene.
  static Bounds GroundBounds(const char* name) {
    GameObject* go = GameObject::Find(name);
    EXPECT_TRUE(go) << name;
    Collider* c = go ? go->GetComponent<Collider>() : nullptr;
    EXPECT_TRUE(c) << name;
    return c ? c->bounds() : Bounds{};
  }
};

TEST_F(CraftDemoTest, TheCraftRidesTheOpenDemoLevelThroughItsDropAndRamp) {
  LoadScene("demo");
  // Start the run, then hold the right control: the craft moves to the far side and the high road.
  input().HoldButton(flow_config::kSteerLeftButton, 0.7, 0.8);
  input().HoldButton(flow_config::kSteerRightButton, 1.2, 2.4);
  CraftController* k = craft();
  ASSERT_NE(k, nullptr);
  std::vector<float> launchX, landX;
  bool wasLaunched = false, wall = false;
  float lowest = 0.0f;
  for (int frame = 0; frame < 30 * 12 && state()->State != GameState::kCrashed; ++frame) {
    RunFrames(1);
    const Vector3 p = craftPos();
    if (k->Launched && !wasLaunched) launchX.push_back(p.x);
    if (!k->Launched && wasLaunched) landX.push_back(p.x);
    wasLaunched = k->Launched;
    if (k->CraftState == CraftController::kAgainstWall) wall = true;
    if (state()->State == GameState::kRunning) lowest = Mathf::Min(lowest, p.y);
  }
  EXPECT_NE(state()->State, GameState::kCrashed) << "crashed";
  ASSERT_GE(launchX.size(), 2u);
  EXPECT_EQ(landX.size(), launchX.size());
  // The launches are at the far edges of the start ground (the drop) and of the ramp.
  EXPECT_NEAR(launchX[0], GroundBounds("GroundStart").max().x, 2.0f);
  EXPECT_NEAR(launchX[1], GroundBounds("Ramp").max().x, 2.0f);
  for (size_t i = 0; i < landX.size(); ++i) EXPECT_GT(landX[i], launchX[i] + 10.0f) << i;
  EXPECT_TRUE(wall);  // the steer takes the craft to the wall beside the start
  // Never under the lower ground, and back at ride height on it.
  EXPECT_GT(lowest, GroundBounds("GroundLow").min().y);
  EXPECT_TRUE(runner()->Spline->gameObject()->name() == "HighRoad");
  EXPECT_EQ(log().Count(LogType::Error), 0);
}

}  // namespace
}  // namespace trackway::testing
