// Strike traps, launch pads, warps and the wreck's pieces on the small track level.
#include <gtest/gtest.h>

#include "flow/camera/follow_camera.h"
#include "platform/physics/primitive_colliders.h"
#include "platform/physics/rigidbody.h"
#include "platform/spline/track_spline.h"
#include "track/hazards/break_apart.h"
#include "track/hazards/launch_trigger.h"
#include "track/hazards/strike_trap.h"
#include "track/hazards/warp_trigger.h"
#include "track/track_level.h"
#include "ui/hud/dialogue_sequence.h"

namespace trackway::testing {
namespace {

// SetUp loads the plain level and runs one frame but does not start the run, so tests that need a
// running game call SetRunning themselves. Distances are taken from the craft's position at the
// moment of the call.
class TrapTest : public TrackLevel {
 protected:
  void SetUp() override {
    LoadLevel();
    RunFrames(1);
  }
  Vector3 CraftAt() { return craft()->transform()->position(); }
  // The trap-arming pickup placed so that its trap stands d ahead of the craft.
  StrikeTrap* ArmingTrap(float d) {
    // The pickup goes 3 to the side in z, which brings its child trap into line with the craft, at
    // distance d along x. The result is null if the prefab cannot be placed.
    GameObject* pickup = Place("track/pickups/trap_arming", CraftAt() + Vector3(d, 0, -3));
    return pickup ? pickup->GetComponentInChildren<StrikeTrap>() : nullptr;
  }
  // Sets the world position, so the distance is exactly d along x even when the trap hangs under a
  // pickup.
  void MoveTo(StrikeTrap* trap, float d) { trap->transform()->setPosition(CraftAt() + Vector3(d, 0, 0)); }
  bool Crashed() { return state()->State == GameState::kCrashed; }
};

TEST_F(TrapTest, AnArmedTrapStrikesInsideFifteenAndCrashesInsideFourPointTwo) {
  SetRunning();
  struct Case {
    float strikeAt, landAt;
    bool crash;
  };
  for (Case c : {Case{14.9f, 4.1f, true}, Case{14.9f, 4.3f, false}}) {
    // A strike uses up the arming, so each case places a new pickup and trap.
    StrikeTrap* trap = ArmingTrap(16.0f);
    ASSERT_TRUE(trap && trap->FromPickup);
    Touch(trap->transform()->parent()->gameObject());  // the pickup's collect arms it
    ASSERT_TRUE(trap->Armed);
    RunSeconds(0.5f);
    EXPECT_TRUE(trap->Armed) << "16 away it keeps looking";
    MoveTo(trap, 15.0f);
    RunFrames(2);
    EXPECT_TRUE(trap->Armed) << "15 is not inside";
    MoveTo(trap, c.strikeAt);
    RunFrames(1);  // a frame holds at least one fixed step, and every step is past the 0.01 s check
    ASSERT_FALSE(trap->Armed);
    EXPECT_LT(trap->Timer, 0.0f);
    // Moved while the strike is under way: the crash depends on the distance at the landing, not
    // on the one that set the strike off.
    MoveTo(trap, c.landAt);
    RunSeconds(0.3f);  // the strike lands 0.25 s after it starts
    EXPECT_EQ(Crashed(), c.crash) << c.landAt;
    // Distance 1 is well inside 4.2, so a second test of the same strike would crash here. The 4.3
    // case shows this, since the other one has crashed already.
    MoveTo(trap, 1.0f);
    RunSeconds(0.3f);
    EXPECT_EQ(Crashed(), c.crash) << "one test per strike";
    EXPECT_TRUE(trap) << "a trap under its pickup stays";
    // The first case leaves the game crashed, and the second has to begin from a running game.
    state()->SetState(GameState::kRunning);
  }
}

TEST_F(TrapTest, ATrapWithoutItsArmingPickupStrikesAloneAndRemovesItself) {
  SetRunning();
  // No pickup above it: armed by its own enabling, it plays its own strike.
  auto spawn = [&](float d) {
    GameObject* go = Create("LooseTrap");
    go->AddComponent<Animator>();
    auto* trap = go->AddComponent<StrikeTrap>();
    trap->Animator = go->GetComponent<Animator>();
    MoveTo(trap, d);
    // The trap destroys itself later, so it is handed out as a Ref, which the test can still read
    // as false once the object is gone.
    return Ref<StrikeTrap>(trap);
  };
  Ref<StrikeTrap> far = spawn(40.0f);
  EXPECT_FALSE(far->FromPickup);
  EXPECT_TRUE(far->Armed);
  // At 10 this trap is inside the strike distance of 15 and strikes on the first frame, yet it is
  // outside the crash distance of 4.2. The one at 40 never comes near enough to strike.
  Ref<StrikeTrap> near = spawn(10.0f);
  RunFrames(1);
  ASSERT_TRUE(near);
  EXPECT_FALSE(near->Armed);
  // One frame plus 2.2 s is short of the 2.4 s the trap stays after its strike; the 0.3 s below
  // takes it past.
  RunSeconds(2.2f);
  EXPECT_TRUE(near);
  RunSeconds(0.3f);
  EXPECT_FALSE(near) << "gone 2.4 s after its strike";
  EXPECT_FALSE(Crashed()) << "10 away when the strike landed";
  // Together with the 2.5 s already run this makes about 4.8 s, just short of the far trap's 5 s;
  // the last 0.3 s passes it.
  RunSeconds(2.3f);
  EXPECT_TRUE(far);
  RunSeconds(0.3f);
  EXPECT_FALSE(far) << "gone 5 s after it was enabled";
}

class LaunchTest : public TrapTest {
 protected:
  // Several pads may share this one spot, because the tests call their callbacks by hand.
  LaunchTrigger* Pad(const char* name) {
    GameObject* go = Create(name);
    go->transform()->setPosition(Vector3(500, 0, 0));  // away from the craft: touched only by the test
    go->AddComponent<BoxCollider>()->setIsTrigger(true);
    return go->AddComponent<LaunchTrigger>();
  }
};

TEST_F(LaunchTest, APadLaunchesFromAJumpThenRestsForItsCooldown) {
  LaunchTrigger* pad = Pad("Pad");
  RunFrames(1);
  pad->OnTriggerEnter(craftCollider());
  EXPECT_EQ(craft()->CraftState, CraftController::kLaunched);
  EXPECT_TRUE(craft()->Launched);
  EXPECT_EQ(craft()->SurfaceTag, flow_config::kJumpTag);
  EXPECT_TRUE(pad->Used);
  EXPECT_NEAR(pad->Cooldown, 0.3f, 1e-6f);

  // Airborne: used up again without a launch.
  craft()->Launched = false;
  craft()->CraftState = CraftController::kInAir;
  // 0.25 s is inside the 0.3 s cooldown, and the 0.1 s that follows brings the total to 0.35 s,
  // past its end.
  RunSeconds(0.25f);
  pad->OnTriggerStay(craftCollider());
  EXPECT_FALSE(craft()->Launched) << "still cooling down";
  RunSeconds(0.1f);
  EXPECT_FALSE(pad->Used);
  // The stay callback alone uses the pad again, so a craft that never left it does not need a new
  // enter after the cooldown.
  pad->OnTriggerStay(craftCollider());
  EXPECT_TRUE(pad->Used);
  EXPECT_FALSE(craft()->Launched) << "in the air: no launch";
}

TEST_F(LaunchTest, ABlockingPadUsesUpItsPartnerOnlyAndWithoutAPartnerDoesNothing) {
  LaunchTrigger* launcher = Pad("Launcher");
  LaunchTrigger* blocker = Pad("Blocker");
  blocker->BlockPartner = true;
  blocker->Partner = launcher;
  LaunchTrigger* lonely = Pad("Lonely");
  lonely->BlockPartner = true;
  RunFrames(1);
  // The blocker marks its partner used and not itself, so the launcher's own touch just below
  // finds it cooling down and does not launch.
  blocker->OnTriggerEnter(craftCollider());
  EXPECT_TRUE(launcher->Used);
  EXPECT_FALSE(blocker->Used) << "it can be triggered again at once";
  launcher->OnTriggerEnter(craftCollider());
  EXPECT_FALSE(craft()->Launched);
  RunSeconds(0.35f);
  lonely->OnTriggerEnter(craftCollider());
  EXPECT_FALSE(lonely->Used);
  // By now the block has run out after 0.35 s. The launch also shows that touching the pad without
  // a partner left this one alone.
  launcher->OnTriggerEnter(craftCollider());
  EXPECT_TRUE(craft()->Launched);
}

TEST_F(TrapTest, AWarpCarriesRunnerCraftAndCameraOntoTheOtherSplineAtTheFraction) {
  SceneText extra(R"([
    {"id": 20, "name": "Upper", "position": [0, 50, 0],
     "components": [{"type": "TrackSpline", "ControlPoints": [[0,0,100],[200,0,100]]}]},
    {"id": 21, "name": "UpperGround", "layer": 8, "position": [100, 49.5, 100],
     "components": [{"type": "BoxCollider", "size": [300, 1, 20]}]},
    {"id": 22, "name": "Rig", "position": [-10, 4, 0], "components": [{"type": "FollowCamera"}]},
    {"id": 23, "name": "Dialogue", "components": [{"type": "DialogueSequence"}]},
    {"id": 24, "name": "Warp", "position": [500, 0, 0], "components": [{"type": "BoxCollider", "isTrigger": true},
      {"type": "AudioSource", "clip": {"resource": "track/sounds/effect"}, "playOnAwake": false},
      {"type": "WarpTrigger", "TargetSpline": {"ref": 20, "type": "TrackSpline"}, "TargetFraction": 0.25}]},
    {"id": 25, "name": "DeadEnd", "position": [500, 0, 0], "components": [{"type": "BoxCollider", "isTrigger": true},
      {"type": "WarpTrigger"}]}])");
  LoadSceneOf(extra);
  RunFrames(1);
  auto* rig = Object::FindObjectOfType<FollowCamera>();
  rig->Target = runner()->transform();
  // Measured before the warp, since the camera has to arrive with the same offset from the runner
  // that it had on the old spline.
  const Vector3 offset = rig->transform()->position() - runner()->transform()->position();
  auto* upper = GameObject::Find("Upper")->GetComponent<TrackSpline>();

  GameObject::Find("DeadEnd")->GetComponent<WarpTrigger>()->OnTriggerEnter(craftCollider());
  EXPECT_NE(runner()->Spline.get(), upper) << "no target: ignored";

  auto* warp = GameObject::Find("Warp")->GetComponent<WarpTrigger>();
  warp->OnTriggerEnter(craftCollider());
  // No frame runs between the touch and these checks, so the callback itself must have moved the
  // runner, the craft and the camera.
  EXPECT_EQ(runner()->Spline.get(), upper);
  EXPECT_EQ(runner()->TrackPosition, 0.25f);
  // The Upper spline runs from x 0 to 200 at z 100 and its object stands at y 50, so the fraction
  // 0.25 falls at x 50.
  const Vector3 at = Vector3(50, 50, 100);
  EXPECT_LT(Vector3::Distance(runner()->transform()->position(), at), 1e-3f);
  // The ground box is centred at 49.5 and 1 high, so its top is at 50; the craft rides 0.8 above
  // it.
  EXPECT_NEAR(CraftAt().y, 50.0f + 0.8f, 1e-3f) << "put onto the upper ground";
  EXPECT_LT(Vector3::Distance(rig->transform()->position(), at + offset), 1e-3f);
  EXPECT_TRUE(warp->Sound->isPlaying());
  // The count covers both touches, so the ignored dead end did not reach the dialogue.
  EXPECT_EQ(Object::FindObjectOfType<DialogueSequence>()->StageCalls, 1);
}

// On a curved spline the sampled table lies off the curve between its samples; the warp puts the runner on
// the curve itself.
TEST_F(TrapTest, AWarpPutsTheRunnerOnTheCurveItselfNotOnItsSampledTable) {
  SceneText extra(R"([
    {"id": 20, "name": "Bend", "position": [0, 50, 0],
     "components": [{"type": "TrackSpline", "ControlPoints": [[0,0,0],[60,0,90],[200,0,10],[260,0,200]]}]},
    {"id": 24, "name": "Warp", "position": [500, 0, 0], "components": [{"type": "BoxCollider", "isTrigger": true},
      {"type": "WarpTrigger", "TargetSpline": {"ref": 20, "type": "TrackSpline"}, "TargetFraction": 0.3719}]}])");
  LoadSceneOf(extra);
  RunFrames(1);
  auto* bend = GameObject::Find("Bend")->GetComponent<TrackSpline>();
  const Vector3 exact = bend->ExactPositionAt(0.3719f);
  // The table's position must be more than 1e-4 from the exact one. The last check allows only
  // 1e-5, so a runner placed from the table would fail it.
  ASSERT_GT(Vector3::Distance(exact, bend->PositionAt(0.3719f)), 1e-4f)
      << "the fraction must fall between samples";
  GameObject::Find("Warp")->GetComponent<WarpTrigger>()->OnTriggerEnter(craftCollider());
  EXPECT_LT(Vector3::Distance(runner()->transform()->position(), exact), 1e-5f);
}

TEST(BreakApartTest, RandomValuesPickTheVariants) {
  struct Case {
    float r;
    int variant;
  };
  // The variant does not rise steadily with the value: 0.8 picks 4 while 0.9 picks 3. The two
  // ends, 0 and 1, are covered too.
  for (Case c : {Case{0.0f, 0}, Case{0.5f, 0}, Case{0.6f, 1}, Case{0.65f, 2}, Case{0.66f, 2}, Case{0.8f, 4},
                 Case{0.87f, 4}, Case{0.9f, 3}, Case{0.97f, 3}, Case{0.98f, 5}, Case{1.0f, 5}})
    EXPECT_EQ(BreakApart::VariantFor(c.r), c.variant) << c.r;
}

TEST_F(TrapTest, AWreckThrowsItsPiecesDropsThemInItsLastSecondAndGoes) {
  // All six variants refer to the same Pieces object, so the test does not depend on which one the
  // random value picks.
  SceneText extra(R"([
    {"id": 20, "name": "Wreck", "position": [0, 5, 0], "components": [{"type": "BreakApart",
      "Variant0": {"ref": 21}, "Variant1": {"ref": 21}, "Variant2": {"ref": 21}, "Variant3": {"ref": 21},
      "Variant4": {"ref": 21}, "Variant5": {"ref": 21}}]},
    {"id": 21, "name": "Pieces", "parent": 20, "active": false},
    {"id": 22, "name": "Piece", "parent": 21, "components": [{"type": "BoxCollider"},
      {"type": "Rigidbody", "useGravity": false}]}])");
  LoadSceneOf(extra);
  auto* wreck = GameObject::Find("Wreck")->GetComponent<BreakApart>();
  // Held as a Ref because the whole wreck is destroyed by the end and the last check must still be
  // able to ask for it.
  Ref<GameObject> root = wreck->gameObject();
  wreck->Explode();
  ASSERT_EQ(wreck->Bodies.size(), 1u);
  Rigidbody* body = wreck->Bodies[0].get();
  const Vector3 v = body->velocity();
  // The throw is random, so only its bounds are tested: upwards by 5 to 10 and at most 5 to either
  // side in x and z.
  EXPECT_TRUE(v.y >= 5.0f && v.y <= 10.0f && std::abs(v.x) <= 5.0f && std::abs(v.z) <= 5.0f) << v.ToString();
  const float scale = body->transform()->localScale().x;
  EXPECT_TRUE(scale >= 0.65f && scale <= 1.0f);
  EXPECT_TRUE(GameObject::Find("Pieces")->activeSelf());
  // The collider is still on at 4.9 s, off by 5.2 s, and the wreck is gone by 6.2 s.
  RunSeconds(4.9f);
  EXPECT_TRUE(wreck->Colliders[0]->enabled());
  RunSeconds(0.3f);
  EXPECT_FALSE(wreck->Colliders[0]->enabled()) << "the last second";
  // Gravity does not move a sleeping body, so a piece that had come to rest must be awake to drop
  // once its collider is off.
  EXPECT_FALSE(body->IsSleeping());
  RunSeconds(1.0f);
  EXPECT_FALSE(root);
}

}  // namespace
}  // namespace trackway::testing
