#pragma once
// A small level for the track objects: the game state with the run statistics and lives, a straight track of
// length 1000 along +x over a ground box, the runner with its craft (tagged as the player, a kinematic body
// with a box collider, and the checkpoint manager), the run controller with a row of two shield icons, and
// the steering buttons. Track objects come from the content prefabs, placed by scene text.
#include <string>
#include <string_view>

#include "flow/flow_config.h"
#include "platform/physics/collider.h"
#include "support/level_parts.h"
#include "track/pickups/pickup.h"
#include "ui/hud/life_icon_row.h"

namespace trackway::testing {

class TrackLevel : public LevelParts {
 protected:
  // extraObjects: more object entries (ids from 20 on).
  void LoadLevel(std::string_view extraObjects = "") {
    SceneText scene(R"([
      {"id": 1, "name": "Level", "components": [{"type": "GameState"}, {"type": "RunStats"}, {"type": "LivesCounter"}]},
      {"id": 2, "name": "Track", "components": [{"type": "TrackSpline", "ControlPoints": [[0,0,0],[1000,0,0]]}]},
      {"id": 3, "name": "Runner", "components": [{"type": "TrackRunner", "Spline": {"ref": 2, "type": "TrackSpline"},
        "Craft": {"ref": 4, "type": "CraftController"}}]},
      {"id": 4, "name": "Craft", "parent": 3, "position": [0, 0.5, 0], "tag": "Player", "layer": 11,
        "components": [{"type": "CraftController", "Runner": {"ref": 3, "type": "TrackRunner"},
                        "Checkpoints": {"ref": 4, "type": "CheckpointManager"}, "GroundMask": ["Ground"]},
                       {"type": "CheckpointManager"},
                       {"type": "BoxCollider", "size": [1, 1, 2]},
                       {"type": "Rigidbody", "isKinematic": true, "useGravity": false}]},
      {"id": 5, "name": "Hud", "components": [{"type": "RunController", "LifeIcons": {"ref": 7, "type": "LifeIconRow"}}]},
      {"id": 6, "name": "Controls", "components": [{"type": "SteeringButtons"}]},
      {"id": 7, "name": "Shields", "parent": 5,
        "components": [{"type": "LifeIconRow", "Icons": [{"ref": 8}, {"ref": 9}]}]},
      {"id": 8, "name": "Shield1", "parent": 7, "active": false},
      {"id": 9, "name": "Shield2", "parent": 7, "active": false},
      {"id": 10, "name": "Ground", "layer": 8, "tag": "Ground", "position": [500, -0.5, 0],
        "components": [{"type": "BoxCollider", "size": [1200, 1, 60]}]}])");
    scene.Add(extraObjects);
    LoadSceneOf(scene);
  }

  // One prefab placed in its own scene, with overrides of its Pickup (or other) component fields.
  // sceneName names the scene (a pickup without a current level keys its saved values by it).
  GameObject* Place(const std::string& prefab, const Vector3& at, std::string_view overrides = "",
                    const std::string& type = "Pickup", const std::string& sceneName = "test") {
    SceneText scene;
    scene.Set("name", sceneName);
    scene.Add(Json{{"id", 1}, {"prefab", prefab}, {"position", {at.x, at.y, at.z}}});
    if (!overrides.empty()) scene.SetFields(1, type, overrides);
    auto err = LoadSceneText(scene.Text());
    EXPECT_FALSE(err) << (err ? *err : "");
    return lastPlaced();
  }

  Collider* craftCollider() { return craft()->GetComponent<Collider>(); }
  LifeIconRow* shields() { return Object::FindObjectOfType<LifeIconRow>(); }

  void ShowShields(int n) { shields()->SetCount(n); }
  // The game running without the runner moving: collects and hazards act only while running.
  void SetRunning() { state()->SetState(GameState::kRunning); }
  // The craft touches a trigger (as the physics does when their shapes meet).
  void Touch(GameObject* trigger) {
    for (auto* mb : trigger->GetComponents<MonoBehaviour>()) mb->OnTriggerEnter(craftCollider());
  }

 private:
  // The root of the scene loaded last.
  static GameObject* lastPlaced() {
    Scene* scene = SceneManager::GetSceneAt(SceneManager::sceneCount() - 1);
    if (!scene) return nullptr;
    auto roots = scene->GetRootGameObjects();
    return roots.empty() ? nullptr : roots.front();
  }
};

}  // namespace trackway::testing
