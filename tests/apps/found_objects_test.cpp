#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "found_objects.h"
#include "platform/audio/audio_source.h"
#include "support/scene_fixture.h"
#include "watched_objects.h"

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

// What a reporter saw of an object outlasts the lookups and the object's inactive frames; an object found for
// the first time starts from what `fresh` gives and says so once.
TEST_F(FoundObjectsTest, WhatWasSeenOfAnObjectOutlastsTheLookupsAndItsInactiveFrames) {
  WatchedObjects<AudioSource, int> watched;
  auto fresh = [](const AudioSource&) { return 10; };
  GameObject* a = Create("a");
  a->AddComponent<AudioSource>();
  ASSERT_TRUE(watched.Refresh(fresh));
  ASSERT_EQ(watched.entries().size(), 1u);
  EXPECT_TRUE(watched.entries()[0].firstSeen);
  EXPECT_EQ(watched.entries()[0].seen, 10);
  watched.entries()[0].seen = 11;

  EXPECT_FALSE(watched.Refresh(fresh));  // nothing changed: the entries stay as they are
  EXPECT_EQ(watched.entries()[0].seen, 11);

  Create("b")->AddComponent<AudioSource>();
  ASSERT_TRUE(watched.Refresh(fresh));
  ASSERT_EQ(watched.entries().size(), 2u);
  for (const auto& e : watched.entries()) {
    EXPECT_EQ(e.seen, e.object->gameObject() == a ? 11 : 10) << e.object->gameObject()->name();
    EXPECT_EQ(e.firstSeen, e.object->gameObject() != a) << e.object->gameObject()->name();
  }
  for (auto& e : watched.entries())
    if (e.object->gameObject() == a) e.seen = 12;

  a->SetActive(false);
  ASSERT_TRUE(watched.Refresh(fresh));
  EXPECT_EQ(watched.entries().size(), 1u);
  a->SetActive(true);
  ASSERT_TRUE(watched.Refresh(fresh));
  for (const auto& e : watched.entries())
    if (e.object->gameObject() == a) {
      EXPECT_EQ(e.seen, 12);
      EXPECT_FALSE(e.firstSeen);
    }
}

}  // namespace
}  // namespace trackway::testing
