#pragma once
// A run level with the whole HUD of the run controller: the run group, the pause panel with two
// objective-info sub-panels (kinds 3 and 4), the three result panels, the options group, the continue panel,
// the objective start panel, the finish prompt, the distance, best and objective texts, the popup, the HUD
// layout, the normal-level marker, the level-name text, the four mixer snapshots, a shield row, and a main
// camera under the camera rig. The catalogue holds a normal, a distance and an objective level.
#include <functional>
#include <string>

#include "flow/run/run_controller.h"
#include "flow/run_fixture.h"
#include "flow/screens/game_flow_manager.h"
#include "platform/audio/audio_mixer.h"
#include "platform/render/camera.h"
#include "platform/storage/resources.h"
#include "ui/hud/hud_widgets.h"

namespace trackway::testing {

inline constexpr const char* kHudObjects = R"(
  {"id": 20, "name": "RunGroup"},
  {"id": 21, "name": "PausePanel", "active": false, "components": [{"type": "PanelBase"}]},
  {"id": 22, "name": "Info3", "parent": 21, "components": [{"type": "ObjectiveInfoPanel", "ObjectiveKind": 3}]},
  {"id": 23, "name": "Info4", "parent": 21, "components": [{"type": "ObjectiveInfoPanel", "ObjectiveKind": 4}]},
  {"id": 24, "name": "NormalResult", "active": false, "components": [{"type": "PanelBase"}]},
  {"id": 25, "name": "DistanceResult", "active": false, "components": [{"type": "PanelBase"}]},
  {"id": 26, "name": "ObjectiveResult", "active": false, "components": [{"type": "PanelBase"}]},
  {"id": 27, "name": "Options", "active": false},
  {"id": 28, "name": "ContinuePanel", "active": false, "components": [{"type": "PanelBase"}]},
  {"id": 29, "name": "ObjectiveStart", "active": false},
  {"id": 30, "name": "FinishPrompt"},
  {"id": 31, "name": "DistanceText", "components": [{"type": "Text"}]},
  {"id": 32, "name": "BestText", "components": [{"type": "Text"}]},
  {"id": 33, "name": "ObjectiveGroup"},
  {"id": 34, "name": "ObjectiveText", "parent": 33, "components": [{"type": "Text"}]},
  {"id": 35, "name": "ObjectiveBestText", "components": [{"type": "Text"}]},
  {"id": 36, "name": "Popup", "components": [{"type": "PopupText", "Label": {"ref": 36, "type": "Text"}}, {"type": "Text"}]},
  {"id": 37, "name": "Layout", "components": [{"type": "HudModeLayout"}]},
  {"id": 38, "name": "NormalMarker"},
  {"id": 39, "name": "LevelName", "components": [{"type": "Text"}]},
  {"id": 40, "name": "MainCamera", "parent": 7, "tag": "MainCamera", "position": [0, 3, -8],
   "components": [{"type": "Camera"}]},
  {"id": 41, "name": "Shields", "components": [{"type": "LifeIconRow", "Icons": [{"ref": 42}, {"ref": 43}, {"ref": 44}]}]},
  {"id": 42, "name": "Shield1", "parent": 41}, {"id": 43, "name": "Shield2", "parent": 41},
  {"id": 44, "name": "Shield3", "parent": 41})";

inline constexpr const char* kHudFields = R"(
  "RunGroup": {"ref": 20}, "PausePanel": {"ref": 21}, "NormalResultPanel": {"ref": 24},
  "DistanceResultPanel": {"ref": 25}, "ObjectiveResultPanel": {"ref": 26}, "OptionsGroup": {"ref": 27},
  "ContinuePanel": {"ref": 28}, "ObjectiveStartPanel": {"ref": 29}, "FinishPrompt": {"ref": 30},
  "DistanceText": {"ref": 31, "type": "Text"}, "BestText": {"ref": 32, "type": "Text"},
  "ObjectiveText": {"ref": 34, "type": "Text"}, "ObjectiveBestText": {"ref": 35, "type": "Text"},
  "PopupMessage": {"ref": 36, "type": "PopupText"}, "HudLayout": {"ref": 37, "type": "HudModeLayout"},
  "NormalLevelMarker": {"ref": 38, "type": "Transform"}, "LevelNameText": {"ref": 39, "type": "Text"},
  "LifeIcons": {"ref": 41, "type": "LifeIconRow"},
  "SnapshotRun": {"resource": "flow/game#Gameplay"}, "SnapshotPause": {"resource": "flow/game#Paused"},
  "SnapshotCrash": {"resource": "flow/game#Crash"}, "SnapshotRespawn": {"resource": "flow/game#Respawn"})";

inline constexpr const char* kHudCatalogue =
    R"([{"Name": "n1", "DisplayName": "Normal One"}, {"Name": "n2"},
        {"Name": "d1", "DisplayName": "Distance One", "DistanceLevel": true}])";
inline constexpr const char* kHudObjectives = R"([{"Name": "o1", "Kind": 0}, {"Name": "o2", "Kind": 2}])";

class RunHudFixture : public RunFixture {
 protected:
  // A level of the catalogue (n1, d1, o1 ...) on a long straight track, current, with the HUD.
  void LoadHudLevel(const std::string& level, std::string_view lives = "", std::string_view extra = "") {
    LoadCatalogue(kHudCatalogue, kHudObjectives);
    std::string objects = kHudObjects;
    objects += extra;
    LoadRunLevel(kLongLine, false, objects, lives, kHudFields);
    Play(level);
  }

  RunController* rc() { return RunController::Instance(); }
  GameFlowManager* flow() { return GameFlowManager::Instance(); }
  AudioMixer* mixer() { return Resources::Load<AudioMixer>("flow/game"); }
  // An object of the loaded scenes by name, inactive ones included.
  static GameObject* Obj(const std::string& name) {
    std::function<GameObject*(Transform*)> walk = [&](Transform* t) -> GameObject* {
      if (t->gameObject()->name() == name) return t->gameObject();
      for (int i = 0; i < t->childCount(); ++i)
        if (GameObject* found = walk(t->GetChild(i))) return found;
      return nullptr;
    };
    for (int s = 0; s < SceneManager::sceneCount(); ++s)
      for (GameObject* root : SceneManager::GetSceneAt(s)->GetRootGameObjects())
        if (GameObject* found = walk(root->transform())) return found;
    return nullptr;
  }
  bool Shown(const char* name) {
    GameObject* o = Obj(name);
    return o && o->activeSelf();
  }
  // The name of the snapshot asked for last, or "" when none was asked for since the mark.
  std::string SnapshotSince(size_t mark) {
    const auto& t = mixer()->transitions();
    return t.size() > mark ? t.back().snapshot : std::string();
  }
  std::string Text(const char* name) {
    GameObject* o = Obj(name);
    auto* t = o ? o->GetComponent<trackway::Text>() : nullptr;
    return t ? t->text() : std::string("<none>");
  }
};

}  // namespace trackway::testing
