/*
 * Drives CheckpointManager through whole runs: a level is loaded and played, the first steer
 * records the start, and crashes, respawns and restarts are then triggered by direct calls or by
 * steering. Most tests check the game state together with what a record brings back, such as
 * runner position, run time, item count and camera view point. A crash arms the manager, and only
 * a steer made after letting go triggers the respawn, so the order of releasing, running frames
 * and pressing matters throughout. Two probe components record how track objects are reset.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "flow/craft/craft_controller.h"
#include "flow/flow_config.h"
#include "flow/run/game_state.h"
#include "flow/run_fixture.h"
#include "platform/core/engine.h"
#include "platform/tween/tween_manager.h"
#include "progress/player_progress.h"
#include "track/hazards/break_apart.h"
#include "track/pickups/pickup.h"

namespace trackway::testing {
namespace {

// Track objects that note the flag of every reset.
class ResetProbe : public TrackObject {
  TRACKWAY_COMPONENT(ResetProbe, TrackObject)

 public:
  std::vector<bool> calls;
  // Does not call the base class, so the probe only records. The list holds one flag per reset in
  // call order, which also reveals a missing or surplus reset.
  void ResetState(bool keepProgress) override { calls.push_back(keepProgress); }
};

// Being a Pickup is the only difference from ResetProbe, so differing flags in the two lists come
// from how pickups are treated.
class PickupProbe : public Pickup {
  TRACKWAY_COMPONENT(PickupProbe, Pickup)

 public:
  std::vector<bool> calls;
  void ResetState(bool keepProgress) override { calls.push_back(keepProgress); }
};

constexpr const char* kCatalogue = R"([{"Name": "n1"}, {"Name": "d1", "DistanceLevel": true}])";
constexpr const char* kObjectives = R"([{"Name": "o1", "Kind": 0}])";

class CheckpointManagerTest : public RunFixture {
 protected:
  // The scene text names both probes by type, so they must be registered before a level that uses
  // them is loaded.
  CheckpointManagerTest() {
    RegisterComponent<ResetProbe>();
    RegisterComponent<PickupProbe>();
  }

  // A normal level on the long straight track, running.
  void RunNormalLevel(const std::string& extraObjects = "") {
    // The catalogue comes first because Play looks the level up by name. StartRunning leaves the
    // right steer pressed, which the tests below rely on when they speak of a held steer.
    LoadCatalogue(kCatalogue, kObjectives);
    LoadRunLevel(kLongLine, false, extraObjects);
    Play("n1");
    StartRunning();
  }
  float RunnerX() { return runner()->transform()->position().x; }
  // Lets go of the steering for a few frames, then steers again.
  void LetGoAndSteer() {
    Steer(true, false);
    RunFrames(5);
    Steer(true, true);
    RunFrames(2);
  }
  // Gives the respawn up to a second to reach the ready state and returns false if it does not, so
  // callers can assert on it.
  bool ReachReady() {
    return RunUntil([&] { return state()->State == GameState::kReady; }, 1.0f);
  }
};

TEST_F(CheckpointManagerTest, TheFirstSteerMakesTheFirstCheckpoint) {
  LoadCatalogue(kCatalogue, kObjectives);
  LoadRunLevel(kLongLine, false);
  Play("n1");
  RunFrames(10);
  CheckpointManager* cm = checkpoints();
  ASSERT_NE(cm, nullptr);
  EXPECT_EQ(cm->Craft, Object::FindObjectOfType<CraftController>());
  EXPECT_EQ(cm->Runner, runner());
  EXPECT_EQ(cm->Camera, Object::FindObjectOfType<FollowCamera>());
  // No checkpoint yet: respawn and restart do nothing.
  cm->Respawn();
  cm->Restart();
  EXPECT_EQ(state()->State, GameState::kReady);
  EXPECT_EQ(cm->FirstRecord, nullptr);

  // The steer that starts the run also records the start. With a single record, first and last are
  // the same object.
  StartRunning();
  ASSERT_NE(cm->FirstRecord, nullptr);
  EXPECT_EQ(cm->FirstRecord, cm->LastRecord);
  EXPECT_EQ(cm->Records.size(), 1u);
  EXPECT_TRUE(cm->StartRecorded);
  EXPECT_EQ(cm->FirstRecord->Spline, track());
  EXPECT_NEAR(cm->FirstRecord->Position.x, 0.0f, 1e-4f);
  // Later steers make no further start checkpoint.
  Steer(true, false);
  RunFrames(3);
  Steer(false, true);
  RunFrames(3);
  EXPECT_EQ(cm->Records.size(), 1u);
}

TEST_F(CheckpointManagerTest, AHeldSteerDoesNotRespawnLettingGoAndSteeringAgainDoes) {
  RunNormalLevel();
  CheckpointManager* cm = checkpoints();
  RunSeconds(1.0f);
  const Vector3 view = cm->Camera->transform()->position();
  cm->OnCrash();
  // The camera is punched toward +x and back, in real time.
  EXPECT_TRUE(TweenManager::IsTweening(cm->Camera->transform()));
  // With game time stopped, a camera that still moves must be driven by real time.
  Time::setTimeScale(0);
  RunFrames(3);
  EXPECT_NE(cm->Camera->transform()->position(), view);
  RunSeconds(0.35f);
  EXPECT_FALSE(TweenManager::IsTweening(cm->Camera->transform()));
  Time::setTimeScale(1);
  EXPECT_EQ(state()->State, GameState::kCrashed);
  // A run starts with 2 lives here. The crash takes one and saves the new count at once, as the
  // next line checks.
  EXPECT_EQ(lives()->Lives(), 1);
  EXPECT_EQ(GameState::Load<int>(flow_config::kLivesKey), 1);
  EXPECT_EQ(stats()->CrashCount(), 1);
  // Armed means a steer may trigger the respawn; Held means the steer from the crash has not been
  // let go yet, which blocks it.
  EXPECT_TRUE(cm->Armed && cm->Held);
  EXPECT_EQ(Object::FindObjectOfType<CraftController>()->CraftState, CraftController::kWrecked);

  // The steer of the moment of the crash is still held.
  RunSeconds(1.5f);
  EXPECT_EQ(state()->State, GameState::kCrashed);
  // The five released frames end the hold, and the new press then respawns and disarms.
  LetGoAndSteer();
  EXPECT_NE(state()->State, GameState::kCrashed);
  EXPECT_FALSE(cm->Armed);
  ASSERT_TRUE(ReachReady());
  EXPECT_NEAR(RunnerX(), cm->FirstRecord->Position.x, 0.01f);
  EXPECT_NEAR(Object::FindObjectOfType<CraftController>()->transform()->localPosition().y, 0.5f, 1e-4f);
}

TEST_F(CheckpointManagerTest, TheHoldCannotEndEarlierThanATenthOfASecondAfterTheCrash) {
  RunNormalLevel();
  CheckpointManager* cm = checkpoints();
  // Nothing is pressed at the moment of the crash, so the hold seen below can only come from the
  // steer made right after it.
  Steer(true, false);
  RunSeconds(0.5f);
  cm->OnCrash();
  // Steering again within 0.1 s of the crash counts as still holding.
  RunFrames(2);
  Steer(true, true);
  RunSeconds(1.0f);
  EXPECT_EQ(state()->State, GameState::kCrashed);
  EXPECT_TRUE(cm->Held);
  LetGoAndSteer();
  EXPECT_TRUE(ReachReady());
}

TEST_F(CheckpointManagerTest, EachRespawnFromTheReadyStateStepsOneCheckpointBack) {
  RunNormalLevel();
  CheckpointManager* cm = checkpoints();
  auto* viewB = Create("ViewB");
  RunSeconds(1.0f);
  // Set after A was recorded and before B, so A carries no view point while B and C carry ViewB.
  cm->Camera->SetCameraPoint(viewB);
  cm->RecordCheckpoint();  // B
  RunSeconds(1.0f);
  cm->RecordCheckpoint();  // C
  // Taken now because the respawns below shorten Records. The gaps of more than 5 units make sure
  // a position check to 0.01 can tell the three apart.
  auto a = cm->Records[0], b = cm->Records[1], c = cm->Records[2];
  ASSERT_LT(a->Position.x + 5.0f, b->Position.x);
  ASSERT_LT(b->Position.x + 5.0f, c->Position.x);
  RunSeconds(0.5f);
  cm->OnCrash();

  // From the crash (state 1) the respawn goes to the last checkpoint.
  cm->Respawn();
  EXPECT_EQ(state()->State, GameState::kRespawning);
  EXPECT_EQ(cm->LastRecord, c);
  EXPECT_NEAR(RunnerX(), c->Position.x, 0.01f);
  ASSERT_TRUE(ReachReady());
  // From the ready state each respawn drops the last checkpoint; the first one stays.
  for (const auto& expected : {b, a, a}) {
    cm->Respawn();
    EXPECT_EQ(cm->LastRecord, expected);
    EXPECT_NEAR(RunnerX(), expected->Position.x, 0.01f);
    ASSERT_TRUE(ReachReady());
  }
  EXPECT_EQ(cm->Records.size(), 1u);
  EXPECT_EQ(cm->Camera->CameraPoint(), nullptr);  // A was made before the view point changed
}

TEST_F(CheckpointManagerTest, TheRespawnRestoresRunTimeItemsAndTheViewPoint) {
  RunNormalLevel();
  CheckpointManager* cm = checkpoints();
  RunSeconds(1.0f);
  stats()->SetItemCount(3);
  auto* view = Create("View");
  cm->Camera->SetCameraPoint(view);
  cm->RecordCheckpoint();
  const float timeAtCheckpoint = stats()->RunTime();
  EXPECT_GT(timeAtCheckpoint, 0.5f);
  // Time, item count and view point all move away from the recorded values, so a respawn that
  // skipped one of them would be noticed.
  RunSeconds(1.0f);
  stats()->SetItemCount(7);
  cm->Camera->SetCameraPoint(nullptr);
  EXPECT_GT(stats()->RunTime(), timeAtCheckpoint + 0.9f);
  cm->OnCrash();
  LetGoAndSteer();
  // Compared exactly: the recorded time is put back as it was, and the frames LetGoAndSteer runs
  // after the steer add nothing to it.
  EXPECT_EQ(stats()->RunTime(), timeAtCheckpoint);
  EXPECT_EQ(stats()->ItemCount(), 3);
  EXPECT_EQ(cm->Camera->CameraPoint(), view);
  // The respawn leaves both steering flags clear.
  EXPECT_FALSE(controls()->LeftPressed);
}

TEST_F(CheckpointManagerTest, RestartGoesBackToTheFirstCheckpointAndForgetsTheOthers) {
  RunNormalLevel();
  CheckpointManager* cm = checkpoints();
  RunSeconds(1.0f);
  cm->RecordCheckpoint();
  stats()->SetItemCount(4);
  stats()->SetExtraCount(2);
  // Called in the middle of a run, with no crash before it.
  cm->Restart();
  EXPECT_EQ(state()->State, GameState::kRespawning);
  EXPECT_EQ(cm->LastRecord, cm->FirstRecord);
  // The list is emptied, but the first record lives on through FirstRecord and LastRecord. After a
  // restart Records[0] is therefore no longer the first record, as the end of this test shows.
  EXPECT_TRUE(cm->Records.empty());
  EXPECT_EQ(stats()->ItemCount(), 0);
  EXPECT_EQ(stats()->ExtraCount(), 0);
  EXPECT_NEAR(RunnerX(), cm->FirstRecord->Position.x, 0.01f);
  ASSERT_TRUE(ReachReady());
  cm->RecordCheckpoint();
  EXPECT_EQ(cm->Records.size(), 1u);
  EXPECT_NE(cm->Records[0], cm->FirstRecord);
}

TEST_F(CheckpointManagerTest, ResetsKeepProgressAsTheCheckpointAllows) {
  RunNormalLevel(R"(,
    {"id": 20, "name": "Gate", "components": [{"type": "ResetProbe"}]},
    {"id": 21, "name": "Coin", "position": [500, 0, 0], "components": [{"type": "PickupProbe", "Kind": 1}]})");
  CheckpointManager* cm = checkpoints();
  auto* gate = GameObject::Find("Gate")->GetComponent<ResetProbe>();
  auto* coin = GameObject::Find("Coin")->GetComponent<PickupProbe>();
  RunSeconds(0.5f);
  // At the first checkpoint only pickups keep their progress.
  cm->OnCrash();
  cm->Respawn();
  // Past the first checkpoint every object keeps it.
  ASSERT_TRUE(ReachReady());
  cm->RecordCheckpoint();
  cm->OnCrash();
  cm->Respawn();
  ASSERT_TRUE(ReachReady());
  // A restart keeps nothing.
  cm->Restart();
  // One entry each for the first respawn, the second respawn and the restart. Crashing and
  // recording a checkpoint add none.
  EXPECT_EQ(gate->calls, (std::vector<bool>{false, true, false}));
  EXPECT_EQ(coin->calls, (std::vector<bool>{true, true, false}));
}

TEST_F(CheckpointManagerTest, ACrashInBuiltinSceneACostsNothing) {
  auto* progress = Create("Progress")->AddComponent<PlayerProgress>();
  RunNormalLevel();
  // Switched on only after the run has started, so the level itself is set up like any normal one.
  GameFlowManager::Instance()->SetSceneAActive(true);
  checkpoints()->OnCrash();
  EXPECT_EQ(state()->State, GameState::kCrashed);
  EXPECT_EQ(lives()->Lives(), 2);
  EXPECT_FALSE(GameState::SaveExists(flow_config::kLivesKey));
  EXPECT_EQ(stats()->CrashCount(), 0);
  // The lifetime count of crashes still grows.
  EXPECT_EQ(progress->GetCrashes(), 1);
}

TEST_F(CheckpointManagerTest, ACrashEndsADistanceOrObjectiveRun) {
  struct Case {
    const char* level;
    bool closed;
  };
  for (const Case& c : {Case{"d1", true}, Case{"o1", false}}) {
    SCOPED_TRACE(c.level);
    // Each case gets a fresh engine, so that objects and counts of the distance run do not leak
    // into the objective run.
    RestartEngine();
    LoadCatalogue(kCatalogue, kObjectives);
    LoadRunLevel(c.closed ? kLoop1000 : kLongLine, c.closed);
    Play(c.level);
    StartRunning();
    RunSeconds(2.0f);
    // Read before the crash, since the check below is that the stage does not change.
    const int stage = stats()->Record()->Stage;
    checkpoints()->OnCrash();
    EXPECT_EQ(state()->State, GameState::kRunOver);
    // The runner is slowed down rather than stopped dead, and no life is taken because the run is
    // over anyway.
    EXPECT_EQ(runner()->RunState, TrackRunner::kDecelerate);
    EXPECT_EQ(stats()->CrashCount(), 1);
    EXPECT_EQ(lives()->Lives(), 2);
    EXPECT_EQ(stats()->Record()->Stage, stage);  // a crash completes no objective
    // No respawn follows, whatever the steering does.
    LetGoAndSteer();
    RunSeconds(1.0f);
    EXPECT_EQ(state()->State, GameState::kRunOver);
    if (c.closed) {
      // The stopped runner on the loop ended and evaluated the run.
      EXPECT_GT(stats()->Record()->BestDistance, 10.0f);
      EXPECT_EQ(stats()->Record()->Crashes, 0);  // -1 when new, plus this run's crash
      EXPECT_TRUE(GameState::SaveExists(LevelDatabase::RecordKey("d1")));
    }
  }
}

TEST_F(CheckpointManagerTest, WithoutLivesASteerDoesNotRespawn) {
  RunNormalLevel();
  lives()->SetLives(0);
  checkpoints()->OnCrash();
  // The count goes below zero, and with -1 lives the steer that would normally respawn has no
  // effect.
  EXPECT_EQ(lives()->Lives(), -1);
  LetGoAndSteer();
  RunSeconds(0.5f);
  EXPECT_EQ(state()->State, GameState::kCrashed);
  // The continue's respawn brings the craft back.
  lives()->UseContinue(true, false);
  checkpoints()->Respawn();
  EXPECT_TRUE(ReachReady());
}

TEST_F(CheckpointManagerTest, ACrashGoesOnWhenTheLivesCannotBeSaved) {
  RunNormalLevel();
  // Set while the path is still free, so that the single error counted below belongs to the save
  // made by the crash.
  lives()->SetLives(3);
  // A folder where the lives file should be: every save of it fails.
  std::filesystem::create_directories(dataDir() + "/" + flow_config::kLivesKey + "/blocked");
  checkpoints()->OnCrash();
  // The life is taken in memory even though the file could not be written.
  EXPECT_EQ(lives()->Lives(), 2);
  EXPECT_EQ(state()->State, GameState::kCrashed);
  EXPECT_EQ(log().Count(LogType::Error, "could not be saved"), 1);
  // The crash finished its work: the respawn brings the craft back.
  LetGoAndSteer();
  EXPECT_TRUE(ReachReady());
}

TEST_F(CheckpointManagerTest, AfterTheFinishTheNextSteerEndsTheRun) {
  RunNormalLevel();
  // The finish is set directly and ArmRespawn called by hand, with the steer from the start still
  // pressed. That held steer must not end the run; only the fresh one does.
  state()->SetState(GameState::kFinished);
  checkpoints()->ArmRespawn();
  RunSeconds(0.5f);
  EXPECT_EQ(state()->State, GameState::kFinished);
  LetGoAndSteer();
  EXPECT_EQ(state()->State, GameState::kRunOver);
}

TEST_F(CheckpointManagerTest, TheWreckBreaksApartWhereTheCraftWasAndGoesAfterSixSeconds) {
  RunNormalLevel();
  CheckpointManager* cm = checkpoints();
  ASSERT_NE(cm->WreckTemplate, nullptr);
  EXPECT_FALSE(cm->WreckTemplate->activeSelf());
  EXPECT_EQ(cm->WreckTemplate->transform()->parent(), state()->transform());
  RunSeconds(1.0f);
  // Read before the crash, as the craft is wrecked by it.
  const Vector3 at = Object::FindObjectOfType<CraftController>()->transform()->position();
  cm->OnCrash();
  auto wrecks = Object::FindObjectsOfType<BreakApart>();
  // Exactly one is found, the wreck of this crash; the inactive template does not turn up in the
  // search.
  ASSERT_EQ(wrecks.size(), 1u);
  EXPECT_EQ(wrecks[0]->transform()->position(), at);
  EXPECT_EQ(wrecks[0]->Lifetime, BreakApart::kLifetime);
  // The checks at 5.8 and 6.2 seconds bracket the lifetime of six seconds. Only the wreck goes;
  // the template stays for the next crash.
  RunSeconds(5.8f);
  EXPECT_EQ(Object::FindObjectsOfType<BreakApart>().size(), 1u);
  RunSeconds(0.4f);
  EXPECT_TRUE(Object::FindObjectsOfType<BreakApart>().empty());
  EXPECT_NE(cm->WreckTemplate, nullptr);
}

}  // namespace
}  // namespace trackway::testing
