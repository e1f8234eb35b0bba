/*
 * Applies one property manipulator to single particles of a small system and checks the particle
 * cache after each step. Prepare resets a particle and updates the manipulator, then Apply calls
 * ApplyManipulators directly with a fixed step of 0.1 s, so the numbers do not depend on frame
 * timing. A table checks property types one by one; the other tests cover leaving the region and
 * targets taken from transforms, states, splines and meshes. Owners, slots and flags stay in the
 * cache between steps, which is why some are cleared when a test swaps the property.
 */
#include <gtest/gtest.h>

#include <functional>

#include "particle_fixture.h"
#include "particles/bezier_spline.h"
#include "platform/render/mesh.h"
#include "platform/render/renderer.h"
#include "platform/render/skinned_mesh_renderer.h"

namespace trackway::testing {
namespace {

// A property manipulator at the origin (radius 10, strength 1, smoothing 1, inertia 1) and one particle at
// (1, 0, 0) with velocity (0, 0, 1): both fall-offs are 1, so the blend factor of a step of 0.1 s is 0.1.
class ManipulatorPropertyTest : public ParticleFixture {
 public:
  void SetUp() override {
    s_ = MakeSystem([](ParticleSimulator& p) {
      p.particleCount = 4;
      p.lifetime = 30.0f;
      p.emissionPattern = kPatternBurst;
    });
    // The helpers below index straight into the cache and the particle list, so the system has to
    // be ready first.
    WaitReady(*s_);
    // The manipulator is not added to the system's own list; Apply passes it in by hand, so it
    // acts only when a test asks for it.
    m_.type = kManipulatorProperty;
    m_.radius = 10.0f;
    m_.strength = 1.0f;
    m_.transformSnapshot.SetTransform(Create("Region")->transform());
  }

  ParticleCache& c() { return *s_->cache; }
  Color32 colour(int i) { return s_->particles[static_cast<size_t>(i)].startColor; }

  // Runs a single manipulator step on particle i at P. The position goes into the cache as well as
  // into the call, so both agree; the age is read from the cache, so a test that needs a certain
  // age sets it beforehand.
  void Apply(int i = 0, Vector3 P = Vector3(1, 0, 0)) {
    c().positions[i] = P;
    ParticleSimulator::ApplyManipulators(*s_, m_, i, false, 0.1f, c().ages[i], P, Vector3::zero());
  }

  // Puts the particle back to the position, velocity and white colour on which the expected
  // numbers rest, then updates the manipulator. Call it after changing the property or its target
  // and before Apply.
  void Prepare(int i = 0) {
    c().positions[i] = Vector3(1, 0, 0);
    c().velocities[i] = Vector3(0, 0, 1);
    s_->particles[static_cast<size_t>(i)].startColor = Color32(255, 255, 255, 255);
    m_.Update();
  }

  ParticleSimulator* s_ = nullptr;
  ParticleManipulator m_;
};

void ExpectPropertyVec(Vector3 got, Vector3 want) {
  EXPECT_NEAR(got.x, want.x, 1e-4f);
  EXPECT_NEAR(got.y, want.y, 1e-4f);
  EXPECT_NEAR(got.z, want.z, 1e-4f);
}

TEST_F(ManipulatorPropertyTest, EveryTypeActsInsideTheRegionByItsTransition) {
  using Check = std::function<void(ManipulatorPropertyTest&)>;
  // One row of the table. The setup may be null when the defaults of the property are enough; the
  // check runs after one step.
  struct Case {
    const char* name;
    int type;
    int transition;
    std::function<void(ManipulatorProperty&)> setup;
    Check check;
  };
  const Case cases[] = {
      {"colour set", kPropertyColor, kTransitionSet,
       [](ManipulatorProperty& p) {
         p.color = Color(0, 1, 0, 1);
         p.keepLifetimeAlpha = false;
       },
       [](ManipulatorPropertyTest& t) {
         EXPECT_EQ(t.colour(0), Color32(0, 255, 0, 255));
         EXPECT_TRUE(t.c().Has(0, kSlotColorLocked));
         // The particle records which manipulator coloured it by that manipulator's transformId.
         EXPECT_EQ(t.c().colorOwners[0], t.m_.transformId);
       }},
      {"colour keeps the gradient's alpha below its own", kPropertyColor, kTransitionSet,
       [](ManipulatorProperty& p) { p.color = Color(1, 0, 0, 0.5f); },
       [](ManipulatorPropertyTest& t) {
         EXPECT_EQ(t.colour(0).a, 127);  // half of 255, cut
         EXPECT_TRUE(t.c().Has(0, kSlotAlphaFromGradient));
       }},
      {"velocity set", kPropertyVelocity, kTransitionSet,
       [](ManipulatorProperty& p) {
         p.direction = {0, 2, 0};
       },
       [](ManipulatorPropertyTest& t) {
         ExpectPropertyVec(t.c().velocities[0], {0, 2, 0});
       }},
      {"velocity blended", kPropertyVelocity, kTransitionLerp,
       [](ManipulatorProperty& p) {
         p.direction = {0, 2, 0};
       },
       [](ManipulatorPropertyTest& t) {
         // A blend of 0.1 from (0, 0, 1) towards (0, 2, 0): y = 2 × 0.1 = 0.2 and z = 1 × 0.9 =
         // 0.9.
         ExpectPropertyVec(t.c().velocities[0], {0, 0.2f, 0.9f});
       }},
      {"additive velocity", kPropertyAdditiveVelocity, kTransitionSet,
       [](ManipulatorProperty& p) {
         p.direction = {0, 2, 0};
       },
       [](ManipulatorPropertyTest& t) {
         // The direction is scaled by the step and added, even with the set transition: y gains 2
         // × 0.1 = 0.2 and z keeps its 1.
         ExpectPropertyVec(t.c().velocities[0], {0, 0.2f, 1});
       }},
      {"size boosted near the centre", kPropertySize, kTransitionSet,
       [](ManipulatorProperty& p) { p.size = 3; },
       [](ManipulatorPropertyTest& t) {
         // At distance 1 in a radius of 10 the requested size of 3 comes out as 3 × 1.5 = 4.5.
         EXPECT_FLOAT_EQ(t.c().currentSizes[0], 4.5f);
         EXPECT_TRUE(t.c().Has(0, kSlotSizeLocked));
       }},
      {"size moved towards", kPropertySize, kTransitionMoveTowards,
       [](ManipulatorProperty& p) { p.size = 3; },
       [](ManipulatorPropertyTest& t) {
         // Moves by a fixed 0.1 from the starting size, not by a share of the distance to 3.
         EXPECT_NEAR(t.c().currentSizes[0], t.s_->cache->sizes[0] + 0.1f, 1e-4f);
       }},
      {"life ended", kPropertyLife, kTransitionSet, nullptr,
       [](ManipulatorPropertyTest& t) {
         // Life ends by raising the age from 1 to the full lifetime of 30.
         EXPECT_FLOAT_EQ(t.c().ages[0], 30.0f);
         EXPECT_TRUE(t.c().Has(0, kSlotKilled));
       }},
      {"attract", kPropertyAttract, kTransitionSet, nullptr,
       [](ManipulatorPropertyTest& t) {
         // The pull points from (1, 0, 0) to the origin, so a blend of 0.1 towards (-1, 0, 0)
         // gives x = -0.1 and leaves z = 0.9.
         ExpectPropertyVec(t.c().velocities[0], {-0.1f, 0, 0.9f});
       }},
      {"attract at a fixed rate", kPropertyAttractFixed, kTransitionSet,
       [](ManipulatorProperty& p) { p.strength = 2; },
       [](ManipulatorPropertyTest& t) {
         // Strength 2 doubles the pull to 2 × 0.1 = 0.2, while the old velocity still loses only a
         // tenth.
         ExpectPropertyVec(t.c().velocities[0], {-0.2f, 0, 0.9f});
       }},
      {"repel", kPropertyRepel, kTransitionSet, nullptr,
       [](ManipulatorPropertyTest& t) {
         ExpectPropertyVec(t.c().velocities[0], {0.1f, 0, 0.9f});
       }},
      {"vortex", kPropertyVortex, kTransitionSet, nullptr,
       [](ManipulatorPropertyTest& t) {
         // Equals a blend of 0.1 towards (-1, 0, -1): x = -0.1 from the inward pull, z = 0.9 - 0.1
         // = 0.8 from the turn around the centre.
         ExpectPropertyVec(t.c().velocities[0], {-0.1f, 0, 0.8f});
       }},
      {"turbulence", kPropertyTurbulence, kTransitionSet, nullptr,
       [](ManipulatorPropertyTest& t) {
         // Noise gives no round number to compare with, so the check asks only for a changed
         // velocity and a noise object in the property.
         EXPECT_NE(t.c().velocities[0], Vector3(0, 0, 1));
         EXPECT_NE(t.m_.property.noise, nullptr);
       }},
      {"a type outside the list only marks", 99, kTransitionSet, nullptr,
       [](ManipulatorPropertyTest& t) {
         ExpectPropertyVec(t.c().velocities[0], {0, 0, 1});
         EXPECT_EQ(t.colour(0), Color32(255, 255, 255, 255));
       }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    m_.property = ManipulatorProperty();
    m_.property.type = k.type;
    m_.property.transition = k.transition;
    if (k.setup) k.setup(m_.property);
    // Flags, age and size persist from row to row. Without this reset a particle killed or locked
    // by one row would enter the next in that state.
    c().flags[0] &= ~kSlotManipulatorMarks;
    c().ages[0] = 1.0f;
    c().currentSizes[0] = c().sizes[0];
    Prepare();
    Apply();
    k.check(*this);
    EXPECT_TRUE(c().Has(0, kSlotManipulated));
  }
}

TEST_F(ManipulatorPropertyTest,
       ABlendedColourReturnsToTheGradientOutsideAndLifetimeColourReadsAgeZeroWithoutALifetime) {
  m_.property.type = kPropertyColor;
  m_.property.transition = kTransitionLerp;
  m_.property.keepLifetimeAlpha = false;
  m_.property.color = Color(0, 0, 0, 1);
  Prepare();
  Apply();
  EXPECT_EQ(colour(0).r, 229);  // 255 × 0.9, cut
  EXPECT_TRUE(c().Has(0, kSlotColorBlended));
  // Outside: back towards the system's (white) gradient at strength × dt, without fall-off, and unlocked.
  s_->particles[0].startColor = Color32(0, 0, 0, 255);
  // 50 lies beyond the radius of 10. Prepare is not called here, as it would turn the colour white
  // and hide the return.
  Apply(0, Vector3(50, 0, 0));
  EXPECT_EQ(colour(0).r, 25);  // 255 × 0.1, cut
  EXPECT_FALSE(c().Has(0, kSlotColorLocked));

  m_.property = ManipulatorProperty();
  m_.property.type = kPropertyLifetimeColor;
  m_.property.lifetimeColor->SetKeys(
      {GradientColorKey{Color(0, 0, 0, 1), 0.0f}, GradientColorKey{Color::white(), 1.0f}},
      {GradientAlphaKey{1.0f, 0.0f}});
  // Age over lifetime would be 5 / 0 here. The gradient is read at 0 instead, which gives black;
  // white would mean that its end had been used.
  s_->lifetime = 0.0f;
  c().ages[0] = 5.0f;
  Prepare();
  Apply();
  EXPECT_EQ(colour(0), Color32(0, 0, 0, 255));
}

TEST_F(ManipulatorPropertyTest, TargetsAreHandedOutInTheirOrderAndFollowed) {
  // Transform targets go in list order whatever the order setting, and keep the velocity.
  m_.property.type = kPropertyTargets;
  m_.property.targetOrder = kTargetDescending;
  for (float y : {1.0f, 2.0f, 3.0f}) {
    Transform* t = Create("Target")->transform();
    t->setPosition(Vector3(0, y, 0));
    m_.property.targets.emplace_back(t);
  }
  Prepare(0);
  // Prepare has reset particle 0 only, so the loop sets each velocity itself.
  for (int i = 0; i < 4; ++i) {
    c().velocities[i] = Vector3(0, 0, 1);
    Apply(i);
  }
  // Four particles share three targets, so particle 3 wraps round to slot 0. Slot n holds the
  // target at y = n + 1.
  const int slots[] = {0, 1, 2, 0};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(c().targetSlots[i], slots[i]) << i;
    EXPECT_EQ(c().positions[i], Vector3(0, static_cast<float>(slots[i] + 1), 0));
    EXPECT_EQ(c().velocities[i], Vector3(0, 0, 1));
    EXPECT_TRUE(c().Has(i, kSlotPositionLocked));
  }

  // A state target in descending order hands out n-1, n-2, ...; set transition zeroes the velocity.
  m_.property = ManipulatorProperty();
  m_.property.type = kPropertyStateTarget;
  m_.property.targetOrder = kTargetDescending;
  ParticleState& st = m_.property.stateTarget;
  st.statePositions = {{1, 0, 0}, {2, 0, 0}, {3, 0, 0}};
  st.positionCount = 3;
  st.initialized = true;
  st.stateTransform = Create("State")->transform();
  // Wipes the owners left by the transform targets, so each particle draws a new slot instead of
  // keeping its old one.
  for (int i = 0; i < 4; ++i) c().targetOwners[i] = 0;
  Prepare(0);
  for (int i = 0; i < 3; ++i) Apply(i);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(c().targetSlots[i], 2 - i);
    EXPECT_EQ(c().positions[i], Vector3(static_cast<float>(3 - i), 0, 0));
    EXPECT_EQ(c().velocities[i], Vector3::zero());
  }
  // With onlyInside a target point outside the region is not used.
  st.statePositions[1] = Vector3(40, 0, 0);
  c().positions[1] = Vector3(1, 0, 0);
  // Particle 1 still holds slot 1, whose point now lies at x = 40, beyond the radius of 10.
  Apply(1);
  EXPECT_EQ(c().positions[1], Vector3(1, 0, 0));

  // A spline target by index puts particle i at offset + i / count.
  BezierSpline* spline = ParticleManager::CreateSpline();
  spline->Reset();
  spline->UpdateMatrix();
  m_.property = ManipulatorProperty();
  m_.property.type = kPropertySplineTarget;
  m_.property.splineTarget = spline;
  Prepare(1);
  Apply(1);
  // With an offset of 0, particle 1 of 4 stands at 1 / 4 = 0.25 of the spline.
  EXPECT_EQ(c().positions[1], spline->GetPoint(0.25f));
}

TEST_F(ManipulatorPropertyTest, MeshAndSkinnedTargetsPlaceParticlesOnTheirVertices) {
  Mesh mesh;
  mesh.setVertices({{1, 0, 0}, {2, 0, 0}});
  GameObject* holder = Create("Mesh");
  // At this height the vertices stay inside the radius of 10; further out they would not be used
  // as targets.
  holder->transform()->setPosition(Vector3(0, 5, 0));
  holder->AddComponent<MeshFilter>()->setSharedMesh(&mesh);
  m_.property.type = kPropertyMeshTarget;
  m_.property.targetOrder = kTargetAscending;
  m_.property.SetMeshTargetObject(holder);
  Prepare(0);
  ASSERT_TRUE(m_.property.meshTarget.sourceInitialized);
  Apply(0);
  Apply(1);
  EXPECT_EQ(c().positions[0], Vector3(1, 5, 0));
  EXPECT_EQ(c().positions[1], Vector3(2, 5, 0));
  EXPECT_EQ(c().velocities[0], Vector3::zero());

  GameObject* skinned = Create("Skinned");
  skinned->transform()->setPosition(Vector3(0, 0, 7));
  skinned->AddComponent<SkinnedMeshRenderer>()->setSharedMesh(&mesh);
  m_.property = ManipulatorProperty();
  m_.property.type = kPropertySkinnedMeshTarget;
  m_.property.targetOrder = kTargetAscending;
  m_.property.SetSkinnedTargetObject(skinned);
  for (int i = 0; i < 2; ++i) c().targetOwners[i] = 0;
  Prepare(2);
  ASSERT_TRUE(m_.property.skinnedMeshTarget.sourceInitialized);
  // Particle 2 is the first to ask the new property, so it gets vertex 0: (1, 0, 0) moved by (0,
  // 0, 7).
  Apply(2);
  EXPECT_EQ(c().positions[2], Vector3(1, 0, 7));
}

}  // namespace
}  // namespace trackway::testing
