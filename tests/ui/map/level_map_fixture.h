#pragma once
// A level map in a scene of its own: the catalogue (group 0: the ordinary level m0, the distance level m1
// with an opening requirement of 300, the ordinary levels m2 and m3; group 1: n0), a straight map path of 200
// units along z, node prefabs of slot lengths 10 (ordinary) and 14 (distance), and the menu holding the path
// builder (start offset 5, gap 2), the scroller, a pick camera and the optional extra objects of a test.
#include <string>

#include "flow/run/level_database.h"
#include "flow/screens/game_flow_manager.h"
#include "platform/core/game_object.h"
#include "progress/player_progress.h"
#include "support/flow_support.h"
#include "support/game_fixture.h"
#include "ui/hud/message_screen.h"
#include "ui/map/level_map_menu.h"
#include "ui/map/level_map_node.h"
#include "ui/map/level_path_builder.h"
#include "ui/map/map_scroller.h"

namespace trackway::testing {

class LevelMapFixture : public GameFixture {
 protected:
  // A node prefab (inactive, so it is only a template) with its labels, plate, connector and locked hint.
  static std::string NodePrefab(int id, const std::string& name, float length) {
    const auto ref = [&](int offset) { return std::to_string(id + offset); };
    return R"({"id": )" + ref(0) + R"(, "name": ")" + name + R"(", "active": false, "components": [
        {"type": "BoxCollider", "size": [2, 2, )" +
           std::to_string(length) + R"(]},
        {"type": "LevelMapNode", "nameLabel": {"ref": )" +
           ref(1) + R"(, "type": "TextMesh"},
         "bestLabel": {"ref": )" +
           ref(2) + R"(, "type": "TextMesh"}, "requirementPlate": {"ref": )" + ref(3) + R"(},
         "requirementLabel": {"ref": )" +
           ref(4) + R"(, "type": "TextMesh"},
         "unlockEffect": {"ref": )" +
           ref(6) + R"(}, "lockedHint": {"ref": )" + ref(7) + R"(, "type": "TutorialTrigger"}}]},
      {"id": )" +
           ref(1) + R"(, "name": "Name", "parent": )" + ref(0) + R"(, "components": [{"type": "TextMesh"}]},
      {"id": )" +
           ref(2) + R"(, "name": "Best", "parent": )" + ref(0) + R"(, "components": [{"type": "TextMesh"}]},
      {"id": )" +
           ref(3) + R"(, "name": "Plate", "parent": )" + ref(0) + R"(, "active": false},
      {"id": )" +
           ref(4) + R"(, "name": "Requirement", "parent": )" + ref(0) + R"(, "active": false,
       "components": [{"type": "TextMesh"}, {"type": "BoxCollider", "enabled": false}]},
      {"id": )" +
           ref(5) + R"(, "name": "Connector", "parent": )" + ref(0) +
           R"(, "components": [{"type": "NodeConnector"}]},
      {"id": )" +
           ref(6) + R"(, "name": "UnlockEffect", "parent": )" + ref(0) + R"(, "active": false},
      {"id": )" +
           ref(7) + R"(, "name": "LockedHint", "parent": )" + ref(0) + R"(, "active": false,
       "components": [{"type": "TutorialTrigger", "text": "locked"}]})";
  }

  // A map item under the map at (x, 0, -20) with its price tag (id + 1) and the tag's marker (id + 2), with a
  // leading comma.
  static std::string MapItem(int id, const std::string& name, float x, int price, int kind = 0) {
    const std::string self = std::to_string(id), tag = std::to_string(id + 1);
    return R"(,
    {"id": )" +
           self + R"(, "name": ")" + name + R"(", "parent": 5, "position": [)" + std::to_string(x) +
           R"(, 0, -20], "components": [{"type": "UnlockableMapItem", "price": )" + std::to_string(price) +
           R"(, "kind": )" + std::to_string(kind) + R"(}]},
    {"id": )" +
           tag + R"(, "name": ")" + name + R"(Tag", "parent": )" + self +
           R"(, "components": [{"type": "PriceTag"}]},
    {"id": )" +
           std::to_string(id + 2) + R"(, "name": ")" + name + R"(Marker", "parent": )" + tag +
           R"(, "components": [{"type": "LevelMapDataComponent"}]})";
  }

  // The scene; `extra` holds further objects (with a leading comma), `menuFields` further menu fields.
  static std::string MapScene(const std::string& extra = "", const std::string& menuFields = "") {
    return R"({"objects": [
      {"id": 1, "name": "Progress", "components": [{"type": "PlayerProgress"}, {"type": "GoalTracker",
        "Goals": [{"Id": 0}, {"Id": 1}, {"Id": 2}, {"Id": 3}]}]},
      {"id": 2, "name": "Catalogue", "components": [{"type": "LevelDatabase", "Levels": [
        {"Name": "m0", "DisplayName": "Meadow", "Kind": 0}, {"Name": "m1", "DisplayName": "Long", "Kind": 0,
         "DistanceLevel": true, "UnlockCost": 300},
        {"Name": "m2", "DisplayName": "Marsh", "Kind": 0}, {"Name": "m3", "DisplayName": "Moor", "Kind": 0},
        {"Name": "n0", "Kind": 1}], "ObjectiveLevels": []}]},
      {"id": 3, "name": "Path", "components": [{"type": "TrackSpline", "ControlPoints": [[0, 0, 0], [0, 0, 200]]}]},
      {"id": 4, "name": "Menu", "components": [{"type": "MenuScreen", "currentMap": {"ref": 5, "type": "LevelMapMenu"}}]},
      {"id": 5, "name": "LevelMap", "components": [{"type": "LevelMapMenu",
        "pathBuilder": {"ref": 6, "type": "LevelPathBuilder"}, "scroller": {"ref": 7, "type": "MapScroller"},
        "pickCamera": {"ref": 8, "type": "Camera"}, "pickLayers": -1)" +
           menuFields + R"(}]},
      {"id": 6, "name": "Builder", "parent": 5, "components": [{"type": "LevelPathBuilder", "group": 0,
        "spline": {"ref": 3, "type": "TrackSpline"}, "startOffset": 5, "gap": 2,
        "nodePrefabs": [{"ref": 20}, {"ref": 30}]}]},
      {"id": 7, "name": "Rig", "components": [{"type": "MapScroller", "spline": {"ref": 3, "type": "TrackSpline"},
        "menuScreen": {"ref": 4, "type": "MenuScreen"}}]},
      {"id": 8, "name": "PickCamera", "position": [0, 30, 10], "rotation": [90, 0, 0], "components": [{"type": "Camera"}]},
      )" + NodePrefab(20, "OrdinaryNode", 10) +
           ",\n" + NodePrefab(30, "DistanceNode", 14) + extra + "]}";
  }

  // Loads the scene; `prepare` runs after every object woke and before anything started.
  void Load(const std::string& scene, const std::function<void()>& prepare = {}) {
    MakeBareFlowManager();
    auto err = LoadSceneText(scene);
    ASSERT_FALSE(err) << *err;
    if (prepare) prepare();
    RunFrames(2);
  }

  LevelDatabase* levels() { return LevelDatabase::Instance(); }
  LevelProgressRecord& record(const std::string& name) { return *levels()->FindLevel(name)->Record; }
  // Levels m0..m(n-1) unlocked, the rest locked.
  void UnlockFirst(int n) {
    const char* names[] = {"m0", "m1", "m2", "m3"};
    for (int i = 0; i < 4; ++i) record(names[i]).Unlocked = i < n;
  }
  LevelMapMenu* map() { return GameObject::Find("LevelMap")->GetComponent<LevelMapMenu>(); }
  LevelPathBuilder* builder() { return GameObject::Find("Builder")->GetComponent<LevelPathBuilder>(); }
  MapScroller* rig() { return GameObject::Find("Rig")->GetComponent<MapScroller>(); }
  LevelMapNode* node(const std::string& level) { return builder()->FindNode(level); }
  PlayerProgress* progress() { return PlayerProgress::Instance(); }
};

}  // namespace trackway::testing
