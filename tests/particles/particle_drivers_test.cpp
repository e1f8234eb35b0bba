/*
 * Runs small scripts that feed, switch or record particle systems through real frames, then reads
 * the result from the system's counters, flags and cache. Tests start from Scripted, a ready
 * system with emission off and scripts as its source, so that new particles come from the test or
 * the script it attaches. Attach adds a script and runs a frame so that it can start; fields are
 * then set on the running component. Scripts that drive the same system are disabled before the
 * next one takes over, as both would otherwise act in the same frames.
 */
#include <gtest/gtest.h>

#include <thread>

#include "particle_fixture.h"
#include "particles/particle_event_scripts.h"
#include "particles/particle_input_emitters.h"
#include "particles/particle_setting_drivers.h"
#include "particles/particle_switches.h"
#include "particles/particle_timed_emitters.h"
#include "particles/snapshot_cycler.h"

namespace trackway::testing {
namespace {

class ParticleDriversTest : public ParticleFixture {
 protected:
  ParticleSimulator* Scripted(int count, const char* name = "System") {
    ParticleSimulator* s = MakeSystem(
        [&](ParticleSimulator& p) {
          p.particleCount = count;
          p.lifetime = 20.0f;
          p.emit = false;
          p.source = kSourceScript;
        },
        name);
    WaitReady(*s);
    return s;
  }
  template <class T>
  T* Attach(ParticleSimulator& s) {
    T* script = s.gameObject()->AddComponent<T>();
    RunFrames(1);
    return script;
  }
  // The button is down for one frame and up for the next, so a second call is seen as a new press
  // and not as a button still held.
  void Click() {
    input().SetMouseButton(0, true);
    RunFrames(1);
    input().SetMouseButton(0, false);
    RunFrames(1);
  }
};

TEST_F(ParticleDriversTest, ABurstSequenceSpreadsTheWholeCountOverItsDuration) {
  ParticleSimulator* s = Scripted(100);
  auto* burst = Attach<ParticleBurstSequence>(*s);
  const float dt = 1.0f / 50.0f;
  RunFrames(1, dt);              // the sequence starts a frame after the script
  EXPECT_EQ(burst->emitted, 0);  // 0.4 rounds to nothing
  RunFrames(1, dt);
  EXPECT_EQ(burst->emitted, 1);  // 0.8 rounds to one, and the count starts again
  // Starting the count again at each rounding gives one particle every second frame, so 50 frames
  // yield about 25 and not the 20 that 0.4 per frame would add up to.
  RunFrames(48, dt);
  EXPECT_NEAR(burst->emitted, 25, 1);
  // At that pace all 100 are out after about 200 frames; the frames beyond that show that the
  // sequence stops at the particle count.
  RunFrames(250, dt);
  EXPECT_EQ(burst->emitted, 100);
}

TEST_F(ParticleDriversTest, TheTargetEmitterLeavesOneParticlePerSpacingOfPath) {
  ParticleSimulator* s = Scripted(50);
  GameObject* target = Create("Target");
  // The object is inactive while the emitter is added, so the emitter wakes with its target
  // already set.
  s->gameObject()->SetActive(false);
  auto* trail = s->gameObject()->AddComponent<ParticleTargetEmitter>();
  trail->target = target->transform();
  s->gameObject()->SetActive(true);
  WaitReady(*s);
  struct Case {
    float step;
    int frames;
    std::vector<float> emitted;  // per frame, the positions along x
  };
  // With one particle per 0.1 of path, a single move of 0.25 leaves three, at 0, 0.1 and 0.2.
  // Steps of 0.04 reach 0.08 after two frames, which is too short, and 0.12 after the third, which
  // leaves two.
  for (const Case& c : {Case{0.25f, 1, {0.0f, 0.1f, 0.2f}}, Case{0.04f, 3, {0.0f, 0.1f}}}) {
    SCOPED_TRACE(c.step);
    target->transform()->setPosition(Vector3::zero());
    // The emitter measures from lastPosition, so it goes back to the origin with the target;
    // otherwise the way back from the previous case would count as path.
    trail->lastPosition = Vector3::zero();
    const int before = s->emitIndex;
    for (int f = 0; f < c.frames; ++f) {
      target->transform()->setPosition(Vector3(c.step * (f + 1), 0, 0));
      RunFrames(1);
      if (f + 1 < c.frames) {
        EXPECT_EQ(s->emitIndex, before);  // short moves add up
      }
    }
    ASSERT_EQ(s->emitIndex - before, static_cast<int>(c.emitted.size()));
    for (size_t k = 0; k < c.emitted.size(); ++k)
      EXPECT_NEAR(s->cache->sourcePositions[before + static_cast<int>(k)].x, c.emitted[k], 1e-4f);
  }
}

TEST_F(ParticleDriversTest, SwitchesByDistanceAndAngleCountTheMaximumAsOutside) {
  ParticleSimulator* s = Scripted(4);
  GameObject* viewer = Create("Viewer");
  auto* cull = Attach<DistanceSwitch>(*s);
  cull->viewer = viewer->transform();
  cull->maxDistance = 10.0f;
  // The viewer looks along +z from `at`, toward the system at the origin unless it stands beyond it.
  for (const auto& [z, inView] :
       std::vector<std::pair<float, bool>>{{-10, false}, {-9.99f, true}, {5, false}}) {
    viewer->transform()->setPosition(Vector3(0, 0, z));
    RunFrames(1);
    EXPECT_EQ(s->inView, inView) << z;
  }
  // Only one switch may drive the system at a time, so the first is turned off before the second
  // is attached.
  cull->setEnabled(false);
  auto* near = Attach<ParticleDistanceSwitch>(*s);
  near->system = s;
  near->target = viewer->transform();
  // This switch keeps its default distance: it emits at 10 and has stopped at 10.5. Facing plays
  // no part, since at z = 3 the viewer looks away from the system and emission is on.
  for (const auto& [z, emit] : std::vector<std::pair<float, bool>>{{-10, true}, {-10.5f, false}, {3, true}}) {
    viewer->transform()->setPosition(Vector3(0, 0, z));
    RunFrames(1);
    EXPECT_EQ(s->emit, emit) << z;
  }
}

TEST_F(ParticleDriversTest, TheCyclerMovesThreadModesOnThroughTheirCycles) {
  // A value outside the cycle, such as 5, is left as it is.
  for (const auto& [from, to] : std::vector<std::pair<int, int>>{{0, 1}, {1, 2}, {2, 3}, {3, 0}, {5, 5}}) {
    manager().threadMode = from;
    ManagerSettingCycler::CycleThreadMode();
    EXPECT_EQ(manager().threadMode, to) << from;
  }
  for (const auto& [from, to] : std::vector<std::pair<int, int>>{{0, 1}, {1, 2}, {2, 0}, {3, 3}}) {
    manager().skinnedThreadMode = manager().turbulenceThreadMode = from;
    ManagerSettingCycler::CycleSkinnedThreadMode();
    ManagerSettingCycler::CycleTurbulenceThreadMode();
    EXPECT_EQ(manager().skinnedThreadMode, to) << from;
    EXPECT_EQ(manager().turbulenceThreadMode, to) << from;
  }
  ParticleSimulator* s = Scripted(1);
  // A system's own cycle passes over 1, going 0, 2, 3 and back to 0; a system set to 1 stays
  // there.
  for (const auto& [from, to] : std::vector<std::pair<int, int>>{{0, 2}, {2, 3}, {3, 0}, {1, 1}}) {
    s->threadMode = from;
    ManagerSettingCycler::CycleSystemThreadMode(*s);
    EXPECT_EQ(s->threadMode, to) << from;
  }
  AnimationCurve ramp = CurvePresets::Ramp();
  EXPECT_FLOAT_EQ(ramp.Evaluate(0.5f), 0.5f);
  EXPECT_FLOAT_EQ(CurvePresets::One(ramp).Evaluate(0.3f), 1.0f);
}

TEST_F(ParticleDriversTest, InputDriversToggleAndLayOutTheirParticles) {
  ParticleSimulator* s = Scripted(5);
  Attach<MouseDownParticleTrigger>(*s)->system = s;
  const bool before = s->emit;
  Click();
  EXPECT_NE(s->emit, before);
  Click();
  EXPECT_EQ(s->emit, before);
  s->gameObject()->GetComponent<MouseDownParticleTrigger>()->setEnabled(false);

  auto* line = Attach<LineEmitter>(*s);
  line->EmitLine();
  for (int i = 0; i < 5; ++i) {
    // The parameter is i over the count, not over the count less one, so the last of five
    // particles sits at t = 0.8, x = 8, and the end at x = 10 stays empty.
    const float t = i / 5.0f;
    EXPECT_NEAR(s->cache->sourcePositions[i].x, 10.0f * t, 1e-4f);
    EXPECT_NEAR(s->cache->sourcePositions[i].y, std::sin(t * 3.14159265f), 1e-4f);
  }
}

TEST_F(ParticleDriversTest, TheSnapshotCyclerTakesItsFirstIndexModuloTheCountAndPlacesTheShape) {
  ParticleSimulator* s = Scripted(6);
  s->EmitBurst(6, Vector3(1, 0, 0), Vector3::zero(), Vector3::zero(), Color32(255, 255, 255, 255));
  RunFrames(2);
  s->SaveSnapshot("only");
  RunFrames(3);
  ASSERT_EQ(s->snapshots.size(), 1u);
  // A copy of the saved positions, taken before the cycler runs, to show later that placing the
  // shape at the reference leaves the snapshot itself unchanged.
  const std::vector<Vector3> saved(s->snapshots[0]->holder->savedCache->positions,
                                   s->snapshots[0]->holder->savedCache->positions + 6);
  GameObject* reference = Create("Reference");
  reference->transform()->setPosition(Vector3(10, 0, 0));
  auto* cycler = Attach<SnapshotCycler>(*s);
  cycler->referenceTransform = reference->transform();
  input().SetKey(KeyCode::Space, true);
  RunFrames(1);
  input().SetKey(KeyCode::Space, false);
  for (int i = 0; i < 20 && cycler->cycling; ++i) RunFrames(1);
  EXPECT_FALSE(cycler->cycling);
  // With one snapshot any first index modulo the count is 0.
  EXPECT_EQ(cycler->index, 0);
  EXPECT_FALSE(s->snapshots[0]->applyTransform);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(s->snapshots[0]->holder->savedCache->positions[i], saved[i]);
  EXPECT_NEAR(s->cache->positions[0].x, saved[0].x + 10.0f, 0.5f);
}

TEST_F(ParticleDriversTest, EventScriptsRecordOnTheRaisingThreadAndActInTheFrame) {
  ParticleSimulator* s = Scripted(4);
  GameObject* scripts = Create("Scripts");
  auto* logger = scripts->AddComponent<ParticleEventLogger>();
  // The region is created before the killer, which turns on tracking for it in its first frame.
  ParticleManager::CreateManipulator(Create("Region")->transform());
  auto* killer = scripts->AddComponent<GlobalManipulatorKiller>();
  RunFrames(1);
  ParticleManipulator* m = ParticleManager::GetGlobalManipulator(0);
  ASSERT_TRUE(m->trackParticles);
  std::thread worker([&] {
    ParticleData d;
    d.position = Vector3(1, 2, 3);
    d.systemIndex = s->systemIndex;
    d.index = 2;
    ParticleManager::ParticleBorn.Invoke(d);
    m->ParticleEntered.Invoke(d);
  });
  // Both events are raised and the thread has ended before the next frame runs, so the empty log
  // shows that the handlers only recorded them.
  worker.join();
  EXPECT_FALSE(log().Contains(particle_config::kLogBirth));
  RunFrames(1);
  EXPECT_TRUE(log().Contains(std::string(particle_config::kLogBirth) + "(1.00, 2.00, 3.00)"));
  EXPECT_EQ(killer->killed, 1);
  EXPECT_TRUE(s->cache->Has(2, kSlotKilled));
  // ParticleBorn is static and would go on calling the logger, so disabling the logger has to take
  // its handler out.
  logger->setEnabled(false);
  EXPECT_TRUE(ParticleManager::ParticleBorn.empty());
}

}  // namespace
}  // namespace trackway::testing
