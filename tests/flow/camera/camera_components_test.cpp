/*
 * Runs camera components through simulated frames and checks the motion they write: shaking,
 * turning, following, tilting and dragging. Tests build objects through the fixture, set component
 * fields, advance time by frames or seconds, then read back transforms, a sound volume or the
 * current stage. Several objects are held inactive while fields, poses and children are put in
 * place, and are activated last, so that the component starts with its setup complete. Order
 * matters inside a test as well, since later checks carry on from the pose and elapsed time left
 * by earlier ones.
 */
#include <gtest/gtest.h>

#include "flow/camera/camera_followers.h"
#include "flow/camera/camera_shake.h"
#include "flow/camera/drag_camera.h"
#include "flow/camera/follow_camera.h"
#include "flow/flow_config.h"
#include "flow/run/game_state.h"
#include "platform/audio/audio_source.h"
#include "platform/core/time.h"
#include "platform/render/camera.h"
#include "support/game_fixture.h"
#include "ui/menu/stage_sequence_scene.h"

namespace trackway::testing {
namespace {

class CameraComponentsTest : public GameFixture {
 protected:
  // Puts a game state in the scene and sets it to running, the state in which the shake tests
  // expect a shake to play. The returned pointer lets a test change the state later.
  GameState* Level() {
    auto* gs = Create("Level")->AddComponent<GameState>();
    gs->SetState(GameState::kRunning);
    return gs;
  }
};

// The second call differs in both length and strength, so accepting any part of it would show: the
// duration would become 3 s, or the z offset would no longer be zero.
TEST_F(CameraComponentsTest, AShakeFadesOutAndASecondOneDuringItIsIgnored) {
  Level();
  GameObject* cam = Create("Camera");
  cam->transform()->setLocalPosition(Vector3(1, 2, 3));
  auto* shake = cam->AddComponent<CameraShake>();
  shake->Shake(0.5f, Vector3(1, 1, 0));
  shake->Shake(3.0f, Vector3(9, 9, 9));
  EXPECT_EQ(shake->Duration, 0.5f);
  // Five frames of 0.02 s reach 0.1 s, well inside the 0.5 s shake. The 30 frames further down
  // bring the total to 0.7 s, past its end, where the start position must be back exactly.
  RunFrames(5, 0.02f);
  const Vector3 off = cam->transform()->localPosition() - Vector3(1, 2, 3);
  EXPECT_LE(Mathf::Abs(off.x), 1.0f);
  EXPECT_EQ(off.z, 0.0f);
  EXPECT_GT(off.magnitude(), 0.0f);
  RunFrames(30, 0.02f);
  EXPECT_EQ(cam->transform()->localPosition(), Vector3(1, 2, 3));
}

// Unlike a shake that runs out, one cut off by the respawn does not put the camera back: the
// displaced position stays and only the remaining time is cleared.
TEST_F(CameraComponentsTest, TheRespawnStopsAShakeWhereItIs) {
  GameState* gs = Level();
  GameObject* cam = Create("Camera");
  auto* shake = cam->AddComponent<CameraShake>();
  shake->Shake(1.0f, Vector3(1, 1, 1));
  RunFrames(3, 0.02f);
  const Vector3 where = cam->transform()->localPosition();
  // The camera began at the origin, so a zero position here would mean that the shake never moved
  // it and the final comparison would prove nothing.
  ASSERT_NE(where, Vector3::zero());
  gs->SetState(GameState::kRespawning);
  RunFrames(3, 0.02f);
  EXPECT_EQ(shake->Remaining, 0.0f);
  EXPECT_EQ(cam->transform()->localPosition(), where);
}

// Two clocks are told apart here: the turn itself takes one second, while Remaining sets how long
// the component goes on writing the rotation.
TEST_F(CameraComponentsTest, ALocalRotationLerpTurnsWithinOneSecondWhateverItsDuration) {
  GameObject* o = Create("Door");
  o->SetActive(false);
  auto* lerp = o->AddComponent<LocalRotationLerp>();
  lerp->TargetEuler = Vector3(0, 90, 0);
  lerp->Remaining = 3.0f;
  o->SetActive(true);
  // Half of the one-second turn is 45 degrees of 90. Had the 3 s been used as the turn's length,
  // the angle would be only about 15 here, outside the tolerance of 5.
  RunSeconds(0.5f, 0.02f);
  EXPECT_NEAR(o->transform()->localEulerAngles().y, 45.0f, 5.0f);
  RunSeconds(0.55f, 0.02f);
  EXPECT_NEAR(o->transform()->localEulerAngles().y, 90.0f, 1e-3f);
  // At about 1.05 s the turn is complete, but the component is still active, so this outside
  // change is overwritten with the target.
  o->transform()->setLocalRotation(Quaternion::identity());
  RunSeconds(1.0f, 0.02f);
  EXPECT_NEAR(o->transform()->localEulerAngles().y, 90.0f, 1e-3f);  // written on until 3 s
  RunSeconds(1.0f, 0.02f);
  // About 3.05 s have now passed, so the component's time is used up and the same outside change
  // must survive.
  o->transform()->setLocalRotation(Quaternion::identity());
  RunSeconds(0.5f, 0.02f);
  EXPECT_NEAR(o->transform()->localEulerAngles().y, 0.0f, 1e-3f);
}

// The follower stays on the segment between the two points. The expected positions put it a fifth
// of the way from the first: 2 of 10 along x, then 4 of 20 along y, then 4 of 20 along z.
TEST_F(CameraComponentsTest, ASmoothFollowerEasesToItsPointBetweenTwoAndTurnsAtItsRate) {
  GameObject* a = Create("A");
  GameObject* b = Create("B");
  a->transform()->setPosition(Vector3(0, 0, 0));
  b->transform()->setPosition(Vector3(10, 0, 0));
  GameObject* o = Create("Follower");
  o->SetActive(false);
  auto* follow = o->AddComponent<SmoothFollowCamera>();
  follow->PointA = a->transform();
  o->SetActive(true);
  RunFrames(3);
  EXPECT_EQ(o->transform()->position(), Vector3::zero());  // one point missing: nothing moves
  EXPECT_EQ(follow->Self.get(), o->transform());

  // Without smoothing it stands on the point at Mix between the two, wherever they go.
  follow->PointB = b->transform();
  RunFrames(1);
  EXPECT_EQ(o->transform()->position(), Vector3(2, 0, 0));
  b->transform()->setPosition(Vector3(0, 20, 0));
  RunFrames(1);
  EXPECT_EQ(o->transform()->position(), Vector3(0, 4, 0));

  // With smoothing it covers dt / Smoothing of the way each frame. Looking at its point, its model's axis
  // (the unnormalised correction turned back) points from the second point through it: the correction's
  // raw length makes the turn whole at once, smoothing or not.
  follow->Smoothing = 0.5f;
  follow->LookAtPoint = true;
  b->transform()->setPosition(Vector3(0, 0, 20));
  const Vector3 goal(0, 0, 4);
  const Quaternion correction = Quaternion::Normalize(Quaternion(-90.0f, 0.0f, 90.0f, 1.0f));
  RunFrames(1);
  // The way from (0, 4, 0) to the goal (0, 0, 4) is about 5.66 units long, and one frame covers
  // the share kFrame / 0.5 of it. The check must come after exactly one frame, because the next
  // step is a share of a shorter way.
  EXPECT_NEAR((o->transform()->position() - Vector3(0, 4, 0)).magnitude(),
              (goal - Vector3(0, 4, 0)).magnitude() * kFrame / 0.5f, 1e-4f);
  for (int i = 0; i < 10; ++i) {
    // Undoing the correction on the right leaves the look rotation, whose forward axis can be
    // compared with the direction from the second point to the follower. The position is read anew
    // in each pass because the follower is still moving.
    const Vector3 axis = (o->transform()->rotation() * Quaternion::Inverse(correction)) * Vector3::forward();
    const Vector3 away = (o->transform()->position() - b->transform()->position()).normalized();
    EXPECT_LT((axis - away).magnitude(), 1e-3f);
    RunFrames(1);
  }
  // A step that takes a fixed share of the remaining way never lands exactly, so the end is
  // checked with a tolerance.
  RunSeconds(5.0f);
  EXPECT_LT((o->transform()->position() - goal).magnitude(), 1e-3f);
}

// Position and rotation follow different rules: the position is damped and checked only for
// direction and limit, while the rotation closes a fixed share of the remaining angle in each
// frame.
TEST_F(CameraComponentsTest, ASlerpFollowerDampsToItsTargetAndTurnsAFixedShareEachFrame) {
  GameObject* target = Create("Target");
  GameObject* o = Create("Follower");
  auto* follow = o->AddComponent<SlerpFollow>();
  RunFrames(2);
  EXPECT_EQ(o->transform()->position(), Vector3::zero());  // no target: nothing moves

  target->transform()->setPosition(Vector3(6, 0, 0));
  target->transform()->setRotation(Quaternion::Euler(0, 90, 0));
  follow->Target = target->transform();
  float x = 0.0f;
  float angle = 90.0f;
  for (int i = 0; i < 60; ++i) {
    RunFrames(1);
    const float nowX = o->transform()->position().x;
    EXPECT_GE(nowX, x);  // a damped approach: never back, never past
    EXPECT_LE(nowX, 6.0f + 1e-4f);
    x = nowX;
    const float nowAngle = Quaternion::Angle(o->transform()->rotation(), target->transform()->rotation());
    // The expected angle is worked out from the angle measured one frame earlier, not from the
    // starting 90 degrees, so small errors do not add up over the 60 frames.
    EXPECT_NEAR(nowAngle, angle * (1.0f - Time::fixedDeltaTime() * follow->Smooth), 0.05f);
    angle = nowAngle;
  }
  RunSeconds(3.0f);
  EXPECT_NEAR(o->transform()->position().x, 6.0f, 1e-2f);
}

// The rig's yaw of 10 at the start is the zero point of the reference. When it turns to 40, the
// child's own yaw of 40 gains the difference of 30 and becomes 70, not 80.
TEST_F(CameraComponentsTest, ACameraTiltTurnsItsChildrenWithTheFollowYawAndTheCamerasMotion) {
  GameObject* cam = Create("MainCamera");
  cam->setTag(Camera::kMainCameraTag);
  cam->AddComponent<Camera>();
  GameObject* rig = Create("Rig");
  rig->SetActive(false);
  rig->AddComponent<FollowCamera>()->setEnabled(false);  // found as the yaw reference; it does not run
  rig->transform()->setLocalRotation(Quaternion::Euler(0, 10, 0));
  rig->SetActive(true);
  GameObject* o = Create("Tilt");
  o->SetActive(false);
  GameObject* child = Create("Child");
  // Passing false keeps the child's local values instead of its world pose. The child is attached
  // before the tilt object is activated, and the test then expects it in Children.
  child->transform()->SetParent(o->transform(), false);
  child->transform()->setLocalRotation(Quaternion::Euler(0, 40, 5));
  auto* tilt = o->AddComponent<CameraTilt>();
  tilt->TiltX = 12.0f;
  o->SetActive(true);
  RunFrames(1);
  ASSERT_EQ(tilt->Children.size(), 1u);
  // Compares rotations by the angle between them, since one rotation can be written as different
  // Euler triples.
  auto expectEuler = [&](const Vector3& want) {
    const Quaternion have = child->transform()->localRotation();
    EXPECT_LT(Quaternion::Angle(have, Quaternion::Euler(want)), 0.05f)
        << have.eulerAngles().ToString() << " against " << want.ToString();
  };
  expectEuler(Vector3(12, 40, 5));  // a still camera and reference: the tilt alone

  rig->transform()->setLocalRotation(Quaternion::Euler(0, 40, 0));
  RunFrames(1);
  expectEuler(Vector3(12, 70, 5));  // the reference's yaw since the start is added

  // The camera's motion leads: its angles plus the change since the last frame, then the angles alone.
  cam->transform()->setLocalRotation(Quaternion::Euler(3, 0, 0));
  RunFrames(1);
  // The camera's pitch went from 0 to 3 in this frame: tilt 12, plus the angle 3, plus the change
  // 3, gives 18. In the next frame the change is 0, which leaves 15.
  expectEuler(Vector3(18, 70, 5));
  RunFrames(1);
  expectEuler(Vector3(15, 70, 5));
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

// Starts just inside the lower end, near -8.6, and pushes outward. The camera may run a little
// past the end, but must then stand exactly still while the input is held.
TEST_F(DragCameraTest, AtAnEndOfItsRangeItStopsUntilTheVelocityTurns) {
  Build(-8.5f);
  input().SetAxis(flow_config::kDragAxis, -1.0f);
  RunSeconds(1.0f);
  EXPECT_LE(X(), -8.6f + 1.0f);
  EXPECT_GT(X(), -8.6f - 1.5f);
  const float stopped = X();
  RunSeconds(0.5f);
  EXPECT_EQ(X(), stopped);
  // A weak push inward is enough to release it; no reset is needed.
  input().SetAxis(flow_config::kDragAxis, 0.2f);
  RunFrames(2);
  EXPECT_GT(X(), stopped);
}

// The input is released once Finishing is set, so the rest of the way to Done has to be covered
// without the player.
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
  // With three stages there is room for a second handover to show: it would move the current stage
  // on to 2.
  EXPECT_EQ(stage->current, 1);
  EXPECT_LT(drag->Camera->fieldOfView(), 60.0f);
}

TEST_F(DragCameraTest, ThePositionSoundPeaksAtItsSpotAndIsSilentOutsideIt) {
  struct Case {
    float x, volume;
  };
  // The volume falls in a straight line from 0.5 at -508 to 0 at 4 units either side: at -510 it
  // is 0.5 × (1 - 2/4) = 0.25, and at -505 it is 0.5 × (1 - 3/4) = 0.125.
  for (const Case c : {Case{-508.0f, 0.5f}, Case{-510.0f, 0.25f}, Case{-505.0f, 0.125f}, Case{-512.0f, 0.0f},
                       Case{-504.0f, 0.0f}, Case{-520.0f, 0.0f}, Case{0.0f, 0.0f}}) {
    RestartEngine();
    GameObject* sound = Create("PositionSound");
    auto* source = sound->AddComponent<AudioSource>();
    // A starting volume found in none of the cases shows that the camera writes the volume even
    // where the result is silence.
    source->setVolume(0.9f);
    GameObject* o = Create("DragCamera");
    o->SetActive(false);
    o->transform()->setLocalPosition(Vector3(c.x, 0, 0));
    o->AddComponent<Camera>();
    auto* camera = o->AddComponent<DragCamera>();
    camera->PositionSound = source;
    o->SetActive(true);
    RunFrames(1);
    EXPECT_FLOAT_EQ(source->volume(), c.volume) << "at x " << c.x;
  }
}

}  // namespace
}  // namespace trackway::testing
