#include <gtest/gtest.h>

#include "flow/craft_fixture.h"
#include "platform/render/particle_system.h"
#include "platform/render/renderer.h"
#include "track/visuals/fade_and_destroy.h"
#include "track/visuals/material_flash.h"
#include "ui/shop/carousel_item.h"

namespace trackway::testing {
namespace {

constexpr float kRiderDt = 1.0f / 30.0f;

class RiderTest : public CraftFixture {
 protected:
  // A running game with the craft's own update off, so that only the rider changes the lean.
  void Ride(const std::string& grounds = "") {
    LoadCraftLevel(grounds);
    HoldAnchorAndRun();
    craft()->setEnabled(false);
    runner()->Speed = 5.0f;  // slow: no trail
  }
  void Hold(bool left, bool right) {
    controls()->LeftPressed = left;
    controls()->RightPressed = right;
  }
  bool Param(const char* name) { return rider()->Animator->GetBool(name); }
  float StuntWeight() { return rider()->Animator->GetLayerWeight(rider()->StuntLayer); }
};

TEST_F(RiderTest, SteeringLeansAtItsRateUpToItsLimitAndHardLeansSlowTheRunner) {
  Ride();
  PlayerRider* r = rider();
  Hold(true, false);  // the near control: the lean grows
  bool slowedEarly = false;
  for (int i = 0; i < 40; ++i) {
    const float before = r->Lean;
    RunFrames(1);
    // The slowdown follows the lean of the frame before.
    if (before <= PlayerRider::kHardLean && runner()->Slowing) slowedEarly = true;
    if (before > PlayerRider::kHardLean) {
      EXPECT_TRUE(runner()->Slowing) << i;
    }
    if (before < 20.0f) {
      EXPECT_NEAR(r->Lean - before, 25.0f * kRiderDt, 1e-4f) << i;
    } else {
      EXPECT_EQ(r->Lean, before) << i;
    }
  }
  EXPECT_FALSE(slowedEarly);
  EXPECT_GE(r->Lean, 20.0f);
  EXPECT_LT(r->Lean, 20.0f + 25.0f * kRiderDt);
  EXPECT_TRUE(Param(flow_config::kRiderSteerLeftParam));
  EXPECT_FALSE(Param(flow_config::kRiderSteerRightParam));
  EXPECT_TRUE(r->SteerObject->activeSelf());

  // Letting go: back at 6.5 per second to exactly 0, and the slowdown ends.
  Hold(false, false);
  const float held = r->Lean;
  RunSeconds(1.0f);
  EXPECT_NEAR(r->Lean, held - 6.5f, 1e-3f);
  EXPECT_FALSE(runner()->Slowing);
  EXPECT_FALSE(r->SteerObject->activeSelf());
  RunSeconds(3.0f);
  EXPECT_EQ(r->Lean, 0.0f);
  EXPECT_GT(r->IdleTime, 3.0f);

  // The far control leans the other way; both together never steer and keep the idle clock at 0.
  Hold(false, true);
  RunSeconds(0.5f);
  EXPECT_NEAR(r->Lean, -12.5f, 1e-3f);
  Hold(true, true);
  RunFrames(1);
  EXPECT_NEAR(r->Lean, -12.5f + 6.5f * kRiderDt, 1e-4f);
  EXPECT_EQ(r->IdleTime, 0.0f);
  // A negative lean may overshoot 0 by one step; the next frame takes it back.
  RunSeconds(2.0f);
  EXPECT_EQ(r->Lean, 0.0f);

  // Reversed, the right control is the near one.
  craft()->Reversed = true;
  Hold(false, true);
  RunFrames(3);
  EXPECT_NEAR(r->Lean, 3 * 25.0f * kRiderDt, 1e-4f);
  EXPECT_TRUE(Param(flow_config::kRiderSteerLeftParam));
  EXPECT_TRUE(Param(flow_config::kRiderReversedParam));
}

TEST_F(RiderTest, TheAnimatorSpeedFollowsTheFramesSlowdown) {
  Ride();
  runner()->setEnabled(false);  // only the rider's slowdown changes the speed
  runner()->Speed = 30.0f;
  rider()->Lean = 15.0f;  // hard already: the slowdown starts in the first frame
  Hold(true, false);
  for (int i = 0; i < 5; ++i) {
    const float before = runner()->Speed;
    RunFrames(1);
    ASSERT_LT(runner()->Speed, before) << i;
    EXPECT_EQ(rider()->Animator->GetFloat(flow_config::kRiderSpeedParam), runner()->Speed) << i;
  }
}

TEST_F(RiderTest, TheItemsBonusesRaiseRateAndLimitAndARecoverJumpSurfaceSkipsTheSlowdown) {
  Ride("");
  ItemModelApplier::Entry board;
  board.Name = "Board";
  board.LeanBonus = 5;
  board.LeanLimitBonus = 4;
  rider()->ItemApplier->SetItem(board);
  craft()->SurfaceTag = flow_config::kRecoverJumpTag;
  Hold(true, false);
  RunFrames(1);
  EXPECT_NEAR(rider()->Lean, 30.0f * kRiderDt, 1e-4f);
  RunSeconds(1.5f);
  EXPECT_GE(rider()->Lean, 24.0f);
  EXPECT_LT(rider()->Lean, 24.0f + 30.0f * kRiderDt);
  EXPECT_FALSE(runner()->Slowing);
}

TEST_F(RiderTest, AnimationStatesSetTheirParametersAndHoldsRunOut) {
  Ride();
  PlayerRider* r = rider();
  ASSERT_GE(r->StuntLayer, 0);
  // On a jump surface: 0.2 s, renewed while both controls are held.
  r->SetAnimState(PlayerRider::kOnJumpSurface, 1);
  EXPECT_TRUE(Param(flow_config::kRiderRampParam));
  EXPECT_TRUE(Param(flow_config::kRiderReversedParam));
  EXPECT_EQ(StuntWeight(), 1.0f);
  Hold(true, true);
  RunSeconds(0.5f);
  EXPECT_EQ(r->RiderState, PlayerRider::kOnJumpSurface);
  Hold(false, false);
  RunSeconds(0.21f);
  EXPECT_EQ(r->RiderState, PlayerRider::kRiding);
  EXPECT_FALSE(Param(flow_config::kRiderRampParam));
  EXPECT_EQ(StuntWeight(), 1.0f);  // only leaving a landing drops the stunt layer

  // Launched: the stunt kind, and the controls do not lean the rider.
  r->SetAnimState(PlayerRider::kStuntLaunch, 4);
  EXPECT_EQ(r->Animator->GetInteger(flow_config::kRiderStuntParam), 4);
  Hold(true, false);
  RunSeconds(0.5f);
  EXPECT_EQ(r->Lean, 0.0f);
  EXPECT_EQ(r->RiderState, PlayerRider::kStuntLaunch);
  Hold(false, false);

  // Landing: 0.6 s, then riding again with the stunt layer off.
  r->SetAnimState(PlayerRider::kLanding, 0);
  EXPECT_TRUE(Param(flow_config::kRiderLandParam));
  EXPECT_EQ(r->Animator->GetInteger(flow_config::kRiderStuntParam), 0);
  RunSeconds(0.5f);
  EXPECT_EQ(r->RiderState, PlayerRider::kLanding);
  RunSeconds(0.15f);
  EXPECT_EQ(r->RiderState, PlayerRider::kRiding);
  EXPECT_FALSE(Param(flow_config::kRiderLandParam));
  EXPECT_EQ(StuntWeight(), 0.0f);

  // The same state again changes nothing; on a follower the follower flag is set.
  r->SetAnimState(PlayerRider::kRiding, 0);
  r->Animator->SetBool(flow_config::kRiderFinishParam, true);
  r->SetAnimState(PlayerRider::kOnFollower, 1);
  EXPECT_TRUE(Param(flow_config::kRiderFollowerParam));
  EXPECT_FALSE(Param(flow_config::kRiderFinishParam));
  EXPECT_FALSE(Param(flow_config::kRiderReversedParam));

  // A fall shows for half a second.
  r->Fall();
  EXPECT_TRUE(Param(flow_config::kRiderFallParam));
  RunSeconds(0.45f);
  EXPECT_TRUE(Param(flow_config::kRiderFallParam));
  RunSeconds(0.1f);
  EXPECT_FALSE(Param(flow_config::kRiderFallParam));
}

TEST_F(RiderTest, TheFinishBlockRunsOnceUntilTheFinishFlagIsCleared) {
  Ride();
  PlayerRider* r = rider();
  state()->SetState(GameState::kFinished);
  RunFrames(1);
  EXPECT_TRUE(Param(flow_config::kRiderFinishParam));
  EXPECT_FLOAT_EQ(r->Animator->GetFloat(flow_config::kRiderIdleTimeParam), 1.0f);
  r->Animator->SetBool(flow_config::kRiderSteerRightParam, true);
  RunFrames(1);
  EXPECT_TRUE(Param(flow_config::kRiderSteerRightParam));  // not run again
  // The body goes on to its finish place after the delay.
  RunSeconds(1.5f);
  EXPECT_EQ(object("Body")->transform()->parent(), object("FinishAnchor")->transform());
  r->SetAnimState(PlayerRider::kOnFollower, 0);
  RunFrames(1);
  EXPECT_FALSE(Param(flow_config::kRiderSteerRightParam));
  EXPECT_TRUE(Param(flow_config::kRiderFinishParam));
  // The reset brings the body back to its ride anchor at once.
  r->ResetState(true);
  EXPECT_EQ(object("Body")->transform()->parent(), object("RideAnchor")->transform());
  EXPECT_FALSE(Param(flow_config::kRiderFinishParam));
  EXPECT_EQ(r->RiderState, PlayerRider::kRiding);
}

TEST_F(RiderTest, TheTrailFollowsSpeedAndStuntsAndTheBoostEffectFollowsTheBoost) {
  Ride();
  PlayerRider* r = rider();
  runner()->Speed = 30.0f;
  RunFrames(1);
  Ref<GameObject> first = r->Attachment;
  ASSERT_TRUE(first);
  EXPECT_EQ(first->transform()->parent(), object("Jet")->transform());
  EXPECT_TRUE(first->GetComponent<MaterialFlash>()->Hidden);
  // A stunt replaces it within one running step with the stunt look.
  r->SetAnimState(PlayerRider::kStuntLaunch, 1);
  RunFrames(1);
  ASSERT_TRUE(r->Attachment);
  EXPECT_FALSE(first);  // released to fade out
  EXPECT_FALSE(r->Attachment->GetComponent<MaterialFlash>()->Hidden);
  EXPECT_TRUE(r->AttachmentStunt);
  // Slow again: released, none made.
  runner()->Speed = 8.0f;
  RunFrames(1);
  EXPECT_FALSE(r->Attachment);

  // Boosting above the maximum speed shows the boost effect under the rider; afterwards it fades out.
  runner()->BoostTime = 1.0f;
  runner()->Speed = runner()->MaxSpeed + 5.0f;
  RunFrames(1);
  Ref<GameObject> boost = r->BoostEffect;
  ASSERT_TRUE(boost);
  EXPECT_EQ(boost->transform()->parent(), r->transform());
  runner()->BoostTime = 0.0f;
  RunFrames(1);
  EXPECT_FALSE(r->BoostEffect);
  ASSERT_TRUE(boost);
  EXPECT_TRUE(boost->GetComponent<FadeAndDestroy>()->Fading);
  RunSeconds(2.2f);
  EXPECT_FALSE(boost);

  // The reset takes every effect away.
  runner()->Speed = 30.0f;
  r->SetAnimState(PlayerRider::kRiding, 0);
  RunFrames(1);
  ASSERT_TRUE(r->Attachment);
  Ref<GameObject> trail = r->Attachment;
  r->DropAttachment();
  EXPECT_FALSE(r->Attachment);
  RunFrames(0);
  EXPECT_TRUE(trail->destroyPending());
}

TEST_F(RiderTest, ABrakeSurfaceBelowTheJetBrakesTheRunner) {
  struct Case {
    const char* tag;
    float sink;  // how far the surface moves down after the craft settled on it
    bool brakes;
  };
  for (const Case c : {Case{flow_config::kBrakeSurfaceTag, 0.0f, true}, Case{"", 0.0f, false},
                       Case{flow_config::kBrakeSurfaceTag, 2.0f, false}}) {
    SCOPED_TRACE(std::string(c.tag) + " " + std::to_string(c.sink));
    Ride(Quad(60, "Ground", -50, 50, -10, 10, -0.3f, c.tag));
    object("Ground")->transform()->setPosition({0, -c.sink, 0});
    runner()->BrakeEnabled = true;
    runner()->BoostTime = 0.5f;  // a brake that starts ends any boost
    rider()->Lean = 3.0f;
    RunFrames(1);
    EXPECT_EQ(runner()->BoostTime == 0.0f, c.brakes);
    // The dust follows the lean over the brake surface (read before this frame's decay), else it idles at 1.
    EXPECT_FLOAT_EQ(object("Dust")->GetComponent<ParticleSystem>()->emissionRate(), c.brakes ? 3.0f : 1.0f);
    EXPECT_EQ(object("Spray")->GetComponent<ParticleSystem>()->emissionRate(),
              0.0f);  // no steering, no spray
    RestartEngine();
  }
}

TEST_F(RiderTest, TheSpecialItemHidesTheJetBeforeTheRun) {
  LoadCraftLevel("");
  auto* jet = object("Jet")->GetComponent<Renderer>();
  RunFrames(1);
  EXPECT_TRUE(jet->enabled());
  ItemModelApplier::Entry special;
  special.Name = fmt::format("{} X", flow_config::kSpecialItemText);
  rider()->ItemApplier->SetItem(special);
  RunFrames(1);
  EXPECT_FALSE(jet->enabled());
  EXPECT_TRUE(rider()->JetHidden);
}

TEST_F(RiderTest, AGroundMarkerSitsOnTheGroundBelowUntilPlacedOnce) {
  auto err =
      LoadSceneText(Quad(60, "Ground", -50, 50, -10, 10, -2.0f).replace(0, 1, R"({"objects": [)") + R"(,
    {"id": 1, "name": "Caster", "position": [0, 3, 0], "components": [{"type": "GroundMarker", "Marker": {"ref": 2},
      "StretchObject": {"ref": 3}, "PlaceOnce": true}]},
    {"id": 2, "name": "Shadow", "active": false}, {"id": 3, "name": "Beam", "parent": 1}]})");
  ASSERT_FALSE(err) << *err;
  RunFrames(2);
  GameObject* shadow = object("Shadow");
  ASSERT_NE(shadow, nullptr);
  EXPECT_TRUE(shadow->transform()->position() == Vector3(0, -2, 0));
  EXPECT_TRUE(shadow->transform()->up() == Vector3::up());
  EXPECT_FLOAT_EQ(object("Beam")->transform()->localScale().y, 5.0f);
  auto* marker = object("Caster")->GetComponent<GroundMarker>();
  EXPECT_TRUE(marker->Done);
  object("Caster")->transform()->setPosition({4, 3, 0});
  RunFrames(2);
  EXPECT_TRUE(shadow->transform()->position() == Vector3(0, -2, 0));
  marker->Rearm();
  RunFrames(2);
  EXPECT_TRUE(shadow->transform()->position() == Vector3(4, -2, 0));
  // Off the ground the marker is hidden.
  marker->Rearm();
  marker->PlaceOnce = false;
  object("Caster")->transform()->setPosition({400, 3, 0});
  RunFrames(2);
  EXPECT_FALSE(shadow->activeSelf());
}

}  // namespace
}  // namespace trackway::testing
