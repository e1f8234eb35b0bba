#include <gtest/gtest.h>

#include "flow/device_settings.h"
#include "platform/render/mesh.h"
#include "platform/render/renderer.h"
#include "track/rider_level.h"
#include "track/scenery/fixed_step_motion.h"
#include "track/spline/spline_attached_object.h"
#include "track/spline/spline_formation_rider.h"
#include "track/triggers/formation_activator.h"
#include "track/triggers/spline_window_object.h"
#include "track/triggers/window_motion.h"
#include "track/visuals/window_wave_mesh.h"

namespace trackway::testing {
namespace {

class WindowComponentsTest : public RiderLevel {
 protected:
  // Puts the runner inside (0.5) or outside (0.95) the windows of [0.1, 0.9).
  void RunnerInside(bool inside) { runner()->TrackPosition = inside ? 0.5f : 0.95f; }

  // The level with a window component of type T from scene data (its fields are in place at Awake).
  template <class T>
  T* MakeWindow(const std::string& fields = "", const std::string& extraObjects = "") {
    LoadRiderLevel(R"(, {"id": 30, "name": "Window", "components": [{"type": ")" + std::string(T::kTypeName) +
                   R"(", "Start": 0.1, "End": 0.9)" + fields + "}]}" + extraObjects);
    return GameObject::Find("Window")->GetComponent<T>();
  }
};

TEST_F(WindowComponentsTest, AWindowMoverReachesFiveAfterFiveThirdsOfASecondAndCoastsDownAsLong) {
  auto* m = MakeWindow<WindowMover>();
  RunnerInside(true);
  for (int i = 0; i < 83; ++i) m->FixedUpdate();  // 1.66 s
  EXPECT_LT(m->Speed, 5.0f);
  m->FixedUpdate();
  EXPECT_EQ(m->Speed, 5.0f);
  for (int i = 0; i < 16; ++i) m->FixedUpdate();
  EXPECT_EQ(m->Speed, 5.0f);
  const float z = m->transform()->position().z;
  EXPECT_GT(z, 5.0f);
  RunnerInside(false);
  for (int i = 0; i < 83; ++i) m->FixedUpdate();
  EXPECT_GT(m->Speed, 0.0f);
  m->FixedUpdate();
  EXPECT_EQ(m->Speed, 0.0f);
  const float stopped = m->transform()->position().z;
  m->FixedUpdate();
  EXPECT_EQ(m->transform()->position().z, stopped);
  EXPECT_GT(stopped, z);
}

class FormationTest : public WindowComponentsTest {
 protected:
  // Leader at 20, tail at 4 and a template with a spinning child, all riding the rider spline along its
  // length (values are distances, bounded by the length 30).
  FormationActivator* MakeFormation(int count, int shrink = 5) {
    const std::string rider =
        R"({"type": "SplineFormationRider", "Spline": {"ref": 20, "type": "TrackSpline"},
        "PositionMode": 2, "Speed": 30, "InitialPosition": {"Value": VALUE, "Bound": 30}})";
    auto riderAt = [&](const std::string& value) {
      std::string r = rider;
      r.replace(r.find("VALUE"), 5, value);
      return r;
    };
    return MakeWindow<FormationActivator>(
        R"(, "Count": )" + std::to_string(count) + R"(, "ShrinkCount": )" + std::to_string(shrink) +
            R"(, "Leader": {"ref": 31, "type": "SplineFormationRider"}, "Tail": {"ref": 32, "type": "SplineFormationRider"},
            "Template": {"ref": 33, "type": "SplineFormationRider"})",
        R"(, {"id": 31, "name": "Leader", "parent": 30, "components": [)" + riderAt("20") + R"(]},
            {"id": 32, "name": "Tail", "parent": 30, "components": [)" +
            riderAt("4") + R"(]},
            {"id": 33, "name": "Member", "parent": 30, "components": [)" +
            riderAt("0") + R"(]},
            {"id": 34, "name": "Spin", "parent": 33, "components": [{"type": "FixedStepTurner"}]})");
  }
  // A formation without copies to make: only the leader is a member, and the window still drives it.
  void ExpectLeaderOnly(FormationActivator* f) {
    ASSERT_EQ(f->Members.size(), 1u);
    EXPECT_EQ(f->Members[0].get(), f->Leader.get());
    EXPECT_EQ(f->transform()->childCount(), 3);  // leader, tail and template only
    RunnerInside(true);
    f->FixedUpdate();
    EXPECT_TRUE(f->Leader->Moving);
  }
};

TEST_F(FormationTest, CopiesShrinkTowardsTheFrontAndTheLastCopyLeads) {
  auto* f = MakeFormation(8);
  ASSERT_EQ(f->Members.size(), 9u);
  EXPECT_EQ(f->Members[0].get(), f->Leader.get());
  for (int k = 1; k <= 8; ++k) {
    auto* m = f->Members[static_cast<size_t>(k)].get();
    ASSERT_NE(m, nullptr) << k;
    const float expected = k <= 5 ? static_cast<float>(k) / 6.0f : 1.0f;
    EXPECT_NEAR(m->transform()->localScale().x, expected, 1e-5f) << k;
    EXPECT_EQ(m->Leader, k == 1) << k;
    EXPECT_NEAR(m->GetComponentInChildren<FixedStepTurner>(true)->Step.z, k * 0.1f + 1.0f, 1e-5f) << k;
  }
  // The rear copies keep the spacing of (20 - 4) / 8; the shrunk ones close up by 3/4 of what they lost.
  EXPECT_NEAR(f->Members[8]->InitialPosition.value(), 18.0f, 1e-4f);
  EXPECT_NEAR(f->Members[6]->InitialPosition.value(), 14.0f, 1e-4f);
  EXPECT_NEAR(f->Members[5]->InitialPosition.value(), 2.0f * (1.0f / 6.0f) * 0.75f + 8.0f + 4.0f, 1e-4f);
  EXPECT_FALSE(f->Template->gameObject()->activeSelf());
  EXPECT_FALSE(f->Template->enabled());
  EXPECT_FALSE(f->Tail->gameObject()->activeSelf());
}

TEST_F(FormationTest, TheLeaderClosesTheWindowWhenItReachesTheEndMovingForward) {
  auto* f = MakeFormation(3);
  for (const auto& m : f->Members) m->Initialized = m->Initialize();
  // A first closed step switches the members off; opening sets them all moving.
  RunnerInside(false);
  f->FixedUpdate();
  RunnerInside(true);
  f->FixedUpdate();
  ASSERT_TRUE(f->IsActive());
  auto* leader = f->Members[1].get();
  auto* other = f->Members[3].get();
  ASSERT_TRUE(leader->Moving && leader->Leader);
  // A member that does not lead reaches the end and the window stays open.
  leader->Moving = false;
  for (int i = 0; i < 60 && other->Fraction < 1.0f; ++i) other->RiderUpdate();
  EXPECT_EQ(other->Fraction, 1.0f);
  EXPECT_TRUE(f->IsActive());
  leader->Moving = true;
  for (int i = 0; i < 60 && leader->Fraction < 1.0f; ++i) leader->RiderUpdate();
  EXPECT_EQ(leader->Fraction, 1.0f);
  EXPECT_FALSE(f->IsActive());
  // A closed step switches every member off (the runner has left the window meanwhile: inside it, the
  // window would open again); a reset puts them back at their starts.
  RunnerInside(false);
  f->FixedUpdate();
  EXPECT_FALSE(leader->gameObject()->activeSelf());
  EXPECT_FALSE(leader->Moving);
  f->ResetState(false);
  EXPECT_NEAR(leader->Fraction, leader->StartFraction, 1e-6f);
}

TEST_F(FormationTest, ACountOfZeroMakesNoCopies) { ExpectLeaderOnly(MakeFormation(0)); }
TEST_F(FormationTest, ANegativeCountMakesNoCopies) { ExpectLeaderOnly(MakeFormation(-3)); }

TEST_F(FormationTest, AFormationRiderMovesOnlyWhileSetMovingAndStaysPutWhenDisabled) {
  auto* f = MakeFormation(1);
  auto* m = f->Members[1].get();
  RunFrames(1);
  SetState(GameState::kRunning);
  const float start = m->Fraction;
  for (int i = 0; i < 5; ++i) m->RiderUpdate();
  EXPECT_EQ(m->Fraction, start);
  // In mode 0 the record clamps the start value to 0..1.
  m->PositionMode = SplineRider::kByFraction;
  m->InitialPosition.setBound(30.0f);
  m->InitialPosition.setValue(7.0f);
  ASSERT_TRUE(m->Initialize());
  EXPECT_EQ(m->StartFraction, 1.0f);
  EXPECT_FALSE(m->InitialPosition.hasBound());
  // Disabled, a reset takes the fraction back but leaves the object where it is.
  m->Fraction = 0.3f;
  const Vector3 at = m->transform()->position();
  m->setEnabled(false);
  m->ResetToStart();
  EXPECT_EQ(m->Fraction, 1.0f);
  EXPECT_EQ(m->transform()->position(), at);
}

TEST_F(WindowComponentsTest, AScalerClosedDuringItsPopUpStartsThePopUpAgain) {
  auto* s = MakeWindow<DistanceWindowScaler>(
      R"(, "TargetPoint": {"ref": 31}, "Popup": {"ref": 32}, "Content": {"ref": 33})",
      R"(, {"id": 31, "name": "Target", "position": [0, 0, 20]},
         {"id": 32, "name": "Popup", "parent": 30, "scale": [2, 2, 2]},
         {"id": 33, "name": "Content", "parent": 30})");
  GameObject* popup = s->Popup.get();
  EXPECT_FALSE(popup->activeSelf());
  RunnerInside(true);
  s->FixedUpdate();
  EXPECT_TRUE(popup->activeSelf());
  EXPECT_NEAR(popup->transform()->localScale().x, 0.2f, 1e-5f);
  for (int i = 0; i < 10; ++i) s->FixedUpdate();
  EXPECT_GT(popup->transform()->localScale().x, 0.2f);
  RunnerInside(false);
  s->FixedUpdate();
  EXPECT_FALSE(popup->activeSelf());
  EXPECT_EQ(s->Progress, 0.0f);
  RunnerInside(true);
  s->FixedUpdate();
  EXPECT_NEAR(popup->transform()->localScale().x, 0.2f, 1e-5f);
  // After the pop-up it flies to the target and shows the content near it.
  for (int i = 0; i < 200; ++i) s->FixedUpdate();
  EXPECT_LT(Vector3::Distance(s->transform()->position(), {0, 0, 20}), 1.0f);
  EXPECT_TRUE(s->Content->activeSelf());
}

TEST_F(WindowComponentsTest, AnAnimatorWithoutAShakeFliesToItsTargetAtOnce) {
  auto* a = MakeWindow<WindowAnimator>(R"(, "TargetPoint": {"ref": 31}, "Rate": 1)",
                                       R"(, {"id": 31, "name": "Target", "position": [0, 0, 10]})");
  RunnerInside(true);
  a->FixedUpdate();
  EXPECT_GT(a->transform()->position().z, 0.0f);
  EXPECT_EQ(a->ShakeOffset.x, 0.0f);
}

TEST_F(WindowComponentsTest, ASplineWindowPutsItsAttachedObjectsBackAtAReset) {
  auto* w = MakeWindow<SplineWindowObject>(
      "", R"(, {"id": 31, "name": "Glider", "parent": 30, "components": [{"type": "SplineAttachedObject",
             "Spline": {"ref": 20, "type": "TrackSpline"}, "InitialPosition": {"Value": 0.2}}]})");
  ASSERT_EQ(w->Attached.size(), 1u);
  auto* glider = w->Attached[0].get();
  RunFrames(1);
  ASSERT_TRUE(glider->Initialized);
  glider->Fraction = 0.7f;
  w->ResetState(false);
  EXPECT_NEAR(glider->Fraction, 0.2f, 1e-6f);
  EXPECT_NEAR(glider->transform()->position().x, 6.0f, 1e-3f);
}

TEST_F(WindowComponentsTest, WaterWavesOnlyOnADeviceThatAnimatesWaterAndTheEaserEasesTheirHeight) {
  LoadRiderLevel();
  auto* device = Create("Device")->AddComponent<DeviceSettings>();
  device->SetAnimatedWater(false);
  // The component heaves the copy of the mesh it takes at Awake.
  auto* go = Create("Water");
  auto* mesh = new Mesh();
  std::unique_ptr<Mesh> owned(mesh);
  mesh->setVertices({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}});
  mesh->setTriangles({0, 1, 2});
  go->AddComponent<MeshFilter>()->setMesh(mesh);
  auto* wave = go->AddComponent<WindowWaveMesh>();
  wave->AlwaysAnimate = true;
  wave->Update();
  EXPECT_EQ(go->GetComponent<MeshFilter>()->mesh()->vertices()[1], Vector3(1, 0, 0));
  device->SetAnimatedWater(true);
  wave->Update();
  const Vector3 moved = go->GetComponent<MeshFilter>()->mesh()->vertices()[1];
  EXPECT_NEAR(moved.y, wave->Height(1, 0), 1e-5f);
  EXPECT_EQ(mesh->vertices()[1], Vector3(1, 0, 0));  // the shared mesh stays as it was
  auto* easer = go->AddComponent<WindowEaser>();
  easer->Start = 0.1f;
  easer->End = 0.9f;
  easer->TargetValue = 1.0f;
  easer->Rate = 10.0f;
  RunnerInside(true);
  for (int i = 0; i < 5; ++i) easer->FixedUpdate();
  EXPECT_EQ(wave->Amplitude, 1.0f);
}

}  // namespace
}  // namespace trackway::testing
