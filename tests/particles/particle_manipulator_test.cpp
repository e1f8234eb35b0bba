/*
 * Checks what a manipulator does to particles: the force it applies, the region it covers, the
 * tracking of particles that enter and leave, and how it is loaded from scene text. Many tests
 * write a particle's position straight into the cache and call ApplyManipulators for a single
 * slot, so one call stands for one step and the outcome can be worked out by hand. Such
 * manipulators are local values that no system or manager holds. Where registration matters, for
 * kills, lookups by index and layer selection, CreateManipulator is used instead. A manipulator
 * works from a snapshot of its transform, so Update follows a change to the transform.
 */
#include <gtest/gtest.h>

#include "particle_fixture.h"

namespace trackway::testing {
namespace {

class ParticleManipulatorTest : public ParticleFixture {
 protected:
  // The burst fills the slots at once and the long lifetime keeps them in use, so a test can
  // overwrite a slot without it being emitted again.
  ParticleSimulator& System(int count = 4) {
    ParticleSimulator* s = MakeSystem([count](ParticleSimulator& p) {
      p.particleCount = count;
      p.lifetime = 30.0f;
      p.emissionPattern = kPatternBurst;
    });
    WaitReady(*s);
    return *s;
  }

  // Returns a copy that belongs to the test, so it acts only where the test applies it. Update has
  // already run with these settings; tests that turn on tracking or move the transform call it
  // again.
  ParticleManipulator Manipulator(int type, const char* name = "Region") {
    ParticleManipulator m;
    m.type = type;
    m.radius = 10.0f;
    m.strength = 4.0f;
    m.transformSnapshot.SetTransform(Create(name)->transform());
    m.Update();
    return m;
  }

  // One particle at P with velocity V against m at the origin, for dt = 0.1.
  static Vector3 Apply(ParticleSimulator& s, ParticleManipulator& m, Vector3 P, Vector3 V) {
    // Position and velocity are both written anew, so one case does not carry over into the next
    // on the shared system.
    s.cache->positions[0] = P;
    s.cache->velocities[0] = V;
    ParticleSimulator::ApplyManipulators(s, m, 0, false, 0.1f, 1.0f, P, Vector3::zero());
    return s.cache->velocities[0];
  }
};

void ExpectVec(Vector3 got, Vector3 want) {
  EXPECT_NEAR(got.x, want.x, 1e-5f);
  EXPECT_NEAR(got.y, want.y, 1e-5f);
  EXPECT_NEAR(got.z, want.z, 1e-5f);
}

// In the first row the share blended in is 0.1 * 4 / 2 = 0.2 and the wanted velocity is 4 toward
// the centre, giving x = -0.8 and z = 0.8. The fixed type blends by dt alone, 0.1, giving -0.4 and
// 0.9. With a fall-off of 10 its wanted velocity shrinks to 2 * 4 / 10 = 0.8, so x is -0.08. The
// vortex has the same pull plus an equal sideways part, which takes z from 0.8 to 0.
TEST_F(ParticleManipulatorTest, ForceTypesBlendTheVelocityByTheirTable) {
  ParticleSimulator& s = System();
  struct Case {
    int type;
    float smoothing;
    Vector3 P;
    Vector3 want;
  };
  // strength 4, inertia 1, dt 0.1, V = (0, 0, 1); at (2, 0, 0) the fall-off is 2 (10 without smoothing).
  const Case cases[] = {
      {kManipulatorAttract, 1.0f, {2, 0, 0}, {-0.8f, 0, 0.8f}},
      {kManipulatorAttractFixed, 1.0f, {2, 0, 0}, {-0.4f, 0, 0.9f}},
      {kManipulatorRepel, 1.0f, {2, 0, 0}, {0.8f, 0, 0.8f}},
      {kManipulatorVortex, 1.0f, {2, 0, 0}, {-0.8f, 0, 0}},
      {kManipulatorAttractFixed, 0.0f, {2, 0, 0}, {-0.08f, 0, 0.9f}},
      // At the centre the force has no direction and is left out; outside the region nothing acts.
      {kManipulatorAttract, 1.0f, {0, 0, 0}, {0, 0, 1}},
      {kManipulatorAttract, 1.0f, {20, 0, 0}, {0, 0, 1}},
  };
  for (const Case& c : cases) {
    ParticleManipulator m = Manipulator(c.type);
    m.smoothingDistance = c.smoothing;
    SCOPED_TRACE(c.type);
    ExpectVec(Apply(s, m, c.P, Vector3(0, 0, 1)), c.want);
  }
  ParticleManipulator off = Manipulator(kManipulatorAttract);
  off.strength = 0.0f;
  ExpectVec(Apply(s, off, Vector3(2, 0, 0), Vector3(0, 0, 1)), Vector3(0, 0, 1));
  // Freezing comes last because it stays on slot 0 of the system that the cases above share; a
  // frozen particle keeps its velocity.
  s.SetParticleFrozen(0, true);
  ParticleManipulator m = Manipulator(kManipulatorAttract);
  ExpectVec(Apply(s, m, Vector3(2, 0, 0), Vector3(0, 0, 1)), Vector3(0, 0, 1));
}

TEST_F(ParticleManipulatorTest, RegionsTurnWithTheirTransformAndInvert) {
  ParticleManipulator box = Manipulator(kManipulatorAttract);
  box.shape = kShapeBox;
  // The box is 2 wide, so it ends 1 from its centre and x = 1.2 lies outside.
  box.bounds = Bounds(Vector3::zero(), Vector3(2, 2, 2));
  EXPECT_FALSE(box.Contains(Vector3(1.2f, 0, 0), Vector3::zero()));
  box.transformSnapshot.transform->setRotation(Quaternion::Euler(0, 45, 0));
  // Brings the new rotation into the snapshot. Turned by 45 degrees, the box has a corner at about
  // 1.41 along x, and the point has box coordinates of about 0.85 on two axes, inside the limit of
  // 1.
  box.Update();
  EXPECT_TRUE(box.Contains(Vector3(1.2f, 0, 0), Vector3::zero()));
  box.invertShape = true;
  EXPECT_FALSE(box.Contains(Vector3(1.2f, 0, 0), Vector3::zero()));
  EXPECT_TRUE(box.Contains(Vector3(0, 3, 0), Vector3::zero()));
  ParticleManipulator sphere = Manipulator(kManipulatorAttract);
  sphere.radius = 2.0f;
  // A point exactly on the surface belongs to the region and to its inverse, so the two overlap
  // there.
  for (bool invert : {false, true}) {
    sphere.invertShape = invert;
    EXPECT_TRUE(sphere.Contains(Vector3(0, 2, 0), Vector3::zero())) << invert;  // on the sphere: both
  }
  // The loop leaves the sphere inverted: the point 5 away is now in the region and the point 1
  // away is not.
  EXPECT_TRUE(sphere.Contains(Vector3(0, 5, 0), Vector3::zero()));
  EXPECT_FALSE(sphere.Contains(Vector3(0, 1, 0), Vector3::zero()));
}

TEST_F(ParticleManipulatorTest, TrackingRaisesEnterAndExitInBothModes) {
  for (int mode : {kTrackByMark, kTrackByList}) {
    SCOPED_TRACE(mode);
    ParticleSimulator& s = System(1);
    ParticleManipulator m = Manipulator(0);
    m.radius = 1.0f;
    m.trackParticles = true;
    m.trackingMode = mode;
    int entered = 0, exited = 0;
    m.ParticleEntered += ParticleEventHandler([&entered](ParticleData& d) {
      ++entered;
      EXPECT_EQ(d.index, 0);
    });
    m.ParticleExited += ParticleEventHandler([&exited](ParticleData&) { ++exited; });
    m.Update();
    // Read after Update, as this is the id that a tracked particle is marked with.
    const int id = m.transformId;
    // With a radius of 1 the particle starts outside, enters at 0.5, stays at 0.2, leaves at 2 and
    // remains outside at 2.5. Staying on either side raises nothing, so one entry and one exit are
    // expected.
    for (float x : {3.0f, 0.5f, 0.2f, 2.0f, 2.5f}) {
      s.cache->positions[0] = Vector3(x, 0, 0);
      ParticleSimulator::ApplyManipulators(s, m, 0, false, 0.1f, 1.0f, s.cache->positions[0],
                                           Vector3::zero());
      if (x == 0.2f) {
        EXPECT_TRUE(m.IsTracking(s.systemIndex, 0));
        // The mark in the cache is set in both modes, also when the manipulator tracks by list.
        EXPECT_EQ(s.cache->insideManipulator[0], id);
      }
    }
    EXPECT_EQ(entered, 1);
    EXPECT_EQ(exited, 1);
    EXPECT_FALSE(m.IsTracking(s.systemIndex, 0));
    // Zero in the cache means that the particle is marked by no manipulator.
    EXPECT_EQ(s.cache->insideManipulator[0], 0);
  }
}

// A particle has room for a single mark. In each step a finds the mark of b and enters again, then
// b finds the mark of a and does the same, so three steps give three entries each.
TEST_F(ParticleManipulatorTest, OverlappingMarkTrackersTakeTheMarkFromEachOtherEveryStep) {
  ParticleSimulator& s = System(1);
  ParticleManipulator a = Manipulator(0, "A"), b = Manipulator(0, "B");
  int enters[2] = {0, 0}, exits[2] = {0, 0};
  ParticleManipulator* both[2] = {&a, &b};
  for (int k = 0; k < 2; ++k) {
    both[k]->trackParticles = true;
    both[k]->ParticleEntered += ParticleEventHandler([&enters, k](ParticleData&) { ++enters[k]; });
    both[k]->ParticleExited += ParticleEventHandler([&exits, k](ParticleData&) { ++exits[k]; });
    both[k]->Update();
  }
  auto step = [&](Vector3 P) {
    for (ParticleManipulator* m : both)
      ParticleSimulator::ApplyManipulators(s, *m, 0, false, 0.1f, 1.0f, P, Vector3::zero());
  };
  for (int i = 0; i < 3; ++i) step(Vector3(1, 0, 0));
  EXPECT_EQ(enters[0], 3);
  EXPECT_EQ(enters[1], 3);
  // The last mark was set by b, which is applied second, so only b sees its particle leave; a no
  // longer finds its own mark and raises no exit.
  step(Vector3(50, 0, 0));
  EXPECT_EQ(exits[0], 0);
  EXPECT_EQ(exits[1], 1);
}

TEST_F(ParticleManipulatorTest, KillingATrackedParticleRaisesItsDeathOnceAndReleasesIt) {
  ParticleSimulator& s = System(3);
  // Passing the system registers the manipulator there as number 0, which lets KillParticle reach
  // it and GetParticlesInManipulator find it by index.
  ParticleManipulator& m =
      ParticleManager::CreateManipulator(0, kAllLayers, Create("Region")->transform(), 10.0f, 1.0f, &s);
  m.trackParticles = true;
  int died = 0;
  // The index check also covers the later kills: a death raised for slot 0 or 2 would fail here.
  m.ParticleDied += ParticleEventHandler([&died](ParticleData& d) {
    ++died;
    EXPECT_EQ(d.index, 1);
  });
  m.Update();
  for (int i = 0; i < 3; ++i) {
    s.cache->positions[i] = Vector3(static_cast<float>(i), 0, 0);
    ParticleSimulator::ApplyManipulators(s, m, i, false, 0.1f, 1.0f, s.cache->positions[i], Vector3::zero());
  }
  ASSERT_EQ(m.trackedParticles.size(), 3u);
  const auto inside = ParticleManager::GetParticlesInManipulator(0, s);
  ASSERT_TRUE(inside.has_value());
  ASSERT_EQ(inside->size(), 3u);
  EXPECT_EQ((*inside)[2].position, Vector3(2, 0, 0));
  // An index with no manipulator gives no value at all, which differs from a region that holds no
  // particles.
  EXPECT_FALSE(ParticleManager::GetParticlesInManipulator(1, s).has_value());
  // Raises the death event and also takes the particle off the tracked list and clears its mark in
  // the cache.
  s.KillParticle(1);
  EXPECT_EQ(died, 1);
  EXPECT_FALSE(m.IsTracking(s.systemIndex, 1));
  EXPECT_EQ(s.cache->insideManipulator[1], 0);
  // Kills without raising the death event, so the count stays at 1.
  s.KillParticleQuietly(0);
  EXPECT_EQ(died, 1);
  // Empties the tracked list and flags slot 2 as killed, again without a death event.
  m.KillTrackedParticles();
  EXPECT_TRUE(m.trackedParticles.empty());
  EXPECT_TRUE(s.cache->Has(2, kSlotKilled));
  // A killed slot can still be read; only an index past the three slots gives no value.
  EXPECT_TRUE(ParticleManipulator::GetParticleData(s.systemIndex, 2).has_value());
  EXPECT_FALSE(ParticleManipulator::GetParticleData(s.systemIndex, 3).has_value());
  // An exemption taken twice is lifted by two calls.
  m.IgnoreParticle(s.systemIndex, 2);
  m.IgnoreParticle(s.systemIndex, 2);
  EXPECT_TRUE(m.UnignoreParticle(s.systemIndex, 2));
  EXPECT_TRUE(m.IsIgnored(s.systemIndex, 2));
  EXPECT_TRUE(m.UnignoreParticle(s.systemIndex, 2));
  EXPECT_FALSE(m.IsIgnored(s.systemIndex, 2));
}

TEST_F(ParticleManipulatorTest, AGlobalAttractorPullsTheParticlesOfTheLayersItSelects) {
  ParticleSimulator* s = MakeSystem([](ParticleSimulator& p) {
    p.particleCount = 1;
    p.lifetime = 30.0f;
    p.emissionPattern = kPatternBurst;
  });
  WaitReady(*s);
  Transform* centre = Create("Attractor")->transform();
  centre->setPosition(Vector3(0, 5, 0));
  ParticleManipulator& m =
      ParticleManager::CreateManipulator(kManipulatorAttract, 1 << 3, centre, 20.0f, 5.0f);
  // The attractor selects layer 3 alone, so half a second of frames must leave the particle where
  // it is.
  RunSeconds(0.5f);
  EXPECT_NEAR(s->cache->positions[0].y, 0.0f, 1e-4f);  // layer 0 is not selected
  // The layer is changed while the system runs and takes effect without waking it again; the
  // particle then moves up toward the centre at y = 5.
  s->gameObject()->setLayer(3);
  RunSeconds(0.5f);
  EXPECT_GT(s->cache->velocities[0].y, 0.5f);
  EXPECT_GT(s->cache->positions[0].y, 0.05f);
  EXPECT_FALSE(m.trackParticles);
}

}  // namespace
}  // namespace trackway::testing

namespace trackway::testing {
namespace {

using ParticleSceneDataTest = ParticleFixture;

// Loads one system whose lists are filled from scene text. Enumerations are given as numbers, so
// type 5 must come out as the property list and sendMode 2 as sending both ways; renumbering those
// constants would change the meaning of such scenes.
TEST_F(ParticleSceneDataTest, ScenesGiveManipulatorsEventsPlanesAndStates) {
  const std::string scene = R"({"objects": [
    {"id": 1, "name": "Region", "position": [0, 2, 0]},
    {"id": 2, "name": "Floor"},
    {"id": 3, "name": "Target", "components": [{"type": "ParticleSystem"}, {"type": "ParticleSimulator"}]},
    {"id": 4, "name": "Shells", "components": [
      {"type": "ParticleSystem"}, {"type": "ParticleSimulator", "particleCount": 2,
       "manipulators": [{"type": 5, "radius": 3, "strength": 2, "layerMask": -1, "trackParticles": true,
                         "transformSnapshot": {"transform": {"ref": 1}},
                         "properties": [{"type": 4, "size": 2.5, "targets": [{"transform": {"ref": 2}}]}]}],
       "events": [{"eventType": 1, "sendMode": 2, "target": {"ref": 3, "type": "ParticleSimulator"},
                   "color": [1, 0, 0, 1], "interval": 2}],
       "collisionPlanes": [{"transform": {"ref": 2}, "offset": [0, 1, 0]}],
       "states": [{"stateName": "dots", "stateScale": 2, "chromaKey": [0, 1, 0, 1]}]}]}]})";
  // No value means that loading reported no error.
  ASSERT_EQ(LoadSceneText(scene), std::nullopt);
  auto* s = GameObject::Find("Shells")->GetComponent<ParticleSimulator>();
  ASSERT_EQ(s->manipulators.size(), 1u);
  const ParticleManipulator& m = s->manipulators[0];
  EXPECT_EQ(m.type, kManipulatorPropertyList);
  EXPECT_FLOAT_EQ(m.radius, 3.0f);
  EXPECT_EQ(m.transformSnapshot.transform.get(), GameObject::Find("Region")->transform());
  EXPECT_TRUE(m.transformSnapshot.valid);  // updated when the system woke
  ASSERT_EQ(m.properties.size(), 1u);
  EXPECT_FLOAT_EQ(m.properties[0].size, 2.5f);
  ASSERT_EQ(m.properties[0].targets.size(), 1u);
  ASSERT_EQ(s->events.size(), 1u);
  // A reference to a component names the object's id and the component type, and resolves to the
  // simulator on that object.
  EXPECT_EQ(s->events[0].target.get(), GameObject::Find("Target")->GetComponent<ParticleSimulator>());
  // Colour channels run from 0 to 1 in the text and from 0 to 255 in the loaded colour.
  EXPECT_EQ(s->events[0].color, Color32(255, 0, 0, 255));
  EXPECT_EQ(s->events[0].sendMode, kSendBoth);
  ASSERT_EQ(s->collisionPlanes.size(), 1u);
  EXPECT_EQ(s->collisionPlanes[0].offset, Vector3(0, 1, 0));
  ASSERT_EQ(s->states.size(), 1u);
  EXPECT_EQ(s->states[0].stateName, "dots");
  EXPECT_EQ(s->states[0].chromaKey, Color32(0, 255, 0, 255));
}

}  // namespace
}  // namespace trackway::testing
