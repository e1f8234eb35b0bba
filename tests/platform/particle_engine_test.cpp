/*
 * Checks particle arrays that are read out, edited and written back, the mode and visibility of a
 * particle renderer, and the view planes of a camera used to test boxes. Each test sets its
 * objects up directly and reads the results at once. No frames run, so particles come and go just
 * through Emit, SetParticles and Clear.
 */
#include <gtest/gtest.h>

#include "platform/render/camera.h"
#include "platform/render/geometry_utility.h"
#include "platform/render/particle_system.h"
#include "support/scene_fixture.h"

namespace trackway::testing {
namespace {

class ParticleEngineTest : public SceneFixture {
 protected:
  ParticleEngineTest() : SceneFixture(kTestContent) {}
};

TEST_F(ParticleEngineTest, ParticleArraysGoInAndComeBack) {
  auto* ps = Create("Particles")->AddComponent<ParticleSystem>();
  ps->setStartSize(0.5f);
  ps->Emit(3);
  ASSERT_EQ(ps->particleCount(), 3);
  std::vector<ParticleSystem::Particle> out(5);
  // The array has room for 5, but the result is the number of particles filled in, 3.
  EXPECT_EQ(ps->GetParticles(out), 3);
  EXPECT_FLOAT_EQ(out[0].startSize, 0.5f);
  out[1].position = {1, 2, 3};
  out[1].setRotation(90.0f);
  // setRotation takes degrees and the field holds radians, so 90 is stored as about 1.5708 and
  // rotation() turns it back.
  EXPECT_NEAR(out[1].rotationRadians, 1.5707963f, 1e-6f);
  EXPECT_NEAR(out[1].rotation(), 90.0f, 1e-4f);
  // The count rules, not the length of the array: two of the five entries go in and the third
  // particle is gone.
  ps->SetParticles(out, 2);
  ASSERT_EQ(ps->particleCount(), 2);
  EXPECT_EQ(ps->particles()[1].position, Vector3(1, 2, 3));
  ps->SetParticles(out, 0);
  EXPECT_EQ(ps->particleCount(), 0);
  ps->Emit(2);
  ps->Clear();
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_EQ(ps->simulationSpace(), ParticleSystemSimulationSpace::Local);
  ps->setSimulationSpace(ParticleSystemSimulationSpace::World);
  EXPECT_EQ(ps->simulationSpace(), ParticleSystemSimulationSpace::World);
}

TEST_F(ParticleEngineTest, RendererModeAndVisibility) {
  GameObject* go = Create("Renderer");
  auto* r = go->AddComponent<ParticleSystemRenderer>();
  EXPECT_EQ(r->renderMode(), ParticleSystemRenderMode::Billboard);
  r->setRenderMode(ParticleSystemRenderMode::Stretch);
  EXPECT_EQ(r->renderMode(), ParticleSystemRenderMode::Stretch);
  EXPECT_TRUE(r->isVisible());
  r->setEnabled(false);
  EXPECT_FALSE(r->isVisible());
  // Enabled again first, so that the inactive object alone accounts for the last check.
  r->setEnabled(true);
  go->SetActive(false);
  EXPECT_FALSE(r->isVisible());
}

TEST_F(ParticleEngineTest, FrustumPlanesFaceInwardsAndTestBoxes) {
  auto* cam = Create("Camera")->AddComponent<Camera>();
  // With a 90 degree view and an aspect of 1, the view reaches as far to each side as it is deep:
  // at z = 10 it ends at x and y of plus and minus 10. The boxes below are placed by this.
  cam->setFieldOfView(90.0f);
  cam->setAspect(1.0f);
  const auto planes = GeometryUtility::CalculateFrustumPlanes(*cam);
  const Vector3 inside(0, 0, 10);
  for (const Plane& p : planes) EXPECT_GT(p.GetDistanceToPoint(inside), 0.0f);
  // The signs also fix the order of the planes: left, right, bottom, top.
  EXPECT_GT(planes[0].normal.x, 0.0f);  // the left plane faces right
  EXPECT_LT(planes[1].normal.x, 0.0f);
  EXPECT_GT(planes[2].normal.y, 0.0f);
  EXPECT_LT(planes[3].normal.y, 0.0f);
  struct Case {
    Vector3 centre;
    float size;
    bool seen;
  };
  // A box counts as seen when part of it is inside. At depth 10 the one at x = 10.4 starts at 9.9,
  // within the edge, while the one at y = -12 ends at -11.5, outside. The boxes at depths 0.1 and
  // 1000 check the near and far ends.
  const Case cases[] = {{{0, 0, 10}, 1, true},     {{0, 0, -5}, 1, false},  {{30, 0, 10}, 1, false},
                        {{10.4f, 0, 10}, 1, true}, {{0, 0, 0.1f}, 1, true}, {{0, 0, 2000}, 1, false},
                        {{0, -12, 10}, 1, false},  {{0, 0, 1000}, 10, true}};
  for (const auto& c : cases)
    EXPECT_EQ(GeometryUtility::TestPlanesAABB(planes, Bounds(c.centre, Vector3(c.size, c.size, c.size))),
              c.seen)
        << c.centre.x << " " << c.centre.y << " " << c.centre.z;
  cam->transform()->setRotation(Quaternion::Euler(0, 180, 0));
  // The planes are computed anew because they hold the pose of the moment. The spot behind the
  // camera, unseen in the table above, now lies in front.
  EXPECT_TRUE(GeometryUtility::TestPlanesAABB(GeometryUtility::CalculateFrustumPlanes(*cam),
                                              Bounds({0, 0, -5}, Vector3::one())));
}

}  // namespace
}  // namespace trackway::testing
