#pragma once
// A small level built from scene text: the game state, a runner on one track spline with its craft, the run
// controller and the steering buttons; tests add objects and game-state fields as they need.
#include <string>

#include "flow/craft_controller.h"
#include "flow/flow_config.h"
#include "flow/game_state.h"
#include "flow/run_controller.h"
#include "flow/track_runner.h"
#include "platform/spline/track_spline.h"
#include "support/game_fixture.h"

namespace trackway::testing {

// A straight open track of length 1000 along +x.
inline constexpr const char* kLongLine = "[[0,0,0],[1000,0,0]]";
// A closed track of length 1000: out along +x and back.
inline constexpr const char* kLoop1000 = "[[0,0,0],[500,0,0]]";

class LevelFixture : public GameFixture {
 protected:
  // gameState: extra fields of the GameState component (",\"DistanceSpeedup\": true"); extraObjects: more
  // object entries, each starting with a comma (ids from 20 on); trackExtra: extra fields of the spline.
  void LoadLevel(const std::string& points, bool closed, const std::string& gameState = "",
                 const std::string& extraObjects = "", const std::string& trackExtra = "",
                 LoadSceneMode mode = LoadSceneMode::Additive) {
    std::string json = R"({"objects": [
      {"id": 1, "name": "Level", "components": [{"type": "GameState")" +
                       gameState + R"(}, {"type": "RunStats"}]},
      {"id": 2, "name": "Track", "components": [{"type": "TrackSpline", "Closed": )" +
                       std::string(closed ? "true" : "false") + R"(, "ControlPoints": )" + points +
                       trackExtra + R"(}]},
      {"id": 3, "name": "Runner", "components": [{"type": "TrackRunner", "Spline": {"ref": 2, "type": "TrackSpline"},
        "Craft": {"ref": 4, "type": "CraftController"}}]},
      {"id": 4, "name": "Craft", "parent": 3, "position": [0, 0.5, 0],
        "components": [{"type": "CraftController", "Runner": {"ref": 3, "type": "TrackRunner"}}]},
      {"id": 5, "name": "Hud", "components": [{"type": "RunController"}]},
      {"id": 6, "name": "Controls", "components": [{"type": "SteeringButtons"}]})" +
                       extraObjects + "]}";
    auto err = LoadSceneText(json, mode);
    ASSERT_FALSE(err) << *err;
  }

  GameState* state() { return GameState::Instance(); }
  TrackRunner* runner() { return Object::FindObjectOfType<TrackRunner>(); }
  RunController* controls() { return RunController::Instance(); }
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
