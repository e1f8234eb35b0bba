#include <gtest/gtest.h>

#include "flow/camera/follow_camera.h"
#include "flow/craft_fixture.h"
#include "platform/core/time.h"
#include "track/hazards/link_marker.h"
#include "track/hazards/link_obstacle.h"

namespace trackway::testing {
namespace {

constexpr const char* kGround = R"(,
  {"id": 60, "name": "Ground", "layer": 8, "position": [500, -0.5, 0],
   "components": [{"type": "BoxCollider", "size": [1200, 1, 60]}]},
  {"id": 61, "name": "Link", "position": [40, 0.5, 0], "components": [{"type": "LinkObstacle"}]},
  {"id": 62, "name": "Marker", "components": [{"type": "LinkMarker"}]})";

class CraftLinkTest : public CraftFixture {
 protected:
  void Load() {
    LoadCraftLevel(kGround);
    HoldAnchorAndRun();
    link = Object::FindObjectOfType<LinkObstacle>();
    link->Marker = Object::FindObjectOfType<LinkMarker>();
    craft()->SetLinkTarget(link, false);
  }
  void Hold(bool both) {
    controls()->LeftPressed = true;
    controls()->RightPressed = both;
  }
  LinkObstacle* link = nullptr;
};

// Both controls held with a link offered: the first frame takes it, the next frames slow the time to 0.15 by
// the link clock 0.04 (two frames of the fixed step).
TEST_F(CraftLinkTest, HoldingBothControlsTakesTheLinkAndSlowsTheTime) {
  Load();
  Hold(true);
  RunFrames(1);
  EXPECT_EQ(craft()->CraftState, CraftController::kLinked);
  EXPECT_TRUE(craft()->LinkHeld);
  EXPECT_EQ(craft()->ActiveLink, link);
  EXPECT_EQ(lastSound(), 15);
  EXPECT_EQ(Time::timeScale(), 1.0f);
  RunFrames(1);
  EXPECT_NEAR(Time::timeScale(), 0.575f, 1e-4f);
  RunFrames(1);
  EXPECT_NEAR(craft()->HeightBlend, 0.04f, 1e-6f);
  EXPECT_NEAR(Time::timeScale(), 0.15f, 1e-4f);
  RunFrames(5);
  EXPECT_NEAR(Time::timeScale(), 0.15f, 1e-4f);
}

// Letting one control go restores the time at once and starts the travel, which closes 6 x deltaTime of the
// way to the link point each frame.
TEST_F(CraftLinkTest, ReleasingAControlRestoresTheTimeAndTravelsToTheLink) {
  Load();
  Hold(true);
  RunFrames(4);
  Hold(false);
  RunFrames(1);
  EXPECT_EQ(Time::timeScale(), 1.0f);
  EXPECT_FALSE(craft()->LinkHeld);
  EXPECT_EQ(lastSound(), 16);
  EXPECT_TRUE(GameObject::Find(craft()->LinkBeam->name()));
  // The anchor left out, so only the craft moves; the link point beside and above the craft, off its track
  // offset, which the step also eases.
  craft()->Runner = nullptr;
  link->transform()->setPosition(craftPos() + Vector3(0.0f, 5.0f, 10.0f));
  const Vector3 point = link->transform()->position();
  for (int i = 0; i < 3; ++i) {
    const Vector3 before = craftPos();
    RunFrames(1);
    const Vector3 expected = Vector3::Lerp(before, point, Time::deltaTime() * 6.0f);
    EXPECT_LT(Vector3::Distance(craftPos(), expected), 1e-3f);
  }
  EXPECT_EQ(craft()->CraftState, CraftController::kLinked);
}

// Slow motion eases from 1 to 0.5 within 0.1 units, holds 0.5 for its 4 units and eases back, ending at 0.99.
TEST_F(CraftLinkTest, SlowMotionEasesToHalfAndBack) {
  Load();
  craft()->LinkTarget = nullptr;
  craft()->SetSlowMotion(true);
  EXPECT_EQ(lastSound(), 17);
  RunFrames(5);
  EXPECT_NEAR(Time::timeScale(), 0.5f, 1e-4f);
  RunFrames(190);
  EXPECT_EQ(Time::timeScale(), 0.5f);
  EXPECT_TRUE(craft()->SlowMotionActive);
  float last = 0.5f;
  int frames = 0;
  while (craft()->SlowMotionActive && frames < 200) {
    RunFrames(1);
    EXPECT_GE(Time::timeScale(), last);
    last = Time::timeScale();
    ++frames;
  }
  EXPECT_FALSE(craft()->SlowMotionActive);
  EXPECT_EQ(Time::timeScale(), 1.0f);
  EXPECT_GT(frames, 40);
  EXPECT_LT(frames, 70);
}

// The link ends as the obstacle ends it (broken or passed): the target dropped with the time scale reset,
// even while the link is held and the time slowed; the craft side-steps again and travels no further.
TEST_F(CraftLinkTest, EndingTheLinkDropsItRestoresTheTimeAndStopsTheTravel) {
  Load();
  EXPECT_EQ(craft()->LinkTarget, link);
  EXPECT_EQ(craft()->CraftState, CraftController::kSideStepping) << "an offer alone takes nothing";
  Hold(true);
  RunFrames(4);
  ASSERT_NEAR(Time::timeScale(), 0.15f, 1e-4f);
  craft()->SetLinkTarget(nullptr, true);
  EXPECT_EQ(Time::timeScale(), 1.0f);
  EXPECT_FALSE(craft()->LinkTarget);
  EXPECT_FALSE(craft()->ActiveLink);
  EXPECT_EQ(craft()->CraftState, CraftController::kSideStepping);
  Hold(false);
  const Vector3 before = craftPos();
  RunFrames(3);
  EXPECT_EQ(Time::timeScale(), 1.0f);
  EXPECT_NE(craft()->CraftState, CraftController::kLinked);
  EXPECT_LT(Vector3::Distance(craftPos(), before),
            Vector3::Distance(before, link->transform()->position()) * 0.1f)
      << "no travel towards the dropped link";
}

TEST_F(CraftLinkTest, AHitRestartsItsBlinkAndASecondWreckIsSilent) {
  Load();
  craft()->Hit();
  EXPECT_EQ(craft()->HitTime, 2.0f);
  EXPECT_EQ(lastSound(), 20);
  RunFrames(10);
  EXPECT_TRUE(craft()->IsRecovering());
  EXPECT_LT(craft()->HitTime, 2.0f);
  craft()->Hit();
  EXPECT_EQ(craft()->HitTime, 2.0f);
  craft()->Wreck();
  EXPECT_EQ(lastSound(), 6);
  craft()->GetComponent<CraftAudio>()->LastSound = 0;
  craft()->Wreck();
  EXPECT_EQ(lastSound(), 0);
}

}  // namespace
}  // namespace trackway::testing
