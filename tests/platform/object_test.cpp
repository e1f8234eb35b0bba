/*
 * Checks the life and structure of engine objects: destruction, searches, cloning, scene loads and
 * transform hierarchies. The tests hold Ref handles, which turn null once their object is gone,
 * and run frames where an effect is deferred: Destroy waits for the end of the frame or for its
 * delay, while DestroyImmediate acts at once. Probe components supply the references and values
 * that a clone must copy or redirect, and they write to a shared journal that the fixture empties
 * before each test.
 */
#include <gtest/gtest.h>

#include "probe.h"
#include "support/scene_fixture.h"

namespace trackway::testing {
namespace {

class ObjectTest : public SceneFixture {
 protected:
  ObjectTest() : SceneFixture(kTestContent) {
    // The journal outlives a single test, so without this the OnDestroy count below could include
    // probes of earlier tests.
    Journal().clear();
    RegisterComponent<Probe>();
  }
};

TEST_F(ObjectTest, DestroyTakesEffectAtTheEndOfTheFrame) {
  GameObject* go = Create("doomed");
  GameObject* child = Create("child");
  child->transform()->SetParent(go->transform());
  Ref<GameObject> ref = go;
  Ref<Probe> probe = go->AddComponent<Probe>();
  Ref<Probe> childProbe = child->AddComponent<Probe>();
  Ref<Transform> t = go->transform();
  RunFrames(1);
  Object::Destroy(go);
  EXPECT_TRUE(ref);  // still there for the rest of the frame
  // Searches still find both probes after Destroy, since nothing is taken away before the frame
  // ends.
  EXPECT_EQ(Object::FindObjectsOfType<Probe>().size(), 2u);
  RunFrames(1);
  EXPECT_EQ(ref, nullptr);
  EXPECT_EQ(probe, nullptr);
  EXPECT_EQ(childProbe, nullptr);
  EXPECT_EQ(t, nullptr);
  EXPECT_TRUE(Object::FindObjectsOfType<Probe>().empty());
  // One message from the object's own probe and one from its child's, so destroying a parent takes
  // the child along and notifies each probe once.
  EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "probe OnDestroy"), 2);
}

TEST_F(ObjectTest, DelayedDestroyImmediateAndComponentDestroy) {
  GameObject* a = Create("a");
  Ref<GameObject> ra = a;
  Object::Destroy(a, 0.5f);
  RunSeconds(0.4f);
  EXPECT_TRUE(ra);
  // 0.4 and 0.2 seconds make 0.6 in all, past the delay of 0.5.
  RunSeconds(0.2f);
  EXPECT_FALSE(ra);

  GameObject* b = Create("b");
  Ref<Probe> p = b->AddComponent<Probe>();
  // Destroying a component leaves its game object alone, so b is still usable below.
  Object::Destroy(p.get());
  RunFrames(1);
  EXPECT_FALSE(p);
  EXPECT_EQ(b->GetComponent<Probe>(), nullptr);
  Ref<GameObject> rb = b;
  Object::DestroyImmediate(b);
  EXPECT_FALSE(rb);
}

TEST_F(ObjectTest, FindOnlyReturnsActiveObjects) {
  GameObject* a = Create("a");
  a->AddComponent<Probe>();
  GameObject* b = Create("b");
  b->AddComponent<Probe>();
  b->SetActive(false);
  EXPECT_EQ(Object::FindObjectsOfType<Probe>().size(), 1u);
  EXPECT_EQ(GameObject::Find("b"), nullptr);
  EXPECT_EQ(GameObject::Find("a"), a);
  // b is not below a yet, so this counts the probe on a itself; the search includes the object it
  // starts from.
  EXPECT_EQ(a->GetComponentsInChildren<Probe>().size(), 1u);
  b->transform()->SetParent(a->transform());
  // b is a child now but inactive, so the count stays at 1 unless inactive objects are asked for
  // with true.
  EXPECT_EQ(a->GetComponentsInChildren<Probe>().size(), 1u);
  EXPECT_EQ(a->GetComponentsInChildren<Probe>(true).size(), 2u);
  EXPECT_EQ(b->GetComponentInParent<Probe>(), a->GetComponent<Probe>());  // b itself is inactive
  b->SetActive(true);
  EXPECT_EQ(b->GetComponentInParent<Probe>(), b->GetComponent<Probe>());
  a->setTag("Player");
  EXPECT_EQ(GameObject::FindWithTag("Player"), a);
}

TEST_F(ObjectTest, InstantiateRemapsReferencesInsideTheClone) {
  GameObject* outside = Create("outside");
  GameObject* root = Create("root");
  GameObject* child = Create("child");
  child->transform()->SetParent(root->transform());
  child->transform()->setLocalPosition(Vector3(1, 2, 3));
  auto* rp = root->AddComponent<Probe>();
  auto* cp = child->AddComponent<Probe>();
  // The probes hold three kinds of reference: to an object inside the tree, to a component inside
  // it, and to an object outside. The first two must point into the clone afterwards, while the
  // third must still name the original outside object.
  rp->Target = child;
  rp->Other = cp;
  cp->Target = outside;
  rp->Count = 7;

  GameObject* clone = Object::Instantiate(root);
  ASSERT_NE(clone, nullptr);
  EXPECT_EQ(clone->name(), "root(Clone)");
  auto* crp = clone->GetComponent<Probe>();
  Transform* cchild = clone->transform()->Find("child");
  ASSERT_NE(cchild, nullptr);
  EXPECT_EQ(crp->Count, 7);
  EXPECT_EQ(crp->Target.get(), cchild->gameObject());
  EXPECT_EQ(crp->Other.get(), cchild->GetComponent<Probe>());
  EXPECT_EQ(cchild->GetComponent<Probe>()->Target.get(), outside);
  EXPECT_EQ(cchild->localPosition(), Vector3(1, 2, 3));
  // The clone of a live object is awake as soon as Instantiate returns; no frame has run.
  EXPECT_TRUE(crp->awoken());
}

TEST_F(ObjectTest, InstantiatePrefabFromResources) {
  GameObject* prefab = Resources::Load<GameObject>("test/probe_pair");
  ASSERT_NE(prefab, nullptr);
  EXPECT_TRUE(prefab->isAsset());
  // A loaded prefab is only a template: its components do not wake, though those of its copies are
  // used like any other.
  EXPECT_FALSE(prefab->GetComponent<Probe>()->awoken());
  GameObject* a = Object::Instantiate(prefab, Vector3(10, 0, 0), Quaternion::identity());
  GameObject* b = Object::Instantiate(prefab);
  auto* pa = a->GetComponent<Probe>();
  ASSERT_NE(pa, nullptr);
  EXPECT_EQ(pa->Target.get(), a->transform()->Find("Child")->gameObject());
  // Each copy refers to its own child, so a change through one does not reach the other.
  EXPECT_NE(pa->Target.get(), b->GetComponent<Probe>()->Target.get());
  EXPECT_EQ(a->transform()->position(), Vector3(10, 0, 0));
  EXPECT_EQ(Object::FindObjectsOfType<Probe>().size(), 2u);  // assets are not in scenes
  auto* copy = Object::Instantiate(pa);
  EXPECT_EQ(copy->Label, pa->Label);
}

TEST_F(ObjectTest, DontDestroyOnLoadSurvivesASingleLoad) {
  GameObject* keep = Create("keep");
  GameObject* lose = Create("lose");
  Ref<GameObject> rk = keep, rl = lose;
  Object::DontDestroyOnLoad(keep);
  LoadScene("test_empty");
  EXPECT_TRUE(rk);
  EXPECT_FALSE(rl);
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "test_empty");
}

TEST_F(ObjectTest, TransformHierarchyAndPoses) {
  GameObject* p = Create("parent");
  p->transform()->setPosition(Vector3(10, 0, 0));
  p->transform()->setRotation(Quaternion::Euler(0, 90, 0));
  GameObject* c = Create("child");
  c->transform()->setPosition(Vector3(10, 0, 5));
  c->transform()->SetParent(p->transform(), true);  // keeps the world pose
  EXPECT_EQ(c->transform()->position(), Vector3(10, 0, 5));
  // The child lies 5 along world z from its parent. The parent's turn of 90 degrees about y takes
  // local -x to world +z, so the same place is (-5, 0, 0) in local terms.
  EXPECT_EQ(c->transform()->localPosition(), Vector3(-5, 0, 0));
  GameObject* d = Create("d");
  d->transform()->setLocalPosition(Vector3(0, 0, 1));
  d->transform()->SetParent(p->transform(), false);  // keeps the local pose
  // The same turn takes local +z to world +x, so (0, 0, 1) lands 1 to the right of the parent: 10
  // + 1 = 11.
  EXPECT_EQ(d->transform()->position(), Vector3(11, 0, 0));
  EXPECT_EQ(p->transform()->childCount(), 2);
  EXPECT_EQ(p->transform()->GetChild(0), c->transform());
  // An index past the last child gives null.
  EXPECT_EQ(p->transform()->GetChild(5), nullptr);
  int n = 0;
  for (Transform* t : *p->transform()) n += t != nullptr;
  EXPECT_EQ(n, 2);
  GameObject* g = Create("grand");
  g->transform()->SetParent(d->transform());
  EXPECT_EQ(p->transform()->Find("d/grand"), g->transform());
  EXPECT_EQ(p->transform()->Find("d/none"), nullptr);
  // g lies below d, which lies below p, so this would close a ring. The call changes nothing, p
  // stays at the root, and one error is logged.
  p->transform()->SetParent(g->transform());  // a cycle is refused
  EXPECT_EQ(p->transform()->parent(), nullptr);
  EXPECT_EQ(log().Count(LogType::Error, "descendant"), 1);
}

}  // namespace
}  // namespace trackway::testing
