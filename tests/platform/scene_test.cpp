/*
 * Covers how scenes get in and out of the engine, how input is scripted, and how preferences last
 * across restarts. Scene tests load inline JSON, named scenes or scenes built by code, then look
 * at the live objects and at the journal, whose line order shows when the callbacks ran.
 * Preference tests change values or write the file directly, restart the engine and read back what
 * survived. Many checks depend on when work happens: scene changes wait for a frame, and
 * preferences are written on Save or at quit.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "probe.h"
#include "support/scene_fixture.h"

namespace trackway::testing {
namespace {

class SceneTest : public SceneFixture {
 protected:
  SceneTest() : SceneFixture(kTestContent) {
    // The journal is static and still holds lines from earlier tests, which would break the checks
    // on its whole content or its first line.
    Journal().clear();
    // Has to come before any load, since scene text refers to the component by its type name.
    RegisterComponent<Probe>();
  }
};

struct BadScene {
  const char* what;
  const char* json;
  const char* mentions;  // besides the file name
};

TEST_F(SceneTest, MalformedScenesAreRejectedNamingFileAndObject) {
  const BadScene cases[] = {
      {"broken JSON", R"({"objects": [ {"id": 1,)", "malformed JSON"},
      {"dangling reference",
       R"({"objects": [{"id": 1, "name": "A", "components": [{"type": "Probe", "Target": {"ref": 9}}]}]})",
       "object 1 \"A\""},
      {"unknown type", R"({"objects": [{"id": 4, "name": "B", "components": [{"type": "NoSuchThing"}]}]})",
       "NoSuchThing"},
      {"wrong field type",
       R"({"objects": [{"id": 5, "name": "C", "components": [{"type": "Probe", "Count": "many"}]}]})",
       "\"Count\""},
      {"wrong pose", R"({"objects": [{"id": 6, "name": "D", "position": [1, 2]}]})", "object 6 \"D\""},
      {"dangling parent", R"({"objects": [{"id": 7, "name": "E", "parent": 70}]})", "object 7 \"E\""},
      {"no objects", R"({"name": "x"})", "objects"},
  };
  // All cases go through the same engine, so anything a failed load left behind would still be
  // there for the checks after the loop.
  for (const auto& c : cases) {
    auto err = LoadSceneText(c.json);
    ASSERT_TRUE(err.has_value()) << c.what;
    EXPECT_NE(err->find("test.scene.json"), std::string::npos) << c.what << ": " << *err;
    EXPECT_NE(err->find(c.mentions), std::string::npos) << c.what << ": " << *err;
  }
  // Nothing of the rejected scenes remains, nothing woke, and the engine keeps running.
  EXPECT_TRUE(Journal().empty());
  EXPECT_TRUE(Object::FindObjectsOfType<Probe>().empty());
  RunFrames(3);
  // Object id 1 was used by a rejected scene and must be free again.
  EXPECT_FALSE(LoadSceneText(R"({"objects": [{"id": 1, "components": [{"type": "Probe"}]}]})"));
  EXPECT_EQ(Object::FindObjectsOfType<Probe>().size(), 1u);
}

TEST_F(SceneTest, FieldsPoseAndReferencesAreRead) {
  // Object 1 refers to object 2, which comes later in the text, so references can only be resolved
  // once the objects exist.
  auto err = LoadSceneText(R"({"objects": [
    {"id": 1, "name": "A", "tag": "Player", "layer": 8, "position": [1, 2, 3], "rotation": [0, 90, 0],
     "components": [{"type": "Probe", "Label": "a", "Count": 3, "Other": {"ref": 2, "type": "Probe"}, "Target": {"ref": 2}}]},
    {"id": 2, "name": "B", "parent": 1, "active": false, "position": [0, 0, 1], "components": [{"type": "Probe", "Label": "b"}]}]})");
  ASSERT_FALSE(err) << *err;
  GameObject* a = GameObject::Find("A");
  ASSERT_NE(a, nullptr);
  auto* p = a->GetComponent<Probe>();
  EXPECT_EQ(p->Count, 3);
  EXPECT_EQ(a->tag(), "Player");
  EXPECT_EQ(a->layer(), 8);
  EXPECT_EQ(a->transform()->position(), Vector3(1, 2, 3));
  // An inactive object can still be the target of a reference.
  ASSERT_TRUE(p->Other);
  EXPECT_EQ(p->Other->Label, "b");
  EXPECT_FALSE(p->Target->activeSelf());
  EXPECT_EQ(p->Target->transform()->position(), Vector3(2, 2, 3));            // (0,0,1) turned 90° about y
  // The label in these lines is "a" and not the default "probe", so fields are filled in before
  // Awake runs.
  EXPECT_EQ(Journal(), (std::vector<std::string>{"a Awake", "a OnEnable"}));  // b is inactive
}

TEST_F(SceneTest, AsyncLoadCompletesAfterItsLoadTime) {
  SceneManager::SetLoadTime("test_empty", 0.5f);
  auto op = SceneManager::LoadSceneAsync("test_empty", LoadSceneMode::Additive);
  ASSERT_TRUE(op);
  // 0.4 s is short of the load time of 0.5 s, and the further 0.2 s takes it past.
  RunSeconds(0.4f);
  EXPECT_FALSE(op->isDone());
  EXPECT_GT(op->progress(), 0.5f);
  RunSeconds(0.2f);
  EXPECT_TRUE(op->isDone());
  EXPECT_NE(SceneManager::GetSceneByName("test_empty"), nullptr);
  // An additive load keeps the scene that was already there, which makes two.
  EXPECT_EQ(SceneManager::sceneCount(), 2);

  // A scene that does not exist still gives an operation, done at once and carrying the error, so
  // callers can read the result without a null check.
  auto missing = SceneManager::LoadSceneAsync("no_such_scene");
  EXPECT_TRUE(missing->isDone());
  EXPECT_FALSE(missing->error().empty());

  auto unload = SceneManager::UnloadSceneAsync("test_empty");
  RunFrames(1);
  EXPECT_TRUE(unload->isDone());
  EXPECT_EQ(SceneManager::GetSceneByName("test_empty"), nullptr);
}

TEST_F(SceneTest, SingleLoadReplacesScenesAndCallsOnDestroy) {
  ASSERT_FALSE(
      LoadSceneText(R"({"objects": [{"id": 1, "components": [{"type": "Probe", "Label": "old"}]}]})"));
  // The load is only requested here. The old probe is still found until a frame has run, and its
  // OnDestroy is then the last line in the journal.
  SceneManager::LoadScene("test_empty");
  EXPECT_EQ(Object::FindObjectsOfType<Probe>().size(), 1u);  // at the end of the frame
  RunFrames(1);
  EXPECT_TRUE(Object::FindObjectsOfType<Probe>().empty());
  EXPECT_EQ(Journal().back(), "old OnDestroy");
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "test_empty");
}

TEST_F(SceneTest, CodeBuiltScenes) {
  SceneManager::RegisterScene(
      "built", [](Scene& s) { GameObject::Create("made", &s)->AddComponent<Probe>()->Label = "made"; });
  LoadScene("built");
  EXPECT_NE(GameObject::Find("made"), nullptr);
  EXPECT_EQ(Journal().front(), "made Awake");
}

TEST_F(SceneTest, InputComesFromTheScriptedSource) {
  input().HoldButton("Fire1", 0.1, 0.2);
  std::vector<std::pair<bool, bool>> seen;  // (down, held)
  for (int i = 0; i < 8; ++i) {
    RunFrames(1);
    seen.emplace_back(Input::GetButtonDown("Fire1"), Input::GetButton("Fire1"));
  }
  int downs = 0, ups = 0, held = 0;
  for (auto [d, h] : seen) {
    // The bools add as 0 or 1. The press may show as down in one frame only, while held stays true
    // for at least two.
    downs += d;
    held += h;
  }
  EXPECT_EQ(downs, 1);
  EXPECT_GE(held, 2);
  input().SetKey(KeyCode::Space, true);
  RunFrames(1);
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
  // The key is still set, but down is reported only for the frame in which it changed.
  RunFrames(1);
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::Space));
  input().SetKey(KeyCode::Space, false);
  RunFrames(1);
  ups += Input::GetKeyUp(KeyCode::Space);
  EXPECT_EQ(ups, 1);
  input().SetJoystickNames({"pad"});
  RunFrames(1);
  EXPECT_EQ(Input::GetJoystickNames().size(), 1u);
  EXPECT_EQ(Input::GetTouch(3).fingerId, 0);  // out of range: a default touch
}

class PrefsTest : public SceneFixture {};

TEST_F(PrefsTest, PreferencesSurviveARestart) {
  PlayerPrefs::SetInt("lives", 3);
  PlayerPrefs::SetFloat("volume", 0.25f);
  // The length is given because the string contains a zero byte, at which a plain C string would
  // end. The byte 0xFF is not valid UTF-8 either, so the value has to survive storage as raw
  // bytes.
  PlayerPrefs::SetString("name", std::string("a\0b\xff", 4));
  // Nothing was saved explicitly, so the quit itself has to write the values.
  RestartEngine();
  EXPECT_EQ(PlayerPrefs::GetInt("lives"), 3);
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("volume"), 0.25f);
  EXPECT_EQ(PlayerPrefs::GetString("name"), std::string("a\0b\xff", 4));
  EXPECT_EQ(PlayerPrefs::GetInt("missing", 9), 9);
  EXPECT_EQ(PlayerPrefs::GetInt("name", 4), 4);  // wrong type: the default
  PlayerPrefs::DeleteKey("lives");
  EXPECT_FALSE(PlayerPrefs::HasKey("lives"));
  ASSERT_TRUE(PlayerPrefs::Save());
  RestartEngine();
  EXPECT_FALSE(PlayerPrefs::HasKey("lives"));
  EXPECT_TRUE(PlayerPrefs::HasKey("volume"));
}

TEST_F(PrefsTest, AQuitWithoutChangesDoesNotRewriteThem) {
  PlayerPrefs::SetInt("lives", 3);
  PlayerPrefs::SetString("name", "a");
  ASSERT_TRUE(PlayerPrefs::Save());
  const std::string file = dataDir() + "/playerprefs.json";
  std::filesystem::remove(file);  // a write at quit would bring it back
  // Setting a value equal to the stored one does not count as a change.
  PlayerPrefs::SetInt("lives", 3);
  PlayerPrefs::SetString("name", "a");
  RestartEngine();
  EXPECT_FALSE(FileSystem::FileExists(file));
  // The number is the same but its type goes from int to float, and that is a change which must be
  // written.
  PlayerPrefs::SetFloat("lives", 3.0f);
  RestartEngine();
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("lives"), 3.0f);
}

TEST_F(PrefsTest, ACorruptFileLeavesEmptyPrefsAndIsKeptAside) {
  PlayerPrefs::SetInt("x", 1);
  RestartEngine();
  std::string file = dataDir() + "/playerprefs.json";
  {
    // The text stops in the middle of an entry. The inner block closes the stream, so the whole
    // text is on disk before the engine restarts.
    std::ofstream out(file, std::ios::trunc);
    out << "{\"entries\": {\"x\": ";
  }
  RestartEngine();
  EXPECT_FALSE(PlayerPrefs::HasKey("x"));
  EXPECT_EQ(log().Count(LogType::Warning, "damaged"), 1);
  EXPECT_TRUE(FileSystem::FileExists(file + ".corrupt-1"));
  RunFrames(2);  // the game goes on
  // After the damage, new values must be saved and loaded as usual.
  PlayerPrefs::SetInt("y", 2);
  RestartEngine();
  EXPECT_EQ(PlayerPrefs::GetInt("y"), 2);
}

// Numbers beyond their entry's type would wrap or become infinite and could not be saved back: the file is
// damaged like any other malformed one, kept aside, and the game starts with empty preferences.
TEST_F(PrefsTest, NumbersBeyondTheirTypeAreDamage) {
  // 4294967296 is 2^32 and would wrap to 0 in 32 bits, -2147483649 is one below the smallest int,
  // and both floats exceed the float limit of about 3.4e38.
  const char* entries[] = {
      R"("n": {"t": "int", "v": 4294967296})",
      R"("n": {"t": "int", "v": -2147483649})",
      R"("n": {"t": "float", "v": 1e300})",
      R"("n": {"t": "float", "v": -1e39})",
  };
  const std::string file = dataDir() + "/playerprefs.json";
  for (const char* entry : entries) {
    SCOPED_TRACE(entry);
    // Removes the copy kept from the previous case, so that finding one below proves this case
    // made it.
    std::filesystem::remove_all(file + ".corrupt-1");
    // The file is replaced while the engine is still running. This works because no preference was
    // changed since the last restart; otherwise the quit would write over it.
    std::ofstream(file, std::ios::trunc) << R"({"entries": {"keep": {"t": "int", "v": 1}, )" << entry << "}}";
    RestartEngine();
    EXPECT_FALSE(PlayerPrefs::HasKey("n"));
    EXPECT_EQ(log().Count(LogType::Warning, "damaged"), 1);
    EXPECT_TRUE(FileSystem::FileExists(file + ".corrupt-1"));
  }
  // The largest values of each type load and save back.
  std::ofstream(file, std::ios::trunc)
      << R"({"entries": {"i": {"t": "int", "v": 2147483647}, "f": {"t": "float", "v": -3.4e38}}})";
  RestartEngine();
  EXPECT_EQ(PlayerPrefs::GetInt("i"), 2147483647);
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("f"), -3.4e38f);
}

}  // namespace
}  // namespace trackway::testing
