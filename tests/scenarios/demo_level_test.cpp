// The open demo level ridden from the first steer to the finish: pickups along the start, a shield that takes
// the first hazard, the crash into the counted hazard on the low road, the respawn at the last checkpoint,
// the high road to the finish, the evaluation saved, and a second visit that sees the saved bests.
#include <gtest/gtest.h>

#include "flow/craft/craft_controller.h"
#include "flow/flow_config.h"
#include "flow/run/checkpoint_manager.h"
#include "flow/run/game_state.h"
#include "flow/run/level_database.h"
#include "flow/run/lives_counter.h"
#include "flow/run/run_controller.h"
#include "flow/run/run_stats.h"
#include "flow/run/track_runner.h"
#include "platform/spline/track_spline.h"
#include "progress/player_progress.h"
#include "progress/progress_config.h"
#include "support/level_parts.h"
#include "track/pickups/pickup.h"
#include "ui/hud/life_icon_row.h"

namespace trackway::testing {
namespace {

class DemoLevelTest : public LevelParts {
 protected:
  // The level and, as a level load does, the run statistics begun with the level's record.
  void Visit() {
    LoadScene("demo");
    RunFrames(1);
    auto level = LevelDatabase::Instance()->CurrentLevel();
    ASSERT_TRUE(level && level->Record);
    ASSERT_EQ(level->Name, "demo");
    RunStats::Instance()->BeginLevel(level->Record);
  }
  float X() { return runner()->transform()->position().x; }
  Pickup* Named(const std::string& name) {
    GameObject* go = GameObject::Find(name);
    return go ? go->GetComponent<Pickup>() : nullptr;
  }
  // Where an object of the loaded scene stands.
  static Vector3 PositionOf(const char* name) {
    GameObject* go = GameObject::Find(name);
    EXPECT_TRUE(go) << name;
    return go ? go->transform()->position() : Vector3{};
  }
  // Where the main track meets its two branches: the control point of its first connection.
  static float JunctionX() {
    GameObject* go = GameObject::Find("MainTrack");
    TrackSpline* main = go ? go->GetComponent<TrackSpline>() : nullptr;
    EXPECT_TRUE(main && !main->Connections.empty());
    if (!main || main->Connections.empty()) return 0.0f;
    const int point = main->Connections.front().ControlPoint;
    EXPECT_TRUE(point >= 0 && point < static_cast<int>(main->ControlPoints.size()));
    return point >= 0 && point < static_cast<int>(main->ControlPoints.size())
               ? main->transform()->TransformPoint(main->ControlPoints[static_cast<size_t>(point)]).x
               : 0.0f;
  }
  void Press(const char* button, bool down) { input().SetButton(button, down); }
  // A short steer on the left control, as the player's script gives.
  void Tap() {
    Press(flow_config::kSteerLeftButton, true);
    RunFrames(6);
    Press(flow_config::kSteerLeftButton, false);
  }
};

TEST_F(DemoLevelTest, FromTheFirstSteerToTheFinishAndBack) {
  Visit();
  LifeIconRow* shields = RunController::Instance()->LifeIcons.get();
  ASSERT_TRUE(shields);
  ASSERT_EQ(shields->ShownCount(), 1);
  const int lives = LivesCounter::Instance()->Lives();
  const int coins = PlayerProgress::Instance()->GetCoins();

  // Start: the first steer makes the first checkpoint and starts the run.
  RunSeconds(1.0f);
  Tap();
  ASSERT_TRUE(RunUntil([&] { return state()->State == GameState::kRunning; }, 1.0f));
  EXPECT_EQ(checkpoints()->Records.size(), 1u);

  // The first hazard takes the shield; the pickups of the start follow.
  ASSERT_TRUE(RunUntil([&] { return !shields->AnyShown(); }, 3.0f));
  EXPECT_EQ(state()->State, GameState::kRunning);
  EXPECT_GT(Object::FindObjectOfType<CraftController>()->HitTime, 0.0f);
  ASSERT_TRUE(RunUntil([&] { return X() > PositionOf("Item2").x + 2.0f; }, 3.0f));
  EXPECT_EQ(stats()->ItemCount(), 3);
  EXPECT_EQ(PlayerProgress::Instance()->GetCoins(), coins + 20);
  EXPECT_EQ(LivesCounter::Instance()->Lives(), lives + 1);
  for (const char* name : {"Item", "SoundItem", "ExtraLife", "Token", "SlowMotion"}) {
    ASSERT_TRUE(Named(name)) << name;
    EXPECT_TRUE(Named(name)->Collected) << name;
  }
  EXPECT_TRUE(Object::FindObjectOfType<CraftController>()->SlowMotionActive);

  // The checkpoint after the drop, then the low road into the counted hazard: a crash, one life.
  ASSERT_TRUE(RunUntil([&] { return state()->State == GameState::kCrashed; }, 8.0f));
  EXPECT_EQ(runner()->Spline->gameObject()->name(), "LowRoad");
  EXPECT_EQ(LivesCounter::Instance()->Lives(), lives);
  EXPECT_EQ(stats()->HazardHits(), 1);
  EXPECT_EQ(stats()->CrashCount(), 1);
  ASSERT_EQ(checkpoints()->Records.size(), 2u);
  const float checkpointX = checkpoints()->LastRecord->Position.x;
  EXPECT_NEAR(checkpointX, PositionOf("Checkpoint1").x, 2.0f);

  // A steer once the hold is over respawns at the last checkpoint; items and time return to it. The taken
  // pickups stay taken, except run items and extra lives, which come back; fleeting items and trap triggers
  // are gone.
  RunSeconds(0.8f);
  Tap();
  ASSERT_TRUE(RunUntil([&] { return state()->State == GameState::kReady; }, 2.0f));
  EXPECT_EQ(checkpoints()->LastRecord, checkpoints()->Records.back());
  EXPECT_NEAR(X(), checkpointX, 0.5f);
  EXPECT_EQ(stats()->ItemCount(), 3);
  EXPECT_FALSE(Named("Item")->Collected);
  EXPECT_FALSE(Named("ExtraLife")->Collected);
  EXPECT_TRUE(Named("SlowMotion")->Collected);
  EXPECT_TRUE(Named("Token")->Collected);
  EXPECT_TRUE(Named("CoinBundleA")->Collected);
  EXPECT_FALSE(Named("FleetingItem"));
  EXPECT_FALSE(Named("TrapTrigger"));

  // The second pass: a short hold to the far side before the junction, the high road, the finish.
  RunSeconds(1.0f);
  Tap();
  Press(flow_config::kSteerRightButton, true);
  ASSERT_TRUE(RunUntil([&] { return X() >= JunctionX() - 10.0f; }, 2.0f));
  Press(flow_config::kSteerRightButton, false);
  ASSERT_TRUE(RunUntil([&] { return state()->State == GameState::kFinished; }, 8.0f));
  EXPECT_EQ(runner()->Spline->gameObject()->name(), "HighRoad");
  EXPECT_EQ(state()->PreviousState, GameState::kRunning);
  EXPECT_EQ(checkpoints()->Records.size(), 3u);
  EXPECT_TRUE(checkpoints()->Armed);

  // Evaluated at the finish and saved half a second later.
  auto record = stats()->Record();
  EXPECT_EQ(record->BestCount, 3.0f);
  EXPECT_EQ(stats()->PreviousBestCount(), 0.0f);
  RunSeconds(0.6f);
  EXPECT_TRUE(GameState::SaveExists(LevelDatabase::RecordKey("demo")));
  // A steer after letting go ends the finished run.
  RunSeconds(0.5f);
  Tap();
  EXPECT_EQ(state()->State, GameState::kRunOver);

  // The next visit sees the saved bests, and the taken coin bundles are gone at Start.
  engine().Quit();
  RestartEngine();
  LoadScene("demo");
  Ref<Pickup> bundleA = Named("CoinBundleA");
  Ref<Pickup> item = Named("Item");
  ASSERT_TRUE(bundleA);
  RunFrames(1);
  EXPECT_FALSE(bundleA);
  EXPECT_TRUE(item);
  auto level = LevelDatabase::Instance()->CurrentLevel();
  ASSERT_TRUE(level && level->Record);
  EXPECT_EQ(level->Record->BestCount, 3.0f);
  EXPECT_EQ(PlayerProgress::Instance()->GetCoins(), coins + 20);
}

}  // namespace
}  // namespace trackway::testing
