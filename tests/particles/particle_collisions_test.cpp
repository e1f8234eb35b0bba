/*
 * Runs the collision pass directly on a single particle whose state is written into the cache by
 * hand, so each result follows from known numbers. Each case places the particle, calls the pass
 * and reads position, velocity or times back from the same cache slot. Planes, 3D colliders and 2D
 * colliders are covered, along with the push on a hit body, the collision event and the loss of
 * lifetime.
 */
#include <gtest/gtest.h>

#include "particle_fixture.h"
#include "particles/particle_event_settings.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/primitive_colliders.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/rigidbody_2d.h"

namespace trackway::testing {
namespace {

// One living particle, placed by each test before the collision pass is run on it directly.
class ParticleCollisionsTest : public ParticleFixture {
 protected:
  // Waiting for readiness comes last because the tests write straight into the cache afterwards.
  // The mask of -1 has every bit set, so no layer is left out.
  void SetUp() override {
    s_ = MakeSystem([](ParticleSimulator& p) {
      p.particleCount = 1;
      p.lifetime = 30.0f;
      p.emissionPattern = kPatternBurst;
      p.collisionMask = -1;
    });
    WaitReady(*s_);
  }

  ParticleCache& c() { return *s_->cache; }

  // Rewrites motion and times before each pass, since the pass changes them in place. The default
  // age is 1 because a particle of age 0 counts as newborn and is skipped. Slot flags are not
  // reset here, so one set by an earlier pass can still be there.
  void Place(Vector3 before, Vector3 after, Vector3 velocity, float age = 1.0f) {
    c().preMovePositions[0] = before;
    c().positions[0] = after;
    c().velocities[0] = velocity;
    c().ages[0] = age;
    c().birthTimes[0] = 0.0f;
    c().deathTimes[0] = 30.0f;
    c().lifetimeCuts[0] = 0.0f;
  }

  ParticleSimulator* s_ = nullptr;
};

void ExpectCollisionVec(Vector3 got, Vector3 want) {
  EXPECT_NEAR(got.x, want.x, 1e-4f);
  EXPECT_NEAR(got.y, want.y, 1e-4f);
  EXPECT_NEAR(got.z, want.z, 1e-4f);
}

TEST_F(ParticleCollisionsTest, APlaneBouncesAParticleBehindItAndSlowParticlesStop) {
  CollisionPlane& plane = ParticleManager::AddCollisionPlane(*s_, Create("Floor")->transform());
  s_->collisions = true;
  // Behind the plane and moving away from it: put on the plane, mirrored and halved.
  Place({0, -0.5f, 0}, {0, -0.5f, 0}, {1, -2, 0});
  ParticleSimulator::ResolveCollisions(*s_);
  ExpectCollisionVec(c().positions[0], {0, 0, 0});
  // Mirroring (1, -2, 0) on the up normal gives (1, 2, 0), and half of that is (0.5, 1, 0).
  ExpectCollisionVec(c().velocities[0], {0.5f, 1, 0});
  EXPECT_EQ(plane.plane.normal, Vector3::up());
  // At or below the minimum speed a particle comes to rest.
  Place({0, 1, 0}, {0, 1, 0}, {0.005f, 0, 0});
  // The particle is above the plane here, so it is stopped by its speed of 0.005 alone, without a
  // hit.
  ParticleSimulator::ResolveCollisions(*s_);
  EXPECT_EQ(c().velocities[0], Vector3::zero());
  // Newborns are never cast, and without a collision radius nothing collides.
  Place({0, -1, 0}, {0, -1, 0}, {0, -1, 0}, 0.0f);
  ParticleSimulator::ResolveCollisions(*s_);
  ExpectCollisionVec(c().positions[0], {0, -1, 0});
  Place({0, -1, 0}, {0, -1, 0}, {0, -1, 0});
  s_->collisionRadius = 0.0f;
  ParticleSimulator::ResolveCollisions(*s_);
  ExpectCollisionVec(c().positions[0], {0, -1, 0});
}

TEST_F(ParticleCollisionsTest, AColliderHitBouncesAndPushesItsBodyAtThePositionBeforeTheStep) {
  GameObject* wall = Create("Wall");
  wall->transform()->setPosition({5, 0, 0});
  wall->AddComponent<BoxCollider>()->setSize({2, 4, 4});
  auto* body = wall->AddComponent<Rigidbody>();
  body->setUseGravity(false);
  body->setAngularDrag(0.0f);
  ParticleEventSettings& e = ParticleManager::AddEvent(*s_);
  e.eventType = kEventCollision;
  e.sendMode = kSendListeners;
  Transform* hitTransform = nullptr;
  int heard = 0;
  // The handler is called inside the collision pass: the count is already 1 below before any frame
  // has run.
  e.OnEvent += ParticleEventHandler([&](ParticleData& d) {
    ++heard;
    hitTransform = d.collisionTransform.get();
    EXPECT_NE(d.collider.get(), nullptr);
  });
  s_->RefreshEvents();
  // The wall's near face is at x = 5 - 1 = 4 and the step ends at 3.5, so the hit depends on the
  // cast reaching past the particle's centre. The particle then goes back to x = 3, where the step
  // began.
  Place({3, 0.5f, 0}, {3.5f, 0.5f, 0}, {10, 0, 0});
  ParticleSimulator::ResolveCollisions(*s_);
  ExpectCollisionVec(c().positions[0], {3, 0.5f, 0});
  ExpectCollisionVec(c().velocities[0], {-5, 0, 0});
  EXPECT_EQ(heard, 1);
  EXPECT_EQ(hitTransform, wall->transform());
  // F = Vb x 0.01 = (0.1, 0, 0) at (3, 0.5, 0): a push along x and a turn about z from the lever (-2, 0.5,
  // 0).
  RunFrames(1);
  // The force acts on the body only when a physics step runs, hence the frame above. Gravity and
  // angular drag are off so that nothing else changes these speeds, and the numbers assume a mass
  // and inertia of 1.
  EXPECT_NEAR(body->velocity().x, 0.1f * Time::fixedDeltaTime(), 1e-6f);
  EXPECT_NEAR(body->angularVelocity().z, -0.05f * Time::fixedDeltaTime(), 1e-6f);
  // A hit below the entry's threshold is not delivered; an ignored collider leaves the particle alone.
  e.collisionThreshold = 200.0f;
  Place({3, 0.5f, 0}, {3.5f, 0.5f, 0}, {10, 0, 0});
  ParticleSimulator::ResolveCollisions(*s_);
  EXPECT_EQ(heard, 1);
  s_->ignoredColliders.emplace_back(wall->transform());
  Place({3, 0.5f, 0}, {3.5f, 0.5f, 0}, {10, 0, 0});
  ParticleSimulator::ResolveCollisions(*s_);
  ExpectCollisionVec(c().positions[0], {3.5f, 0.5f, 0});
  ExpectCollisionVec(c().velocities[0], {10, 0, 0});
}

TEST_F(ParticleCollisionsTest, ALifetimeLossShortensTheLifeAndAWholeLossEndsItAtOnce) {
  GameObject* wall = Create("Wall");
  wall->transform()->setPosition({5, 0, 0});
  wall->AddComponent<BoxCollider>()->setSize({2, 4, 4});
  s_->lifetimeLoss = 0.5f;
  s_->bounciness = 0.0f;
  Place({3, 0, 0}, {3.5f, 0, 0}, {10, 0, 0}, 2.0f);
  ParticleSimulator::ResolveCollisions(*s_);
  // The expected value fits birth - age / (1 - loss) = 0 - 2 / 0.5 = -4: the particle counts as
  // older, while its death time is left alone.
  EXPECT_FLOAT_EQ(c().birthTimes[0], -4.0f);
  EXPECT_TRUE(c().Has(0, kSlotKilled));
  EXPECT_EQ(c().velocities[0], Vector3::zero());
  s_->lifetimeLoss = 1.0f;
  Place({3, 0, 0}, {3.5f, 0, 0}, {10, 0, 0}, 2.0f);
  ParticleSimulator::ResolveCollisions(*s_);
  // A loss of 1 would make that divisor zero. Here the birth time stays 0 and the age is raised
  // instead, from 2 to at least the full life of 30.
  EXPECT_FLOAT_EQ(c().birthTimes[0], 0.0f);
  EXPECT_GE(c().ages[0], c().deathTimes[0] - c().birthTimes[0]);
}

TEST_F(ParticleCollisionsTest, FlatCollisionsBounceOffTwoDimensionalCollidersAndPushTheirBodies) {
  GameObject* wall = Create("Wall");
  wall->transform()->setPosition({5, 0, 0});
  wall->AddComponent<BoxCollider2D>()->setSize({2, 4});
  auto* body = wall->AddComponent<Rigidbody2D>();
  s_->collisionType = kRays2D;
  s_->minCollisionDepth = -1.0f;
  s_->maxCollisionDepth = 1.0f;
  Place({3, 0.5f, 0}, {3.5f, 0.5f, 0}, {10, 0, 0});
  ParticleSimulator::ResolveCollisions(*s_);
  ExpectCollisionVec(c().positions[0], {3, 0.5f, 0});
  ExpectCollisionVec(c().velocities[0], {-5, 0, 0});
  // Force and torque are read while still pending, so no frame is run and gravity needs no
  // switching off. The lever (-2, 0.5) gives the same -0.05 as in 3D, here in degrees, about
  // -2.86.
  EXPECT_NEAR(body->pendingForce().x, 0.1f, 1e-6f);
  EXPECT_NEAR(body->pendingTorque(), -0.05f * Mathf::Rad2Deg, 1e-4f);
  // Outside the depth range the collider is not seen.
  wall->transform()->setPosition({5, 0, 3});
  Place({3, 0.5f, 0}, {3.5f, 0.5f, 0}, {10, 0, 0});
  ParticleSimulator::ResolveCollisions(*s_);
  ExpectCollisionVec(c().positions[0], {3.5f, 0.5f, 0});
}

}  // namespace
}  // namespace trackway::testing
