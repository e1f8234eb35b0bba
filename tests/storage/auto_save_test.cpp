// The auto-save component: periodic and quit saves, loads on its messages, and the mesh part.
#include "storage/save_kit_auto_save.h"
#include "storage/storage_components.h"
#include "support/storage_fixture.h"

namespace trackway::testing {
namespace {

class AutoSaveTest : public StorageFixture {
 protected:
  AutoSaveTest() {
    AddRegistration([](ComponentRegistry& r) { RegisterStorageComponents(r); });
  }
  // A crate whose auto-save keeps its position and box collider (plus what `extra` adds).
  GameObject* Crate(const std::string& extra = "") {
    auto err = LoadSceneText(R"({"objects": [{"id": 1, "name": "Crate", "position": [1, 2, 3], "components": [
        {"type": "BoxCollider"}, {"type": "SaveKitAutoSave", "SavePosition": true, "SaveBoxCollider": true)" +
                             extra + "}]}]}");
    EXPECT_FALSE(err) << *err;
    return GameObject::Find("Crate");
  }
  Vector3 StoredPosition() { return SaveKit::Load<Vector3>("autosave.dat?tag=Crate_position"); }
};

TEST_F(AutoSaveTest, SavesEveryIntervalAndOnceAtQuit) {
  GameObject* crate = Crate();
  RunSeconds(19.9f);
  EXPECT_FALSE(SaveKit::Exists("autosave.dat"));
  RunSeconds(0.2f);
  EXPECT_EQ(StoredPosition(), Vector3(1, 2, 3));
  EXPECT_TRUE(SaveKit::Exists("autosave.dat?tag=Crate_box"));
  crate->transform()->setPosition({4, 5, 6});
  RunSeconds(20.0f);
  EXPECT_EQ(StoredPosition(), Vector3(4, 5, 6));

  crate->transform()->setPosition({7, 7, 7});
  engine().Quit();
  EXPECT_EQ(StoredPosition(), Vector3(7, 7, 7));
  crate->transform()->setPosition({8, 8, 8});
  Object::DestroyImmediate(crate);  // the teardown after a quit saves nothing more
  EXPECT_EQ(StoredPosition(), Vector3(7, 7, 7));
}

TEST_F(AutoSaveTest, LoadsOnItsFirstMessageOrOnSetUpWhenAskedTo) {
  Crate(R"(, "SavePeriodically": false)")->GetComponent<BoxCollider>()->setSize({3, 3, 3});
  GameObject::Find("Crate")->transform()->setPosition({9, 8, 7});
  Object::DestroyImmediate(GameObject::Find("Crate"));  // the teardown saves
  EXPECT_EQ(StoredPosition(), Vector3(9, 8, 7));

  const std::pair<std::string, bool> cases[] = {
      {"", false},                                                  // loads at Start, not when it wakes
      {R"(, "LoadOnSetup": true, "LoadOnMessageA": false)", true},  // loads when it wakes
      {R"(, "LoadOnMessageA": false)", false},                      // never loads
  };
  for (const auto& [extra, atSetup] : cases) {
    RestartEngine();
    GameObject* crate = Crate(extra + R"(, "SavePeriodically": false, "SaveOnTeardown": false)");
    EXPECT_EQ(crate->transform()->position(), atSetup ? Vector3(9, 8, 7) : Vector3(1, 2, 3)) << extra;
    RunFrames(1);
    const bool loads = extra.empty() || atSetup;
    EXPECT_EQ(crate->transform()->position(), loads ? Vector3(9, 8, 7) : Vector3(1, 2, 3)) << extra;
    EXPECT_EQ(crate->GetComponent<BoxCollider>()->size(), loads ? Vector3(3, 3, 3) : Vector3(1, 1, 1))
        << extra;
  }
}

TEST_F(AutoSaveTest, DisabledOrWithoutPartsItNeitherSavesNorLoads) {
  for (const char* extra :
       {R"(, "Disabled": true)", R"(, "SavePosition": false, "SaveBoxCollider": false)"}) {
    GameObject* crate = Crate(extra);
    EXPECT_NE(crate->GetComponent<SaveKitAutoSave>()->Settings, nullptr);
    RunSeconds(41.0f);
    engine().Quit();
    Object::DestroyImmediate(crate);
    EXPECT_FALSE(SaveKit::Exists("autosave.dat")) << extra;
  }
}

TEST_F(AutoSaveTest, AMeshLoadReplacesTheMeshOnlyWhenItSucceeds) {
  GameObject* crate = Crate(R"(, "SaveMesh": true, "SavePeriodically": false, "LoadOnMessageA": false)");
  Mesh* original = engine().KeepAsset(std::make_unique<Mesh>());
  original->setVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  original->setTriangles({0, 1, 2});
  crate->AddComponent<MeshFilter>()->setMesh(original);
  auto* autoSave = crate->GetComponent<SaveKitAutoSave>();
  autoSave->SaveAll();

  // A fresh object without a filter gets one with a copy of the mesh.
  GameObject* other = Create("Crate");
  auto* loader = other->AddComponent<SaveKitAutoSave>();
  loader->SaveMesh = true;
  loader->LoadAll();
  ASSERT_NE(other->GetComponent<MeshFilter>(), nullptr);
  Mesh* loaded = other->GetComponent<MeshFilter>()->mesh();
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->triangles(), original->triangles());
  const int firstLoadId = loaded->GetInstanceID();

  // A second load replaces (and destroys) the mesh the first one made; a mesh that was there before a load
  // is shared and stays.
  loader->LoadAll();
  RunFrames(1);
  EXPECT_NE(other->GetComponent<MeshFilter>()->mesh(), nullptr);
  EXPECT_EQ(Object::FindByInstanceID(firstLoadId), nullptr);
  autoSave->LoadAll();
  EXPECT_NE(crate->GetComponent<MeshFilter>()->mesh(), original);
  EXPECT_EQ(original->vertexCount(), 3);

  // A record that cannot be read as a mesh: the load fails and the filter keeps its mesh.
  Mesh* kept = other->GetComponent<MeshFilter>()->mesh();
  SaveKit::Save(5, "autosave.dat?tag=Crate_mesh");
  EXPECT_ANY_THROW(loader->LoadAll());
  EXPECT_EQ(other->GetComponent<MeshFilter>()->mesh(), kept);
  EXPECT_EQ(kept->triangles(), original->triangles());
}

TEST_F(AutoSaveTest, TagsKeepTheFirstNameAndObjectsOfOneNameShareTheirRecords) {
  GameObject* crate = Crate(R"(, "SavePeriodically": false)");
  auto* autoSave = crate->GetComponent<SaveKitAutoSave>();
  autoSave->SaveAll();
  crate->setName("Renamed");
  crate->transform()->setPosition({0, 0, 5});
  autoSave->SaveAll();
  EXPECT_EQ(StoredPosition(), Vector3(0, 0, 5));
  EXPECT_FALSE(SaveKit::Exists("autosave.dat?tag=Renamed_position"));
}

}  // namespace
}  // namespace trackway::testing
