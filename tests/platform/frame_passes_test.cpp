#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_source.h"
#include "support/scene_fixture.h"

namespace trackway::testing {
namespace {

std::vector<std::string>& Calls() {
  static std::vector<std::string> calls;
  return calls;
}

// Answers the fixed step only.
class Stepper : public MonoBehaviour {
  TRACKWAY_COMPONENT(Stepper, MonoBehaviour)

 public:
  std::string Label = "stepper";
  void Reflect(Fields& f) override {
    Super::Reflect(f);
    f("Label", Label);
  }
  void FixedUpdate() override { Calls().push_back(Label + " fixed"); }
};

// Adds Update and LateUpdate to what its base answers; its LateUpdate is not public.
class Ticker : public Stepper {
  TRACKWAY_COMPONENT(Ticker, Stepper)

 public:
  void Update() override { Calls().push_back(Label + " update"); }

 private:
  void LateUpdate() override { Calls().push_back(Label + " late"); }
};

// Destroys its target in Update, at once or at the end of the frame.
class Killer : public MonoBehaviour {
  TRACKWAY_COMPONENT(Killer, MonoBehaviour)

 public:
  Ref<GameObject> Target;
  bool Immediate = true;
  void Update() override {
    if (!Target) return;
    Calls().push_back("kill");
    if (Immediate)
      Object::DestroyImmediate(Target);
    else
      Object::Destroy(Target);
    Target = nullptr;
  }
};

// Logs its Start; its Start may enable another behaviour.
class Starter : public Ticker {
  TRACKWAY_COMPONENT(Starter, Ticker)

 public:
  Ref<Behaviour> EnableAtStart;
  void Start() override {
    Calls().push_back(Label + " start");
    if (EnableAtStart) EnableAtStart->setEnabled(true);
  }
};

// In its fixed step, once: disables or deactivates one behaviour and enables or activates another.
class Switcher : public MonoBehaviour {
  TRACKWAY_COMPONENT(Switcher, MonoBehaviour)

 public:
  Ref<Behaviour> Off;
  Ref<Behaviour> On;
  bool ByActivity = false;
  void FixedUpdate() override {
    if (!Off) return;
    Calls().push_back("switch");
    if (ByActivity) {
      Off->gameObject()->SetActive(false);
      On->gameObject()->SetActive(true);
    } else {
      Off->setEnabled(false);
      On->setEnabled(true);
    }
    Off = On = nullptr;
  }
};

class FramePassesTest : public SceneFixture {
 protected:
  FramePassesTest() {
    Calls().clear();
    RegisterComponent<Stepper>();
    RegisterComponent<Ticker>();
    // A type made by a factory of its own: what it answers is not known, so it gets every message.
    engine().components().Register("Handmade", [] { return std::unique_ptr<Component>(new Ticker()); });
  }
  // The calls of one frame with exactly one fixed step.
  std::vector<std::string> OneFrame() {
    Calls().clear();
    RunFrames(1, 0.02f);
    return Calls();
  }
};

TEST_F(FramePassesTest, EachBehaviourGetsEveryMessageItsTypeAnswers) {
  Create("a")->AddComponent<Stepper>()->Label = "a";
  auto err = LoadSceneText(R"({"objects": [
    {"id": 1, "name": "b", "components": [{"type": "Ticker", "Label": "b"}]},
    {"id": 2, "name": "c", "components": [{"type": "Handmade", "Label": "c"}]}]})");
  ASSERT_FALSE(err) << *err;
  RunFrames(1, 0.02f);  // the Starts
  const std::vector<std::string> expected = {"a fixed",  "b fixed", "c fixed", "b update",
                                             "c update", "b late",  "c late"};
  EXPECT_EQ(OneFrame(), expected);
  EXPECT_EQ(OneFrame(), expected);
}

TEST_F(FramePassesTest, BehavioursThatGoOrComeMidFrameGetTheirMessagesAsBefore) {
  struct Case {
    bool immediate;
    std::vector<std::string> frame;  // the frame of the kill
  };
  const Case cases[] = {
      {true, {"v fixed", "w fixed", "kill", "w update", "w late"}},
      {false, {"v fixed", "w fixed", "kill", "v update", "w update", "v late", "w late"}},
  };
  for (const Case& c : cases) {
    auto* killer = Create("killer")->AddComponent<Killer>();
    killer->Immediate = c.immediate;
    GameObject* victim = Create("v");
    victim->AddComponent<Ticker>()->Label = "v";
    GameObject* witness = Create("w");
    witness->AddComponent<Ticker>()->Label = "w";
    RunFrames(1, 0.02f);
    killer->Target = victim;
    EXPECT_EQ(OneFrame(), c.frame) << c.immediate;
    const std::vector<std::string> after = {"w fixed", "w update", "w late"};
    EXPECT_EQ(OneFrame(), after) << c.immediate;
    // One that comes starts the next frame and is called from then on.
    Create("n")->AddComponent<Ticker>()->Label = "n";
    const std::vector<std::string> next = {"w fixed", "n fixed", "w update", "n update", "w late", "n late"};
    EXPECT_EQ(OneFrame(), next) << c.immediate;
    for (GameObject* go : {killer->gameObject(), witness, GameObject::Find("n")})
      Object::DestroyImmediate(go);
  }
}

// A behaviour switched off or on by an earlier one in the fixed step gets the rest of that frame's messages
// as it stands then, and so on in the frames after (where nothing changes).
TEST_F(FramePassesTest, ABehaviourSwitchedMidFrameIsPassedOverOrCalledAtOnce) {
  for (bool byActivity : {false, true}) {
    auto* switcher = Create("s")->AddComponent<Switcher>();
    auto* v = Create("v")->AddComponent<Ticker>();
    v->Label = "v";
    auto* w = Create("w")->AddComponent<Ticker>();
    w->Label = "w";
    RunFrames(1, 0.02f);  // the Starts
    if (byActivity)
      w->gameObject()->SetActive(false);
    else
      w->setEnabled(false);
    const std::vector<std::string> before = {"v fixed", "v update", "v late"};
    EXPECT_EQ(OneFrame(), before) << byActivity;
    EXPECT_EQ(OneFrame(), before) << byActivity;
    switcher->Off = v;
    switcher->On = w;
    switcher->ByActivity = byActivity;
    const std::vector<std::string> switched = {"switch", "w fixed", "w update", "w late"};
    EXPECT_EQ(OneFrame(), switched) << byActivity;
    const std::vector<std::string> after = {"w fixed", "w update", "w late"};
    EXPECT_EQ(OneFrame(), after) << byActivity;
    EXPECT_EQ(OneFrame(), after) << byActivity;
    for (Component* c : std::vector<Component*>{switcher, v, w}) Object::DestroyImmediate(c->gameObject());
  }
}

// A behaviour that awoke disabled starts in the first frame after it is enabled, however many frames
// passed without a change, and also when the Start of one queued after it enables it.
TEST_F(FramePassesTest, ADisabledBehaviourStartsInTheFrameAfterItIsEnabled) {
  RegisterComponent<Starter>();
  auto* late = Create("late")->AddComponent<Starter>();
  late->Label = "late";
  late->setEnabled(false);
  auto* waiting = Create("waiting")->AddComponent<Starter>();
  waiting->Label = "waiting";
  waiting->setEnabled(false);
  auto* enabler = Create("enabler")->AddComponent<Starter>();
  enabler->Label = "enabler";
  enabler->EnableAtStart = waiting;
  EXPECT_EQ(OneFrame(),
            (std::vector<std::string>{"enabler start", "enabler fixed", "enabler update", "enabler late"}));
  // waiting was passed in the queue before enabler's Start enabled it: it starts in the next frame.
  EXPECT_EQ(OneFrame(),
            (std::vector<std::string>{"waiting start", "waiting fixed", "enabler fixed", "waiting update",
                                      "enabler update", "waiting late", "enabler late"}));
  RunFrames(5, 0.02f);
  late->setEnabled(true);
  EXPECT_EQ(OneFrame(),
            (std::vector<std::string>{"late start", "late fixed", "waiting fixed", "enabler fixed",
                                      "late update", "waiting update", "enabler update", "late late",
                                      "waiting late", "enabler late"}));
}

// Hears the late frames and the destroys of audio sources.
class SourceWatcher : public EngineModule {
 public:
  int lateFrames = 0;
  std::vector<std::string> destroyed;
  void OnLateFrame() override { ++lateFrames; }
  bool WatchesDestroyOf(const Object* o) const override { return dynamic_cast<const AudioSource*>(o); }
  void OnObjectDestroyed(Object* o) override { destroyed.push_back(o->name()); }
};

TEST_F(FramePassesTest, ModulesHearTheirHooksAndTheDestroysOfWhatTheyWatch) {
  auto* exact = engine().AddModule(std::make_unique<SourceWatcher>());
  // Added through its base: the engine cannot see its type's hooks, and calls it at every one.
  auto* based = static_cast<SourceWatcher*>(
      engine().AddModule(std::unique_ptr<EngineModule>(std::make_unique<SourceWatcher>())));
  GameObject* a = Create("a");
  a->AddComponent<AudioSource>();
  GameObject* b = Create("b");
  b->AddComponent<AudioSource>();
  b->AddComponent<Stepper>();
  GameObject* c = Create("c");
  RunFrames(3);
  Object::DestroyImmediate(a->GetComponent<AudioSource>());
  Object::Destroy(b);
  Object::DestroyImmediate(c);
  RunFrames(1);
  for (SourceWatcher* m : {exact, based}) {
    EXPECT_EQ(m->lateFrames, 4);
    EXPECT_EQ(m->destroyed, (std::vector<std::string>{"a", "b"}));
  }
}

TEST(ObjectTable, FindsAndWalksTheLiveObjectsAcrossPages) {
  std::vector<std::unique_ptr<Object>> objects;
  ObjectTable table;
  for (int id = 1; id <= 3000; ++id) {
    objects.push_back(std::make_unique<Object>());
    table.Add(id, objects.back().get());
  }
  for (int id = 900; id <= 2100; ++id) table.Remove(id, objects[static_cast<size_t>(id - 1)].get());
  table.Remove(5, objects[5].get());  // not the object of id 5: it stays
  table.Add(0, objects[0].get());     // ids start at 1
  table.Add(2000, objects[1999].get());
  EXPECT_EQ(table.size(), 3000u - 1201u + 1u);
  EXPECT_EQ(table.Find(5), objects[4].get());
  EXPECT_EQ(table.Find(1500), nullptr);
  EXPECT_EQ(table.Find(2000), objects[1999].get());
  EXPECT_EQ(table.Find(3001), nullptr);
  EXPECT_EQ(table.Find(-4), nullptr);
  int count = 0, last = 0;
  bool rising = true;
  table.ForEach([&](int id, Object* o) {
    rising = rising && id > last && o == objects[static_cast<size_t>(id - 1)].get();
    last = id;
    ++count;
  });
  EXPECT_TRUE(rising);
  EXPECT_EQ(count, static_cast<int>(table.size()));
}

}  // namespace
}  // namespace trackway::testing
