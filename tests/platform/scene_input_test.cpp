// Scene and prefab input that must end in one clear error, never a crash, a hang or a wrapped number:
// prefab cycles, deeply nested values in error messages, ids beyond 64 bits.
#include <gtest/gtest.h>

#include <string>

#include "probe.h"
#include "support/scene_fixture.h"

namespace trackway::testing {
namespace {

class SceneInputTest : public SceneFixture {
 protected:
  SceneInputTest() : SceneFixture(kTestContent) { RegisterComponent<Probe>(); }
  static std::string Nested(int depth, const std::string& inner = "1") {
    return std::string(static_cast<size_t>(depth), '[') + inner +
           std::string(static_cast<size_t>(depth), ']');
  }
};

TEST_F(SceneInputTest, PrefabCyclesAreAnErrorNamingTheCycle) {
  struct Case {
    const char* prefab;
    std::vector<const char*> named;
  };
  for (const Case& c : {Case{"test/cycle_self", {"cycle_self.prefab.json -> ", "cycle_self.prefab.json"}},
                        Case{"test/cycle_a", {"cycle_a.prefab.json -> ", "cycle_b.prefab.json -> "}},
                        Case{"test/cycle_field", {"cycle_field.prefab.json -> ", "Target"}}}) {
    SCOPED_TRACE(c.prefab);
    const int before = log().Count(LogType::Error, "prefab cycle");
    auto err = LoadSceneText(std::string(R"({"objects": [{"id": 1, "prefab": ")") + c.prefab + R"("}]})");
    ASSERT_TRUE(err);
    EXPECT_NE(err->find(c.prefab), std::string::npos) << *err;
    EXPECT_EQ(log().Count(LogType::Error, "prefab cycle"), before + 1);
    std::string line;
    for (const auto& e : log().entries())
      if (e.message.find("prefab cycle") != std::string::npos) line = e.message;
    for (const char* part : c.named) EXPECT_NE(line.find(part), std::string::npos) << line;
  }
  // A prefab used twice side by side is no cycle.
  EXPECT_FALSE(LoadSceneText(R"({"objects": [{"id": 1, "prefab": "test/probe_pair"},
                                              {"id": 2, "prefab": "test/probe_pair"}]})"));
}

// Objects freed with their parent's hierarchy are not read again: a scene failing after a parent and its
// child were built, and a prefab whose loose objects have children (checked under AddressSanitizer).
TEST_F(SceneInputTest, ChildrenFreedWithTheirParentAreNotReadAgain) {
  const char* failing[] = {
      R"({"objects": [{"id": 1, "name": "A"},
                      {"id": 2, "name": "B", "parent": 1, "components": [{"type": "Probe", "Count": "many"}]}]})",
      R"({"objects": [{"id": 2, "name": "B", "parent": 1}, {"id": 1, "name": "A"},
                      {"id": 3, "name": "C", "parent": 2, "components": [{"type": "Probe", "Count": []}]}]})",
  };
  for (const char* json : failing) {
    SCOPED_TRACE(json);
    ASSERT_TRUE(LoadSceneText(json));
    EXPECT_TRUE(Object::FindObjectsOfType<Probe>().empty());
  }
  GameObject* prefab = Resources::LoadPrefab("test/loose_pair");
  ASSERT_NE(prefab, nullptr);
  Object::Instantiate(prefab);
  EXPECT_EQ(Object::FindObjectsOfType<Probe>().size(), 1u);
}

// A scene name the file system refuses (longer than a file name may be) is an error, not an exception.
TEST_F(SceneInputTest, ASceneNameTooLongForTheFileSystemIsAnError) {
  const std::string name(300, 'a');
  std::optional<std::string> err;
  EXPECT_NO_THROW(err = engine().LoadSceneNow(name));
  ASSERT_TRUE(err);
  EXPECT_NE(err->find("too long"), std::string::npos) << *err;
}

TEST_F(SceneInputTest, ErrorsShowOnlyTheStartOfADeeplyNestedValue) {
  const std::string deep = Nested(100000);
  const std::string cases[] = {
      R"({"objects": [{"id": 1, "components": [{"type": "Probe", "Count": )" + deep + "}]}]}",
      R"({"objects": [{"id": 1, "components": [{"type": "Probe", "Target": {"ref": )" + deep + "}}]}]}",
      R"({"objects": [{"id": 1, "components": [{"type": "Probe", "Target": )" + deep + "}]}]}",
      R"({"objects": [{"id": )" + deep + "}]}",
      R"({"objects": [{"id": 1, "parent": )" + deep + "}]}",
  };
  for (const std::string& json : cases) {
    auto err = LoadSceneText(json);
    ASSERT_TRUE(err);
    EXPECT_LT(err->size(), 400u) << err->substr(0, 400);
    EXPECT_NE(err->find("[[["), std::string::npos) << *err;
  }
}

TEST_F(SceneInputTest, AnIdBeyondSixtyFourBitsIsAnErrorNamingIt) {
  struct Case {
    std::string json;
    const char* says;
  };
  const Case cases[] = {
      {R"({"objects": [{"id": 18446744073709551615}]})", "18446744073709551615 is beyond the 64-bit range"},
      {R"({"objects": [{"id": 9223372036854775808}]})", "9223372036854775808 is beyond the 64-bit range"},
      {R"({"objects": [{"id": 123456789012345678901234567890}]})", "not a whole number in the 64-bit range"},
      {R"({"objects": [{"id": 1}, {"id": 2, "parent": 18446744073709551617}]})", "64-bit range"},
      {R"({"objects": [{"id": 1, "components": [{"type": "Probe", "Target": {"ref": 18446744073709551615}}]}]})",
       "18446744073709551615 is beyond the 64-bit range"},
  };
  for (const Case& c : cases) {
    auto err = LoadSceneText(c.json);
    ASSERT_TRUE(err) << c.json;
    EXPECT_NE(err->find(c.says), std::string::npos) << *err;
  }
  // The largest id is an id like any other.
  EXPECT_FALSE(LoadSceneText(R"({"objects": [{"id": 9223372036854775807},
      {"id": 2, "parent": 9223372036854775807}]})"));
}

}  // namespace
}  // namespace trackway::testing
