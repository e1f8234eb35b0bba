#include "platform/core/component_index.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/scene_fixture.h"

namespace trackway::testing {
namespace {

class Numbered : public MonoBehaviour {
  TRACKWAY_COMPONENT(Numbered, MonoBehaviour)

 public:
  int number = 0;
};

class Lettered : public MonoBehaviour {
  TRACKWAY_COMPONENT(Lettered, MonoBehaviour)

 public:
  int number = 0;
};

class ComponentIndexTest : public SceneFixture {
 protected:
  ComponentIndexTest() : SceneFixture(kTestContent) {}

  // The numbers of the Numbered components that lookups find, in the order found.
  static std::vector<int> Found() {
    std::vector<int> out;
    for (Numbered* n : Object::FindObjectsOfType<Numbered>()) out.push_back(n->number);
    return out;
  }
};

// A removal is searched for from where the one before it was found, so the order components go in decides
// where each search starts: in every order each one leaves its lists and the others stay, in creation order.
TEST_F(ComponentIndexTest, ComponentsLeaveTheirListsInAnyOrder) {
  constexpr size_t kCount = 600;
  struct Order {
    const char* name;
    std::function<size_t(size_t)> at;  // the place, among the components, of the k-th to go
  };
  const std::vector<Order> orders = {
      {"in creation order", [](size_t k) { return k; }},
      {"newest first", [](size_t k) { return kCount - 1 - k; }},
      {"from both ends inwards", [](size_t k) { return k % 2 ? kCount - 1 - k / 2 : k / 2; }},
      {"by strides", [](size_t k) { return k * 7 % kCount; }},
  };
  for (const Order& order : orders) {
    SCOPED_TRACE(order.name);
    std::vector<Numbered*> made;
    for (size_t i = 0; i < kCount; ++i) {
      made.push_back(Create("n" + std::to_string(i))->AddComponent<Numbered>());
      made.back()->number = static_cast<int>(i);
    }
    ASSERT_EQ(Found().size(), kCount);
    std::vector<bool> gone(kCount, false);
    for (size_t k = 0; k < kCount / 2; ++k) {
      const size_t at = order.at(k);
      Object::DestroyImmediate(made[at]);
      gone[at] = true;
      if (k % 50 == 49) {
        std::vector<int> expected;
        for (size_t i = 0; i < kCount; ++i)
          if (!gone[i]) expected.push_back(static_cast<int>(i));
        ASSERT_EQ(Found(), expected) << "after " << k + 1;
      }
    }
    for (GameObject* root : SceneManager::GetActiveScene()->GetRootGameObjects()) Object::Destroy(root);
    RunFrames(1);
    EXPECT_TRUE(Found().empty());
  }
}

// The list of a type is made when the type is first looked up, from the components attached by then: after
// many came and went (and the index reused the room of those that went), it holds exactly the live ones, in
// creation order.
TEST_F(ComponentIndexTest, ATypeFirstLookedUpAfterComponentsCameAndWentListsTheLiveOnes) {
  std::vector<Lettered*> made;
  std::vector<bool> gone;
  auto make = [&](size_t count) {
    for (size_t i = 0; i < count; ++i) {
      GameObject* go = Create("o" + std::to_string(made.size()));
      go->AddComponent<Numbered>();
      made.push_back(go->AddComponent<Lettered>());
      made.back()->number = static_cast<int>(made.size()) - 1;
      gone.push_back(false);
    }
  };
  auto destroyEvery = [&](size_t from, size_t stride) {
    for (size_t i = from; i < made.size(); i += stride)
      if (!gone[i]) {
        Object::DestroyImmediate(made[i]->gameObject());
        gone[i] = true;
      }
  };
  make(300);
  ASSERT_EQ(Found().size(), 300u);  // the other type's list is made now and kept from then on
  destroyEvery(0, 3);
  destroyEvery(1, 3);
  make(300);  // joins while two thirds of the first ones are gone
  destroyEvery(302, 2);
  std::vector<int> expected;
  for (size_t i = 0; i < made.size(); ++i)
    if (!gone[i]) expected.push_back(static_cast<int>(i));
  std::vector<int> lettered;
  for (Lettered* l : Object::FindObjectsOfType<Lettered>()) lettered.push_back(l->number);
  EXPECT_EQ(lettered, expected);
  EXPECT_EQ(Found().size(), expected.size());
}

}  // namespace
}  // namespace trackway::testing
