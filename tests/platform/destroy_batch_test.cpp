/*
 * Checks what a destroy handler sees and may do while the frame's queued destroys are being
 * carried out. A hook component runs test code from inside its own OnDestroy, where it looks up
 * objects, raises an event, destroys another object or loads a scene. The results are captured in
 * locals and compared once the frame is over.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/event.h"
#include "support/scene_fixture.h"

namespace trackway::testing {
namespace {

// Runs a function when it is destroyed.
class OnDestroyHook : public MonoBehaviour {
  TRACKWAY_COMPONENT(OnDestroyHook, MonoBehaviour)

 public:
  std::function<void()> hook;
  void OnDestroy() override {
    // Calling an unset std::function throws, so a component without a hook is passed over.
    if (hook) hook();
  }
};

// Subscribed to an event for as long as it lives.
class Listener : public MonoBehaviour {
  TRACKWAY_COMPONENT(Listener, MonoBehaviour)

 public:
  static inline Event<> ping;
  static inline int heard = 0;
  EventSubscription sub = ping.Subscribe([] { ++heard; });
};

using DestroyBatchTest = SceneFixture;

std::vector<std::string> Names(const std::vector<GameObject*>& objects) {
  std::vector<std::string> names;
  for (GameObject* go : objects) names.push_back(go->name());
  return names;
}

TEST_F(DestroyBatchTest, ObjectsDestroyedEarlierInTheFrameAreGoneForLaterHandlers) {
  GameObject* a = Create("a");
  GameObject* b = Create("b");
  Create("b1")->transform()->SetParent(b->transform());
  Create("c");
  GameObject* d = Create("d");
  Create("e");
  a->AddComponent<Listener>();
  const int aId = a->GetInstanceID();
  std::vector<std::string> rootsSeen;
  // These start as true, so a hook that never ran fails the checks below.
  bool foundA = true, foundB1 = true, foundById = true;
  d->AddComponent<OnDestroyHook>()->hook = [&] {
    foundA = GameObject::Find("a") != nullptr;
    foundB1 = GameObject::Find("b/b1") != nullptr || Object::FindObjectOfType<Listener>() != nullptr;
    foundById = Object::FindByInstanceID(aId) != nullptr;
    rootsSeen = Names(SceneManager::GetActiveScene()->GetRootGameObjects());
    // The destroyed listener's subscription went with it.
    Listener::heard = 0;
    Listener::ping.Invoke();
    // An immediate destroy inside the frame's destroys.
    Object::DestroyImmediate(GameObject::Find("e"));
  };
  RunFrames(1);
  Object::Destroy(a);
  Object::Destroy(b);
  // d is queued last, so its hook runs when a and b are already destroyed.
  Object::Destroy(d);
  RunFrames(1);
  EXPECT_FALSE(foundA);
  EXPECT_FALSE(foundB1);
  EXPECT_FALSE(foundById);
  EXPECT_EQ(Listener::heard, 0);
  // d is still listed while its own handler runs, and e is there because the hook takes the list
  // before destroying it.
  EXPECT_EQ(rootsSeen, (std::vector<std::string>{"c", "d", "e"}));
  Scene* scene = SceneManager::GetActiveScene();
  EXPECT_EQ(Names(scene->GetRootGameObjects()), (std::vector<std::string>{"c"}));
  ASSERT_EQ(scene->objects().size(), 1u);
  EXPECT_EQ(scene->objects()[0]->name(), "c");
}

TEST_F(DestroyBatchTest, AHandlerThatLoadsASceneDuringTheDestroysLeavesNothingBehind) {
  GameObject* doomed = Create("doomed");
  Create("bystander");
  bool loaded = false;
  doomed->AddComponent<OnDestroyHook>()->hook = [&] {
    // The Single load also tears down the scene that held doomed; should that reach this hook
    // again, the flag stops a second load.
    if (loaded) return;
    loaded = true;
    auto err = engine().LoadSceneFromText(R"({"objects": [{"id": 1, "name": "fresh"}]})", "next.scene.json",
                                          LoadSceneMode::Single);
    EXPECT_FALSE(err);
  };
  RunFrames(1);
  Object::Destroy(doomed);
  RunFrames(1);
  EXPECT_EQ(Names(SceneManager::GetActiveScene()->GetRootGameObjects()), (std::vector<std::string>{"fresh"}));
}

}  // namespace
}  // namespace trackway::testing
