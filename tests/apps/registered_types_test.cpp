// Every component type the player registers is placed by the shipped content (a component entry of a scene or
// prefab under content/), or stands on one of the lists below with the reason it is placed by none. A type
// that is placed must not stand on a list, so each list holds only what is still true.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "player_session.h"
#include "support/scene_fixture.h"
#include "support/test_folders.h"

namespace trackway::testing {
namespace {

// Developer and editor tools, and viewing aids: they help build or inspect the content and never belong in
// the shipped game.
const std::set<std::string> kDeveloperTools = {
    "CarouselDeveloperActions", "ClickObjectPlacer",      "ColliderGizmo",
    "EventListenerReadout",     "EventPositionGizmo",     "LifeCycleLogger",
    "LevelMapDeveloperActions", "ManipulatorProbeLogger", "MenuScreenDeveloperActions",
    "MeshSourceTool",           "ParticleEventLogger",    "SplineLineDrawer",
    "TaggedObjectSnapper",
    // A self-contained test of spawning and restoring, with an on-screen test panel of its own.
    "ScatterStateSaver",
};
// Made at run time by the engine or by the game's own code, never placed in scene data.
const std::set<std::string> kMadeAtRunTime = {
    "CraftAvatar",
    "LanguageManager",
    "Transform",
};
// Base types: content places the types derived from them.
const std::set<std::string> kBaseTypes = {
    "NoOpComponent",         "NoOpComponentB", "PlainPanel", "PlainPanelB", "SceneScreenPanel",
    "ScreenConfigComponent", "ScreenPanel",    "Selectable", "TrackObject", "UiDataComponent",
};
// Engine-kit types that no piece of the game places.
const std::set<std::string> kUnusedKitTypes = {
    "BoxCollider2D", "CapsuleCollider", "CircleCollider2D", "Rigidbody2D", "SplineGroup",
};
// Types the shipped content does not place yet; each leaves this list when a scene or prefab places it.
const std::set<std::string> kNotYetPlaced = {};

// The type of every component entry in the shipped scenes and prefabs.
void CollectPlaced(const nlohmann::json& value, std::set<std::string>& placed) {
  if (value.is_object()) {
    if (auto components = value.find("components"); components != value.end() && components->is_array())
      for (const auto& entry : *components)
        if (entry.is_object() && entry.contains("type") && entry["type"].is_string())
          placed.insert(entry["type"].get<std::string>());
    for (const auto& [key, member] : value.items()) CollectPlaced(member, placed);
  } else if (value.is_array()) {
    for (const auto& member : value) CollectPlaced(member, placed);
  }
}

std::set<std::string> PlacedTypes() {
  std::set<std::string> placed;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(GameContentDir())) {
    const std::string path = entry.path().string();
    if (!entry.is_regular_file() || !(path.ends_with(".scene.json") || path.ends_with(".prefab.json")))
      continue;
    std::ifstream in(path);
    CollectPlaced(nlohmann::json::parse(in, nullptr, false), placed);
  }
  return placed;
}

class RegisteredTypesTest : public SceneFixture {
 protected:
  RegisteredTypesTest() : SceneFixture(GameContentDir()) {
    AddRegistration([](ComponentRegistry& r) { RegisterPlayerComponents(r); });
  }
};

TEST_F(RegisteredTypesTest, EveryRegisteredTypeIsPlacedByTheShippedContentOrListedWithItsReason) {
  const std::set<std::string> placed = PlacedTypes();
  ASSERT_FALSE(placed.empty());
  const std::set<std::string>* lists[] = {&kDeveloperTools, &kMadeAtRunTime, &kBaseTypes, &kUnusedKitTypes,
                                          &kNotYetPlaced};
  std::string unaccounted, placedAndListed;
  for (const std::string& name : engine().components().names()) {
    bool listed = false;
    for (const auto* list : lists) listed = listed || list->count(name);
    if (!placed.count(name) && !listed) unaccounted += " " + name;
    if (placed.count(name) && listed) placedAndListed += " " + name;
  }
  EXPECT_EQ(unaccounted, "") << "placed by no shipped scene or prefab and on no list";
  EXPECT_EQ(placedAndListed, "") << "placed by the shipped content: take them off the lists";
  // Every listed name is a registered type (the developer tools are registered in the developer build only).
  std::string unknown;
  for (const auto* list : lists)
    for (const std::string& name : *list)
      if (list != &kDeveloperTools)
        if (!engine().components().Contains(name)) unknown += " " + name;
  EXPECT_EQ(unknown, "") << "listed but not registered";
}

}  // namespace
}  // namespace trackway::testing
