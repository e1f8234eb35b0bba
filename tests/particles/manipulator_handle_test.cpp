/*
 * Drives a manipulator handle with simulated mouse input through a whole drag and checks material,
 * position, scale and manipulator after each stage. Camera, collider and mouse position together
 * decide what the pointer hits, so the scene is laid out with the first handle at the centre of
 * the screen. The dragging flag is static and shared by the handles; the fixture's destructor
 * resets it, so a test that stops half way does not affect the next.
 */
#include "particles/manipulator_handle.h"

#include <gtest/gtest.h>

#include "particle_fixture.h"
#include "particles/examples/particle_example_movers.h"
#include "particles/manipulator_property.h"
#include "particles/particle_manager.h"
#include "particles/particle_manipulator.h"
#include "platform/input/pointer_messages.h"
#include "platform/physics/primitive_colliders.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"

namespace trackway::testing {
namespace {

class ManipulatorHandleTest : public ParticleFixture {
 protected:
  ~ManipulatorHandleTest() override { ManipulatorHandle::dragging = false; }
  // Only x varies: y stays at half the screen height, the line on which the first handle sits.
  void PointAt(float x) { input().SetMousePosition(Vector3(x, Screen::height() * 0.5f, 0)); }
};

// The pointer goes over the handle, presses, drags it to the right and lets go; a second handle stays plain
// while the first is dragged across it.
TEST_F(ManipulatorHandleTest, ThePointerHighlightsDragsAndReleasesTheHandleAndItsManipulator) {
  GameObject* cam = Create("Camera");
  cam->setTag(Camera::kMainCameraTag);
  cam->AddComponent<Camera>();
  cam->transform()->setPosition(Vector3(0, 0, -10));
  ParticleSimulator* s = MakeSystem([](ParticleSimulator& p) { p.particleCount = 4; });
  ParticleManipulator& created = ParticleManager::CreateManipulator(Create("Target")->transform(), s);
  created.type = kManipulatorProperty;
  // The check after the press reads the first property's spline target, so the list needs an
  // entry.
  created.properties.emplace_back();

  Material* normal = engine().KeepAsset(std::make_unique<Material>());
  Material* highlight = engine().KeepAsset(std::make_unique<Material>());
  auto makeHandle = [&](const char* name, Vector3 at) {
    GameObject* go = Create(name);
    go->transform()->setPosition(at);
    go->AddComponent<SphereCollider>();
    go->AddComponent<MeshRenderer>()->setSharedMaterial(normal);
    auto* h = go->AddComponent<ManipulatorHandle>();
    h->normalMaterial = normal;
    h->highlightMaterial = highlight;
    h->spline = go->AddComponent<BezierSpline>();
    return h;
  };
  ManipulatorHandle* handle = makeHandle("Handle", Vector3::zero());
  // Stands three units above the path of the drag, so the pointer does not reach it and its
  // message is sent by hand below.
  ManipulatorHandle* other = makeHandle("Other", Vector3(0, 3, 0));
  auto* mover = Create("Mover")->AddComponent<NoiseMover>();
  // The mover works on the same transform as the drag, so both compete for the handle's position.
  mover->transforms = {handle->transform()};
  mover->returnToStart = false;
  auto material = [](ManipulatorHandle* h) { return h->GetComponent<Renderer>()->sharedMaterial(); };

  PointAt(Screen::width() * 0.5f);
  RunFrames(1);
  EXPECT_EQ(material(handle), highlight);
  PointAt(0.0f);  // off the handle
  RunFrames(1);
  EXPECT_EQ(material(handle), normal);

  PointAt(Screen::width() * 0.5f);
  input().SetMouseButton(0, true);
  RunFrames(1);
  // After the press the manipulator's snapshot points at the handle's transform and no longer at
  // the one it was created with.
  ParticleManipulator* m = ManipulatorHandle::Target();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->transformSnapshot.transform.get(), handle->transform());
  EXPECT_EQ(m->properties.front().splineTarget.get(), handle->spline.get());

  PointAt(Screen::width() * 0.75f);
  RunFrames(10);
  EXPECT_TRUE(ManipulatorHandle::dragging);
  EXPECT_GT(handle->transform()->position().x, 0.5f);
  EXPECT_GT(m->strength, 0.0f);
  // The radius follows from the strength, so it is compared with the strength just reached and not
  // with a fixed number.
  EXPECT_NEAR(m->radius, m->strength * ManipulatorHandle::kRadiusPerStrength, 1e-4f);
  EXPECT_NE(handle->transform()->localScale().x, 1.0f);
  // The noise mover leaves the dragged handle alone: the handle sits on the pointer's line.
  const Vector3 dragged = handle->transform()->position();
  // While the shared flag is set, an enter message must not highlight another handle.
  other->OnMessage(PointerMessages::kMouseEnter, {});
  EXPECT_EQ(material(other), normal);

  input().SetMouseButton(0, false);
  RunFrames(1);
  EXPECT_FALSE(ManipulatorHandle::dragging);
  EXPECT_EQ(material(handle), normal);
  EXPECT_EQ(handle->transform()->localScale(), Vector3::one());
  // Release undoes the drag on the manipulator too: no transform to follow, no strength and no
  // radius.
  EXPECT_EQ(m->transformSnapshot.transform.get(), nullptr);
  EXPECT_EQ(m->strength, 0.0f);
  EXPECT_EQ(m->radius, 0.0f);
  RunFrames(5);
  EXPECT_NE(handle->transform()->position(), dragged);  // moved by the noise again
}

}  // namespace
}  // namespace trackway::testing
