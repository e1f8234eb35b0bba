// Lookups the engine keeps current as the world changes: objects by type, the main camera and the enabled
// cameras, activeInHierarchy, a collider's attached rigid body.
#include <gtest/gtest.h>

#include "platform/physics/primitive_colliders.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "probe.h"
#include "support/scene_fixture.h"

namespace trackway::testing {
namespace {

class LookupTest : public SceneFixture {
 protected:
  LookupTest() : SceneFixture(kTestContent) { RegisterComponent<Probe>(); }

  Probe* MakeProbe(const std::string& label, GameObject* parent = nullptr) {
    GameObject* go = Create(label);
    if (parent) go->transform()->SetParent(parent->transform(), false);
    auto* p = go->AddComponent<Probe>();
    p->Label = label;
    return p;
  }
  static std::vector<std::string> Labels() {
    std::vector<std::string> out;
    for (Probe* p : Object::FindObjectsOfType<Probe>()) out.push_back(p->Label);
    return out;
  }
};

TEST_F(LookupTest, ObjectsByTypeFollowCreationActivityDestroysAndScenes) {
  GameObject* root = Create("root");
  MakeProbe("a");
  Probe* b = MakeProbe("b", root);
  Probe* c = MakeProbe("c");
  // A component added later to an older object comes after the others: creation order of the components.
  auto* late = root->AddComponent<Probe>();
  late->Label = "late";
  EXPECT_EQ(Labels(), (std::vector<std::string>{"a", "b", "c", "late"}));
  EXPECT_EQ(Object::FindObjectOfType<MonoBehaviour>()->name(), "a");

  root->SetActive(false);  // b and late are below or on it
  EXPECT_EQ(Labels(), (std::vector<std::string>{"a", "c"}));
  root->SetActive(true);
  b->transform()->SetParent(nullptr);
  root->SetActive(false);
  EXPECT_EQ(Labels(), (std::vector<std::string>{"a", "b", "c"}));

  Object::Destroy(c);  // gone from lookups at once, destroyed at the end of the frame
  EXPECT_EQ(Labels(), (std::vector<std::string>{"a", "b"}));
  Object::Destroy(b->gameObject());  // the object's components stay findable until the frame ends
  EXPECT_EQ(Labels(), (std::vector<std::string>{"a", "b"}));
  RunFrames(1);
  EXPECT_EQ(Labels(), (std::vector<std::string>{"a"}));

  // A type asked for the first time sees what exists; later objects join its list.
  // (a's and c's objects; the inactive root is left out)
  EXPECT_EQ(Object::FindObjectsOfType<Transform>().size(), 2u);
  MakeProbe("d");
  EXPECT_EQ(Object::FindObjectsOfType<Transform>().size(), 3u);
  Object::DontDestroyOnLoad(Object::FindObjectOfType<Probe>());
  ASSERT_FALSE(LoadSceneText(
      R"({"objects": [{"id": 1, "name": "e", "components": [{"type": "Probe", "Label": "e"}]}]})",
      LoadSceneMode::Single));
  EXPECT_EQ(Labels(), (std::vector<std::string>{"a", "e"}));
}

TEST_F(LookupTest, LookupsAfterManyObjectsComeAndGoStayInOrder) {
  std::vector<Probe*> probes;
  for (int i = 0; i < 200; ++i) probes.push_back(MakeProbe(std::to_string(i)));
  for (int i = 0; i < 200; i += 2) Object::DestroyImmediate(probes[static_cast<size_t>(i)]->gameObject());
  for (int i = 200; i < 210; ++i) MakeProbe(std::to_string(i));
  std::vector<std::string> expected;
  for (int i = 1; i < 200; i += 2) expected.push_back(std::to_string(i));
  for (int i = 200; i < 210; ++i) expected.push_back(std::to_string(i));
  EXPECT_EQ(Labels(), expected);
}

TEST_F(LookupTest, MainCameraAndEnabledCamerasFollowTheirCameras) {
  EXPECT_EQ(Camera::main(), nullptr);
  EXPECT_EQ(Camera::allCamerasCount(), 0);
  GameObject* rig = Create("rig");
  Camera* first = rig->AddComponent<Camera>();
  Camera* second = Create("second")->AddComponent<Camera>();
  EXPECT_EQ(Camera::main(), nullptr);  // neither is tagged
  EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{first, second}));

  second->gameObject()->setTag(Camera::kMainCameraTag);
  EXPECT_EQ(Camera::main(), second);
  rig->setTag(Camera::kMainCameraTag);
  EXPECT_EQ(Camera::main(), first);  // the first in creation order
  first->setEnabled(false);
  EXPECT_EQ(Camera::main(), second);
  EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{second}));
  first->setEnabled(true);
  GameObject* holder = Create("holder");
  rig->transform()->SetParent(holder->transform());
  holder->SetActive(false);
  EXPECT_EQ(Camera::main(), second);
  holder->SetActive(true);
  EXPECT_EQ(Camera::main(), first);
  Object::Destroy(first);
  EXPECT_EQ(Camera::main(), second);
  RunFrames(1);
  Object::DestroyImmediate(second->gameObject());
  EXPECT_EQ(Camera::main(), nullptr);
  EXPECT_EQ(Camera::allCamerasCount(), 0);
}

TEST_F(LookupTest, ActivityIsKeptDownADeepChain) {
  std::vector<GameObject*> chain{Create("link")};
  for (int i = 1; i < 5000; ++i) {
    chain.push_back(Create("link"));
    chain.back()->transform()->SetParent(chain[static_cast<size_t>(i) - 1]->transform(), false);
  }
  GameObject* tip = chain.back();
  EXPECT_TRUE(tip->activeInHierarchy());
  chain[10]->SetActive(false);
  EXPECT_FALSE(tip->activeInHierarchy());
  EXPECT_TRUE(chain[9]->activeInHierarchy());
  // Moved out from under the inactive link, the rest of the chain is active again.
  chain[2000]->transform()->SetParent(nullptr);
  EXPECT_TRUE(tip->activeInHierarchy());
  EXPECT_FALSE(chain[1999]->activeInHierarchy());
  chain[2000]->transform()->SetParent(chain[1999]->transform());
  EXPECT_FALSE(tip->activeInHierarchy());
  chain[10]->SetActive(true);
  EXPECT_TRUE(tip->activeInHierarchy());
}

TEST_F(LookupTest, AColliderKnowsItsRigidBodyAsBodiesAndParentsChange) {
  GameObject* craft = Create("craft");
  GameObject* part = Create("part");
  part->transform()->SetParent(craft->transform());
  auto* box = part->AddComponent<BoxCollider>();
  EXPECT_EQ(box->attachedRigidbody(), nullptr);
  auto* body = craft->AddComponent<Rigidbody>();
  EXPECT_EQ(box->attachedRigidbody(), body);
  auto* own = part->AddComponent<Rigidbody>();
  EXPECT_EQ(box->attachedRigidbody(), own);
  Object::DestroyImmediate(own);
  EXPECT_EQ(box->attachedRigidbody(), body);
  part->transform()->SetParent(nullptr);
  EXPECT_EQ(box->attachedRigidbody(), nullptr);
  part->transform()->SetParent(craft->transform());
  EXPECT_EQ(box->attachedRigidbody(), body);
  Object::Destroy(body);
  RunFrames(1);
  EXPECT_EQ(box->attachedRigidbody(), nullptr);
}

}  // namespace
}  // namespace trackway::testing
