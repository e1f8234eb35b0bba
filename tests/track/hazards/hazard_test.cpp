/*
 * Checks what hazards and gates do to a run when the craft touches them. Both fixtures place
 * prefabs on the small track level and run a frame before the first touch, so the placed objects
 * have started. Most tests use Touch to bring about the contact; one lets the craft fly through a
 * gate. The results are read from the level's shared run state, shields, lives, statistics and
 * checkpoints.
 */
#include <gtest/gtest.h>

#include "flow/run/level_database.h"
#include "platform/render/renderer.h"
#include "platform/storage/player_prefs.h"
#include "track/hazards/hazard.h"
#include "track/track_level.h"
#include "track/triggers/goal_checkpoint_trigger.h"
#include "ui/hud/tutorial_trigger.h"

namespace trackway::testing {
namespace {

class HazardTest : public TrackLevel {
 protected:
  // The kind is an index into the list, so the list's order has to follow HazardTrigger's
  // constants. Gives null when the prefab could not be placed.
  HazardTrigger* PlaceHazard(int kind, float x) {
    const char* prefabs[] = {"track/hazards/hazard", "track/hazards/counted_hazard",
                             "track/hazards/unshieldable_hazard"};
    GameObject* go = Place(prefabs[kind], Vector3(x, 0, 0));
    return go ? go->GetComponent<HazardTrigger>() : nullptr;
  }
  void Start() {
    LoadLevel();
    RunFrames(1);
  }
};

TEST_F(HazardTest, AShieldTakesTheHitThenTheCraftRecoversThenTheNextHazardCrashes) {
  Start();
  HazardTrigger* first = PlaceHazard(HazardTrigger::kOrdinary, 100);
  HazardTrigger* second = PlaceHazard(HazardTrigger::kOrdinary, 110);
  HazardTrigger* third = PlaceHazard(HazardTrigger::kOrdinary, 120);
  RunFrames(1);
  // Hazards have to be armed before a touch counts, and the frame above sees to that. Without this
  // check a touch that did nothing could pass for one that was ignored.
  ASSERT_TRUE(first->Armed());
  ShowShields(1);
  SetRunning();
  const int livesBefore = lives()->Lives();

  Touch(first->gameObject());
  EXPECT_FALSE(shields()->AnyShown());
  EXPECT_EQ(craft()->HitTime, 2.0f);
  EXPECT_EQ(state()->State, GameState::kRunning);

  // These 30 frames take the recovery clock from 2.0 to about 1.4, so the second touch falls well
  // inside it.
  RunSeconds(1.0f);
  Touch(second->gameObject());  // still recovering: ignored
  EXPECT_EQ(state()->State, GameState::kRunning);
  EXPECT_EQ(lives()->Lives(), livesBefore);

  // The recovery clock falls by the fixed step once per frame of the run: 2.0 lasts 100 frames (3.3 s).
  int frames = 30;
  // The count starts at 30 for the frames already run. The limit of 200 ends the loop if the clock
  // never reaches zero.
  while (craft()->HitTime > 0.0f && frames < 200) {
    RunFrames(1);
    ++frames;
  }
  EXPECT_NEAR(frames, 100, 1);
  // The shield is spent and the recovery over, so nothing is left to stop this hit: it costs one
  // life and counts one crash.
  Touch(third->gameObject());
  EXPECT_EQ(state()->State, GameState::kCrashed);
  EXPECT_EQ(lives()->Lives(), livesBefore - 1);
  EXPECT_EQ(stats()->CrashCount(), 1);
}

TEST_F(HazardTest, TwoShieldsTakeTwoHitsApartFromEachOthersRecovery) {
  Start();
  HazardTrigger* h = PlaceHazard(HazardTrigger::kOrdinary, 100);
  RunFrames(1);
  ShowShields(2);
  SetRunning();
  Touch(h->gameObject());
  EXPECT_EQ(shields()->ShownCount(), 1);
  // One frame more than the 100 that a recovery lasts, so the next touch meets a craft that can be
  // hit again.
  RunFrames(101);
  Touch(h->gameObject());
  EXPECT_EQ(shields()->ShownCount(), 0);
  EXPECT_EQ(state()->State, GameState::kRunning);
  RunFrames(101);
  // The same hazard serves for all three hits, which shows that an absorbed hit does not use it
  // up.
  Touch(h->gameObject());
  EXPECT_EQ(state()->State, GameState::kCrashed);
}

TEST_F(HazardTest, KindTwoIgnoresShieldsAndKindOneCountsOnlyUnabsorbedHits) {
  Start();
  HazardTrigger* counted = PlaceHazard(HazardTrigger::kCounted, 100);
  HazardTrigger* unshieldable = PlaceHazard(HazardTrigger::kUnshieldable, 110);
  RunFrames(1);
  ShowShields(1);
  SetRunning();
  Touch(counted->gameObject());
  EXPECT_EQ(stats()->HazardHits(), 0);  // absorbed
  EXPECT_FALSE(shields()->AnyShown());
  // Ends the recovery at once instead of running 100 frames; otherwise the next touch would be
  // ignored.
  craft()->HitTime = 0.0f;
  Touch(counted->gameObject());
  EXPECT_EQ(stats()->HazardHits(), 1);
  EXPECT_EQ(state()->State, GameState::kCrashed);

  // A fresh level: the unshieldable hazard crashes with a shield shown, counting no hazard hit.
  RestartEngine();
  // The restart ended the engine that held the old level, so the level and the hazard have to be
  // made again and the earlier pointers are not used.
  Start();
  unshieldable = PlaceHazard(HazardTrigger::kUnshieldable, 110);
  RunFrames(1);
  ShowShields(1);
  SetRunning();
  Touch(unshieldable->gameObject());
  EXPECT_EQ(state()->State, GameState::kCrashed);
  // The shield is still there: this kind passes it by and does not spend it.
  EXPECT_TRUE(shields()->AnyShown());
  EXPECT_EQ(stats()->HazardHits(), 0);
}

TEST_F(HazardTest, NothingHappensUnarmedOutsideTheRunOrForOtherColliders) {
  Start();
  // The kind that no shield stops, so a run that goes on can only be due to the condition under
  // test.
  HazardTrigger* h = PlaceHazard(HazardTrigger::kUnshieldable, 100);
  RunFrames(1);
  Touch(h->gameObject());  // state 0
  EXPECT_EQ(state()->State, GameState::kReady);
  SetRunning();
  h->SetArmed(false);
  Touch(h->gameObject());
  EXPECT_EQ(state()->State, GameState::kRunning);
  h->SetArmed(true);
  auto* stone = Create("Stone")->AddComponent<BoxCollider>();
  // Calls the handler directly, because Touch has no way to name another collider.
  h->OnTriggerEnter(stone);
  EXPECT_EQ(state()->State, GameState::kRunning);
}

class GateTest : public TrackLevel {
 protected:
  GoalCheckpointTrigger* PlaceGate(const char* prefab, float x) {
    GameObject* go = Place(prefab, Vector3(x, 0, 0));
    return go ? go->GetComponent<GoalCheckpointTrigger>() : nullptr;
  }
  // The tests compare this pointer, so they notice a swap to another material, not a change of
  // colour within one.
  static Material* MaterialOf(GoalCheckpointTrigger* g) { return g->Renderer->sharedMaterial(); }
};

TEST_F(GateTest, ACheckpointRecordsOnceAsTheCraftPassesAndStaysPassedUntilAFullReset) {
  LoadLevel();
  RunFrames(1);
  GoalCheckpointTrigger* gate = PlaceGate("track/gates/checkpoint", 40);
  RunFrames(1);
  ASSERT_TRUE(gate->Checkpoints);
  // Kept from before the pass, to tell later whether the gate has swapped its material and put it
  // back.
  Material* rest = MaterialOf(gate);
  runner()->StartRun();
  // The craft really flies here, so the recorded position can be checked against the gate at 40.
  // Stopping past 60 makes sure the gate is well behind.
  ASSERT_TRUE(RunUntil([&] { return runner()->transform()->position().x > 60.0f; }, 5.0f));
  ASSERT_EQ(checkpoints()->Records.size(), 1u);
  EXPECT_NEAR(checkpoints()->LastRecord->Position.x, 40.0f, 2.0f);
  EXPECT_FALSE(gate->Collider->enabled());
  EXPECT_NE(MaterialOf(gate), rest);
  EXPECT_TRUE(gate->Animator->GetCurrentAnimatorStateInfo(0).IsName("Reached"));
  EXPECT_TRUE(gate->Sound->isPlaying());

  gate->ResetState(true);  // a respawn past the first checkpoint: only the material returns
  EXPECT_EQ(MaterialOf(gate), rest);
  EXPECT_FALSE(gate->Collider->enabled());
  EXPECT_TRUE(gate->Animator->GetCurrentAnimatorStateInfo(0).IsName("Reached"));
  // The full reset also opens the collider and returns the animator to Rest. It comes after the
  // partial one, which would otherwise have nothing left to show.
  gate->ResetState(false);
  EXPECT_TRUE(gate->Collider->enabled());
  EXPECT_TRUE(gate->Animator->GetCurrentAnimatorStateInfo(0).IsName("Rest"));
}

TEST_F(GateTest, OnADistanceLevelACheckpointRecordsNothingButStillCloses) {
  LoadLevel();
  auto* catalogue = GameObject::Find("Level")->AddComponent<LevelDatabase>();
  auto level = std::make_shared<LevelDefinition>();
  level->Name = "far";
  level->DistanceLevel = true;
  // Set before the gate is placed, so the gate only ever knows a distance level.
  catalogue->SetCurrentLevel(level);
  RunFrames(1);
  GoalCheckpointTrigger* gate = PlaceGate("track/gates/checkpoint", 100);
  RunFrames(1);
  Material* rest = MaterialOf(gate);
  Touch(gate->gameObject());  // gates need no running state
  EXPECT_TRUE(checkpoints()->Records.empty());
  EXPECT_FALSE(gate->Collider->enabled());
  EXPECT_NE(MaterialOf(gate), rest);
  EXPECT_TRUE(gate->Animator->GetCurrentAnimatorStateInfo(0).IsName("Reached"));
}

TEST_F(GateTest, TheFinishEndsTheRunInStateSevenKeepingThePreviousStateAndMarksTheHintsSeen) {
  LoadLevel();
  RunFrames(1);
  GoalCheckpointTrigger* finish = PlaceGate("track/gates/finish", 100);
  RunFrames(1);
  auto* hint = GameObject::Find("Level")->AddComponent<TutorialTrigger>();
  // The hint and its key are set by hand, so the stored key checked below is the one the finish
  // has to write.
  state()->Hints = {hint};
  state()->HintKey = "hints_test";
  SetRunning();
  // A score other than zero, so that the zero found after the finish shows a real change.
  stats()->SetScore(12.0f);
  Touch(finish->gameObject());
  EXPECT_EQ(state()->State, GameState::kFinished);
  EXPECT_EQ(state()->PreviousState, GameState::kRunning);
  EXPECT_EQ(stats()->Score(), 0.0f);  // the run ended with score 0
  EXPECT_TRUE(checkpoints()->Armed);
  EXPECT_TRUE(checkpoints()->Held);
  EXPECT_TRUE(PlayerPrefs::HasKey("hints_test"));
  EXPECT_FALSE(finish->Collider->enabled());

  // Passing again while finished leaves the previous state alone.
  state()->PreviousState = GameState::kReserved;
  // The value just set is a marker: had the second pass entered the finished state again, the
  // previous state would no longer be kReserved.
  Touch(finish->gameObject());
  EXPECT_EQ(state()->State, GameState::kFinished);
  EXPECT_EQ(state()->PreviousState, GameState::kReserved);

  // Only the player passes.
  GoalCheckpointTrigger* other = PlaceGate("track/gates/finish", 200);
  RunFrames(1);
  // Needs a new gate, since the first one's collider is already off. A collider that stays on
  // shows that the gate did not count this as a pass.
  other->OnTriggerEnter(Create("Stone")->AddComponent<BoxCollider>());
  EXPECT_TRUE(other->Collider->enabled());
}

}  // namespace
}  // namespace trackway::testing
