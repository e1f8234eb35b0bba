#pragma once
// A level with everything a run needs around the craft: the game state with the run statistics and the lives,
// a runner on one track spline, the craft with its checkpoint manager, the follow camera, the run controller
// and the steering buttons; and, persistent, the screen flow (the game panel current) and a level catalogue
// read from scene data.
#include <string>

#include "flow/camera/follow_camera.h"
#include "flow/level_fixture.h"
#include "flow/run/checkpoint_manager.h"
#include "flow/run/level_database.h"
#include "flow/run/lives_counter.h"
#include "flow/run/run_stats.h"
#include "flow/screens/game_flow_manager.h"
#include "support/flow_support.h"
#include "ui/menu/screen_panel.h"

namespace trackway::testing {

class RunFixture : public LevelFixture {
 protected:
  // The name of the scene that LoadRunLevel loads.
  static constexpr const char* kRunLevelScene = "run_level";

  // The catalogue with the given list entries (JSON arrays of level objects), and the flow manager in the
  // game.
  void LoadCatalogue(const std::string& levels, const std::string& objectives = "[]") {
    SceneText scene(R"([{"id": 1, "name": "Catalogue", "components": [{"type": "LevelDatabase"}]}])");
    scene.SetFields(1, "LevelDatabase",
                    Json{{"Levels", Json::parse(levels)}, {"ObjectiveLevels", Json::parse(objectives)}});
    LoadSceneOf(scene);
    if (!GameFlowManager::Instance()) {
      // No start scenes: the menu the run leaves for is one panel made here.
      auto* flow = MakeBareFlowManager();
      flow->CurrentPanel = flow->PendingPanel = GameFlowManager::kGamePanel;
      flow->InGame = true;
      flow->LevelSceneLoaded = false;
      Create("Menu")->AddComponent<ScreenPanel>();
    }
  }

  // extraObjects: more object entries (ids from 20 on); lives: fields of the LivesCounter; hud: fields of the
  // RunController.
  void LoadRunLevel(const std::string& points, bool closed, std::string_view extraObjects = "",
                    std::string_view lives = "", std::string_view hud = "") {
    SceneText scene(R"([
      {"id": 1, "name": "Level", "components": [{"type": "GameState"}, {"type": "RunStats"}, {"type": "LivesCounter"}]},
      {"id": 2, "name": "Track", "components": [{"type": "TrackSpline"}]},
      {"id": 3, "name": "Runner", "components": [{"type": "TrackRunner", "Spline": {"ref": 2, "type": "TrackSpline"},
        "Craft": {"ref": 4, "type": "CraftController"}}]},
      {"id": 4, "name": "Craft", "parent": 3, "position": [0, 0.5, 0],
        "components": [{"type": "CraftController", "Runner": {"ref": 3, "type": "TrackRunner"},
                        "Checkpoints": {"ref": 4, "type": "CheckpointManager"}},
                       {"type": "CheckpointManager"}]},
      {"id": 5, "name": "Hud", "components": [{"type": "RunController"}]},
      {"id": 6, "name": "Controls", "components": [{"type": "SteeringButtons"}]},
      {"id": 7, "name": "CameraRig", "components": [{"type": "FollowCamera"}]}])");
    scene.SetFields(1, "LivesCounter", lives);
    scene.SetFields(5, "RunController", hud);
    scene.SetFields(2, "TrackSpline", Json{{"Closed", closed}, {"ControlPoints", Json::parse(points)}});
    scene.Add(extraObjects);
    scene.Set("name", kRunLevelScene);
    LoadSceneOf(scene);
  }

  // The level becomes current and the run statistics take its record, as a level load does.
  void Play(const std::string& name) {
    LevelDatabase* db = LevelDatabase::Instance();
    ASSERT_NE(db, nullptr);
    auto level = db->FindLevel(name);
    ASSERT_NE(level, nullptr) << name;
    db->SetCurrentLevel(level);
    GameFlowManager::Instance()->SetCurrentLevelName(name);
    ASSERT_NE(RunStats::Instance(), nullptr);
    RunStats::Instance()->BeginLevel(level->Record);
  }

  LevelDatabase* db() { return LevelDatabase::Instance(); }

  // Holds a steer until the run is under way (the first steer also makes the first checkpoint).
  void StartRunning() {
    Steer(true, true);
    ASSERT_TRUE(RunUntil([&] { return state()->State == GameState::kRunning; }, 2.0f));
  }
};

}  // namespace trackway::testing
