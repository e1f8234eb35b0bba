// The flat physics: rays against boxes and circles in the x-y plane, picked by layer and depth, and bodies
// pushed at a point.
#include <gtest/gtest.h>

#include "platform/core/game_object.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/physics_2d.h"
#include "platform/physics/rigidbody_2d.h"
#include "support/scene_fixture.h"

namespace trackway::testing {
namespace {

class Physics2DTest : public SceneFixture {
 protected:
  Physics2DTest() : SceneFixture(kTestContent) {}
};

TEST_F(Physics2DTest, RaysHitTheNearestColliderInTheirDepthRangeAndLayers) {
  GameObject* circle = GameObject::Create("Circle");
  circle->transform()->setPosition({5, 0, 0});
  circle->AddComponent<CircleCollider2D>()->setRadius(1.0f);
  GameObject* box = GameObject::Create("Box");
  box->transform()->setPosition({10, 0, 2});
  box->transform()->setRotation(Quaternion::Euler(0, 0, 45));
  box->AddComponent<BoxCollider2D>()->setSize({2, 2});

  RaycastHit2D hit = Physics2D::Raycast({0, 0}, {1, 0});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit.collider->gameObject(), circle);
  EXPECT_NEAR(hit.distance, 4.0f, 1e-5f);
  EXPECT_NEAR(hit.normal.x, -1.0f, 1e-5f);
  // The circle sits at depth 0: a range from 1 to 3 sees only the turned box, hit on its corner face.
  hit = Physics2D::Raycast({0, 0.2f}, {1, 0}, 100.0f, Physics2D::DefaultRaycastLayers, 1.0f, 3.0f);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit.collider->gameObject(), box);
  EXPECT_NEAR(hit.point.x, 10.0f - std::sqrt(2.0f) + 0.2f, 1e-4f);
  EXPECT_NEAR(hit.normal.x, -std::sqrt(0.5f), 1e-4f);
  EXPECT_NEAR(hit.normal.y, std::sqrt(0.5f), 1e-4f);
  // Too short, the wrong layer, a disabled collider, a zero direction: no hit.
  EXPECT_FALSE(Physics2D::Raycast({0, 0}, {1, 0}, 3.5f));
  circle->setLayer(4);
  EXPECT_FALSE(Physics2D::Raycast({0, 0}, {1, 0}, 100.0f, 1, -1.0f, 1.0f));
  circle->GetComponent<CircleCollider2D>()->setEnabled(false);
  EXPECT_FALSE(Physics2D::Raycast({0, 0}, {1, 0}, 100.0f, -1, -1.0f, 1.0f));
  EXPECT_FALSE(Physics2D::Raycast({0, 0}, {0, 0}));
}

TEST_F(Physics2DTest, AForceAtAPointPushesAndTurnsTheBody) {
  GameObject* go = GameObject::Create("Body");
  go->transform()->setPosition({1, 0, 0});
  auto* body = go->AddComponent<Rigidbody2D>();
  body->setGravityScale(0.0f);
  body->AddForceAtPosition({0, 2}, {2, 0});
  EXPECT_EQ(body->pendingForce(), Vector2(0, 2));
  EXPECT_NEAR(body->pendingTorque(), 2.0f * Mathf::Rad2Deg, 1e-3f);
  RunFrames(1);
  EXPECT_GT(body->velocity().y, 0.0f);
  EXPECT_GT(body->angularVelocity(), 0.0f);
  EXPECT_EQ(body->pendingForce(), Vector2::zero());
}

}  // namespace
}  // namespace trackway::testing
