#pragma once
// A small level built as scene text: the game state, a runner on one track spline with its craft, the run
// controller and the steering buttons; tests add objects and game-state fields as they need.
#include <string>
#include <string_view>

#include "flow/craft/craft_controller.h"
#include "flow/flow_config.h"
#include "flow/run/game_state.h"
#include "flow/run/run_controller.h"
#include "flow/run/track_runner.h"
#include "platform/spline/track_spline.h"
#include "support/level_parts.h"

namespace trackway::testing {

// A straight open track of length 1000 along +x.
inline constexpr const char* kLongLine = "[[0,0,0],[1000,0,0]]";
// A closed track of length 1000: out along +x and back.
inline constexpr const char* kLoop1000 = "[[0,0,0],[500,0,0]]";

class LevelFixture : public LevelParts {
 protected:
  LevelFixture() = default;
  // A level fixture over another content folder.
  explicit LevelFixture(std::string contentDir) : LevelParts(std::move(contentDir)) {}

  // points: the spline's control points (a JSON list); gameState: extra fields of the GameState component
  // (",\"DistanceSpeedup\": true"); extraObjects: more object entries (ids from 20 on); trackExtra: extra
  // fields of the spline.
  static SceneText LevelText(const std::string& points, bool closed, std::string_view gameState = "",
                             std::string_view extraObjects = "", std::string_view trackExtra = "") {
    SceneText scene(R"([
      {"id": 1, "name": "Level", "components": [{"type": "GameState"}, {"type": "RunStats"}]},
      {"id": 2, "name": "Track", "components": [{"type": "TrackSpline"}]},
      {"id": 3, "name": "Runner", "components": [{"type": "TrackRunner", "Spline": {"ref": 2, "type": "TrackSpline"},
        "Craft": {"ref": 4, "type": "CraftController"}}]},
      {"id": 4, "name": "Craft", "parent": 3, "position": [0, 0.5, 0],
        "components": [{"type": "CraftController", "Runner": {"ref": 3, "type": "TrackRunner"}}]},
      {"id": 5, "name": "Hud", "components": [{"type": "RunController"}]},
      {"id": 6, "name": "Controls", "components": [{"type": "SteeringButtons"}]}])");
    scene.SetFields(1, "GameState", gameState);
    scene.SetFields(2, "TrackSpline", Json{{"Closed", closed}, {"ControlPoints", Json::parse(points)}});
    scene.SetFields(2, "TrackSpline", trackExtra);
    scene.Add(extraObjects);
    return scene;
  }
  void LoadLevel(const std::string& points, bool closed, std::string_view gameState = "",
                 std::string_view extraObjects = "", std::string_view trackExtra = "",
                 LoadSceneMode mode = LoadSceneMode::Additive) {
    LoadSceneOf(LevelText(points, closed, gameState, extraObjects, trackExtra), mode);
  }

  TrackSpline* track() { return GameObject::Find("Track")->GetComponent<TrackSpline>(); }

  void Steer(bool right, bool down) {
    input().SetButton(right ? flow_config::kSteerRightButton : flow_config::kSteerLeftButton, down);
  }
  // Starts the run without waiting and rides until the runner cruises.
  void RideToCruise() {
    runner()->StartRun();
    ASSERT_TRUE(RunUntil([&] { return runner()->RunState == TrackRunner::kCruise; }, 2.0f));
  }
};

}  // namespace trackway::testing
