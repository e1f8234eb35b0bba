/*
 * Checks that the camera's projections agree with each other and that scene data reaches camera
 * and light fields. One world point is projected to the screen and turned back into a ray that
 * must hit it, which ties field of view, aspect, rotation and screen size together. The screen
 * size is static state, so it is set before the camera is asked for anything.
 */
#include <gtest/gtest.h>

#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/screen.h"
#include "support/scene_fixture.h"

namespace trackway::testing {
namespace {

class CameraScreenTest : public SceneFixture {
 protected:
  CameraScreenTest() : SceneFixture(kTestContent) {}
};

TEST_F(CameraScreenTest, ScreenPointsAndRaysRoundTripThroughThePinhole) {
  Screen::SetResolution(800, 600);
  GameObject* go = Create("Cam");
  go->transform()->setPosition(Vector3(3, 2, -5));
  go->transform()->setRotation(Quaternion::Euler(10, 30, 0));
  Camera* cam = go->AddComponent<Camera>();
  cam->setFieldOfView(50);
  EXPECT_FLOAT_EQ(cam->aspect(), 800.0f / 600.0f);

  const Vector3 world(7, 4, 12);
  const Vector3 screen = cam->WorldToScreenPoint(world);
  const Vector3 viewport = cam->WorldToViewportPoint(world);
  // Viewport coordinates run from 0 to 1 across the screen, so scaling them by 800 and 600 must
  // give the pixels.
  EXPECT_NEAR(screen.x, viewport.x * 800, 1e-3);
  EXPECT_NEAR(screen.y, viewport.y * 600, 1e-3);
  const Ray ray = cam->ScreenPointToRay(screen);
  // The ray starts on the near plane and passes through the point at its depth.
  const Vector3 start = Quaternion::Inverse(go->transform()->rotation()) * (ray.origin - Vector3(3, 2, -5));
  EXPECT_NEAR(start.z, cam->nearClipPlane(), 1e-4);
  // Projects the point onto the ray, whose direction has to be of unit length for this; the
  // distance left over is how far the ray misses.
  const float along = Vector3::Dot(world - ray.origin, ray.direction);
  EXPECT_LT(Vector3::Distance(ray.GetPoint(along), world), 1e-3f);

  // The centre of the screen looks straight ahead; the camera's own aspect, once set, wins over the screen's.
  const Ray centre = cam->ScreenPointToRay(Vector3(400, 300, 0));
  EXPECT_LT(Vector3::Distance(centre.direction, go->transform()->forward()), 1e-5f);
  cam->setAspect(2);
  EXPECT_FLOAT_EQ(cam->aspect(), 2);
  cam->ResetAspect();
  EXPECT_FLOAT_EQ(cam->aspect(), 800.0f / 600.0f);
  // Sizes below 1 are raised to 1, so an aspect computed from them never divides by zero.
  Screen::SetResolution(0, -3);
  EXPECT_EQ(Screen::width(), 1);
  EXPECT_EQ(Screen::height(), 1);
}

TEST_F(CameraScreenTest, SceneDataPlacesCameraFieldsAndLights) {
  auto err = LoadSceneText(R"({"objects": [
    {"id": 1, "name": "Cam", "tag": "MainCamera", "components": [{"type": "Camera", "enabled": false,
      "fieldOfView": 70, "farClipPlane": 300, "backgroundColor": [0, 0, 0, 1], "cullingMask": 5}]},
    {"id": 2, "name": "Sun", "components": [{"type": "Light", "lightType": 1, "color": [1, 0.9, 0.8, 1],
      "intensity": 1.5}]}]})");
  ASSERT_FALSE(err) << *err;
  auto* cam = Object::FindObjectOfType<Camera>();
  ASSERT_TRUE(cam);
  EXPECT_FALSE(cam->enabled());
  // The tag alone isn't enough: a disabled camera isn't the main one, although the lookup by type
  // still finds it.
  EXPECT_EQ(Camera::main(), nullptr);
  EXPECT_FLOAT_EQ(cam->fieldOfView(), 70);
  EXPECT_FLOAT_EQ(cam->farClipPlane(), 300);
  EXPECT_EQ(cam->backgroundColor(), Color(0, 0, 0, 1));
  // The mask is a bit set: 5 = 1 + 4 selects layers 0 and 2.
  EXPECT_EQ(cam->cullingMask(), 5);
  auto* sun = Object::FindObjectOfType<Light>();
  ASSERT_TRUE(sun);
  // Scene data gives the light type as a number, and 1 stands for directional.
  EXPECT_EQ(sun->type(), LightType::Directional);
  EXPECT_EQ(sun->color(), Color(1, 0.9f, 0.8f, 1));
  EXPECT_FLOAT_EQ(sun->intensity(), 1.5f);
}

}  // namespace
}  // namespace trackway::testing
