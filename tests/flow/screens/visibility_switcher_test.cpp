#include <gtest/gtest.h>

#include <cmath>

#include "flow/screens/visibility_switcher.h"
#include "platform/audio/audio_source.h"
#include "platform/physics/primitive_colliders.h"
#include "support/game_fixture.h"
#include "track/triggers/collider_gizmo.h"

namespace trackway::testing {
namespace {

class VisibilitySwitcherTest : public GameFixture {
 protected:
  // The overlay as scene data places it: Animator, renderer, one further behaviour and the switcher.
  VisibilitySwitcher* MakeOverlay() {
    auto err = LoadSceneText(R"({"objects": [{"id": 1, "name": "Overlay", "components": [
      {"type": "Animator", "controller": {"resource": "flow/overlay"}},
      {"type": "MeshRenderer"},
      {"type": "AudioSource", "playOnAwake": false},
      {"type": "VisibilitySwitcher", "Animator": {"ref": 1, "type": "Animator"},
       "Renderer": {"ref": 1, "type": "MeshRenderer"}}]}]})");
    EXPECT_FALSE(err) << *err;
    return Object::FindObjectOfType<VisibilitySwitcher>();
  }
  bool Playing(VisibilitySwitcher* s, const char* state) {
    return s->Animator->GetCurrentAnimatorStateInfo(0).IsName(state);
  }
  // Fixed seconds from the call until the switcher is idle again, at the given frame length.
  double FixedSecondsUntilIdle(VisibilitySwitcher* s, float dt, double maxSeconds = 60) {
    const double start = Time::fixedTime();
    while (s->Mode != VisibilitySwitcher::kModeIdle && Time::fixedTime() - start < maxSeconds)
      RunFrames(1, dt);
    return Time::fixedTime() - start;
  }
};

TEST_F(VisibilitySwitcherTest, StartFindsTheOtherBehaviourAndSwitchesItOff) {
  VisibilitySwitcher* s = MakeOverlay();
  ASSERT_TRUE(s);
  RunFrames(1);
  ASSERT_TRUE(s->Behaviour);
  EXPECT_EQ(s->Behaviour.get(), s->GetComponent<AudioSource>());
  EXPECT_FALSE(s->Behaviour->enabled());
  EXPECT_TRUE(Playing(s, "Idle"));

  s->HideAll();
  EXPECT_FALSE(s->Renderer->enabled());
  s->ShowAll();
  EXPECT_TRUE(s->Renderer->enabled());
  EXPECT_TRUE(s->Behaviour->enabled());
  // Idle steps switch the behaviour off again; the renderer changes only through ShowAll and HideAll.
  RunFrames(1);
  EXPECT_FALSE(s->Behaviour->enabled());
  EXPECT_TRUE(s->Renderer->enabled());
}

TEST_F(VisibilitySwitcherTest, CoverAndRevealLastTheSameFixedTimeAtEveryFrameRate) {
  const double revealEnd = 1.4 / 0.3;
  const double coverEnd = 10.0 / 0.3;
  for (float dt : {0.02f, 1.0f / 30.0f, 1.0f / 60.0f, 0.1f}) {
    SCOPED_TRACE(dt);
    VisibilitySwitcher* s = MakeOverlay();
    RunFrames(1, dt);
    // A reveal requested 2 s into the cover ends about 4.67 s after the cover began.
    s->SetModeOne();
    EXPECT_TRUE(s->Behaviour->enabled());
    const double coverStart = Time::fixedTime();
    while (Time::fixedTime() - coverStart < 2.0) RunFrames(1, dt);
    EXPECT_TRUE(Playing(s, "Cover"));
    s->SetModeTwo();
    FixedSecondsUntilIdle(s, dt);
    EXPECT_NEAR(Time::fixedTime() - coverStart, revealEnd, 0.1 + dt);

    // A reveal requested after that point ends on its first step.
    s->SetModeOne();
    while (s->Timer <= 1.5f) RunFrames(1, dt);
    s->SetModeTwo();
    EXPECT_LE(FixedSecondsUntilIdle(s, dt), dt + 0.021);

    // A cover alone ends after about 33.3 s.
    s->SetModeOne();
    EXPECT_NEAR(FixedSecondsUntilIdle(s, dt), coverEnd, 0.1 + dt);
    RunFrames(1, dt);
    EXPECT_TRUE(Playing(s, "Idle"));
    EXPECT_FLOAT_EQ(s->Timer, 0);
    EXPECT_FALSE(s->Behaviour->enabled());
    Object::DestroyImmediate(s->gameObject());
  }
}

TEST_F(VisibilitySwitcherTest, ARevealWithoutACoverStartsFromTheIdleTimer) {
  VisibilitySwitcher* s = MakeOverlay();
  RunFrames(2, 0.02f);
  s->SetModeTwo();
  EXPECT_NEAR(FixedSecondsUntilIdle(s, 0.02f), 1.4 / 0.3, 0.03);
}

// ---- the collider gizmo

class GizmoProbe : public ColliderGizmo {
  TRACKWAY_COMPONENT(GizmoProbe, ColliderGizmo)

 public:
  Color GizmoColor() const override { return Color(1, 0, 0, 0.5f); }
};

TEST_F(VisibilitySwitcherTest, GizmoColourColliderChoiceAndCapsuleSpheres) {
  GameObject* go = Create("Trigger");
  ColliderGizmo* base = go->AddComponent<ColliderGizmo>();
  EXPECT_EQ(base->GizmoColor(), Color(0, 0, 1, 0.25f));
  const ColliderGizmo& sub = *go->AddComponent<GizmoProbe>();
  EXPECT_EQ(sub.GizmoColor(), Color(1, 0, 0, 0.5f));

  EXPECT_EQ(base->GizmoCollider(), nullptr);
  auto* capsule = go->AddComponent<CapsuleCollider>();
  EXPECT_EQ(base->GizmoCollider(), capsule);
  // A box wins over a capsule; a disabled box means nothing is shown.
  auto* box = go->AddComponent<BoxCollider>();
  EXPECT_EQ(base->GizmoCollider(), box);
  box->setEnabled(false);
  EXPECT_EQ(base->GizmoCollider(), nullptr);

  // Shorter than three radii: one sphere at the scaled centre.
  auto one = CapsuleGizmoSpheres(Vector3(2, 1, 1), Vector3(1, 0, 0), 1.0f, 0.5f, 1);
  EXPECT_FLOAT_EQ(one.radius, 1.0f);
  ASSERT_EQ(one.centres.size(), 1u);
  EXPECT_EQ(one.centres[0], Vector3(2, 0, 0));
  // Length 4 along y, radius 1: n = 4, spheres at 1, 0 and -1 above the centre.
  auto row = CapsuleGizmoSpheres(Vector3(1, 2, 1), Vector3(0, 0.5f, 0), 2.0f, 1.0f, 1);
  ASSERT_EQ(row.centres.size(), 3u);
  EXPECT_EQ(row.centres[0], Vector3(0, 2, 0));
  EXPECT_EQ(row.centres[2], Vector3(0, 0, 0));
  // Along x, and a capsule with no radius or no finite size is one sphere, never an endless row.
  auto alongX = CapsuleGizmoSpheres(Vector3::one(), Vector3::zero(), 3.5f, 1.0f, 0);
  ASSERT_EQ(alongX.centres.size(), 3u);
  EXPECT_EQ(alongX.centres[0], Vector3(0.75f, 0, 0));
  EXPECT_EQ(CapsuleGizmoSpheres(Vector3::one(), Vector3::zero(), 2.0f, 0.0f, 1).centres.size(), 1u);
  EXPECT_EQ(CapsuleGizmoSpheres(Vector3::one(), Vector3::zero(), INFINITY, 1.0f, 1).centres.size(), 1u);
  EXPECT_EQ(CapsuleGizmoSpheres(Vector3::one(), Vector3::zero(), 1e9f, 1.0f, 1).centres.size(),
            static_cast<size_t>(kMaxCapsuleGizmoSpheres));
}

}  // namespace
}  // namespace trackway::testing
