// Animation trigger zones, animated obstacles and their float drivers on the small track level.
#include <gtest/gtest.h>

#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "track/track_level.h"
#include "track/triggers/animation_triggers.h"

namespace trackway::testing {
namespace {

// Entries are made by calling OnTriggerEnter with the craft's collider, so the craft need not
// travel; only the step delays and the driver's value need time to pass.
class AnimationTriggerTest : public TrackLevel {
 protected:
  void SetUp() override {
    // Zone plays Strike on A, B and C. First and Second form a chain: entering First fires it, its
    // Driver then fires Second and trades state names with it. Second carries the AudioSource,
    // whose play history counts its firings.
    LoadLevel(R"([
      {"id": 20, "name": "Zone", "position": [500, 0, 0], "components": [{"type": "BoxCollider", "isTrigger": true},
        {"type": "AnimationTriggerZone", "StateName": "Strike", "ResetStateName": "Rest", "StepDelay": 0.5, "StopOnCrash": true,
         "Animators": [{"ref": 21, "type": "Animator"}, {"ref": 22, "type": "Animator"}, {"ref": 23, "type": "Animator"}]}]},
      {"id": 21, "name": "A", "components": [{"type": "Animator", "controller": {"resource": "track/anim/trap"}}]},
      {"id": 22, "name": "B", "components": [{"type": "Animator", "controller": {"resource": "track/anim/trap"}}]},
      {"id": 23, "name": "C", "components": [{"type": "Animator", "controller": {"resource": "track/anim/trap"}}]},
      {"id": 30, "name": "First", "position": [520, 0, 0], "components": [{"type": "BoxCollider", "isTrigger": true},
        {"type": "Animator", "controller": {"resource": "track/anim/trap"}},
        {"type": "AnimatedTriggerObstacle", "StateName": "Strike", "Animator": {"ref": 30, "type": "Animator"},
         "Driver": {"ref": 32, "type": "AnimatorFloatDriver"}}]},
      {"id": 31, "name": "Second", "position": [540, 0, 0], "components": [{"type": "BoxCollider", "isTrigger": true},
        {"type": "Animator", "controller": {"resource": "track/anim/trap"}},
        {"type": "AudioSource", "clip": {"resource": "track/sounds/effect"}, "playOnAwake": false},
        {"type": "AnimatedTriggerObstacle", "StateName": "Strike", "Animator": {"ref": 31, "type": "Animator"},
         "Sound": {"ref": 31, "type": "AudioSource"}}]},
      {"id": 32, "name": "Driver", "components": [{"type": "AnimatorFloatDriver",
        "Target": {"ref": 31, "type": "AnimatedTriggerObstacle"}, "ToggleStateName": "Rest", "SwapStateName": "Swapped",
        "RiseRate": 2, "FallRate": 2}]}])");
    RunFrames(1);
    zone = GameObject::Find("Zone")->GetComponent<AnimationTriggerZone>();
    SetRunning();
  }
  // Compares the state layer 0 is in now, so an animator frozen in Strike still counts as
  // striking.
  static bool Striking(const char* name) {
    return GameObject::Find(name)->GetComponent<Animator>()->GetCurrentAnimatorStateInfo(0).IsName("Strike");
  }
  int Playing() { return Striking("A") + Striking("B") + Striking("C"); }
  AnimationTriggerZone* zone = nullptr;
};

TEST_F(AnimationTriggerTest, AStepDelayStartsTheAnimatorsOneAfterAnother) {
  zone->OnTriggerEnter(craftCollider());
  EXPECT_TRUE(zone->Triggered);
  EXPECT_FALSE(zone->Collider->enabled());
  EXPECT_EQ(Playing(), 0);
  const int at[] = {1, 2, 3};
  for (int n : at) {
    // The first animator waits a step as well: none plays in the entry frame, then one at 0.5 s,
    // two at 1.0 s and three at 1.5 s.
    RunSeconds(0.5f);
    EXPECT_EQ(Playing(), n) << n;
  }
  zone->OnTriggerEnter(craftCollider());  // a second entry before a reset does nothing
  zone->ResetState(true);
  EXPECT_EQ(Playing(), 0);
  EXPECT_TRUE(zone->Collider->enabled());
  zone->StepDelay = 0.0f;
  zone->OnTriggerEnter(craftCollider());
  EXPECT_EQ(Playing(), 3) << "no delay: all in the entry frame";
}

TEST_F(AnimationTriggerTest, AResetOrTheCrashStopCancelsThePlaysStillWaiting) {
  zone->OnTriggerEnter(craftCollider());
  // At 0.6 s only A has started; B is due at 1.0 s and C at 1.5 s. The 1.5 s after the reset run
  // past both times, so a play left waiting would show.
  RunSeconds(0.6f);
  EXPECT_EQ(Playing(), 1);
  zone->ResetState(false);
  RunSeconds(1.5f);
  EXPECT_EQ(Playing(), 0) << "no animator starts after the respawn";

  zone->OnTriggerEnter(craftCollider());
  RunSeconds(0.6f);
  // Unlike a reset, the crash leaves A in Strike at speed 0, so the count stays 1 instead of
  // dropping to 0, while B and C do not start.
  state()->SetState(GameState::kCrashed);
  RunSeconds(1.5f);
  EXPECT_EQ(Playing(), 1);
  EXPECT_FALSE(zone->Triggered);
  EXPECT_EQ(GameObject::Find("A")->GetComponent<Animator>()->speed(), 0.0f) << "frozen";
}

TEST_F(AnimationTriggerTest, AChainedDriverFiresItsSecondObstacleOnceAndACycleStops) {
  auto* first = GameObject::Find("First")->GetComponent<AnimatedTriggerObstacle>();
  auto* second = GameObject::Find("Second")->GetComponent<AnimatedTriggerObstacle>();
  auto* driver = GameObject::Find("Driver")->GetComponent<AnimatorFloatDriver>();
  first->OnTriggerEnter(craftCollider());
  EXPECT_TRUE(first->Triggered);
  EXPECT_TRUE(second->Triggered);
  EXPECT_EQ(second->Sound->history().size(), 1u) << "fired once";
  EXPECT_EQ(second->StateName, "Swapped");
  EXPECT_EQ(driver->SwapStateName, "Strike");
  EXPECT_EQ(driver->TargetValue, 1.0f);
  // At a RiseRate of 2 per second the value needs 0.5 s from 0 to 1; the exact 1 at 0.6 s shows
  // that it stops at the goal.
  RunSeconds(0.6f);
  EXPECT_EQ(driver->CurrentValue, 1.0f);
  first->Fire();  // again: the names swap back and the goal flips
  EXPECT_EQ(second->StateName, "Strike");
  EXPECT_EQ(driver->TargetValue, 0.0f);

  // The second obstacle's own driver leads back to the first: the chain stops there.
  auto* back = second->gameObject()->AddComponent<AnimatorFloatDriver>();
  back->Target = first;
  second->Driver = back;
  // First fires Driver, Driver fires Second, and Second's new driver asks First again while First
  // is still firing. That call is refused with a log line, which keeps the calls from recursing
  // without end.
  first->Fire();
  EXPECT_TRUE(log().Contains("already firing"));
  // The reset goes back to the name kept from Start, however many swaps the fires have made.
  driver->ResetState(false);
  EXPECT_EQ(second->StateName, "Strike") << "the name it had at Start";
}

}  // namespace
}  // namespace trackway::testing
