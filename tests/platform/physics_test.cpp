/*
 * Tests 3D physics from single rays up to scene files: hits on each shape, filters, the broad
 * phase against a plain search, overlaps, trigger messages and rigid bodies. Ray and overlap
 * queries answer at once from the current transforms, while forces, body moves and trigger
 * messages need frames, whose fixed steps carry them out. Probes write what they hear to a list of
 * their own and to a shared one that the PhysicsTest constructor empties. The tests at the end
 * that need their own content folder build an engine by hand.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <random>

#include "platform/engine_areas.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/triangle_bvh.h"
#include "support/scene_fixture.h"

namespace trackway::testing {
namespace {

// An absolute tolerance. Floats near 34.5, the longest distance compared with it, lie about 4e-6
// apart, which leaves room for rounding over several transforms.
constexpr float kTol = 1e-4f;

// The text names the case that failed, since the reported line would be the same for all callers.
void ExpectNear(const Vector3& got, const Vector3& want, const std::string& what) {
  EXPECT_NEAR(got.x, want.x, kTol) << what;
  EXPECT_NEAR(got.y, want.y, kTol) << what;
  EXPECT_NEAR(got.z, want.z, kTol) << what;
}

// Every trigger message heard, by any probe, as "listener: message other".
std::vector<std::string>& Heard() {
  // Made on first use and shared by all tests of the process, hence the clearing in the
  // PhysicsTest constructor.
  static std::vector<std::string> heard;
  return heard;
}

// Records the trigger messages its object hears.
class TriggerProbe : public MonoBehaviour {
  TRACKWAY_COMPONENT(TriggerProbe, MonoBehaviour)

 public:
  std::vector<std::string> events;
  // Counted instead of listed, because a stay comes again with each step of a contact and would
  // bury the enters and exits.
  int stays = 0;
  void OnTriggerEnter(Collider* other) override { Note("enter " + other->gameObject()->name()); }
  void OnTriggerStay(Collider*) override { ++stays; }
  void OnTriggerExit(Collider* other) override { Note("exit " + other->gameObject()->name()); }

 private:
  // The shared list keeps the order between probes and outlives them, so a test can still read it
  // after both objects are destroyed.
  void Note(const std::string& e) {
    events.push_back(e);
    Heard().push_back(gameObject()->name() + ": " + e);
  }
};

// Layer masks read from data.
class MaskHolder : public MonoBehaviour {
  TRACKWAY_COMPONENT(MaskHolder, MonoBehaviour)

 public:
  LayerMask ByName;
  LayerMask ByBits;
  // The names given here are the keys that scene data uses. The base call comes first so that the
  // inherited fields are read as well.
  void Reflect(Fields& f) override {
    Super::Reflect(f);
    f("ByName", ByName);
    f("ByBits", ByBits);
  }
};

class PhysicsTest : public SceneFixture {
 protected:
  PhysicsTest() : SceneFixture(kTestContent) {
    Heard().clear();
    // Scene data names MaskHolder by its type, so it has to be registered; TriggerProbe is added
    // from code alone.
    RegisterComponent<MaskHolder>();
  }

  // Places the object before adding the collider. Without a type argument it makes a box. The
  // tests count on the default shapes: a box with sides of 1, a sphere and a capsule of radius
  // 0.5.
  template <class C = BoxCollider>
  C* Make(const std::string& name, Vector3 position, Vector3 euler = {}, Vector3 scale = Vector3::one()) {
    GameObject* go = Create(name);
    go->transform()->setPosition(position);
    go->transform()->setEulerAngles(euler);
    go->transform()->setLocalScale(scale);
    return go->AddComponent<C>();
  }
  // The vertices lie at local height 0 and y goes into the transform, so moving the object later
  // moves the whole sheet. By default it reaches 10 to each side.
  MeshCollider* Ground(const std::string& name, float y, float half = 10.0f) {
    auto* mesh = Make<MeshCollider>(name, {0, y, 0});
    // Two triangles facing up: Cross(b - a, c - a) points to +y.
    mesh->SetTriangles({{-half, 0, -half}, {-half, 0, half}, {half, 0, half}, {half, 0, -half}},
                       {0, 1, 2, 0, 2, 3});
    return mesh;
  }
};

// ---- rays

TEST_F(PhysicsTest, RayHitsEachShapeAtItsSurface) {
  struct Case {
    const char* what;
    // A function rather than a finished collider, so that each shape comes into the world just
    // when its case runs and cannot block the ray of another.
    std::function<Collider*()> make;
    Vector3 origin, direction;
    Vector3 point, normal;
    float distance;
  };
  // clang-format off
  const Case cases[] = {
      {"box", [&] { return Make<BoxCollider>("box", {0, 0, 5}); }, {0, 0, 0}, {0, 0, 1}, {0, 0, 4.5f}, {0, 0, -1}, 4.5f},
      {"box from the side, sized and centred",
       [&] {
         // Size and centre both matter for the hit: the box reaches from y = -1 to 3, so the ray
         // at 2.5 meets it, and its face at x = 1 is 4 away from x = 5.
         auto* b = Make<BoxCollider>("box2", {0, 0, 0});
         b->setSize({2, 4, 2});
         b->setCenter({0, 1, 0});
         return b;
       },
       {5, 2.5f, 0}, {-1, 0, 0}, {1, 2.5f, 0}, {1, 0, 0}, 4.0f},
      {"rotated and scaled box", [&] { return Make<BoxCollider>("long", {0, 0, 0}, {0, 90, 0}, {4, 1, 1}); },
       {-5, 0, 1.5f}, {1, 0, 0}, {-0.5f, 0, 1.5f}, {-1, 0, 0}, 4.5f},
      {"sphere", [&] { return Make<SphereCollider>("sphere", {0, 0, 5}); }, {0, 0, 0}, {0, 0, 2}, {0, 0, 4.5f}, {0, 0, -1}, 4.5f},
      {"sphere under non-uniform scale takes the largest axis",
       [&] { return Make<SphereCollider>("ball", {0, 0, 0}, {}, {1, 3, 1}); }, {-5, 0, 0}, {1, 0, 0}, {-1.5f, 0, 0}, {-1, 0, 0}, 3.5f},
      {"capsule side",
       [&] {
         // The height of 4 includes the round ends, so the straight part runs from y = -1.5 to 1.5
         // and the ray at y = 1 meets the side.
         auto* c = Make<CapsuleCollider>("cap", {0, 0, 5});
         c->setHeight(4);
         return c;
       },
       {0, 1, 0}, {0, 0, 1}, {0, 1, 4.5f}, {0, 0, -1}, 4.5f},
      {"capsule cap",
       [&] {
         // The top lies at half the height, y = 2, which is 8 below the start. Were the caps added
         // on top of the height, it would be 2.5.
         auto* c = Make<CapsuleCollider>("cap2", {0, 0, 5});
         c->setHeight(4);
         return c;
       },
       {0, 10, 5}, {0, -1, 0}, {0, 2, 5}, {0, 1, 0}, 8.0f},
      {"capsule along x on a rotated object",
       [&] {
         // The top is at 6 / 2 = 3, so the distance is 7. Were the direction ignored, the capsule
         // would lie flat and the ray would meet its side at y = 0.5, 9.5 away.
         auto* c = Make<CapsuleCollider>("cap3", {0, 0, 0}, {0, 0, 90});
         c->setHeight(6);
         c->setDirection(0);  // local x, turned to world y
         return c;
       },
       {0, 10, 0}, {0, -1, 0}, {0, 3, 0}, {0, 1, 0}, 7.0f},
      {"mesh front face", [&] { return Ground("ground", 0); }, {0.3f, 5, 0.2f}, {0, -1, 0}, {0.3f, 0, 0.2f}, {0, 1, 0}, 5.0f},
      {"mesh on a tilted parent",
       [&] {
         GameObject* parent = Create("tilt");
         parent->transform()->setPosition({0, 2, 0});
         parent->transform()->setEulerAngles({0, 0, 45});
         MeshCollider* m = Ground("tilted", 0);
         // With false the mesh keeps its local pose and so takes over the parent's tilt, which
         // leads to the slanted normal. The sheet passes through (0, 2, 0), 5 below the start of
         // the ray.
         m->transform()->SetParent(parent->transform(), false);
         m->transform()->setLocalPosition({});
         return m;
       },
       {0, 7, 0}, {0, -1, 0}, {0, 2, 0}, Vector3(-1, 1, 0).normalized(), 5.0f},
  };
  // clang-format on
  for (const auto& c : cases) {
    Collider* col = c.make();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(c.origin, c.direction, hit)) << c.what;
    EXPECT_EQ(hit.collider(), col) << c.what;
    ExpectNear(hit.point, c.point, c.what);
    ExpectNear(hit.normal, c.normal, c.what);
    // Distances are in world units whatever the length of the direction: the sphere case passes
    // (0, 0, 2) and still expects 4.5.
    EXPECT_NEAR(hit.distance, c.distance, kTol) << c.what;
    EXPECT_EQ(hit.transform(), col->transform()) << c.what;
    // The same through the collider alone.
    RaycastHit own;
    ASSERT_TRUE(col->Raycast(Ray(c.origin, c.direction), own, 100)) << c.what;
    EXPECT_NEAR(own.distance, c.distance, kTol) << c.what;
    // Removed at once, without waiting for a frame, so the next case starts with an empty world.
    Object::DestroyImmediate(col->gameObject());
  }
}

TEST_F(PhysicsTest, RaysMissFromInsideBehindAndBeyondTheirLength) {
  Make<SphereCollider>("sphere", {0, 0, 0});
  Make<BoxCollider>("box", {10, 0, 0});
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, 5));    // from inside the sphere, the box is 9.5 away
  EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, 9.5f));  // exactly at the length
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, 9.49f));
  EXPECT_FALSE(Physics::Raycast({10, 0, 0}, {0, 1, 0}));  // inside the box
  EXPECT_FALSE(Physics::Raycast({20, 0, 0}, {1, 0, 0}));  // pointing away
  EXPECT_FALSE(Physics::Raycast({-5, 0, 0}, {0, 0, 0}));  // no direction
  EXPECT_FALSE(Physics::Raycast({-5, 0, 0}, {1, 0, 0}, -1.0f));
  // Every ordered comparison with NaN is false, so a check such as "length < 0" would let it
  // through; it must count as no hit.
  EXPECT_FALSE(Physics::Raycast({-5, 0, 0}, {1, 0, 0}, std::nanf("")));
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({-5, 0, 0}, {3, 0, 0}, hit));  // any length of direction
  EXPECT_NEAR(hit.distance, 4.5f, kTol);
}

TEST_F(PhysicsTest, MeshBackFacesAreHitOnlyWhenAskedFor) {
  Ground("ground", 0);
  // The triangles face up, so a ray from below meets their backs.
  EXPECT_FALSE(Physics::Raycast({0, -5, 0}, {0, 1, 0}));
  Physics::setQueriesHitBackfaces(true);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, -5, 0}, {0, 1, 0}, hit));
  ExpectNear(hit.normal, {0, -1, 0}, "a back face reports the side the ray came from");
  // No exact index is asked for, because the ray passes through the middle of the sheet, on the
  // edge that both triangles share.
  EXPECT_GE(hit.triangleIndex, 0);
}

TEST_F(PhysicsTest, NearestOfSeveralAndEveryHitInOrder) {
  // Made far to near so that creation order cannot stand in for distance.
  Make<BoxCollider>("far", {0, 0, 15});
  Make<SphereCollider>("middle", {0, 0, 10});
  Make<BoxCollider>("near", {0, 0, 5});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider()->gameObject()->name(), "near");
  auto all = Physics::RaycastAll({0, 0, 0}, {0, 0, 1});
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0].collider()->gameObject()->name(), "near");
  EXPECT_EQ(all[1].collider()->gameObject()->name(), "middle");
  EXPECT_EQ(all[2].collider()->gameObject()->name(), "far");
  // The surfaces lie at 4.5, 9.5 and 14.5, so a length of 10 takes in the first two.
  EXPECT_EQ(Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 10).size(), 2u);
}

TEST_F(PhysicsTest, LayerMasksSelectWhatRaysHit) {
  ASSERT_TRUE(LayerMask::SetLayerName(8, "Ground"));
  ASSERT_TRUE(LayerMask::SetLayerName(9, "Wall"));
  EXPECT_FALSE(LayerMask::SetLayerName(2, "Mine"));     // built in
  EXPECT_FALSE(LayerMask::SetLayerName(10, "Ground"));  // one layer per name
  EXPECT_EQ(LayerMask::NameToLayer("Ignore Raycast"), 2);
  EXPECT_EQ(LayerMask::NameToLayer("Water"), 4);
  EXPECT_EQ(LayerMask::NameToLayer("nope"), -1);
  EXPECT_EQ(LayerMask::LayerToName(9), "Wall");
  // 40 is past the last layer of a 32-bit mask, so it has no name.
  EXPECT_EQ(LayerMask::LayerToName(40), "");
  // An unknown name adds no bit, so the result is 256 + 512 = 768.
  EXPECT_EQ(LayerMask::GetMask("Ground", "Wall", "nope"), (1 << 8) | (1 << 9));

  Make<BoxCollider>("ground", {0, 0, 5})->gameObject()->setLayer(8);
  // The nearest of the three, so it shows whether a mask lets layer 2 through: the default mask
  // passes it by and finds "ground", while AllLayers stops at it.
  Make<BoxCollider>("hidden", {0, 0, 3})->gameObject()->setLayer(2);  // Ignore Raycast
  Make<BoxCollider>("wall", {0, 0, 8})->gameObject()->setLayer(9);
  struct Case {
    int mask;
    const char* nearest;
  };
  // clang-format off
  const Case cases[] = {
      {Physics::DefaultRaycastLayers, "ground"},
      {Physics::AllLayers, "hidden"},
      {LayerMask::GetMask("Wall"), "wall"},
      {LayerMask::GetMask("Ground", "Wall"), "ground"},
      {LayerMask::GetMask("Default"), nullptr},
      {0, nullptr},
  };
  // clang-format on
  for (const auto& c : cases) {
    RaycastHit hit;
    bool found = Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, Mathf::Infinity, c.mask);
    // A null name in the table stands for an expected miss: the mask of "Default" is layer 0, on
    // which none of the boxes lies, and a mask of 0 selects no layer.
    ASSERT_EQ(found, c.nearest != nullptr) << c.mask;
    if (found) {
      EXPECT_EQ(hit.collider()->gameObject()->name(), c.nearest) << c.mask;
    }
  }
}

TEST_F(PhysicsTest, DisabledInactiveAndTriggerCollidersFollowTheRules) {
  auto* first = Make<BoxCollider>("first", {0, 0, 2});
  GameObject* parent = Create("parent");
  auto* second = Make<BoxCollider>("second", {0, 0, 4});
  second->transform()->SetParent(parent->transform(), true);
  auto* third = Make<SphereCollider>("third", {0, 0, 6});
  Make<BoxCollider>("last", {0, 0, 8});
  // The four colliders stand in a row, so the name of the nearest tells which ones a query passed
  // over.
  auto nearest = [] {
    RaycastHit hit;
    return Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit) ? hit.collider()->gameObject()->name()
                                                       : std::string("none");
  };
  EXPECT_EQ(nearest(), "first");
  first->setEnabled(false);
  EXPECT_EQ(nearest(), "second");
  parent->SetActive(false);  // an inactive ancestor
  EXPECT_EQ(nearest(), "third");
  third->setIsTrigger(true);
  EXPECT_EQ(nearest(), "third");  // queries hit triggers by default
  Physics::setQueriesHitTriggers(false);
  EXPECT_EQ(nearest(), "last");
  // The request in the call overrides the general setting. The length of 7 reaches the trigger at
  // 5.5 but not "last" at 7.5, and the first two are switched off, so a hit can only be the
  // trigger.
  EXPECT_TRUE(
      Physics::Raycast({0, 0, 0}, {0, 0, 1}, 7.0f, Physics::AllLayers, QueryTriggerInteraction::Collide));
  Physics::setQueriesHitTriggers(true);
  // The opposite case: triggers are allowed in general again, but this call leaves them out.
  EXPECT_FALSE(
      Physics::Raycast({0, 0, 0}, {0, 0, 1}, 7.0f, Physics::AllLayers, QueryTriggerInteraction::Ignore));
  first->setEnabled(true);
  parent->SetActive(true);
  EXPECT_EQ(nearest(), "first");
  RaycastHit own;
  // The front of the box is at z = 1.5, so 1.0 is too short and 1.5 just reaches it.
  EXPECT_FALSE(first->Raycast(Ray({0, 0, 0}, {0, 0, 1}), own, 1.0f));
  EXPECT_TRUE(first->Raycast(Ray({0, 0, 0}, {0, 0, 1}), own, 1.5f));
}

TEST_F(PhysicsTest, CollidersFollowTheirTransformsAndShapeChanges) {
  GameObject* rig = Create("rig");
  auto* box = Make<BoxCollider>("box", {0, 0, 5});
  box->transform()->SetParent(rig->transform(), true);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_NEAR(hit.distance, 4.5f, kTol);
  // No frame runs between a change and the next ray here, so the query itself has to take up moved
  // transforms.
  rig->transform()->setPosition({0, 0, 10});  // the parent moves the child
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_NEAR(hit.distance, 14.5f, kTol);
  // The parent's scale stretches both the offset and the box: the centre lies at 10 + 3 * 5 = 25
  // and half the depth is 1.5, so the front is at 23.5.
  rig->transform()->setLocalScale({1, 1, 3});
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_NEAR(hit.distance, 10 + 15 - 1.5f, kTol);
  // Size and inherited scale multiply: 3 * 3 = 9 deep, half of it 4.5, so the front moves to 20.5.
  box->setSize({1, 1, 3});
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_NEAR(hit.distance, 25 - 4.5f, kTol);
  rig->transform()->Rotate({0, 90, 0});  // the child swings away from the ray
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100));
  // Without the parent the scale of 3 is gone too. The box sits at its local z = 5 with a depth of
  // 3, so its front is at 3.5.
  box->transform()->SetParent(nullptr, false);  // back to its local pose at the root
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_NEAR(hit.distance, 5 - 1.5f, kTol);
  Object::Destroy(box->gameObject());
  RunFrames(1);
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
  auto bounds = Make<SphereCollider>("s", {1, 2, 3}, {}, {2, 2, 2})->bounds();
  ExpectNear(bounds.center, {1, 2, 3}, "bounds");
  ExpectNear(bounds.extents, {1, 1, 1}, "bounds");
}

// A moved object takes along the colliders below it as they are now: one there from the start, one added
// later, one that took the place of a destroyed one; a transform destroyed after it moved is passed over.
TEST_F(PhysicsTest, AMovedObjectTakesAlongTheCollidersItCarriesNow) {
  GameObject* rig = Create("rig");
  auto* first = Make<BoxCollider>("first", {0, 0, 5});
  first->transform()->SetParent(rig->transform(), true);
  GameObject* bare = Create("bare");
  bare->transform()->setPosition({3, 0, 5});
  bare->transform()->SetParent(rig->transform(), true);
  auto* doomed = Make<BoxCollider>("doomed", {6, 0, 5});
  doomed->transform()->SetParent(rig->transform(), true);
  // Each object has a lane of its own at x = 0, 3 or 6, so one ray tells about one object; -1
  // stands for a miss.
  auto distanceFrom = [](float x) {
    RaycastHit hit;
    return Physics::Raycast({x, 0, 0}, {0, 0, 1}, hit) ? hit.distance : -1.0f;
  };
  rig->transform()->setPosition({0, 0, 10});
  EXPECT_NEAR(distanceFrom(0), 14.5f, kTol);
  EXPECT_EQ(distanceFrom(3), -1.0f);
  bare->AddComponent<BoxCollider>();
  // Removes the collider alone. Its game object stays as the rig's first child and gets the sphere
  // two lines below.
  Object::DestroyImmediate(first);
  first = nullptr;
  rig->transform()->GetChild(0)->gameObject()->AddComponent<SphereCollider>();
  doomed->transform()->setPosition({6, 0, 50});  // moved, then gone before the next query
  Object::DestroyImmediate(doomed->gameObject());
  // After the last move the children stand at z = 30 + 5, so both surfaces are at 34.5.
  rig->transform()->setPosition({0, 0, 20});
  rig->transform()->setPosition({0, 0, 30});  // twice in one step
  EXPECT_NEAR(distanceFrom(0), 34.5f, kTol);  // the sphere of radius 0.5 in the box's place
  EXPECT_NEAR(distanceFrom(3), 34.5f, kTol);  // the box added after the first move
  EXPECT_EQ(distanceFrom(6), -1.0f);
}

// A transform seen to carry no collider is not followed while it moves; a collider that comes below it
// (added to an object there, or moved under it) is carried from then on, at every depth.
TEST_F(PhysicsTest, ATransformThatCarriedNoColliderCarriesTheOnesThatComeLater) {
  GameObject* rig = Create("rig");
  GameObject* holder = Create("holder");
  holder->transform()->SetParent(rig->transform(), true);
  auto distanceFrom = [](float x) {
    RaycastHit hit;
    return Physics::Raycast({x, 0, 0}, {0, 0, 1}, hit) ? hit.distance : -1.0f;
  };
  Make<BoxCollider>("elsewhere", {0, 50, 0});  // the world has colliders, none below the rig
  // Each move is followed by a query, so the world has had the chance to find the rig without
  // colliders before one is added.
  for (float z : {1.0f, 2.0f, 5.0f}) {
    rig->transform()->setPosition({0, 0, z});
    EXPECT_EQ(distanceFrom(0), -1.0f);
  }
  // Added while the rig rests at z = 5, so the front is at 4.5 at once; the move after it shows
  // that the rig now carries the collider.
  holder->AddComponent<BoxCollider>();
  EXPECT_NEAR(distanceFrom(0), 4.5f, kTol);
  rig->transform()->setPosition({0, 0, 10});
  EXPECT_NEAR(distanceFrom(0), 9.5f, kTol);

  GameObject* bare = Create("bare");
  for (float z : {1.0f, 2.0f}) {
    bare->transform()->setPosition({3, 0, z});
    EXPECT_EQ(distanceFrom(3), -1.0f);
  }
  auto* moved = Make<BoxCollider>("moved", {3, 0, 4});
  EXPECT_NEAR(distanceFrom(3), 3.5f, kTol);
  // Keeps the world pose, so the collider stays at z = 4, 2 beyond bare at z = 2. With bare at 12
  // it has to stand at 14, its front at 13.5.
  moved->transform()->SetParent(bare->transform(), true);
  bare->transform()->setPosition({3, 0, 12});  // the collider 2 in front of it comes along
  EXPECT_NEAR(distanceFrom(3), 13.5f, kTol);
}

// The broad phase must find exactly what a test of every collider finds, also after many moves.
TEST_F(PhysicsTest, BroadPhaseAgreesWithTestingEveryCollider) {
  // A fixed seed gives the same scene on each run with the same standard library, so a failure can
  // be repeated.
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> pos(-50, 50), size(0.2f, 4), angle(0, 360);
  std::vector<Collider*> all;
  for (int i = 0; i < 600; ++i) {
    // Values in braces are evaluated from left to right, which keeps the order of the random draws
    // fixed; arguments in round brackets would not promise that.
    Vector3 p{pos(rng), pos(rng), pos(rng)}, e{angle(rng), angle(rng), angle(rng)};
    Collider* c = nullptr;
    switch (i % 3) {
      case 0: {
        auto* b = Make<BoxCollider>("b", p, e);
        b->setSize({size(rng), size(rng), size(rng)});
        c = b;
        break;
      }
      case 1: {
        auto* s = Make<SphereCollider>("s", p, e);
        s->setRadius(size(rng) / 2);
        c = s;
        break;
      }
      default: {
        auto* k = Make<CapsuleCollider>("c", p, e);
        k->setRadius(size(rng) / 4);
        // The height can come out below twice the radius, for example 0.4 with a radius of 0.9.
        // Such capsules are kept, since both searches have to agree on them as well.
        k->setHeight(size(rng) * 2);
        c = k;
      }
    }
    all.push_back(c);
  }
  auto check = [&](int rays) {
    int hits = 0;
    for (int r = 0; r < rays; ++r) {
      Vector3 o{pos(rng), pos(rng), pos(rng)};
      // Half the rays aim at a collider, half go anywhere.
      Vector3 aim =
          r % 2 ? all[rng() % all.size()]->transform()->position() : Vector3{pos(rng), pos(rng), pos(rng)};
      Vector3 d = (aim - o).normalized();
      float best = Mathf::Infinity;
      Collider* bestCollider = nullptr;
      // The reference answer: each collider is tested alone with the same length of 80, without
      // the broad phase, and the nearest hit is kept.
      for (Collider* c : all) {
        RaycastHit h;
        if (c->Raycast(Ray(o, d), h, 80) && h.distance < best) {
          best = h.distance;
          bestCollider = c;
        }
      }
      RaycastHit hit;
      bool found = Physics::Raycast(o, d, hit, 80);
      ASSERT_EQ(found, bestCollider != nullptr) << r;
      if (found) {
        ++hits;
        // Distances are compared and not colliders, because two surfaces may lie almost equally
        // far away and either would be right.
        EXPECT_NEAR(hit.distance, best, 1e-3f) << r;
      }
    }
    // Keeps the test from passing on misses alone: of 300 rays more than 100 must hit.
    EXPECT_GT(hits, rays / 3);
  };
  auto* world = PhysicsWorld::Of(&engine());
  check(300);
  EXPECT_EQ(world->ValidateBroadPhase(), "");
  // Every second collider jumps to a new random place, so entries have to be moved over long
  // distances and not just nudged.
  for (size_t i = 0; i < all.size(); i += 2) all[i]->transform()->setPosition({pos(rng), pos(rng), pos(rng)});
  check(300);
  EXPECT_EQ(world->ValidateBroadPhase(), "");
  EXPECT_LT(world->broadPhaseHeight(), 30);  // balanced: about log2 of 600 times a small factor
  // Takes out 200 of the 600, so the structure is also checked after removals. The frame below is
  // needed because Destroy is deferred.
  for (size_t i = 1; i < all.size(); i += 3) Object::Destroy(all[i]->gameObject());
  RunFrames(1);
  EXPECT_EQ(world->ValidateBroadPhase(), "");
}

TEST(TriangleBvhTest, EveryBuildIsSound) {
  std::mt19937 rng(11);
  std::uniform_real_distribution<float> pos(-20, 20);
  // The counts run from no triangles through a few to many. From 4 on, each set holds a degenerate
  // one, the first being at index 3.
  for (size_t count : {0, 1, 4, 5, 37, 500}) {
    std::vector<physics_geometry::Triangle> triangles;
    for (size_t i = 0; i < count; ++i) {
      Vector3 a{pos(rng), pos(rng), pos(rng)};
      // Every seventh triangle is degenerate (a point), as meshes from data may hold.
      triangles.push_back(i % 7 == 3
                              ? physics_geometry::Triangle{a, a, a}
                              : physics_geometry::Triangle{
                                    a, {pos(rng), pos(rng), pos(rng)}, {pos(rng), pos(rng), pos(rng)}});
    }
    physics_geometry::TriangleBvh bvh;
    bvh.Build(triangles);
    EXPECT_EQ(bvh.Validate(), "") << count << " triangles";
    // Degenerate triangles are kept, so the size matches what was put in.
    EXPECT_EQ(bvh.size(), count);
  }
}

// ---- overlaps and triggers

TEST_F(PhysicsTest, ShapesOverlapByTheirTrueShape) {
  // For the turned boxes, the offset of 1.25 on x and z is 1.77 along their own axis, more than
  // the 1 at which boxes with sides of 1 touch, though the world bounds still overlap. At 0.6 it
  // is 0.85, and they meet.
  struct Case {
    const char* what;
    std::function<std::pair<Collider*, Collider*>()> make;
    bool overlap;
  };
  // With a height of 4 and a radius of 0.5 the core line ends at y = 1.5. A sphere centred at 2.4
  // is 0.9 from it, less than the two radii together, 1. Moved 0.8 sideways it is 1.2 away and
  // clear.
  auto capsule = [&](const char* n, Vector3 p, Vector3 e = {}) {
    auto* c = Make<CapsuleCollider>(n, p, e);
    c->setHeight(4);
    return c;
  };
  // clang-format off
  const Case cases[] = {
      // Turned 45°, the boxes' world bounds overlap but the boxes do not.
      {"turned boxes apart", [&] { return std::pair<Collider*, Collider*>{Make("a", {0, 0, 0}, {0, 45, 0}), Make("b", {1.25f, 0, 1.25f}, {0, 45, 0})}; }, false},
      {"turned boxes touching", [&] { return std::pair<Collider*, Collider*>{Make("a", {0, 0, 0}, {0, 45, 0}), Make("b", {0.6f, 0, 0.6f}, {0, 45, 0})}; }, true},
      {"sphere by a box corner", [&] { return std::pair<Collider*, Collider*>{Make("a", {0, 0, 0}), Make<SphereCollider>("s", {0.85f, 0.85f, 0.85f})}; }, false},
      {"sphere in a box face", [&] { return std::pair<Collider*, Collider*>{Make("a", {0, 0, 0}), Make<SphereCollider>("s", {0.9f, 0, 0})}; }, true},
      {"capsule and sphere", [&] { return std::pair<Collider*, Collider*>{capsule("c", {0, 0, 0}), Make<SphereCollider>("s", {0, 2.4f, 0})}; }, true},
      {"capsule end clear of a sphere", [&] { return std::pair<Collider*, Collider*>{capsule("c", {0, 0, 0}), Make<SphereCollider>("s", {0.8f, 2.4f, 0})}; }, false},
      {"crossed capsules", [&] { return std::pair<Collider*, Collider*>{capsule("c", {0, 0, 0}), capsule("d", {0, 0, 0.9f}, {90, 0, 0})}; }, true},
      // Tilted by a box corner: the bounds overlap, the shapes do not until closer.
      {"tilted capsule clear of a box corner", [&] { return std::pair<Collider*, Collider*>{capsule("c", {1.2f, 1.2f, 0}, {0, 0, 45}), Make("a", {0, 0, 0})}; }, false},
      {"tilted capsule on a box corner", [&] { return std::pair<Collider*, Collider*>{capsule("c", {0.8f, 0.8f, 0}, {0, 0, 45}), Make("a", {0, 0, 0})}; }, true},
      {"sphere beyond a mesh corner", [&] { return std::pair<Collider*, Collider*>{Ground("g", 0), Make<SphereCollider>("s", {10.4f, 0, 10.4f})}; }, false},
      {"sphere on a mesh", [&] { return std::pair<Collider*, Collider*>{Ground("g", 0), Make<SphereCollider>("s", {1, 0.4f, 1})}; }, true},
      {"sphere over a mesh", [&] { return std::pair<Collider*, Collider*>{Ground("g", 0), Make<SphereCollider>("s", {1, 0.6f, 1})}; }, false},
      {"box through a mesh", [&] { return std::pair<Collider*, Collider*>{Ground("g", 0), Make("a", {3, 0.2f, 3}, {30, 0, 0})}; }, true},
  };
  // clang-format on
  for (const auto& c : cases) {
    auto [a, b] = c.make();
    // The sphere cases by a corner need true distances too: 0.35 on each of three axes makes 0.61,
    // and 0.4 on two makes 0.57, both more than the radius of 0.5 although the bounds overlap.
    EXPECT_EQ(a->Overlaps(*b), c.overlap) << c.what;
    // Asked the other way round as well, because the answer must not depend on which of the two
    // shapes is asked.
    EXPECT_EQ(b->Overlaps(*a), c.overlap) << c.what;
    Object::DestroyImmediate(a->gameObject());
    Object::DestroyImmediate(b->gameObject());
  }
}

class TriggerTest : public PhysicsTest {
 protected:
  // A trigger box of size 2 at the origin, and a ball of radius 0.5 with a rigid body.
  void SetUp() override {
    auto* zoneCollider = Make<BoxCollider>("Zone", {0, 0, 0});
    zoneCollider->setSize({2, 2, 2});
    zoneCollider->setIsTrigger(true);
    zone = zoneCollider->gameObject()->AddComponent<TriggerProbe>();
    ballCollider = Make<SphereCollider>("Ball", {-3, 0, 0});
    body = ballCollider->gameObject()->AddComponent<Rigidbody>();
    // Without this the ball would fall and miss the zone.
    body->setUseGravity(false);
    ball = ballCollider->gameObject()->AddComponent<TriggerProbe>();
  }
  // These point to components that the engine's objects hold. A test that destroys one of those
  // objects must not use its pointer afterwards and can check the other side instead.
  TriggerProbe* zone = nullptr;
  TriggerProbe* ball = nullptr;
  SphereCollider* ballCollider = nullptr;
  Rigidbody* body = nullptr;
};

TEST_F(TriggerTest, BodyMovingThroughATriggerEntersAndExitsOnce) {
  body->setVelocity({5, 0, 0});  // 0.1 per fixed step: inside from x = -1.5 to x = 1.5
  // By now the ball has come about 1.25 far, to x = -1.75, just short of the contact at -1.5.
  RunSeconds(0.25f);
  EXPECT_TRUE(zone->events.empty());
  RunSeconds(2.0f);
  EXPECT_EQ(zone->events, (std::vector<std::string>{"enter Ball", "exit Ball"}));
  EXPECT_EQ(ball->events, (std::vector<std::string>{"enter Zone", "exit Zone"}));
  // A stretch of 3 at 0.1 per step makes about 30 steps inside. The range leaves room for how the
  // first and last step are counted.
  EXPECT_GE(zone->stays, 25);
  EXPECT_LE(zone->stays, 31);
  EXPECT_EQ(zone->stays, ball->stays);
  EXPECT_GT(body->position().x, 5.0f);
}

TEST_F(TriggerTest, KinematicBodiesAndMovedTransformsTriggerToo) {
  body->setIsKinematic(true);
  // The target lies well inside the zone, and a kinematic body gets there through MovePosition
  // without any velocity.
  body->MovePosition({0.5f, 0, 0});
  RunFrames(1);
  EXPECT_EQ(zone->events, (std::vector<std::string>{"enter Ball"}));
  // Set directly on the transform, without the body; the contact has to end all the same.
  ball->transform()->setPosition({4, 0, 0});
  RunFrames(1);
  EXPECT_EQ(zone->events, (std::vector<std::string>{"enter Ball", "exit Ball"}));
}

TEST_F(TriggerTest, NoRigidBodyNoMessages) {
  // Now neither side has a rigid body, so even a ball in the very middle of the zone brings no
  // message.
  Object::DestroyImmediate(body);
  ball->transform()->setPosition({0, 0, 0});
  RunFrames(3);
  EXPECT_TRUE(zone->events.empty());
  EXPECT_EQ(zone->stays, 0);
}

TEST_F(TriggerTest, DisablingOrDeactivatingEndsTheContactAndEnablingStartsItAgain) {
  ball->transform()->setPosition({0, 0, 0});
  RunFrames(2);
  ASSERT_EQ(zone->events, (std::vector<std::string>{"enter Ball"}));
  // Nothing moves here. Switching the collider off must end the contact by itself, and both sides
  // must hear of it.
  zone->GetComponent<BoxCollider>()->setEnabled(false);
  RunFrames(2);
  EXPECT_EQ(zone->events, (std::vector<std::string>{"enter Ball", "exit Ball"}));
  EXPECT_EQ(ball->events, (std::vector<std::string>{"enter Zone", "exit Zone"}));
  zone->GetComponent<BoxCollider>()->setEnabled(true);
  RunFrames(2);
  // Here the other side goes, and by its game object instead of its collider; the zone must hear a
  // second exit.
  ball->gameObject()->SetActive(false);
  RunFrames(2);
  EXPECT_EQ(zone->events, (std::vector<std::string>{"enter Ball", "exit Ball", "enter Ball", "exit Ball"}));
}

TEST_F(TriggerTest, DestroyingEitherSideSendsTheOtherItsExit) {
  ball->transform()->setPosition({0, 0, 0});
  RunFrames(2);
  // The probe reads the other object's name when the exit comes, so the message has to arrive
  // while the collider being destroyed can still be read.
  Object::Destroy(ball->gameObject());
  RunFrames(2);
  EXPECT_EQ(zone->events, (std::vector<std::string>{"enter Ball", "exit Ball"}));
  // The pair itself must be forgotten too, or a later step would work with a collider that no
  // longer exists.
  EXPECT_EQ(PhysicsWorld::Of(&engine())->triggerPairCount(), 0u);

  auto* other = Make<SphereCollider>("Other", {0, 0, 0});
  // Kinematic, so that gravity does not pull it out of the zone while the test waits.
  other->gameObject()->AddComponent<Rigidbody>()->setIsKinematic(true);
  auto* probe = other->gameObject()->AddComponent<TriggerProbe>();
  RunFrames(2);
  ASSERT_EQ(probe->events, (std::vector<std::string>{"enter Zone"}));
  // Now the trigger is the side that goes, and the body has to hear the exit.
  Object::Destroy(zone->gameObject());
  RunFrames(2);
  EXPECT_EQ(probe->events, (std::vector<std::string>{"enter Zone", "exit Zone"}));
}

TEST_F(TriggerTest, DestroyingBothSidesAtOnceSendsNoExit) {
  GameObject* root = Create("Root");
  // Under a common root both objects go in the same Destroy, which leaves nobody to tell.
  zone->transform()->SetParent(root->transform(), true);
  ball->transform()->SetParent(root->transform(), true);
  ball->transform()->setPosition({0, 0, 0});
  RunFrames(2);
  ASSERT_EQ(Heard().size(), 2u);
  Object::Destroy(root);
  RunFrames(2);
  // Read from the shared list, as the probes and their own lists are gone. It still holds just the
  // two enters.
  EXPECT_EQ(Heard(), (std::vector<std::string>{"Zone: enter Ball", "Ball: enter Zone"}));
}

TEST_F(TriggerTest, ATriggerUnderTheBodyDoesNotMeetItsOwnBody) {
  auto* child = Make<BoxCollider>("Sensor", {-3, 0, 0});
  child->setIsTrigger(true);
  // As a child of the ball the sensor belongs to the ball's rigid body. The two overlap from the
  // start, yet no message may come of it.
  child->transform()->SetParent(ball->transform(), true);
  RunFrames(2);
  EXPECT_TRUE(ball->events.empty());
  ball->transform()->setPosition({0.8f, 0, 0});  // the sensor and the ball both meet the zone
  RunFrames(1);
  // The zone hears both colliders of the body, the body's object hears the zone twice (once for its sensor).
  EXPECT_EQ(zone->events, (std::vector<std::string>{"enter Ball", "enter Sensor"}));
  EXPECT_EQ(ball->events, (std::vector<std::string>{"enter Zone", "enter Zone"}));
}

// ---- rigid bodies

TEST_F(PhysicsTest, RigidBodiesFallAndTakeForcesInFixedSteps) {
  auto* go = Create("body");
  auto* body = go->AddComponent<Rigidbody>();
  auto* kinematic = Create("kinematic")->AddComponent<Rigidbody>();
  kinematic->setIsKinematic(true);
  // Counts the fixed steps that ran from the gain in fixed time, because the number of steps per
  // frame need not be constant. Rounding takes care of float error in the sum.
  auto steps = [&](auto&& run) {
    float before = Time::fixedTime();
    run();
    return Mathf::RoundToInt((Time::fixedTime() - before) / Time::fixedDeltaTime());
  };
  int n = steps([&] { RunFrames(3); });
  ASSERT_GE(n, 4);
  // Semi-implicit steps: v grows first, then x moves by it.
  const float dt = 0.02f, g = -9.81f;
  // After n steps the speeds add up to g * dt * (1 + 2 + ... + n), hence n * (n + 1) / 2. For n =
  // 5 that is -9.81 * 0.0004 * 15, about -0.059.
  EXPECT_NEAR(go->transform()->position().y, g * dt * dt * n * (n + 1) / 2, 1e-4f);
  EXPECT_NEAR(body->velocity().y, g * dt * n, 1e-4f);
  EXPECT_EQ(kinematic->position(), Vector3::zero());
  body->setUseGravity(false);
  body->setVelocity({});
  body->AddForce({0, 0, 4}, ForceMode::Impulse);
  // The mass changes between the two impulses, which shows that each is divided by the mass of its
  // own moment: 4 / 1 + 4 / 2 = 6. Dividing both by the later mass would give 4.
  body->setMass(2);
  body->AddForce({0, 0, 4}, ForceMode::Impulse);  // half as much on twice the mass
  Vector3 start = go->transform()->position();
  n = steps([&] { RunFrames(3); });
  EXPECT_NEAR(go->transform()->position().z - start.z, 6.0f * dt * n, 1e-4f);
  EXPECT_NEAR(go->transform()->position().y, start.y, 1e-6f);
  // A kinematic body takes no forces, so the push must have no effect, while MovePosition in the
  // next line does move it.
  kinematic->AddForce({0, 100, 0}, ForceMode::VelocityChange);
  kinematic->MovePosition({1, 2, 3});
  RunFrames(1);
  EXPECT_EQ(kinematic->position(), Vector3(1, 2, 3));
  EXPECT_EQ(kinematic->velocity(), Vector3::zero());
  Physics::setGravity({0, 0, 0});
  EXPECT_EQ(Physics::gravity(), Vector3::zero());
}

TEST_F(PhysicsTest, ASleepingBodyStaysUntilWokenOrPushed) {
  auto* body = Create("body")->AddComponent<Rigidbody>();
  // Gravity is still on for this body, so its staying in place comes from sleep alone.
  body->Sleep();
  RunFrames(3);
  EXPECT_EQ(body->position(), Vector3::zero());
  body->WakeUp();
  RunFrames(1);
  EXPECT_LT(body->position().y, 0.0f);
  body->Sleep();
  body->AddForce({0, 5, 0}, ForceMode::Impulse);  // a push wakes it
  // Checked without running a frame: AddForce itself wakes the body, not the next step.
  EXPECT_FALSE(body->IsSleeping());
}

// ---- data

TEST_F(PhysicsTest, CollidersLayersAndBodiesComeFromSceneData) {
  // The name has to exist before the scene is loaded, because the mask "ByName" looks its layers
  // up by name.
  LayerMask::SetLayerName(8, "Ground");
  auto err = LoadSceneText(R"({"objects": [
    {"id": 1, "name": "Floor", "layer": 8, "position": [0, -1, 0], "components": [
      {"type": "MeshCollider", "vertices": [[-5, 0, -5], [-5, 0, 5], [5, 0, 5], [5, 0, -5]], "triangles": [0, 1, 2, 0, 2, 3]}]},
    {"id": 2, "name": "Pad", "tag": "Jump", "position": [0, 0, 4], "components": [
      {"type": "BoxCollider", "center": [0, 0.5, 0], "size": [2, 1, 2], "isTrigger": true},
      {"type": "Rigidbody", "isKinematic": true, "mass": -3}]},
    {"id": 3, "name": "Masks", "components": [{"type": "MaskHolder", "ByName": ["Ground", "Default"], "ByBits": 256}]}]})");
  ASSERT_FALSE(err) << *err;
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, hit, 10, LayerMask::GetMask("Ground")));
  EXPECT_EQ(hit.collider()->gameObject()->name(), "Floor");
  EXPECT_NEAR(hit.distance, 6, kTol);
  // The pad's box is centred at 0.5 with a height of 1, so its top is at y = 1, 4 below the start.
  ASSERT_TRUE(Physics::Raycast({0, 5, 4}, {0, -1, 0}, hit));
  EXPECT_TRUE(hit.collider()->gameObject()->CompareTag("Jump"));
  EXPECT_TRUE(hit.collider()->isTrigger());
  EXPECT_NEAR(hit.distance, 4, kTol);
  ASSERT_NE(hit.rigidbody(), nullptr);
  EXPECT_TRUE(hit.rigidbody()->isKinematic());
  // The data asks for a mass of -3, which must not be taken over; a mass has to stay above zero
  // because impulses are divided by it.
  EXPECT_GT(hit.rigidbody()->mass(), 0.0f);
  auto* masks = Object::FindObjectOfType<MaskHolder>();
  // A list of names sets one bit for each, 256 for "Ground" and 1 for "Default". A plain number,
  // as in the next check, is taken as the bits themselves.
  EXPECT_EQ(masks->ByName.value, (1 << 8) | 1);
  EXPECT_EQ(masks->ByBits.value, 256);
}

TEST_F(PhysicsTest, BadColliderDataIsAClearError) {
  struct Case {
    const char* json;
    // A piece of the error text that points to the bad value: the vertex index, the incomplete
    // triangle, the unknown layer or the field with too few numbers.
    const char* mentions;
  };
  // clang-format off
  const Case cases[] = {
      {R"({"objects": [{"id": 4, "name": "M", "components": [{"type": "MeshCollider", "vertices": [[0, 0, 0]], "triangles": [0, 0, 7]}]}]})",
       "names vertex 7"},
      {R"({"objects": [{"id": 5, "name": "N", "components": [{"type": "MeshCollider", "vertices": [[0, 0, 0]], "triangles": [0, 0]}]}]})",
       "whole number"},
      {R"({"objects": [{"id": 6, "name": "L", "components": [{"type": "MaskHolder", "ByName": ["Nowhere"]}]}]})", "Nowhere"},
      {R"({"objects": [{"id": 7, "name": "B", "components": [{"type": "BoxCollider", "size": [1, 2]}]}]})", "size"},
  };
  // clang-format on
  for (const auto& c : cases) {
    auto err = LoadSceneText(c.json);
    ASSERT_TRUE(err) << c.json;
    EXPECT_NE(err->find(c.mentions), std::string::npos) << *err;
  }
  // Data that fails to load must leave nothing behind; a half-built collider would take part in
  // later queries.
  EXPECT_TRUE(PhysicsWorld::Of(&engine())->colliders().empty());
}

// Prefab assets take no part in queries; their copies do, with every collider field copied.
TEST(PhysicsPrefabTest, PrefabAssetsAreNotHitButTheirCopiesAre) {
  // Declared before the engine, so the folders are destroyed after it and exist as long as it
  // runs.
  TempDir content, data;
  std::filesystem::create_directories(content.path() + "/resources/props");
  std::ofstream(content.file("resources/props/crate.prefab.json"))
      << R"({"objects": [{"id": 1, "name": "Crate", "layer": 3,
    "components": [{"type": "BoxCollider", "center": [0, 1, 0], "size": [2, 2, 2], "isTrigger": true}]}]})";
  EngineOptions options;
  options.contentDir = content.path();
  options.dataDir = data.path();
  Engine engine(options);
  InstallEngineAreas(engine);
  GameObject* prefab = Resources::LoadPrefab("props/crate");
  ASSERT_NE(prefab, nullptr);
  // The ray goes through the place where the prefab's box would stand, with all layers allowed, so
  // a miss can only mean that assets are left out.
  EXPECT_FALSE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, 100, Physics::AllLayers));
  GameObject* copy = Object::Instantiate(prefab, Vector3(5, 0, 0), Quaternion::identity());
  RaycastHit hit;
  // The mask checks that the layer was copied. The top at 1 + 2 / 2 = 2, 8 below the start, checks
  // centre and size together.
  ASSERT_TRUE(Physics::Raycast({5, 10, 0}, {0, -1, 0}, hit, 100, 1 << 3));
  EXPECT_EQ(hit.collider()->gameObject(), copy);
  EXPECT_NEAR(hit.distance, 8, kTol);
  EXPECT_TRUE(hit.collider()->isTrigger());
  GameObject* second = Object::Instantiate(copy);  // a copy of a live object
  second->transform()->setPosition({-5, 0, 0});
  ASSERT_TRUE(Physics::Raycast({-5, 10, 0}, {0, -1, 0}, hit, 100, 1 << 3));
  EXPECT_EQ(hit.collider()->gameObject(), second);
  // Asked once more, because making copies must not bring the asset itself into the world.
  EXPECT_FALSE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, 100, Physics::AllLayers));
}

// The layer names of content/resources/engine/layers.json, with bad entries reported and left out.
TEST(LayerTableTest, NamesComeFromContentAndBadEntriesAreReported) {
  TempDir content;
  std::filesystem::create_directories(content.path() + "/resources/engine");
  // The file has to be in place before InstallEngineAreas, since the names are expected as soon as
  // that returns. Of the six entries two are good, and a bad one must not keep the others from
  // being read.
  std::ofstream(content.file("resources/engine/layers.json"))
      << R"({"layers": {"8": "Ground", "9": "Craft", "2": "Mine", "40": "Far", "x": "Odd", "10": 5}})";
  TempDir data;
  EngineOptions options;
  options.contentDir = content.path();
  options.dataDir = data.path();
  Engine engine(options);
  InstallEngineAreas(engine);
  EXPECT_EQ(LayerMask::NameToLayer("Ground"), 8);
  EXPECT_EQ(LayerMask::NameToLayer("Craft"), 9);
  EXPECT_EQ(LayerMask::NameToLayer("Ignore Raycast"), 2);
  EXPECT_EQ(LayerMask::NameToLayer("Mine"), -1);
  EXPECT_EQ(LayerMask::NameToLayer("Far"), -1);
  EXPECT_EQ(engine.log().Count(LogType::Error), 3);  // "40", "x" and the number
  // Renaming a built-in layer is counted apart: it gives a warning, not an error, and layer 2
  // keeps its name.
  EXPECT_EQ(engine.log().Count(LogType::Warning, "built-in"), 1);
}

}  // namespace
}  // namespace trackway::testing
