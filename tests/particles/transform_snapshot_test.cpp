/*
 * Covers two copies of state that particle code can read apart from the scene: a snapshot of a
 * transform and a cache of per-slot arrays. The snapshot changes only when refreshed or updated,
 * and outlives its transform. The cache is cloned deeply, so neither side sees the other's later
 * writes.
 */
#include <gtest/gtest.h>

#include "particles/particle_cache.h"
#include "particles/transform_snapshot.h"
#include "support/scene_fixture.h"

namespace trackway::testing {
namespace {

class TransformSnapshotTest : public SceneFixture {
 protected:
  TransformSnapshotTest() : SceneFixture(kTestContent) {}
};

TEST_F(TransformSnapshotTest, CopiesTheTransformItFollows) {
  GameObject* go = Create("Followed");
  Transform* t = go->transform();
  t->setPosition({1, 2, 3});
  t->setRotation(Quaternion::Euler(0, 90, 0));
  t->setLocalScale({2, 2, 2});
  TransformSnapshot snap(t);
  ASSERT_TRUE(snap.valid);
  EXPECT_EQ(snap.InstanceId(), t->GetInstanceID());
  EXPECT_EQ(snap.position, t->position());
  EXPECT_EQ(snap.forward, t->forward());
  EXPECT_EQ(snap.right, t->right());
  EXPECT_EQ(snap.up, t->up());
  EXPECT_EQ(snap.scale, Vector3(2, 2, 2));
  const Quaternion q = snap.rotation;
  // For a unit quaternion the inverse is the conjugate, with x, y and z negated.
  EXPECT_EQ(snap.inverseRotation, Quaternion(-q.x, -q.y, -q.z, q.w));
  // The matrix stays zero until UpdateMatrix is called; taking the snapshot does not fill it.
  EXPECT_EQ(snap.matrix, Matrix4x4::zero());
  snap.UpdateMatrix();
  const Vector3 p = snap.matrix.MultiplyPoint3x4({1, 0, 0});
  const Vector3 expected = t->TransformPoint({1, 0, 0});
  EXPECT_NEAR(p.x, expected.x, 1e-5f);
  EXPECT_NEAR(p.z, expected.z, 1e-5f);

  t->setPosition({5, 0, 0});
  EXPECT_TRUE(snap.Refresh());
  // Refresh keeps the position it replaces.
  EXPECT_EQ(snap.lastPosition, Vector3(1, 2, 3));
  GameObject* space = Create("Space");
  space->transform()->setPosition({1, 0, 0});
  snap.UpdateLocalPoint(*space->transform());
  // Space is neither rotated nor scaled, so the local point is the plain difference: 5 - 1 = 4
  // along x.
  EXPECT_EQ(snap.localPoint, Vector3(4, 0, 0));

  TransformSnapshot clone = snap.Clone();
  EXPECT_TRUE(clone.IsTransform(t));
  EXPECT_EQ(clone.position, snap.position);
  EXPECT_EQ(clone.scale, Vector3::zero());  // not copied
  EXPECT_EQ(clone.matrix, Matrix4x4::zero());

  Object::DestroyImmediate(go);
  EXPECT_FALSE(snap.Refresh());
  EXPECT_FALSE(snap.valid);
  // A failed refresh leaves the last copied position readable, so callers must check valid to tell
  // that it is stale.
  EXPECT_EQ(snap.position, Vector3(5, 0, 0));
}

TEST(ParticleCacheTest, OneAlignedBlockPerCountAndDeepClones) {
  ParticleCache cache(5);
  EXPECT_EQ(cache.count(), 5);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(cache.positions) % 64, 0u);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(cache.flags) % 64, 0u);
  EXPECT_EQ(cache.ages[4], 0.0f);
  cache.positions[2] = {1, 2, 3};
  cache.Set(3, kSlotInUse, true);
  cache.Set(3, kSlotDead, true);
  // Clearing one flag must leave the slot's other flag set.
  cache.Set(3, kSlotInUse, false);
  EXPECT_TRUE(cache.Has(3, kSlotDead));
  EXPECT_FALSE(cache.Has(3, kSlotInUse));
  auto copy = cache.Clone();
  EXPECT_EQ(copy->positions[2], Vector3(1, 2, 3));
  EXPECT_TRUE(copy->Has(3, kSlotDead));
  EXPECT_FALSE(copy->hasFadeOrder);
  EXPECT_TRUE(copy->fadeOrder.empty());
  cache.positions[2] = {0, 0, 0};
  EXPECT_EQ(copy->positions[2], Vector3(1, 2, 3));
  cache.fadeOrder = {4, 3, 2, 1, 0};
  cache.hasFadeOrder = true;
  EXPECT_EQ(cache.Clone()->fadeOrder, cache.fadeOrder);
  // A negative count is treated as zero, and no block is handed out.
  ParticleCache empty(-3);
  EXPECT_EQ(empty.count(), 0);
  EXPECT_EQ(empty.positions, nullptr);
}

}  // namespace
}  // namespace trackway::testing
