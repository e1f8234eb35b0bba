#include <gtest/gtest.h>

#include "flow/camera/camera_followers.h"
#include "flow/camera/camera_shake.h"
#include "flow/camera/drag_camera.h"
#include "flow/flow_config.h"
#include "flow/run/game_state.h"
#include "platform/render/camera.h"
#include "support/game_fixture.h"
#include "ui/menu/stage_sequence_scene.h"

namespace trackway::testing {
namespace {

class CameraComponentsTest : public GameFixture {
 protected:
  GameState* Level() {
    auto* gs = Create("Level")->AddComponent<GameState>();
    gs->SetState(GameState::kRunning);
    return gs;
  }
};

TEST_F(CameraComponentsTest, AShakeFadesOutAndASecondOneDuringItIsIgnored) {
  Level();
  GameObject* cam = Create("Camera");
  cam->transform()->setLocalPosition(Vector3(1, 2, 3));
  auto* shake = cam->AddComponent<CameraShake>();
  shake->Shake(0.5f, Vector3(1, 1, 0));
  shake->Shake(3.0f, Vector3(9, 9, 9));
  EXPECT_EQ(shake->Duration, 0.5f);
  RunFrames(5, 0.02f);
  const Vector3 off = cam->transform()->localPosition() - Vector3(1, 2, 3);
  EXPECT_LE(Mathf::Abs(off.x), 1.0f);
  EXPECT_EQ(off.z, 0.0f);
  EXPECT_GT(off.magnitude(), 0.0f);
  RunFrames(30, 0.02f);
  EXPECT_EQ(cam->transform()->localPosition(), Vector3(1, 2, 3));
}

TEST_F(CameraComponentsTest, TheRespawnStopsAShakeWhereItIs) {
  GameState* gs = Level();
  GameObject* cam = Create("Camera");
  auto* shake = cam->AddComponent<CameraShake>();
  shake->Shake(1.0f, Vector3(1, 1, 1));
  RunFrames(3, 0.02f);
  const Vector3 where = cam->transform()->localPosition();
  ASSERT_NE(where, Vector3::zero());
  gs->SetState(GameState::kRespawning);
  RunFrames(3, 0.02f);
  EXPECT_EQ(shake->Remaining, 0.0f);
  EXPECT_EQ(cam->transform()->localPosition(), where);
}

TEST_F(CameraComponentsTest, ALocalRotationLerpTurnsWithinOneSecondWhateverItsDuration) {
  GameObject* o = Create("Door");
  o->SetActive(false);
  auto* lerp = o->AddComponent<LocalRotationLerp>();
  lerp->TargetEuler = Vector3(0, 90, 0);
  lerp->Remaining = 3.0f;
  o->SetActive(true);
  RunSeconds(0.5f, 0.02f);
  EXPECT_NEAR(o->transform()->localEulerAngles().y, 45.0f, 5.0f);
  RunSeconds(0.55f, 0.02f);
  EXPECT_NEAR(o->transform()->localEulerAngles().y, 90.0f, 1e-3f);
  o->transform()->setLocalRotation(Quaternion::identity());
  RunSeconds(1.0f, 0.02f);
  EXPECT_NEAR(o->transform()->localEulerAngles().y, 90.0f, 1e-3f);  // written on until 3 s
  RunSeconds(1.0f, 0.02f);
  o->transform()->setLocalRotation(Quaternion::identity());
  RunSeconds(0.5f, 0.02f);
  EXPECT_NEAR(o->transform()->localEulerAngles().y, 0.0f, 1e-3f);
}

class DragCameraTest : public GameFixture {
 protected:
  void Build(float x) {
    GameObject* o = Create("DragCamera");
    o->SetActive(false);
    o->transform()->setLocalPosition(Vector3(x, 0, 0));
    o->AddComponent<Camera>();
    drag = o->AddComponent<DragCamera>();
    stage = Create("Stage")->AddComponent<StageSequenceScene>();
    stage->stages.resize(3);  // each started stage action moves on to the next stage
    drag->StageScene = stage;
    o->SetActive(true);
    RunFrames(1);
  }
  float X() { return drag->transform()->localPosition().x; }

  DragCamera* drag = nullptr;
  StageSequenceScene* stage = nullptr;
};

TEST_F(DragCameraTest, AtAnEndOfItsRangeItStopsUntilTheVelocityTurns) {
  Build(-8.5f);
  input().SetAxis(flow_config::kDragAxis, -1.0f);
  RunSeconds(1.0f);
  EXPECT_LE(X(), -8.6f + 1.0f);
  EXPECT_GT(X(), -8.6f - 1.5f);
  const float stopped = X();
  RunSeconds(0.5f);
  EXPECT_EQ(X(), stopped);
  input().SetAxis(flow_config::kDragAxis, 0.2f);
  RunFrames(2);
  EXPECT_GT(X(), stopped);
}

TEST_F(DragCameraTest, NearTheEndItFinishesByItselfAndHandsOverOnce) {
  Build(26.0f);
  input().SetAxis(flow_config::kDragAxis, 1.0f);
  ASSERT_TRUE(RunUntil([&] { return drag->Finishing; }, 5.0f));
  EXPECT_GT(X(), 31.0f - DragCamera::kFinishZone);
  input().SetAxis(flow_config::kDragAxis, 0.0f);
  ASSERT_TRUE(RunUntil([&] { return drag->Done; }, 30.0f));
  RunSeconds(1.0f);
  EXPECT_EQ(stage->current, 1);
  RunSeconds(2.0f);
  EXPECT_EQ(stage->current, 1);
  EXPECT_LT(drag->Camera->fieldOfView(), 60.0f);
}

}  // namespace
}  // namespace trackway::testing
