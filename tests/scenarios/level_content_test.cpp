/*
 * Loads the demo scenes and checks them at two depths. The catalogue, loop and builtin tests run a
 * single frame and then read what LevelDatabase and the runner hold. The two ridge tests ride the
 * level: Ride holds the steer until the state is running, and LetGoAndSteer then supplies the new
 * press that moves the game on after a crash or the finish.
 */
#include <gtest/gtest.h>

#include <set>

#include "flow/flow_config.h"
#include "flow/run/checkpoint_manager.h"
#include "flow/run/game_state.h"
#include "flow/run/level_database.h"
#include "flow/run/lives_counter.h"
#include "flow/run/track_runner.h"
#include "platform/core/engine.h"
#include "platform/spline/track_spline.h"
#include "support/level_parts.h"

namespace trackway::testing {
namespace {

// The demo level set as the player runs it.
class LevelContentTest : public LevelParts {
 protected:
  void Steer(bool down) { input().SetButton(flow_config::kSteerRightButton, down); }
  // Boots the scene and holds a steer until the run is under way.
  void Ride(const std::string& scene) {
    LoadScene(scene);
    RunFrames(2);
    Steer(true);
    ASSERT_TRUE(RunUntil([&] { return state()->State == GameState::kRunning; }, 2.0f));
  }
  // Ride leaves the button down, so a new press needs a release first. The button is still held
  // when this returns.
  void LetGoAndSteer() {
    Steer(false);
    RunFrames(5);
    Steer(true);
    RunFrames(2);
  }
};

TEST_F(LevelContentTest, TheCatalogueListsGroupsADistanceLevelAnObjectiveLevelAndEachHasItsScene) {
  LoadScene("demo_ridge");
  RunFrames(1);
  LevelDatabase* db = LevelDatabase::Instance();
  ASSERT_NE(db, nullptr);
  for (int group : {0, 1}) {
    int normal = 0;
    for (const auto& level : db->LevelsOfGroup(group))
      if (!level->DistanceLevel) ++normal;
    EXPECT_GE(normal, 1) << group;
  }
  int distance = 0;
  for (const auto& level : db->Levels)
    if (level->DistanceLevel) ++distance;
  // The objective level demo_target has DistanceLevel set as well, so it would add to this count
  // if it were listed in Levels.
  EXPECT_EQ(distance, 1);
  // The distance level is the last of the first group: its best distance opens the second group.
  EXPECT_TRUE(db->LevelsOfGroup(0).back()->DistanceLevel);
  EXPECT_FALSE(db->ObjectiveLevels.empty());

  // The set merges repeated names, so a scene that several lists share is looked up once.
  std::set<std::string> names = {db->BuiltinLevelA->Name, db->BuiltinLevelB->Name};
  for (const auto& level : db->Levels) names.insert(level->Name);
  for (const auto& level : db->ObjectiveLevels) names.insert(level->Name);
  for (const std::string& name : names) EXPECT_TRUE(SceneManager::SceneExists(name)) << name;
  EXPECT_EQ(db->CurrentLevel(), db->FindLevel("demo_ridge"));
}

TEST_F(LevelContentTest, TheObjectiveLevelRunsOnAClosedLoop) {
  LoadScene("demo_target");
  RunFrames(1);
  LevelDatabase* db = LevelDatabase::Instance();
  ASSERT_NE(db->CurrentLevel(), nullptr);
  EXPECT_TRUE(db->CurrentLevel()->ObjectiveLevel);
  EXPECT_TRUE(db->CurrentLevel()->DistanceLevel);
  EXPECT_TRUE(runner()->Spline->closed());
}

TEST_F(LevelContentTest, TheBuiltinScenesMakeTheirLevelsCurrent) {
  for (const char* scene : {flow_config::kBuiltinLevelA, flow_config::kBuiltinLevelB}) {
    // Each pass starts from a restarted engine, so the second scene's current level cannot be left
    // over from the first.
    RestartEngine();
    LoadScene(scene);
    RunFrames(1);
    LevelDatabase* db = LevelDatabase::Instance();
    EXPECT_EQ(db->CurrentLevel(),
              std::string(scene) == flow_config::kBuiltinLevelA ? db->BuiltinLevelA : db->BuiltinLevelB);
  }
}

TEST_F(LevelContentTest, ACrashOnTheRidgeRespawnsAtTheGatePassedLast) {
  Ride("demo_ridge");
  CheckpointManager* cm = checkpoints();
  ASSERT_TRUE(RunUntil([&] { return cm->Records.size() == 2; }, 10.0f));
  // Copied before the crash, so the respawn is compared with the record as it stood then.
  const float gateX = cm->LastRecord->Position.x;
  GameObject* gate = GameObject::Find("Checkpoint1");
  ASSERT_TRUE(gate);
  EXPECT_NEAR(gateX, gate->transform()->position().x, 2.0f);
  // Riding on takes the craft away from the gate; without it the position check after the crash
  // could pass with no respawn.
  RunSeconds(1.0f);
  cm->OnCrash();
  EXPECT_EQ(LivesCounter::Instance()->Lives(), 1);
  LetGoAndSteer();
  // The first new steer only brings the run back to ready; it takes a second one to set it
  // running.
  ASSERT_TRUE(RunUntil([&] { return state()->State == GameState::kReady; }, 1.0f));
  EXPECT_NEAR(runner()->transform()->position().x, gateX, 0.05f);
  // The run goes on from there at the next steer, and the gate passed stays passed.
  LetGoAndSteer();
  ASSERT_TRUE(RunUntil([&] { return state()->State == GameState::kRunning; }, 2.0f));
  RunSeconds(3.0f);
  // Still two after three seconds of riding: the respawn neither drops a record nor adds the same
  // gate again.
  EXPECT_EQ(cm->Records.size(), 2u);
}

TEST_F(LevelContentTest, TheRidgesFinishEndsTheRunAtTheNextSteer) {
  Ride("demo_ridge");
  ASSERT_TRUE(RunUntil([&] { return state()->State == GameState::kFinished; }, 20.0f));
  EXPECT_EQ(checkpoints()->Records.size(), 3u);
  EXPECT_TRUE(checkpoints()->Armed);
  // The steer has been held since Ride, through the finish, so only this release and press counts
  // as the next one.
  LetGoAndSteer();
  EXPECT_EQ(state()->State, GameState::kRunOver);
}

}  // namespace
}  // namespace trackway::testing
