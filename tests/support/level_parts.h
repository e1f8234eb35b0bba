#pragma once
// The game fixture with the accessors of a level's parts that the level fixtures and the content rides share:
// the game state, the runner and its craft with the rider, the run controller, the checkpoint manager, the
// run statistics and the lives.
#include "flow/craft/craft_controller.h"
#include "flow/craft/rider.h"
#include "flow/run/checkpoint_manager.h"
#include "flow/run/game_state.h"
#include "flow/run/lives_counter.h"
#include "flow/run/run_controller.h"
#include "flow/run/run_stats.h"
#include "flow/run/track_runner.h"
#include "support/game_fixture.h"
#include "support/scene_text.h"

namespace trackway::testing {

class LevelParts : public GameFixture {
 protected:
  using GameFixture::GameFixture;

  GameState* state() { return GameState::Instance(); }
  TrackRunner* runner() { return Object::FindObjectOfType<TrackRunner>(); }
  CraftController* craft() { return Object::FindObjectOfType<CraftController>(); }
  PlayerRider* rider() { return Object::FindObjectOfType<PlayerRider>(); }
  RunController* controls() { return RunController::Instance(); }
  CheckpointManager* checkpoints() { return Object::FindObjectOfType<CheckpointManager>(); }
  RunStats* stats() { return RunStats::Instance(); }
  LivesCounter* lives() { return LivesCounter::Instance(); }

  // Builds the scene of the text; fails the test on an error.
  void LoadSceneOf(const SceneText& scene, LoadSceneMode mode = LoadSceneMode::Additive) {
    auto err = LoadSceneText(scene.Text(), mode);
    ASSERT_FALSE(err) << *err;
  }
};

}  // namespace trackway::testing
