// The object state savers: placed and spawned scenery kept across starts, marker ids, the scatter test.
#include <filesystem>
#include <fstream>

#include "progress/object_state_saver.h"
#include "progress/player_progress.h"
#include "progress/saved_object_marker.h"
#include "storage/save_kit.h"
#include "support/game_fixture.h"
#include "track/spawners/spawn_registry.h"

namespace trackway::testing {
namespace {

// Both locals are static, so the folder and its two prefab files are made on the first call and
// later calls return the same path. That lets the content outlive an engine restart inside a test.
// The two prefabs differ on purpose: "Rock" carries a marker and "Bare" has none, which the spawn
// tests and the scatter test rely on.
const std::string& ScatterContent() {
  static TempDir dir;
  static const bool written = [] {
    std::filesystem::create_directories(dir.path() + "/resources/scatter");
    std::ofstream(dir.file("resources/scatter/rock.prefab.json"))
        << R"({"objects": [{"id": 1, "name": "Rock", "components": [{"type": "SavedObjectMarker", "PrefabName": "Rock"}]}]})";
    std::ofstream(dir.file("resources/scatter/bare.prefab.json"))
        << R"({"objects": [{"id": 1, "name": "Bare"}]})";
    return true;
  }();
  (void)written;
  return dir.path();
}

// A level: the registry with three placed objects (C a child of B) and two prefabs, and the saver.
constexpr const char* kLevel = R"({"objects": [
  {"id": 1, "name": "Scatter", "components": [{"type": "SpawnRegistry", "SceneObjects": [{"ref": 2}, {"ref": 3}, {"ref": 4}],
     "Prefabs": [{"resource": "scatter/rock"}, {"resource": "scatter/bare"}]}]},
  {"id": 2, "name": "A", "position": [1, 0, 0], "components": [{"type": "SavedObjectMarker"}]},
  {"id": 3, "name": "B", "position": [0, 2, 0], "components": [{"type": "SavedObjectMarker"}]},
  {"id": 4, "name": "C", "parent": 3, "position": [0, 1, 0], "components": [{"type": "SavedObjectMarker"}]},
  {"id": 5, "name": "Saver", "components": [{"type": "ObjectStateSaver"}]}]})";

class ObjectStateSaverTest : public GameFixture {
 protected:
  ObjectStateSaverTest() : GameFixture(ScatterContent()) {}
  // Also called again after a restart to load the same scene text. The restored state is checked
  // right after this returns, so the one frame is part of the setup and not optional.
  void Level() {
    auto err = LoadSceneText(kLevel);
    ASSERT_FALSE(err) << *err;
    RunFrames(1);
  }
  // Walks the live objects and returns the first with that name, or null when there is none.
  GameObject* Named(const std::string& name) {
    for (GameObject* go : Object::FindObjectsOfType<GameObject>())
      if (go->name() == name) return go;
    return nullptr;
  }
};

TEST_F(ObjectStateSaverTest, PlacedAndSpawnedObjectsComeBackWithTheirPlacesAndParents) {
  Level();
  GameObject* a = GameObject::Find("A");
  GameObject* b = GameObject::Find("B");
  GameObject* c = GameObject::Find("C");
  GameObject* rock = SpawnRegistry::Spawn("Rock");
  GameObject* pebble = SpawnRegistry::Spawn("Rock");
  pebble->setName("Pebble");
  a->transform()->setPosition({5, 6, 7});
  a->transform()->setRotation(Quaternion::Euler({0, 90, 0}));
  b->transform()->setLocalScale({2, 2, 2});
  c->SetActive(false);
  // A spawned parent with a placed child and a spawned child, and a placed object under a marker-less parent.
  rock->transform()->setPosition({0, 0, 10});
  // With true, A keeps its world pose while its parent changes: it stays at (5, 6, 7) although the
  // rock is at (0, 0, 10). The check after the restart compares that world position. The pebble
  // passes false and then gets its local values set explicitly.
  a->transform()->SetParent(rock->transform(), true);
  pebble->transform()->SetParent(rock->transform(), false);
  pebble->transform()->setLocalPosition({1, 0, 0});
  pebble->transform()->setLocalScale({0.5f, 0.5f, 0.5f});
  // The test makes this object itself and the level text does not contain it, so it is gone after
  // the restart and B can only return to the root.
  GameObject* plain = Create("Plain");
  plain->transform()->setPosition({3, 3, 3});
  b->transform()->SetParent(plain->transform(), true);
  ASSERT_EQ(SpawnRegistry::Spawned().size(), 2u);
  // No line of this test calls SaveAll, so the state has to be written by the saver itself as the
  // engine shuts down.
  engine().Quit();

  // The object pointers from before belong to the old run, so each one is looked up again before
  // use.
  RestartEngine();
  Level();
  a = GameObject::Find("A");
  b = GameObject::Find("B");
  // Index 2 is C because the list follows the level's SceneObjects order: A, B, C.
  c = SpawnRegistry::SceneObjectList()[2].get();  // inactive: found through the registry
  ASSERT_NE(c, nullptr);
  EXPECT_FALSE(c->activeSelf());
  EXPECT_EQ(c->transform()->parent(), b->transform());
  EXPECT_EQ(b->transform()->localScale(), Vector3(2, 2, 2));
  EXPECT_EQ(b->transform()->parent(), nullptr);  // its parent carries no marker: the parent of this start
  ASSERT_EQ(SpawnRegistry::Spawned().size(), 2u);
  // The restored list keeps the order of spawning, rock first and pebble second. The checks below
  // identify the two copies by that index alone.
  GameObject* rockBack = SpawnRegistry::Spawned()[0].get();
  GameObject* pebbleBack = SpawnRegistry::Spawned()[1].get();
  EXPECT_EQ(rockBack->transform()->position(), Vector3(0, 0, 10));
  EXPECT_EQ(a->transform()->parent(), rockBack->transform());
  // The world position is worked out again through the restored parent, so a small rounding
  // difference is allowed.
  EXPECT_LT((a->transform()->position() - Vector3(5, 6, 7)).magnitude(), 1e-4f);
  EXPECT_LT(Quaternion::Angle(a->transform()->rotation(), Quaternion::Euler({0, 90, 0})), 0.01f);
  EXPECT_EQ(pebbleBack->transform()->parent(), rockBack->transform());
  EXPECT_LT((pebbleBack->transform()->localPosition() - Vector3(1, 0, 0)).magnitude(), 1e-4f);
  EXPECT_EQ(pebbleBack->transform()->localScale(), Vector3(0.5f, 0.5f, 0.5f));
}

TEST_F(ObjectStateSaverTest, AnObjectWithoutAMarkerFailsTheSaveBeforeAnythingIsWritten) {
  Level();
  auto* saver = Object::FindObjectOfType<ObjectStateSaver>();
  saver->SaveAll();
  // A first good save gives the bytes to compare with after the failed one.
  const std::vector<uint8_t> before = SaveKit::LoadRaw(saver->PlacedSetKey);
  // The unmarked object goes to the end of the list, behind three valid ones. Moving A as well
  // makes the new state differ from the saved one, so a save that wrote entries before finding the
  // missing marker would change the stored bytes.
  SpawnRegistry::Instance()->SceneObjects.push_back(Create("Unmarked"));
  GameObject::Find("A")->transform()->setPosition({9, 9, 9});
  EXPECT_THROW(saver->SaveAll(), std::logic_error);
  EXPECT_EQ(SaveKit::LoadRaw(saver->PlacedSetKey), before);
}

TEST_F(ObjectStateSaverTest, MarkerIdsFollowTheLastRegisteredMarker) {
  EXPECT_EQ(SavedObjectMarker::NextId(), 0);
  auto* m0 = Create("M0")->AddComponent<SavedObjectMarker>();
  auto* m1 = Create("M1")->AddComponent<SavedObjectMarker>();
  auto* m2 = Create("M2")->AddComponent<SavedObjectMarker>();
  EXPECT_EQ(m0->Id, 0);
  EXPECT_EQ(m2->Id, 2);
  // Removing the middle marker leaves ids 0 and 2. The next id is 3, one past the last marker's:
  // neither the freed 1 nor the marker count 2, which would collide with M2.
  Object::DestroyImmediate(m1->gameObject());
  EXPECT_EQ(SavedObjectMarker::NextId(), 3);
  EXPECT_EQ(SavedObjectMarker::FindTransformById(1), nullptr);
  EXPECT_EQ(SavedObjectMarker::FindByTransform(m2->transform()), m2);
  EXPECT_EQ(Create("M3")->AddComponent<SavedObjectMarker>()->Id, 3);
}

TEST_F(ObjectStateSaverTest, SpawningRefusesUnknownPrefabsAndPrefabsWithoutMarkers) {
  Level();
  EXPECT_THROW(SpawnRegistry::Spawn("Boulder"), std::invalid_argument);
  // Unlike "Boulder", this prefab is in the registry's list, and it is refused only for its
  // missing marker.
  EXPECT_THROW(SpawnRegistry::Spawn("Bare"), std::invalid_argument);
  EXPECT_TRUE(SpawnRegistry::Spawned().empty());
  // The list of spawned objects could be empty while a rejected copy still stood in the scene, so
  // the scene is searched too.
  EXPECT_EQ(Named("Bare"), nullptr);
}

TEST_F(ObjectStateSaverTest, TheScatterTestRestoresItsCopiesUntilItsSaveIsDeleted) {
  // This scene has no SpawnRegistry, and its prefab carries no marker: ScatterStateSaver keeps its
  // own list of copies.
  auto scene = R"({"objects": [{"id": 1, "name": "Tester", "components": [{"type": "ScatterStateSaver",
      "Prefab": {"resource": "scatter/bare"}}]}]})";
  ASSERT_FALSE(LoadSceneText(scene));
  RunFrames(1);
  auto* tester = Object::FindObjectOfType<ScatterStateSaver>();
  tester->SpawnRandom();
  tester->SpawnRandom();
  // Copied by value, because the spawned object does not outlive the restart. The position is
  // random, so this copy is the only thing to compare the restored one with.
  const Vector3 second = tester->Spawned[1]->transform()->position();
  EXPECT_LE(second.magnitude(), 5.0f + 1e-4f);
  EXPECT_EQ(tester->SpawnLabel().find("Bare") != std::string::npos, true);
  engine().Quit();

  RestartEngine();
  ASSERT_FALSE(LoadSceneText(scene));
  RunFrames(1);
  tester = Object::FindObjectOfType<ScatterStateSaver>();
  ASSERT_EQ(tester->Spawned.size(), 2u);
  EXPECT_LT((tester->Spawned[1]->transform()->position() - second).magnitude(), 1e-4f);
  tester->DeleteSaved();
  EXPECT_TRUE(tester->Spawned.empty());

  // An empty list right after DeleteSaved shows only that the live copies are dropped. A third
  // start is needed to show that nothing stored brings them back, and that the shutdown in between
  // did not save them again.
  RestartEngine();
  ASSERT_FALSE(LoadSceneText(scene));
  RunFrames(1);
  EXPECT_TRUE(Object::FindObjectOfType<ScatterStateSaver>()->Spawned.empty());
}

TEST_F(ObjectStateSaverTest, TheFlagSetterSetsMarkerReached) {
  ASSERT_FALSE(
      LoadSceneText(R"({"objects": [{"id": 1, "name": "Progress", "components": [{"type": "PlayerProgress"}]},
      {"id": 2, "name": "Flag", "components": [{"type": "ProgressFlagSetter"}]}]})"));
  ASSERT_NE(PlayerProgress::Instance(), nullptr);
  // The flag is read before any frame has run, which shows that the setter acts during the first
  // frame and not while the scene loads.
  EXPECT_FALSE(PlayerProgress::Instance()->GetMarkerReached());
  RunFrames(1);
  EXPECT_TRUE(PlayerProgress::Instance()->GetMarkerReached());
}

}  // namespace
}  // namespace trackway::testing
