/*
 * Checks how a walking figure moves, jumps, lands and animates on a flat ground in a small scene
 * built from text. A test sets the game state, places the figure or the ground, then runs whole
 * frames or calls one method directly and reads the results from the walker and its animator
 * component. The two share the speed: tests write it on the animator component, and the walker
 * moves by it, stops it at a wall or sets it for a drop. Cases that need untouched objects restart
 * the engine and call SetUp again, after which object pointers must be fetched anew.
 */
#include "flow/craft/ground_walker.h"

#include <gtest/gtest.h>

#include "flow/craft/character_animator.h"
#include "flow/flow_config.h"
#include "flow/run/game_state.h"
#include "flow/run/run_controller.h"
#include "platform/anim/animator.h"
#include "platform/render/renderer.h"
#include "support/game_fixture.h"
#include "support/scene_text.h"

namespace trackway::testing {
namespace {

// A figure on a flat ground (top at y 0) under a path object whose forward is +z: the walker walks along
// +x. The walker stands 0.8 above the ground with its two probes half a unit to either side.
class FigureTest : public GameFixture {
 protected:
  void SetUp() override {
    SceneText scene(R"([
      {"id": 1, "name": "Level", "components": [{"type": "GameState"}]},
      {"id": 2, "name": "Hud", "components": [{"type": "RunController"}]},
      {"id": 3, "name": "Ground", "layer": 8, "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [40, 1, 40]}]},
      {"id": 4, "name": "Path"},
      {"id": 5, "name": "Figure", "parent": 4, "position": [0, 0.8, 0], "components": [
        {"type": "Animator", "controller": {"resource": "flow/figure"}},
        {"type": "CharacterAnimator", "Animator": {"ref": 5, "type": "Animator"}},
        {"type": "GroundWalker", "GroundMask": ["Ground"], "Model": {"ref": 8, "type": "Transform"},
         "ProbePositive": {"ref": 6, "type": "Transform"}, "ProbeNegative": {"ref": 7, "type": "Transform"}}]},
      {"id": 6, "name": "ProbeRight", "parent": 5, "position": [0.5, 0, 0]},
      {"id": 7, "name": "ProbeLeft", "parent": 5, "position": [-0.5, 0, 0]},
      {"id": 8, "name": "Model", "parent": 5, "components": [{"type": "MeshRenderer"}]}])");
    // Read on each SetUp, so a test that wants another object must fill the text before it calls
    // SetUp again.
    if (!extra_.empty()) scene.Add(std::string_view(extra_));
    auto err = LoadSceneText(scene.Text());
    ASSERT_FALSE(err) << *err;
    // One frame passes before a test changes anything, so the frames a test runs itself are
    // counted from a scene that has already been updated once.
    RunFrames(1);
  }
  // These accessors look the objects up by name on each call, so they still work after a restart,
  // when a pointer kept from the earlier scene would not.
  GameObject* figure() { return GameObject::Find("Figure"); }
  GroundWalker* walker() { return figure()->GetComponent<GroundWalker>(); }
  CharacterAnimator* figureAnimator() { return figure()->GetComponent<CharacterAnimator>(); }
  trackway::Animator* animator() { return figure()->GetComponent<trackway::Animator>(); }
  Transform* ground() { return GameObject::Find("Ground")->transform(); }
  // Assigns the field directly, without going through a state change call.
  void SetGameState(int code) { GameState::Instance()->State = code; }
  bool Param(const char* name) { return animator()->GetBool(name); }

  // Scene text of one further object, empty for the plain scene. It belongs to the fixture and not
  // to the engine, so it outlives RestartEngine.
  std::string extra_;
};

TEST_F(FigureTest, ALandingStumblesWhenTheSpinMissesAWholeOrAHalfTurnByMoreThan45Degrees) {
  struct Case {
    float spin;
    bool turnedRound;  // Flipped differs from the last landing: judged against 180
    bool stumbles;
  };
  // The error is the distance to the nearest whole turn, or to the half turn when the facing
  // changed. Without a change, 350 is 10 off and lands well, while 90 is 90 off and stumbles. With
  // a change, 200 is 20 off and lands well, while 0 is 180 off and stumbles.
  const Case cases[] = {{350, false, false}, {10, false, false}, {90, false, true},
                        {180, true, false},  {200, true, false}, {0, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.spin);
    GroundWalker* w = walker();
    CharacterAnimator* a = figureAnimator();
    // All cases share one figure. The landing of the case before must be left first, because a
    // request for the state already shown is ignored, and its stumble time must not count for this
    // case.
    a->StumbleTimer = 0.0f;
    a->SetAnimationState(CharacterAnimator::kIdle, 0);
    w->LandingFacing = false;
    w->Flipped = c.turnedRound;
    w->SpinAngle = c.spin;
    w->Jumping = true;
    w->ForceLand();
    EXPECT_EQ(a->StumbleTimer > 0.0f, c.stumbles);
    EXPECT_EQ(a->AnimState(), CharacterAnimator::kLanding);
    EXPECT_EQ(w->State, GroundWalker::kLanded);
    EXPECT_FALSE(w->Jumping);
    EXPECT_EQ(w->SpinAngle, 0.0f);
    // The landing stores the facing it ended in, which the next landing is compared with.
    EXPECT_EQ(w->LandingFacing, c.turnedRound);
  }
}

TEST_F(FigureTest, AStillWalkerOverADropOfMoreThanTwoJumpsWithKindThreeOnTheNextFrame) {
  // The walker 1 above the ground's top: a drop of exactly 2, then of 2.5.
  struct Case {
    float groundTop;
    bool drop;
  };
  const Case cases[] = {{-1.0f, false}, {-1.5f, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.groundTop);
    RestartEngine();
    SetUp();
    SetGameState(GameState::kRunOver);
    figure()->transform()->setPosition(Vector3(0.0f, 1.0f, 0.0f));
    // The box is 1 high and placed by its centre, so a top at -1.5 needs the centre at -2.0. From
    // the walker at 1 that makes a drop of 2.5.
    ground()->setPosition(Vector3(0.0f, c.groundTop - 0.5f, 0.0f));
    RunFrames(1);
    GroundWalker* w = walker();
    // The first frame only chooses the jump kind and the speed, and the walker still stands. A
    // drop of exactly 2 keeps the ordinary kind, so the limit itself is not yet a drop.
    EXPECT_EQ(w->JumpKind, c.drop ? GroundWalker::kDropJump : GroundWalker::kSurfaceJump);
    EXPECT_EQ(figureAnimator()->Speed, c.drop ? GroundWalker::kDropSpeed : 0.0f);
    EXPECT_EQ(w->State, GroundWalker::kStanding);
    EXPECT_FALSE(w->Jumping);
    RunFrames(1);
    // The second frame carries out the choice: the drop kind selects the entry of JumpSpeeds, and
    // the speed set one frame earlier becomes the takeoff speed.
    EXPECT_EQ(w->Jumping, c.drop);
    if (!c.drop) continue;
    EXPECT_EQ(w->State, GroundWalker::kTakeOff);
    EXPECT_EQ(w->FallSpeed, static_cast<float>(w->JumpSpeeds[GroundWalker::kDropJump]));
    EXPECT_EQ(w->TakeoffSpeed, GroundWalker::kDropSpeed);
    EXPECT_EQ(figureAnimator()->AnimState(), CharacterAnimator::kJumping);
  }
}

TEST_F(FigureTest, ASurfaceAtEightyEightDegreesFromUpIsAWall) {
  struct Case {
    float tilt;  // the wall's left face is this many degrees from up
    bool wall;
  };
  const Case cases[] = {{88.0f, true}, {87.0f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tilt);
    // A box on the ground's layer, 4 high and centred at 2 below, so it reaches down to the ground
    // and its near face stands about half a unit beyond the right probe.
    extra_ =
        R"({"id": 9, "name": "Wall", "layer": 8, "components": [{"type": "BoxCollider", "size": [1, 4, 4]}]})";
    RestartEngine();
    SetUp();
    SetGameState(GameState::kRunOver);
    Transform* wall = GameObject::Find("Wall")->transform();
    // Turned about z so that its face toward the walker (normal -x) tilts up to the tilt's angle from up.
    wall->SetPositionAndRotation(Vector3(1.5f, 2.0f, 0.0f), Quaternion::Euler(0.0f, 0.0f, c.tilt - 90.0f));
    const float x0 = figure()->transform()->position().x;
    // The speed is toward the wall, so a stop and a step back can only come from the wall. The 87
    // degree face leaves the same speed untouched.
    figureAnimator()->Speed = 2.0f;
    RunFrames(1);
    GroundWalker* w = walker();
    if (c.wall) {
      EXPECT_EQ(figureAnimator()->Speed, 0.0f);
      EXPECT_EQ(w->State, GroundWalker::kPushed);
      EXPECT_LT(figure()->transform()->position().x, x0);
    } else {
      EXPECT_EQ(figureAnimator()->Speed, 2.0f);
      EXPECT_EQ(w->State, GroundWalker::kWalking);
      EXPECT_GT(figure()->transform()->position().x, x0);
    }
  }
  extra_.clear();
}

TEST_F(FigureTest, WithoutSteeringTheFlightAlignsFourTimesAsFast) {
  SetGameState(GameState::kRunOver);
  const float dt = Time::deltaTime();
  for (bool steering : {false, true}) {
    SCOPED_TRACE(steering);
    GroundWalker* w = walker();
    // High enough above the ground that the single step stays in flight.
    figure()->transform()->setPosition(Vector3(0.0f, 2.5f, 0.0f));
    w->Jumping = true;
    w->SlideJump = false;
    w->SurfaceTag = flow_config::kWalkerLaunchTag;
    w->FallSpeed = 10.0f;
    // Starting from 0, the blend after one step equals the step's own gain. With a dt of 1/30 that
    // is about 0.083 while steering and 0.333 without.
    w->TiltBlend = 0.0f;
    RunController::Instance()->LeftPressed = steering;
    // Called directly, so exactly one step is measured.
    w->Step();
    EXPECT_NEAR(w->TiltBlend, dt * 2.5f * (steering ? 1.0f : 4.0f), 1e-6f);
    EXPECT_EQ(w->State, GroundWalker::kFlying);
    // Gravity grows the fall speed only below its limit.
    EXPECT_GT(w->FallSpeed, 10.0f);
  }
}

TEST_F(FigureTest, TheWalkerActsOnlyInGameStatesThreeToFiveAndShowsItsModelWhileRespawning) {
  struct Case {
    int state;
    bool moves;
    bool modelShown;
  };
  const Case cases[] = {{GameState::kReady, false, false},     {GameState::kCrashed, false, false},
                        {GameState::kPaused, false, false},    {GameState::kFinished, false, false},
                        {GameState::kRespawning, false, true}, {GameState::kRunOver, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    Renderer* model = GameObject::Find("Model")->GetComponent<Renderer>();
    // Hidden beforehand, so a model found visible was shown during these frames.
    model->setEnabled(false);
    SetGameState(c.state);
    // Set again for each case, so that a figure standing still is held by the game state and not
    // by a lack of speed.
    figureAnimator()->Speed = 2.0f;
    const Vector3 before = figure()->transform()->position();
    RunFrames(2);
    EXPECT_EQ(figure()->transform()->position() != before, c.moves);
    EXPECT_EQ(model->enabled(), c.modelShown);
  }
}

TEST_F(FigureTest, ARequestOfTheCurrentStateChangesNothing) {
  CharacterAnimator* a = figureAnimator();
  a->SetAnimationState(CharacterAnimator::kLanding, 1);
  EXPECT_TRUE(Param("Landing"));
  EXPECT_TRUE(Param("Facing"));
  EXPECT_FLOAT_EQ(a->StateTimer, CharacterAnimator::kLandHold);
  // Differs from the full hold time, so a restarted timer would show. The second request also asks
  // for the other facing, which must be ignored too.
  a->StateTimer = 0.2f;
  a->SetAnimationState(CharacterAnimator::kLanding, 0);
  EXPECT_FLOAT_EQ(a->StateTimer, 0.2f);
  EXPECT_TRUE(Param("Facing"));
}

TEST_F(FigureTest, LeavingTheLandingForStateFourKeepsTheLayerWeightAndForIdleClearsIt) {
  CharacterAnimator* a = figureAnimator();
  // The weights below mean something only if the controller has this layer.
  ASSERT_GE(a->Layer, 0);
  struct Case {
    int next;
    float weight;
  };
  for (const Case& c : {Case{CharacterAnimator::kStateFour, 0.7f}, Case{CharacterAnimator::kIdle, 0.0f}}) {
    SCOPED_TRACE(c.next);
    a->SetAnimationState(CharacterAnimator::kJumping, 1);
    EXPECT_EQ(animator()->GetLayerWeight(a->Layer), 1.0f);
    a->SetAnimationState(CharacterAnimator::kLanding, 0);
    // Neither 0 nor the 1 set by the jump, so a kept weight can be told from one that was cleared
    // or set anew.
    animator()->SetLayerWeight(a->Layer, 0.7f);
    a->SetAnimationState(c.next, 0);
    EXPECT_FLOAT_EQ(animator()->GetLayerWeight(a->Layer), c.weight);
    EXPECT_FALSE(Param("Landing"));
    EXPECT_EQ(animator()->GetInteger("JumpMode"), 0);
  }
}

TEST_F(FigureTest, WhileRunningTheSineWalksTheFigureAndFlippedReversesIt) {
  for (bool flipped : {false, true}) {
    SCOPED_TRACE(flipped);
    RestartEngine();
    SetUp();
    SetGameState(GameState::kRunning);
    walker()->Flipped = flipped;
    // sin(2t) passes 0.3 at t = 0.15: the figure walks from there on.
    ASSERT_TRUE(RunUntil([] { return Time::time() > 0.4f; }, 1.0f));
    // At 0.4 s sin(2t) is about 0.72, and it stays positive until about 1.57 s, so the sign of the
    // speed here depends on Flipped alone.
    CharacterAnimator* a = figureAnimator();
    EXPECT_EQ(Param("WalkForward"), !flipped);
    EXPECT_EQ(Param("WalkBack"), flipped);
    EXPECT_EQ(a->Speed > 0.0f, !flipped);
    EXPECT_GE(std::abs(a->Speed), CharacterAnimator::kWalkLimit);
  }
}

TEST_F(FigureTest, GameStateThreeResetsTheFigureEveryFrameAndStateTwoKeepsIt) {
  CharacterAnimator* a = figureAnimator();
  for (int state : {GameState::kReserved, GameState::kRespawning}) {
    SCOPED_TRACE(state);
    SetGameState(state);
    // Speed, parameter and animation state all start away from their reset values, so each shows
    // whether the frame reset it. The first case ends in idle, which makes the launch state a real
    // change in the second.
    a->Speed = 2.0f;
    animator()->SetBool("WalkBack", true);
    a->SetAnimationState(CharacterAnimator::kOnLaunch, 0);
    RunFrames(1);
    const bool reset = state == GameState::kReserved;
    EXPECT_EQ(a->Speed, reset ? 0.0f : 2.0f);
    EXPECT_EQ(Param("WalkBack"), !reset);
    EXPECT_EQ(a->AnimState(), reset ? CharacterAnimator::kIdle : CharacterAnimator::kOnLaunch);
  }
}

}  // namespace
}  // namespace trackway::testing
