/*
 * Runs the scene scripts on live objects and checks what they change elsewhere: the manipulator's
 * ignore list, the cache, the pooled copies and the system's mesh source. Each script is added to
 * an inactive object and gets its fields first. Activation and one frame follow, so no script
 * wakes with empty references.
 */
#include <gtest/gtest.h>

#include "particle_fixture.h"
#include "particles/particle_scene_scripts.h"
#include "platform/input/input.h"
#include "platform/physics/primitive_colliders.h"
#include "platform/render/camera.h"
#include "platform/render/mesh.h"
#include "platform/render/renderer.h"
#include "platform/render/screen.h"

namespace trackway::testing {
namespace {

using ParticleSceneScriptsTest = ParticleFixture;

// A range is half open: {1, 3} covers slots 1 and 2, and {5, 9} is cut to slot 5 because the
// system has six. That leaves three ignored slots.
TEST_F(ParticleSceneScriptsTest, RangesOfParticlesAreLeftAloneOrBoundWhileTheScriptIsEnabled) {
  ParticleSimulator* s = MakeSystem([](ParticleSimulator& p) {
    p.particleCount = 6;
    p.lifetime = 30.0f;
  });
  WaitReady(*s);
  ParticleManipulator& m =
      ParticleManager::CreateManipulator(0, kAllLayers, Create("Region")->transform(), 1.0f, 1.0f, s);
  GameObject* go = Create("Scripts");
  go->SetActive(false);
  auto* ignore = go->AddComponent<ManipulatorParticleRegistration>();
  ignore->system = s;
  ignore->ranges = {{1, 3}, {5, 9}};
  auto* attach = go->AddComponent<ParticleAttachToManipulator>();
  attach->system = s;
  attach->ranges = {{0, 1}};
  go->SetActive(true);
  RunFrames(1);
  EXPECT_FALSE(m.IsIgnored(s->systemIndex, 0));
  EXPECT_TRUE(m.IsIgnored(s->systemIndex, 1));
  EXPECT_TRUE(m.IsIgnored(s->systemIndex, 2));
  EXPECT_FALSE(m.IsIgnored(s->systemIndex, 3));
  EXPECT_TRUE(m.IsIgnored(s->systemIndex, 5));
  EXPECT_EQ(m.ignoredParticles.size(), 3u);  // slots past the system's count are left out
  EXPECT_EQ(s->cache->assignedTransformIds[0], m.transformId);
  // Disabling has to undo both effects: the ignore entries go, and the id bound to slot 0 returns
  // to 0.
  go->SetActive(false);
  EXPECT_TRUE(m.ignoredParticles.empty());
  EXPECT_EQ(s->cache->assignedTransformIds[0], 0);
}

TEST_F(ParticleSceneScriptsTest, TapsStartThePooledEffectsInTurnOnTheHitPoint) {
  GameObject* cam = Create("Camera");
  cam->setTag(Camera::kMainCameraTag);
  cam->AddComponent<Camera>();
  // The camera looks straight down from 20 above the origin, so a tap in the middle of the screen
  // hits the ground box there. The box is 1 high and centred on 0, which puts its top, and the
  // copies, at y 0.5.
  cam->transform()->SetPositionAndRotation(Vector3(0, 20, 0), Quaternion::Euler(90, 0, 0));
  Create("Ground")->AddComponent<BoxCollider>()->setSize({50, 1, 50});
  ParticleSimulator* effect = MakeSystem([](ParticleSimulator& p) { p.particleCount = 2; }, "Effect");
  GameObject* tapper = Create("Tapper");
  tapper->SetActive(false);
  auto* tap = tapper->AddComponent<TapInstantiator>();
  tap->prefab = effect->gameObject();
  tap->poolSize = 3;
  tapper->SetActive(true);
  RunFrames(1);
  ASSERT_EQ(tap->pool.size(), 3u);
  EXPECT_FALSE(tap->pool[0]->gameObject()->activeSelf());
  input().SetMousePosition(Vector3(Screen::width() * 0.5f, Screen::height() * 0.5f, 0));
  for (int k = 0; k < 4; ++k) {
    // Press and release get a frame each, so that the next round is a new press. Four taps on a
    // pool of three use copies 0, 1, 2 and 0.
    input().SetMouseButton(0, true);
    RunFrames(1);
    input().SetMouseButton(0, false);
    RunFrames(1);
  }
  EXPECT_EQ(tap->nextIndex, 1);  // the fourth tap took the first copy again
  for (const auto& copy : tap->pool) {
    EXPECT_TRUE(copy->gameObject()->activeSelf());
    EXPECT_NEAR(copy->transform()->position().y, 0.5f, 1e-3f);
  }
}

TEST_F(ParticleSceneScriptsTest, TheSwitcherHandsTheSystemOneOfItsMeshSources) {
  Mesh a, b;
  a.setVertices({{1, 0, 0}});
  b.setVertices({{2, 0, 0}, {3, 0, 0}});
  GameObject* ga = Create("A");
  ga->AddComponent<MeshFilter>()->setSharedMesh(&a);
  GameObject* gb = Create("B");
  gb->AddComponent<MeshFilter>()->setSharedMesh(&b);
  ParticleSimulator* s = MakeSystem([](ParticleSimulator& p) { p.particleCount = 2; });
  GameObject* go = Create("Switcher");
  go->SetActive(false);
  auto* sw = go->AddComponent<MeshSourceSwitcher>();
  sw->targetSystem = s;
  sw->sourceObjects = {ga->transform(), gb->transform()};
  go->SetActive(true);
  RunFrames(1);
  ASSERT_EQ(sw->meshSources.size(), 2u);
  EXPECT_EQ(s->meshSource.sourceMesh.get(), &a);
  // Index 3 lies past the two sources and still ends on the second, b, whose two vertices are
  // counted below.
  sw->SetMeshSource(3);
  EXPECT_EQ(s->meshSource.sourceMesh.get(), &b);
  EXPECT_EQ(s->meshSource.vertexCount(), 2);
}

}  // namespace
}  // namespace trackway::testing
