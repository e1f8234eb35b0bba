/*
 * Checks two kinds of particle source, points painted on objects and points cast from an image,
 * first called directly and then feeding a running system. In the direct tests nothing runs
 * between calls, so each test refreshes or rebuilds the source itself after moving an object. The
 * system tests set the source up before waiting for readiness, then run two frames and read the
 * cache and the particles.
 */
#include <gtest/gtest.h>

#include "particle_fixture.h"
#include "platform/physics/primitive_colliders.h"
#include "platform/render/texture_2d.h"

namespace trackway::testing {
namespace {

using PaintProjectionTest = ParticleFixture;

TEST_F(PaintProjectionTest, PaintingKeepsTheNewestPointsUpToTheLimit) {
  PaintSource paint;
  paint.Initialize();
  int last = -1;
  // The loop paints 10001 points, one more than fit. The oldest, x = 0, makes room and the others
  // move down by one, so index 0 then holds x = 1. An index kept from an earlier paint can thus
  // come to mean another point.
  for (int i = 0; i <= 10000; ++i)
    last = paint.Paint(nullptr, Color32{}, Vector3(static_cast<float>(i), 0, 0), Vector3::up());
  EXPECT_EQ(last, 9999);
  EXPECT_EQ(paint.paintPointCount, 10000);
  EXPECT_EQ(paint.GetPosition(0).x, 1.0f);
  paint.exceedMaxPaintPoints = true;
  paint.Paint(nullptr, Color32{}, Vector3::zero(), Vector3::up());
  EXPECT_EQ(paint.paintPointCount, 10001);
  // Two neighbours within the radius go together.
  paint.Clear();
  paint.Paint(nullptr, Color32{}, {0, 0, 0}, Vector3::up());
  paint.Paint(nullptr, Color32{}, {0.1f, 0, 0}, Vector3::up());
  paint.Paint(nullptr, Color32{}, {5, 0, 0}, Vector3::up());
  // The centre is 0.05 from the first two points and 4.95 from the third, so one point stays, at
  // index 0, and index 1 is out of range below.
  EXPECT_TRUE(paint.RemoveWithin({0.05f, 0, 0}, 0.5f));
  EXPECT_EQ(paint.paintPointCount, 1);
  EXPECT_FALSE(paint.RemoveAt(1));
  // Without points the getters and refreshes do nothing.
  paint.Clear();
  EXPECT_EQ(paint.GetPosition(3), Vector3::zero());
  EXPECT_EQ(paint.GetParent(3), nullptr);
  paint.UpdatePoint(3);
  EXPECT_FALSE(paint.RemoveIfOrphan(3));
}

TEST_F(PaintProjectionTest, APointPaintedOnAnObjectIsAtItsWorldPlaceAtOnceAndFollowsIt) {
  Transform* parent = Create("Crate")->transform();
  parent->setPosition({10, 0, 0});
  parent->setRotation(Quaternion::Euler(0, 90, 0));
  PaintSource paint;
  paint.Initialize();
  const int i = paint.Paint(parent, Color32(1, 2, 3, 255), {10, 1, 0}, {1, 0, 0});
  EXPECT_EQ(paint.GetPosition(i), Vector3(10, 1, 0));
  // Positions come back in world space but this normal in the parent's: world x, seen from a crate
  // turned 90 degrees about y, is its own z.
  const Vector3 local = paint.GetNormal(i);
  EXPECT_NEAR(local.z, 1.0f, 1e-5f);  // in the crate's turned frame
  parent->setPosition({20, 0, 0});
  paint.RefreshAll();
  EXPECT_NEAR(paint.GetPosition(i).x, 20.0f, 1e-4f);
  EXPECT_NEAR(paint.GetPosition(i).y, 1.0f, 1e-4f);
  Object::DestroyImmediate(parent->gameObject());
  paint.RemoveOrphans();
  EXPECT_EQ(paint.paintPointCount, 0);
}

TEST_F(PaintProjectionTest, ASystemOnThePaintSourceIsBornOnThePublishedPoints) {
  GameObject* floor = Create("Floor");
  floor->AddComponent<BoxCollider>()->setSize({20, 1, 20});
  ParticleSimulator* s = MakeSystem([](ParticleSimulator& p) {
    p.particleCount = 4;
    p.lifetime = 30.0f;
    p.emissionPattern = kPatternBurst;
    p.source = kSourcePaint;
    p.colorMode = kColorFromSource;
  });
  PaintSource& paint = ParticleManager::CreatePaintSource(*s);
  ASSERT_TRUE(paint.PaintByRay(Ray({2, 10, 0}, {0, -1, 0}), Color32(9, 8, 7, 255)));
  EXPECT_EQ(paint.GetParent(0), floor->transform());
  ASSERT_TRUE(paint.PaintByRay(Ray({-3, 10, 1}, {0, -1, 0}), Color32(9, 8, 7, 255)));
  // A ray going up hits nothing and adds no point, so the count stays 2.
  EXPECT_FALSE(paint.PaintByRay(Ray({0, 10, 0}, {0, 1, 0}), Color32{}));
  EXPECT_EQ(ParticleManager::GetPaintCount(*s), 2);
  WaitReady(*s);
  RunFrames(2);
  EXPECT_NEAR(s->cache->sourcePositions[0].x, 2.0f, 1e-4f);
  EXPECT_NEAR(s->cache->sourcePositions[0].y, 0.5f, 1e-4f);
  // Two points serve four particles: particle 3 gets the second point, which fits 3 modulo 2 = 1.
  EXPECT_NEAR(s->cache->sourcePositions[3].x, -3.0f, 1e-4f);
  EXPECT_EQ(s->particles[1].startColor, Color32(9, 8, 7, 255));
}

TEST_F(PaintProjectionTest, AProjectionGridLandsOnSurfacesAndParksItsMisses) {
  Texture2D image(2, 2);
  image.Fill(Color32(50, 60, 70, 255));
  GameObject* floor = Create("Floor");
  floor->transform()->setPosition({0, 0, 0});
  floor->AddComponent<BoxCollider>()->setSize({0.15f, 1, 10});  // under the first column only
  Transform* projector = Create("Projector")->transform();
  projector->setPosition({0, 5, 0});
  // The turn also lays the grid's y along world z, where the box is 10 deep, so both rows stay
  // over it and only the column decides a hit.
  projector->setRotation(Quaternion::Euler(90, 0, 0));  // forward is down
  ProjectionSource p;
  p.projectionTexture = &image;
  p.projectorTransform = projector;
  p.Initialize();
  ASSERT_EQ(p.projectionPointCount, 4);
  const Vector3 grid[] = {{0, 0, 0}, {0.1f, 0, 0}, {0, 0.1f, 0}, {0.1f, 0.1f, 0}};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(p.gridPositions[static_cast<size_t>(i)], grid[i]) << i;
  p.UpdateTransform();
  p.ProjectAll();
  // Grid x runs along world x, so the first column (x = 0) hits the top face, the second (x = 0.1) misses.
  for (int i : {0, 2}) {
    EXPECT_TRUE(p.HasHit(i));
    EXPECT_NEAR(p.GetPosition(i).y, 0.5f, 1e-4f);
    EXPECT_EQ(p.GetHitTransform(i), floor->transform());
  }
  // A miss keeps its index, so points still match pixels. These two lie at x = 0.1, past the box
  // edge at 0.15 / 2 = 0.075.
  for (int i : {1, 3}) {
    EXPECT_FALSE(p.HasHit(i));
    EXPECT_EQ(p.GetPosition(i), ParticleManager::ParkingPosition);
    EXPECT_EQ(p.GetNormal(i), Vector3(0, 0, 1));
  }
  EXPECT_EQ(p.GetColor(5), Color32(50, 60, 70, 255));
  // Projected once: a still projection does not follow its projector until it is built again.
  p.liveUpdate = false;
  p.Initialize();
  const Vector3 before = p.GetPosition(0);
  projector->setPosition({0.1f, 5, 0});
  EXPECT_EQ(p.GetPosition(0), before);
  p.Initialize();
  // After the rebuild the ray of point 0 comes down at x = 0.1, past the box edge, so losing the
  // hit shows that the new projector position was used.
  EXPECT_FALSE(p.HasHit(0));
  // A column one pixel wide puts each pixel on its own row; an unbuilt projection gives the defaults.
  Texture2D column(1, 3);
  column.Fill(Color32(1, 1, 1, 255));
  p.Build(&column, projector);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(p.gridPositions[static_cast<size_t>(i)], Vector3(0, 0.1f * i, 0));
  ProjectionSource unbuilt;
  EXPECT_EQ(unbuilt.GetPosition(4), Vector3::zero());
  EXPECT_EQ(unbuilt.GetHitTransform(4), nullptr);
  EXPECT_FALSE(unbuilt.HasHit(4));
  // There is no result to check: the call just has to return with nothing built.
  unbuilt.Project(4);
}

TEST_F(PaintProjectionTest, ASystemOnTheProjectionSourceIsBornOnThePublishedHits) {
  Texture2D image(2, 1);
  image.Fill(Color32(5, 6, 7, 255));
  Create("Floor")->AddComponent<BoxCollider>()->setSize({10, 1, 10});
  Transform* projector = Create("Projector")->transform();
  projector->SetPositionAndRotation(Vector3(0, 5, 0), Quaternion::Euler(90, 0, 0));
  ParticleSimulator* s = MakeSystem([](ParticleSimulator& p) {
    p.particleCount = 2;
    p.lifetime = 30.0f;
    p.emissionPattern = kPatternBurst;
    p.source = kSourceProjection;
  });
  // Starting from Local makes the World check below show a real switch; the hits are world
  // positions.
  s->engineSystem->setSimulationSpace(ParticleSystemSimulationSpace::Local);
  ProjectionSource& proj = ParticleManager::CreateProjectionSource(*s);
  proj.projectionTexture = &image;
  proj.projectorTransform = projector;
  // Spacing 1 puts the two pixels at x = 0 and x = 1, both over the box.
  proj.pixelSpacing = 1.0f;
  WaitReady(*s);
  RunFrames(2);
  EXPECT_EQ(s->engineSystem->simulationSpace(), ParticleSystemSimulationSpace::World);
  EXPECT_NEAR(s->cache->sourcePositions[1].x, 1.0f, 1e-4f);
  EXPECT_NEAR(s->cache->sourcePositions[1].y, 0.5f, 1e-4f);
  EXPECT_EQ(s->particles[0].startColor, Color32(5, 6, 7, 255));
}

}  // namespace
}  // namespace trackway::testing
