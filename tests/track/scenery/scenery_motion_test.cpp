/*
 * Checks the components that move, turn, scale and aim scenery, and those that set animation
 * speeds. Most tests call Start and then Update or FixedUpdate directly, so a result follows from
 * the number of calls and not from frames. Values that matter to Start, such as the base position
 * or scale, are set before it. Only the random start speed is left to run out over real frames.
 */
#include <gtest/gtest.h>

#include "flow/run/game_state.h"
#include "platform/anim/animation.h"
#include "platform/anim/animator.h"
#include "track/scenery/fixed_step_motion.h"
#include "track/scenery/scenery_aim.h"
#include "track/scenery/scenery_motion.h"
#include "track/track_level.h"

namespace trackway::testing {
namespace {

class SceneryMotionTest : public TrackLevel {
 protected:
  void SetUp() override { LoadLevel(); }
};

TEST_F(SceneryMotionTest, BobbingSlidesAlongZOneCycleEveryTwoSeconds) {
  auto* go = Create("Buoy");
  go->transform()->setPosition({3, 1, 10});
  auto* b = go->AddComponent<Bobbing>();
  b->Start();
  // From the base z of 10 the offset is 2 after a quarter cycle, 4 after half and 0 after a full
  // one.
  for (auto [time, z] : {std::pair{0.5f, 12.0f}, std::pair{1.0f, 14.0f}, std::pair{2.0f, 10.0f}}) {
    // The clock is set outright and jumps by uneven amounts, so the position must come from the
    // absolute time and not from summed deltas.
    engine().time().time = time;
    b->Update();
    EXPECT_NEAR(go->transform()->position().z, z, 1e-3f) << time;
    EXPECT_EQ(go->transform()->position().x, 3.0f);
  }
}

TEST_F(SceneryMotionTest, FixedStepTurnerEasesItsStepToTheTarget) {
  auto* go = Create("Carrier");
  auto* t = go->AddComponent<FixedStepTurner>();
  t->Start();
  // The last argument is the ease rate: 50 per second times a fixed step of 0.02 s is 1, the whole
  // ease in one call.
  t->SetTargetStep(6.0f, 0.0f, 0.0f, 50.0f);
  t->FixedUpdate();  // the first step turns by the old step (0) and reaches the target at once
  EXPECT_EQ(t->Step, Vector3(6, 0, 0));
  t->FixedUpdate();
  EXPECT_NEAR(go->transform()->localEulerAngles().x, 6.0f, 1e-3f);
  // At rate 0.01 the ease takes 100 s of fixed steps.
  t->SetTargetStep(0.0f, 0.0f, 0.0f, 0.01f);
  // Each call adds 0.01 × 0.02 = 0.0002, so 4999 calls reach about 0.9998 and the next one
  // completes the ease. The sum of so many small floats need not be exactly 1, hence the tolerance
  // below.
  for (int i = 0; i < 4999; ++i) t->FixedUpdate();
  EXPECT_LT(t->EaseProgress, 1.0f);
  t->FixedUpdate();
  EXPECT_NEAR(t->EaseProgress, 1.0f, 1e-3f);
}

TEST_F(SceneryMotionTest, FixedStepMotionLimitedToTheRunFreezesInEveryOtherState) {
  auto* go = Create("Slider");
  auto* m = go->AddComponent<FixedStepTranslator>();
  m->OnlyWhileRunning = true;
  m->Step = {1, 0, 0};
  m->Start();
  // The same slider goes through all these states, so a step taken in any of them would still show
  // in the single check after the loop.
  for (int s : {GameState::kReady, GameState::kReserved, GameState::kPaused}) {
    state()->SetState(s);
    m->FixedUpdate();
  }
  EXPECT_EQ(go->transform()->position().x, 0.0f);
  state()->SetState(GameState::kRunning);
  m->FixedUpdate();
  EXPECT_EQ(go->transform()->position().x, 1.0f);
}

TEST_F(SceneryMotionTest, RandomScalePulseAlternatesAboveAndBelowTheBase) {
  auto* go = Create("Pulse");
  go->transform()->setLocalScale({2, 2, 2});
  auto* p = go->AddComponent<RandomScalePulse>();
  p->Uniform = true;
  p->Range = 0.5f;
  p->Step = {0.1f, 0, 0};
  p->Interval = 0.01f;
  p->Start();
  p->FixedUpdate();  // 0.02 s: past the interval
  const float up = go->transform()->localScale().x;
  // The offset is the step of 0.1 plus a random part of up to 0.5, so a base of 2 gives 2.1 to
  // 2.6.
  EXPECT_GE(up, 2.1f);
  EXPECT_LE(up, 2.6f);
  p->FixedUpdate();
  const float down = go->transform()->localScale().x;
  // The downward pulse is measured from the base again and not from the last scale: 2 − 0.1 = 1.9
  // down to 2 − 0.6 = 1.4.
  EXPECT_LE(down, 1.9f);
  EXPECT_GE(down, 1.4f);
}

TEST_F(SceneryMotionTest, AimingAndFollowingWithoutATargetDoNothing) {
  auto* go = Create("Aimer");
  auto* look = go->AddComponent<LookAtTarget>();
  auto* follow = go->AddComponent<PositionFollower>();
  look->Start();
  look->Update();
  follow->Update();
  EXPECT_EQ(go->transform()->rotation(), Quaternion::identity());
  EXPECT_EQ(go->transform()->position(), Vector3::zero());
}

TEST_F(SceneryMotionTest, AnimationSpeedsAreSetAndTheRandomStartSpeedEnds) {
  auto* go = Create("Animated");
  auto* anim = go->AddComponent<Animation>();
  // The clips start with different speeds, so equal speeds afterwards show that the setter
  // overwrites them and does not scale them.
  anim->clips = {{"Idle", 1.0f, true}, {"Wave", 2.0f, true}};
  auto* setter = go->AddComponent<AnimationSpeedSetter>();
  setter->Speed = 3.0f;
  setter->Start();
  for (const auto& c : anim->clips) EXPECT_EQ(c.speed, 3.0f);
  anim->Play("Idle");
  anim->Advance(0.1f);
  // 0.1 s at speed 3 advances the clip by 0.3 s.
  EXPECT_NEAR(anim->time(), 0.3f, 1e-5f);
  auto* animator = go->AddComponent<Animator>();
  auto* r = go->AddComponent<AnimatorSpeedRandomizer>();
  r->Start();
  EXPECT_GE(animator->speed(), 0.0f);
  EXPECT_LT(animator->speed(), 2000.0f);
  RunSeconds(0.2f);
  EXPECT_EQ(animator->speed(), 1.0f);
}

}  // namespace
}  // namespace trackway::testing
