#pragma once
// A level with the player's whole craft, built as scene text: the game state, a runner on a straight open
// track along +x, the craft (a child of the runner at local (0, 0.5, 0)) with its model, rider, side and air
// probes and audio, the carrier, the stunt picker, the run controller, and the ground objects a test adds.
// The runner faces +x, so the craft's right is world -z and its left (where the left side probe sits) +z.
// The rider has its jet (with dust and spray), steering flare, body and the body's two anchors.
#include <fmt/format.h>

#include <string>
#include <string_view>

#include "flow/craft/craft_audio.h"
#include "flow/craft/craft_controller.h"
#include "flow/craft/rider.h"
#include "flow/craft/stunt_picker.h"
#include "flow/flow_config.h"
#include "flow/run/game_state.h"
#include "flow/run/run_controller.h"
#include "flow/run/track_runner.h"
#include "support/level_parts.h"

namespace trackway::testing {

// One stunt entry as scene data.
inline std::string Stunt(const char* name, int kind, int angle, int value, float weight, float speed = 1.0f) {
  return fmt::format(
      R"({{"Name": "{}", "Kind": {}, "TotalAngle": {}, "Value": {}, "Weight": {}, "SpeedFraction": {}}})",
      name, kind, angle, value, weight, speed);
}

// A ground quad facing up on the Ground layer, from x0 to x1 and z0 to z1 at height y (rising to y1 at x1).
inline std::string Quad(int id, const char* name, float x0, float x1, float z0, float z1, float y,
                        const char* tag = "", float y1 = -1000.0f) {
  if (y1 == -1000.0f) y1 = y;
  std::string tagField = *tag ? fmt::format(R"("tag": "{}", )", tag) : "";
  return fmt::format(
      R"(,{{"id": {}, "name": "{}", {}"layer": 8, "components": [{{"type": "MeshCollider",
          "vertices": [[{},{},{}],[{},{},{}],[{},{},{}],[{},{},{}]], "triangles": [0,1,2,0,2,3]}}]}})",
      id, name, tagField, x0, y, z0, x0, y, z1, x1, y1, z1, x1, y1, z0);
}

// A box on the Ground layer (a wall).
inline std::string Box(int id, const char* name, Vector3 center, Vector3 size) {
  return fmt::format(R"(,{{"id": {}, "name": "{}", "layer": 8, "components": [{{"type": "BoxCollider",
      "center": [{},{},{}], "size": [{},{},{}]}}]}})",
                     id, name, center.x, center.y, center.z, size.x, size.y, size.z);
}

class CraftFixture : public LevelParts {
 protected:
  // grounds: object entries (ids from 60 on); entries: the stunt list (entries joined by commas).
  void LoadCraftLevel(std::string_view grounds, const std::string& entries = Stunt("Tuck", 0, 0, 0, 1.0f)) {
    SceneText scene(R"([
      {"id": 1, "name": "Level", "components": [{"type": "GameState"}, {"type": "RunStats"}]},
      {"id": 2, "name": "Track", "components": [{"type": "TrackSpline", "Closed": false, "ControlPoints": [[0,0,0],[1000,0,0]]}]},
      {"id": 3, "name": "Runner", "components": [{"type": "TrackRunner", "Spline": {"ref": 2, "type": "TrackSpline"},
        "Craft": {"ref": 4, "type": "CraftController"}}, {"type": "ItemModelApplier"}]},
      {"id": 4, "name": "Craft", "parent": 3, "position": [0, 0.5, 0], "components": [
        {"type": "CraftController", "GroundMask": ["Ground"], "Runner": {"ref": 3, "type": "TrackRunner"},
         "Rider": {"ref": 6, "type": "PlayerRider"}, "Follower": {"ref": 13, "type": "TrackFollower"},
         "Model": {"ref": 5}, "Audio": {"ref": 4, "type": "CraftAudio"}, "SideProbeRight": {"ref": 7},
         "SideProbeLeft": {"ref": 8}, "AirProbeFront": {"ref": 9}, "AirProbeBack": {"ref": 10}},
        {"type": "CraftAudio"}]},
      {"id": 5, "name": "Model", "parent": 4, "components": [{"type": "MeshRenderer", "materials": [{"resource": "flow/craft"}]}]},
      {"id": 6, "name": "Rider", "parent": 4, "components": [{"type": "Animator", "controller": {"resource": "flow/rider"}},
        {"type": "PlayerRider", "Animator": {"ref": 6, "type": "Animator"}, "JetObject": {"ref": 11},
         "SteerObject": {"ref": 20}, "Body": {"ref": 17}, "FinishAnchor": {"ref": 19}, "RideAnchor": {"ref": 18},
         "DustEffect": {"ref": 15, "type": "ParticleSystem"}, "SprayEffect": {"ref": 16, "type": "ParticleSystem"},
         "AttachmentPrefab": {"resource": "flow/rider_trail"}, "BoostEffectPrefab": {"resource": "flow/boost_effect"},
         "Runner": {"ref": 3, "type": "TrackRunner"}, "Craft": {"ref": 4, "type": "CraftController"}}]},
      {"id": 7, "name": "SideProbeRight", "parent": 4, "position": [1.2, 0, 0]},
      {"id": 8, "name": "SideProbeLeft", "parent": 4, "position": [-1.2, 0, 0]},
      {"id": 9, "name": "AirProbeFront", "parent": 3},
      {"id": 10, "name": "AirProbeBack", "parent": 3},
      {"id": 11, "name": "Jet", "parent": 4, "position": [0, 0.2, -0.9], "components": [{"type": "MeshRenderer"}]},
      {"id": 15, "name": "Dust", "parent": 11, "components": [{"type": "ParticleSystem"}]},
      {"id": 16, "name": "Spray", "parent": 11, "components": [{"type": "ParticleSystem"}]},
      {"id": 18, "name": "RideAnchor", "parent": 6, "position": [0, 0.6, 0]},
      {"id": 17, "name": "Body", "parent": 18},
      {"id": 19, "name": "FinishAnchor", "parent": 4, "position": [0, 1.2, -0.6]},
      {"id": 20, "name": "SteerFlare", "parent": 11, "active": false},
      {"id": 12, "name": "Hud", "components": [{"type": "RunController"}]},
      {"id": 13, "name": "Carrier", "components": [{"type": "TrackFollower"}]},
      {"id": 14, "name": "Stunts", "components": [{"type": "StuntPicker",
        "DefaultEntry": {"Name": "Plain", "Kind": 9}, "NoSpinEntry": {"Name": "None", "Kind": 8},
        "Entries": []}]}])");
    scene.SetFields(14, "StuntPicker", Json{{"Entries", ObjectEntries(entries)}});
    scene.Add(grounds);
    LoadSceneOf(scene);
    RunFrames(1);
  }

  // Game state 4 with the anchor held still (the runner's own update off), so that only the craft moves.
  void HoldAnchorAndRun() {
    runner()->setEnabled(false);
    state()->SetState(GameState::kRunning);
  }

  StuntPicker* picker() { return StuntPicker::Instance(); }
  Transform* craftT() { return craft()->transform(); }
  Vector3 craftPos() { return craft()->transform()->position(); }
  int lastSound() { return craft()->GetComponent<CraftAudio>()->LastSound; }
  GameObject* object(const char* name) { return GameObject::Find(name); }
};

}  // namespace trackway::testing
