#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "found_objects.h"
#include "platform/audio/audio_source.h"
#include "support/scene_fixture.h"

namespace trackway::testing {
namespace {

class FoundObjectsTest : public SceneFixture {};

// The kept list is always what a lookup finds now, and it is looked up again only after a change.
TEST_F(FoundObjectsTest, TheListIsWhatALookupFindsAfterEveryChange) {
  FoundObjects<AudioSource> found;
  std::vector<GameObject*> objects;
  for (const char* name : {"a", "b", "c"}) {
    objects.push_back(Create(name));
    objects.back()->AddComponent<AudioSource>();
  }
  struct Step {
    std::string what;
    std::function<void()> change;  // null: nothing changes
  };
  const Step steps[] = {
      {"first look", nullptr},
      {"nothing changed", nullptr},
      {"frames without a change", [&] { RunFrames(3); }},
      {"a new one", [&] { Create("d")->AddComponent<AudioSource>(); }},
      {"deactivated", [&] { objects[0]->SetActive(false); }},
      {"disabled (still found)", [&] { objects[1]->GetComponent<AudioSource>()->setEnabled(false); }},
      {"destroy asked for", [&] { Object::Destroy(objects[2]); }},
      {"destroyed at the frame's end", [&] { RunFrames(1); }},
      {"active again", [&] { objects[0]->SetActive(true); }},
  };
  bool first = true;
  for (const Step& step : steps) {
    if (step.change) step.change();
    const bool changed = step.change && step.what != "frames without a change";
    EXPECT_EQ(found.Refresh(), first || changed) << step.what;
    EXPECT_EQ(found.objects(), Object::FindObjectsOfType<AudioSource>()) << step.what;
    first = false;
  }
  EXPECT_EQ(found.objects().size(), 3u);
}

}  // namespace
}  // namespace trackway::testing
