/*
 * Runs particle systems frame by frame and compares their slots, clocks and settings with values
 * worked out by hand. A test passes MakeSystem a function that edits the settings, waits until the
 * system is ready, runs frames or seconds, and then reads the simulator's cache, its working
 * particles or the array given to the engine's system. Times are measured against the manager's
 * global clock, which the systems share. The motion tests leave the frames aside after the start:
 * they move that clock by 0.1 themselves and calculate one script-emitted particle directly. Later
 * tests cover failing jobs, culling, creation through the manager and loading from scene text.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <stdexcept>

#include "particle_fixture.h"
#include "particles/bezier_spline.h"
#include "platform/render/camera.h"

namespace trackway::testing {
namespace {

using ParticleSystemTest = ParticleFixture;

// Four slots spread evenly over 2 s are born 2 / 4 = 0.5 s apart, which gives the offsets 0, 0.5,
// 1 and 1.5 that several tests build on.
void EvenFourSlots(ParticleSimulator& s) {
  s.particleCount = 4;
  s.lifetime = 2.0f;
  s.emissionPattern = kPatternEven;
}

TEST_F(ParticleSystemTest, EvenPatternBirthsAtTheScheduleAndRebirthEveryLifetime) {
  ParticleSimulator* s = MakeSystem(EvenFourSlots);
  WaitReady(*s);
  const float start = s->startTime;
  const float offsets[] = {0.0f, 0.5f, 1.0f, 1.5f};
  while (ParticleManager::GlobalTime < start + 1.6f) RunFrames(1);
  // At 1.6 s past the start the last slot has been born, at 1.5, and slot 0 is not due again until
  // 2.0, so every slot still shows its first birth.
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(s->cache->birthTimes[i], start + offsets[i], 1e-4f) << i;
    EXPECT_NEAR(s->cache->deathTimes[i] - s->cache->birthTimes[i], 2.0f, 1e-4f);
  }
  while (ParticleManager::GlobalTime < start + 3.6f) RunFrames(1);
  // The same window one lifetime later: the last rebirth is at 3.5 and slot 0 is next due at 4.0.
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(s->cache->birthTimes[i], start + offsets[i] + 2.0f, 1e-4f) << i;
  // Every slot is alive and shown with its size at its source.
  for (int i = 0; i < 4; ++i) {
    EXPECT_FALSE(Parked(*s, i));
    EXPECT_GT(s->particles[static_cast<size_t>(i)].startSize, 0.0f);
  }
  // The engine received the array.
  EXPECT_EQ(s->engineSystem->particleCount(), 4);
}

TEST_F(ParticleSystemTest, OneShotEndsWithEverySlotFreeAndAllDead) {
  ParticleSimulator* s = MakeSystem([](ParticleSimulator& p) {
    EvenFourSlots(p);
    p.loop = false;
  });
  WaitReady(*s);
  // Without the loop the births are drawn in to 95 % of the even spacing: 0.5 * 0.95 = 0.475.
  EXPECT_NEAR(s->cache->birthOffsets[1], 0.475f, 1e-5f);
  // At that spacing the fourth slot is born at 1.425 s and dies at 3.425 s, so 6 s leaves ample
  // room for the system to notice that it has finished.
  RunSeconds(6.0f);
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(s->cache->Has(i, kSlotInUse)) << i;
  EXPECT_TRUE(s->allDead);
  EXPECT_TRUE(s->emissionFinished);
}

TEST_F(ParticleSystemTest, ScriptEmitsRingThroughTheSlotsAndHonourLifetimeOverrides) {
  ParticleSimulator* s = MakeSystem([](ParticleSimulator& p) {
    p.particleCount = 4;
    p.lifetime = 5.0f;
    p.source = kSourceScript;
  });
  WaitReady(*s);
  std::vector<int> slots;
  // The fifth emission returns to slot 0 although the particle there has most of its 5 s left: the
  // ring overwrites the oldest particle instead of refusing.
  for (int k = 0; k < 5; ++k) slots.push_back(s->Emit(Vector3(static_cast<float>(k), 0, 0)));
  EXPECT_EQ(slots, (std::vector<int>{0, 1, 2, 3, 0}));
  EXPECT_EQ(s->source, kSourceScript);
  // A float as second argument is a lifetime for this emission alone. The ring goes on to slot 1,
  // so the particle emitted there before is replaced.
  const int shortLived = s->Emit(Vector3(9, 0, 0), 2.0f);
  EXPECT_EQ(shortLived, 1);
  EXPECT_NEAR(s->cache->deathTimes[1] - s->cache->birthTimes[1], 2.0f, 1e-5f);
  // The override must not stick: slot 2 gets the system's own 5 s again.
  const int plain = s->Emit(Vector3(8, 0, 0));
  EXPECT_NEAR(s->cache->deathTimes[plain] - s->cache->birthTimes[plain], 5.0f, 1e-5f);
  RunSeconds(1.0f);
  EXPECT_TRUE(s->cache->Has(1, kSlotInUse));
  EXPECT_NEAR(s->cache->positions[1].x, 9.0f, 1e-4f);
  // Together with the second above this makes 2.2 s since the emission, past the 2 s of slot 1 but
  // well short of the 5 s of slot 2.
  RunSeconds(1.2f);
  EXPECT_FALSE(s->cache->Has(1, kSlotInUse));  // its 2 s are over: the script slot is freed
  EXPECT_TRUE(s->cache->Has(2, kSlotInUse));
}

TEST_F(ParticleSystemTest, EmitWithoutSlotsWritesNothing) {
  // particleCount is left at its default here, and the system has no slots to emit into. Both
  // calls must notice this before touching the ring, since an index modulo a count of 0 is
  // undefined in C++.
  ParticleSimulator* s = MakeSystem([](ParticleSimulator& p) { p.source = kSourceScript; });
  WaitReady(*s);
  EXPECT_EQ(s->Emit(Vector3(1, 1, 1)), -1);
  EXPECT_EQ(s->EmitCore(Vector3::zero(), Vector3::zero(), Color32{}), -1);
  EXPECT_EQ(s->emitIndex, 0);
}

TEST_F(ParticleSystemTest, ClearOnStopKillsEveryParticleAtOnce) {
  ParticleSimulator* s = MakeSystem([](ParticleSimulator& p) {
    EvenFourSlots(p);
    p.clearOnStop = true;
  });
  WaitReady(*s);
  RunSeconds(2.0f);
  // No frame runs between this call and the checks, so SetEmit itself has to free the slots, park
  // the particles and update the engine's array.
  s->SetEmit(false);
  for (int i = 0; i < 4; ++i) {
    EXPECT_FALSE(s->cache->Has(i, kSlotInUse));
    EXPECT_TRUE(Parked(*s, i));
    EXPECT_EQ(s->engineSystem->particles()[static_cast<size_t>(i)].startSize, 0.0f);
  }
  EXPECT_TRUE(s->allDead);
}

TEST_F(ParticleSystemTest, NegativeCountGivesNoSlotsAndStopsTheEngineSystem) {
  ParticleSimulator* s = MakeSystem(EvenFourSlots);
  WaitReady(*s);
  RunFrames(2);
  // A negative count is taken as 0, not passed on as a size.
  ParticleManager::SetParticleCount(*s, -5);
  EXPECT_EQ(s->particleCount, 0);
  EXPECT_TRUE(s->particles.empty());
  // The slots are gone at once, but stopping the engine's system is left to the following frames.
  RunFrames(2);
  EXPECT_TRUE(s->engineSystem->isStopped());
  EXPECT_FALSE(s->active);
  EXPECT_EQ(s->engineSystem->particleCount(), 0);
}

TEST_F(ParticleSystemTest, PrewarmOfTenStepsAdvancesTheClockElevenTenthsOfALifetime) {
  ParticleSimulator* s = MakeSystem([](ParticleSimulator& p) {
    EvenFourSlots(p);
    p.prewarm = true;
    // Ten steps cut the 2 s lifetime into pieces of 0.2 s, and the clock is expected to lead by
    // eleven of them, 2.2 s. That lies past the last first birth at 1.5 s, so all four slots have
    // been born.
    p.prewarmSteps = 10;
    p.prewarmTime = 1.0f;
  });
  WaitReady(*s);
  EXPECT_FALSE(s->paused);
  // The clock leads the manager's by the prewarm (the next step adds the frames since).
  EXPECT_NEAR(s->systemTime - s->lastManagerTime, 11.0f * 2.0f / 10.0f, 1e-4f);
  // Prewarmed: every slot is already past its first birth.
  for (int i = 0; i < 4; ++i) EXPECT_LE(s->cache->birthTimes[i], s->systemTime);
}

TEST_F(ParticleSystemTest, SettingChangesRedrawOrRestart) {
  ParticleSimulator* s = MakeSystem(EvenFourSlots);
  WaitReady(*s);
  // Equal bounds leave a random size only one possible value. The new size must arrive within a
  // frame and without a restart, so the system stays ready.
  s->sizeMin = 3.0f;
  s->sizeMax = 3.0f;
  RunFrames(1);
  EXPECT_FLOAT_EQ(s->cache->sizes[2], 3.0f);
  EXPECT_TRUE(s->ready);
  // A new count changes the length of the arrays, so unlike a size it restarts the system. Writing
  // the field is enough, as the frames notice the change, and the system has to become ready again
  // afterwards.
  s->particleCount = 6;
  RunFrames(3);
  EXPECT_EQ(s->cache->count(), 6);
  EXPECT_EQ(static_cast<int>(s->particles.size()), 6);
  WaitReady(*s);
}

TEST_F(ParticleSystemTest, ZeroLifetimeExpiresAtOnceWithoutNaN) {
  ParticleSimulator* s = MakeSystem([](ParticleSimulator& p) { p.particleCount = 3; });
  WaitReady(*s);
  for (int frame = 0; frame < 10; ++frame) {
    RunFrames(1);
    for (const auto& p : s->particles) {
      // Age divided by a lifetime of 0 can be 0 / 0, which is NaN in floating point and would
      // spread into whatever is computed from it.
      EXPECT_FALSE(std::isnan(p.remainingLifetime));
      // An expired particle is hidden by its size of 0; the lifetime it shows the engine still
      // keeps the floor of 0.08.
      EXPECT_GE(p.remainingLifetime, 0.08f);
      EXPECT_FALSE(std::isnan(p.position.x));
      EXPECT_EQ(p.startSize, 0.0f);
    }
  }
}

TEST_F(ParticleSystemTest, EngineRemainingLifetimeNeverBelowTheFloor) {
  ParticleSimulator* s = MakeSystem([](ParticleSimulator& p) {
    p.particleCount = 16;
    p.lifetime = 0.5f;
    // Random births, with lives cut to as little as 0.2 s, make the slots reach their end at
    // scattered frames, so the floor is tested close to many deaths. The check reads the array the
    // engine received, not the working one.
    p.emissionPattern = kPatternRandom;
    p.lifetimeMode = kLifetimeCutDies;
    p.lifetimeMin = 0.2f;
  });
  WaitReady(*s);
  for (int frame = 0; frame < 60; ++frame) {
    RunFrames(1);
    for (const auto& p : s->engineSystem->particles()) EXPECT_GE(p.remainingLifetime, 0.08f);
  }
}

// One free particle of the script source, stepped by hand with dt = 0.1.
class ParticleMotionTest : public ParticleFixture {
 protected:
  // Builds a ready system with a single slot. Birth-time compensation and inherited movement are
  // off, so that only the force under test changes the particle; setup runs last and may override
  // these values.
  ParticleSimulator* OneParticle(const std::function<void(ParticleSimulator&)>& setup) {
    ParticleSimulator* s = MakeSystem([&](ParticleSimulator& p) {
      p.particleCount = 1;
      p.lifetime = 10.0f;
      p.source = kSourceScript;
      p.compensateBirthTime = false;
      p.inheritMovement = false;
      setup(p);
    });
    WaitReady(*s);
    return s;
  }
  // Advances the clock by 0.1 and calculates at once on the calling thread, with no frame in
  // between. Both clocks have to be moved: the step measures time by clockTime, and without the
  // second line none would pass.
  void Step(ParticleSimulator& s) {
    ParticleManager::GlobalTime += 0.1f;
    s.clockTime = ParticleManager::GlobalTime;  // a step reads the clock its preparation took
    ParticleSimulator::CalculateParticles(s);
  }
};

// The velocity is the one given at emission; the expected values hold after the second step. Only
// x and y are compared.
struct MotionCase {
  const char* name;
  std::function<void(ParticleSimulator&)> setup;
  Vector3 velocity;
  Vector3 expectedVelocity;
  Vector3 expectedPosition;
};

TEST_F(ParticleMotionTest, ForcesMatchHandComputedValues) {
  // Velocity is updated before position, so each expected position is the new velocity times 0.1.
  // Damping 2 leaves 10 * (1 - 2 * 0.1) = 8, hence x = 0.8. The speed limit scales (30, 40), of
  // length 50, by 5 / 50 to (3, 4). With damping 20 the factor would be 1 - 2 = -1, and it has to
  // stop at 0 or the particle would fly backwards.
  const MotionCase cases[] = {
      {"gravity",
       [](ParticleSimulator& p) {
         // Gravity is subtracted, so a positive y pulls down: 0 - 10 * 0.1 = -1 for the velocity,
         // then -1 * 0.1 = -0.1 for the position.
         p.gravity = {0, 10, 0};
       },
       {1, 0, 0},
       {1, -1, 0},
       {0.1f, -0.1f, 0}},
      {"damping", [](ParticleSimulator& p) { p.damping = 2.0f; }, {10, 0, 0}, {8, 0, 0}, {0.8f, 0, 0}},
      {"max speed", [](ParticleSimulator& p) { p.maxSpeed = 5.0f; }, {30, 40, 0}, {3, 4, 0}, {0.3f, 0.4f, 0}},
      {"damping stops", [](ParticleSimulator& p) { p.damping = 20.0f; }, {10, 0, 0}, {0, 0, 0}, {0, 0, 0}},
      {"axis lock",
       [](ParticleSimulator& p) { p.axisLock.lockY = true; },
       {1, 2, 0},
       {1, 0, 0},
       {0.1f, 0, 0}},
  };
  for (const auto& c : cases) {
    // Each case gets its own system, so its one slot is fresh and the emission lands in slot 0.
    ParticleSimulator* s = OneParticle(c.setup);
    const int slot = s->Emit(Vector3::zero(), c.velocity);
    ASSERT_EQ(slot, 0);
    Step(*s);  // the newborn's first step only ages it
    EXPECT_EQ(s->cache->positions[0], Vector3::zero()) << c.name;
    Step(*s);
    const Vector3 v = s->cache->velocities[0], p = s->cache->positions[0];
    EXPECT_NEAR(v.x, c.expectedVelocity.x, 1e-4f) << c.name;
    EXPECT_NEAR(v.y, c.expectedVelocity.y, 1e-4f) << c.name;
    EXPECT_NEAR(p.x, c.expectedPosition.x, 1e-4f) << c.name;
    EXPECT_NEAR(p.y, c.expectedPosition.y, 1e-4f) << c.name;
  }
}

TEST_F(ParticleMotionTest, AttractionPullsTowardsTheSource) {
  ParticleSimulator* s = OneParticle([](ParticleSimulator& p) {
    p.attractToSource = true;
    p.attractToSourceCurve = AnimationCurve::Constant(0.0f, 1.0f, 0.5f);
  });
  s->Emit(Vector3::zero(), Vector3(1, 0, 0));
  Step(*s);
  // The particle is moved only after its newborn step, so the next step is the first in which the
  // attraction acts on it.
  s->SetParticlePosition(0, {2, 0, 0});
  Step(*s);
  // Halfway back to the source (0, 0, 0), velocity halved, then one step of it.
  EXPECT_NEAR(s->cache->velocities[0].x, 0.5f, 1e-5f);
  // From x = 2 the pull of 0.5 leads to 1, and the halved velocity adds 0.5 * 0.1 = 0.05.
  EXPECT_NEAR(s->cache->positions[0].x, 1.05f, 1e-5f);
}

TEST_F(ParticleSystemTest, ShortStopResumesOnlyTheEmittingShare) {
  ParticleSimulator* s = MakeSystem([](ParticleSimulator& p) {
    p.particleCount = 4;
    p.lifetime = 1.0f;
    p.emissionPattern = kPatternBurst;
    // Half of four slots may emit, which is slots 0 and 1; the others stay unused for as long as
    // the rate holds.
    p.emissionRate = 0.5f;
  });
  WaitReady(*s);
  EXPECT_TRUE(s->cache->Has(0, kSlotCanEmit));
  EXPECT_TRUE(s->cache->Has(1, kSlotCanEmit));
  EXPECT_FALSE(s->cache->Has(2, kSlotCanEmit));
  EXPECT_FALSE(s->cache->Has(3, kSlotCanEmit));
  RunSeconds(1.5f);
  s->SetEmit(false);
  RunSeconds(0.3f);
  // Resuming must restore the flags by the emission rate. Setting them for all slots would let
  // slots 2 and 3 start as well.
  s->SetEmit(true);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(s->cache->Has(i, kSlotCanEmit), i < 2) << i;
    EXPECT_EQ(s->cache->Has(i, kSlotEmitted), i < 2) << i;
    // The pause is recorded for every slot, emitting or not. The tolerance allows for the pause
    // being made of whole frames.
    EXPECT_NEAR(s->cache->resumeDelays[i], 0.3f, 0.05f);
  }
  // Two seconds are twice the lifetime, so the emitting slots have had time to be born again after
  // the pause.
  RunSeconds(2.0f);
  EXPECT_FALSE(Parked(*s, 0));
  EXPECT_TRUE(Parked(*s, 2));
  EXPECT_TRUE(Parked(*s, 3));
}

TEST_F(ParticleSystemTest, TransformsInBlocksWithFewerSlotsThanTransforms) {
  ParticleSimulator* s = MakeSystem([&](ParticleSimulator& p) {
    p.particleCount = 2;
    p.lifetime = 1.0f;
    p.emissionPattern = kPatternBurst;
    // Blocks share the slots out among the transforms, and 2 / 3 is 0 in integers. A block must
    // still hold at least one slot, or finding a slot's transform would divide by zero.
    p.transformsInBlocks = true;
    p.overflowOffset = {0, 1, 0};
    p.overflowMode = kOverflowWorld;
    for (int k = 0; k < 3; ++k) {
      GameObject* t = Create("Source");
      t->transform()->setPosition({static_cast<float>(10 * k), 0, 0});
      p.transformSnapshots.emplace_back(t->transform());
    }
  });
  WaitReady(*s);
  RunSeconds(0.5f);
  // With blocks of one slot, slot 0 takes the transform at x = 0 and slot 1 the one at x = 10; the
  // third transform gets none. The y of 0 shows that slot 1 is not counted as an overflow lap,
  // which would have added 1.
  EXPECT_NEAR(s->cache->sourcePositions[0].x, 0.0f, 1e-4f);
  EXPECT_NEAR(s->cache->sourcePositions[1].x, 10.0f, 1e-4f);
  EXPECT_NEAR(s->cache->sourcePositions[1].y, 0.0f, 1e-4f);
}

TEST_F(ParticleSystemTest, SplineSourcePlacesSlotsAlongTheSplinesInTurn) {
  BezierSpline* a = nullptr;
  BezierSpline* b = nullptr;
  ParticleSimulator* s = MakeSystem([&](ParticleSimulator& p) {
    p.particleCount = 4;
    p.lifetime = 1.0f;
    p.emissionPattern = kPatternBurst;
    p.source = kSourceSpline;
    a = Create("A")->AddComponent<BezierSpline>();
    b = Create("B")->AddComponent<BezierSpline>();
    b->transform()->setPosition({0, 5, 0});
    // The spline was moved after it was added, so its matrix is refreshed here for its points to
    // include the new position.
    b->UpdateMatrix();
    p.splines = {a, b};
  });
  WaitReady(*s);
  RunSeconds(0.3f);
  // Each slot's place along the spline is i / 4, counted over all slots, while the splines
  // alternate. Slot 1 is thus at 0.25 of b and slot 2 at 0.5 of a, with neither spline starting
  // again from 0.
  const float t[] = {0.0f, 0.25f, 0.5f, 0.75f};
  for (int i = 0; i < 4; ++i) {
    const Vector3 expected = (i % 2 == 0 ? a : b)->GetPoint(t[i]);
    EXPECT_NEAR(s->cache->sourcePositions[i].x, expected.x, 1e-4f) << i;
    EXPECT_NEAR(s->cache->sourcePositions[i].y, expected.y, 1e-4f) << i;
  }
  // Using a spline as source also registers the system's transform with it.
  EXPECT_TRUE(a->HasUser(s->transform()));
}

TEST_F(ParticleSystemTest, CopySettingsSharesSplinesAndCopiesTheRest) {
  ParticleSimulator* from = MakeSystem(EvenFourSlots, "From");
  ParticleSimulator* to = MakeSystem([](ParticleSimulator& p) { p.axisLock.lockX = true; }, "To");
  BezierSpline* one = Create("One")->AddComponent<BezierSpline>();
  BezierSpline* two = Create("Two")->AddComponent<BezierSpline>();
  from->splines = {one, two};
  from->gravity = {0, 3, 0};
  from->sizeOverLifetimeCurve = AnimationCurve::Linear(0, 2, 1, 4);
  from->pathCurve.SetOne();
  from->CopySettingsTo(*to);
  ASSERT_EQ(to->splines.size(), 2u);
  // The same objects are expected here, not duplicates: both systems follow one spline.
  EXPECT_EQ(to->splines[0].get(), one);
  EXPECT_EQ(to->splines[1].get(), two);
  EXPECT_EQ(to->gravity, Vector3(0, 3, 0));
  EXPECT_EQ(to->particleCount, 4);
  EXPECT_TRUE(to->axisLock.lockX);  // not copied
  // Changing the source after the copy shows that the curves are separate: the target still starts
  // at 2 and its path curve is still 1.
  from->sizeOverLifetimeCurve.keys[0].value = 9.0f;
  from->pathCurve.SetZero();
  EXPECT_FLOAT_EQ(to->sizeOverLifetimeCurve.Evaluate(0.0f), 2.0f);
  EXPECT_FLOAT_EQ(to->pathCurve.Evaluate(0.5f).x, 1.0f);
}

TEST_F(ParticleSystemTest, RecolorByAgeColoursAfterTheScheduleItQueued) {
  ParticleSimulator* s = MakeSystem([](ParticleSimulator& p) {
    EvenFourSlots(p);
    p.colorGradient.SetKeys({{Color(0, 0, 0, 1), 0.0f}, {Color(1, 1, 1, 1), 1.0f}},
                            {{1.0f, 0.0f}, {1.0f, 1.0f}});
  });
  WaitReady(*s);
  RunSeconds(0.5f);
  // The engine's array is read directly after this call, with no frame in between, so the call has
  // to deliver the new colours itself.
  ParticleSimulator::RecolorByAge(*s);
  // The schedule ran first: ages are lifetime - offset, so the colours follow 2, 1.5, 1, 0.5 of 2 s.
  const float expected[] = {1.0f, 0.75f, 0.5f, 0.25f};
  // Slot 1 has an offset of 0.5, so its age is 2 - 0.5 = 1.5 and its share of the life 0.75,
  // giving a red of about 191. The tolerance of 1 covers rounding to 8 bits.
  for (int i = 0; i < 4; ++i)
    EXPECT_NEAR(s->engineSystem->particles()[static_cast<size_t>(i)].startColor.r, expected[i] * 255.0f, 1.0f)
        << i;
}

TEST_F(ParticleSystemTest, LookupsWrapNegativeIndicesAndGiveNoneForEmptyLists) {
  ParticleSimulator* a = MakeSystem(EvenFourSlots, "A");
  ParticleSimulator* b = MakeSystem(EvenFourSlots, "B");
  EXPECT_EQ(ParticleManager::GetSystem(0), a);
  EXPECT_EQ(ParticleManager::GetSystem(-1), b);
  // With two systems index 5 wraps to 5 % 2 = 1, which is the second one.
  EXPECT_EQ(ParticleManager::GetSystem(5), b);
  EXPECT_EQ(ParticleManager::GetEvent(-3, *a), nullptr);
  EXPECT_EQ(ParticleManager::GetManipulator(2, *a), nullptr);
  EXPECT_EQ(ParticleManager::GetGlobalManipulator(-1), nullptr);
  a->events.resize(3);
  EXPECT_EQ(ParticleManager::GetEvent(-1, *a), &a->events[2]);
  // In C++ -4 % 3 is -1, so a negative remainder needs the length added once more: -1 + 3 = 2.
  EXPECT_EQ(ParticleManager::WrapIndex(-4, 3), 2);
}

TEST_F(ParticleSystemTest, AFailedJobIsReportedOnceAndLeavesNothingStuck) {
  ParticleSimulator* s = MakeSystem(EvenFourSlots);
  WaitReady(*s);
  int reported = 0;
  // The second function is the failure callback. It runs for each of the three failures, so the
  // counter reaches 3, yet the log is expected to hold a single line for them.
  for (int k = 0; k < 3; ++k)
    ParticleManager::QueueJob([] { throw std::runtime_error("broken"); },
                              [&] {
                                ++reported;
                                s->NoteJobFailure("test job");
                              });
  EXPECT_EQ(reported, 3);
  EXPECT_EQ(s->jobFailures, 3);
  int lines = 0;
  // The log may hold other messages too, so only those with the job failure text are counted.
  for (const auto& e : log().entries())
    if (e.message.find(particle_config::kJobFailed) != std::string::npos) ++lines;
  EXPECT_EQ(lines, 1);
  // The system goes on.
  RunSeconds(0.5f);
  EXPECT_TRUE(s->IsReady());
  EXPECT_TRUE(s->calculated);
}

// Manager mode 2 on a worker: the all-systems job's calculation of one system throws (an edit it runs at the
// start of its step fails). The job ends there, the lock is free again and the next frames queue the job
// and calculate every system.
TEST_F(ParticleSystemTest, ACalculationThatThrowsInTheAllSystemsJobLeavesTheNextFramesRunning) {
  manager().threadMode = kThreadOneForAll;
  manager().workerThreads = 1;
  // Waiting for the jobs in each frame lets the test read the results directly after RunFrames,
  // although a worker does the calculation.
  manager().waitForJobsEachFrame = true;
  ParticleSimulator* failing = MakeSystem(EvenFourSlots, "Failing");
  ParticleSimulator* other = MakeSystem(EvenFourSlots, "Other");
  WaitReady(*failing);
  WaitReady(*other);
  RunFrames(2);
  // The pool's count is cumulative, so the test compares against the value from before the broken
  // edit.
  const std::int64_t failuresBefore = manager().pool().failures();
  // Queued behind a step of its system: the edit lands in that step, inside the job.
  failing->commands.Push(ParticleCommandQueue::kMainThreadSource, 0, manager().frameCounter - 1,
                         [](ParticleSimulator&) { throw std::runtime_error("broken edit"); });
  RunFrames(1);
  EXPECT_EQ(manager().pool().failures(), failuresBefore + 1);
  // The edit has left the queue although it threw. Had it stayed, the next step would run it again
  // and fail the same way.
  EXPECT_TRUE(failing->commands.empty());
  // A lock still held by the ended job makes try_lock return false, where a plain lock could hang
  // the test. It is released at once because the next frames' job needs it.
  ASSERT_TRUE(manager().calculateLock.try_lock());
  manager().calculateLock.unlock();
  const float failingTime = failing->systemTime, otherTime = other->systemTime;
  RunFrames(3);
  EXPECT_TRUE(manager().IsCalculateJobIdle());
  // The failing system must move on as well, not only the one beside it.
  EXPECT_GT(failing->systemTime, failingTime);
  EXPECT_GT(other->systemTime, otherTime);
  EXPECT_FALSE(failing->HasOutstandingWork());
}

// A culled system whose box leaves the camera's view (its renderer not visible) stops; back in view it
// restarts its emission clock and is calculated again.
TEST_F(ParticleSystemTest, ACulledSystemStopsOutOfViewAndRunsAgainBackInView) {
  GameObject* cam = Create("Camera");
  cam->setTag(Camera::kMainCameraTag);
  cam->AddComponent<Camera>();
  cam->transform()->setPosition({0, 0, -10});
  ParticleSimulator* s = MakeSystem([](ParticleSimulator& p) {
    EvenFourSlots(p);
    p.cullByCamera = true;
    p.cullSize = {1, 1, 1};
  });
  // With its renderer off the system cannot count as visible through it, so the view test rests on
  // the box given by cullSize.
  s->rendererRef->setEnabled(false);
  WaitReady(*s);
  RunSeconds(0.5f);
  ASSERT_TRUE(s->inView);
  s->transform()->setPosition({0, 0, -50});  // behind the camera
  RunFrames(2);
  EXPECT_FALSE(s->inView);
  // The time is taken after two frames, when the system has already stopped. From then on it must
  // stay exactly equal, as a culled system's clock does not run.
  const float stoppedAt = s->systemTime;
  RunSeconds(0.5f);
  EXPECT_EQ(s->systemTime, stoppedAt);
  s->transform()->setPosition({0, 0, 0});
  // Coming back takes frames too: the system has to be found in view before its clock can run
  // again.
  RunFrames(2);
  EXPECT_TRUE(s->inView);
  RunSeconds(0.5f);
  EXPECT_GT(s->systemTime, stoppedAt);
  EXPECT_FALSE(Parked(*s, 0));
}

TEST_F(ParticleSystemTest, CreatedSystemsRegisterInOrderUnderTheManager) {
  // Neither system is given settings, so the checks below describe what a newly created one starts
  // with.
  ParticleSimulator* first = ParticleManager::CreateSystem();
  ParticleSimulator* second = ParticleManager::CreateSystem();
  EXPECT_EQ(second->systemIndex, first->systemIndex + 1);
  EXPECT_EQ(first->transform()->parent(), manager().transform());
  EXPECT_EQ(first->source, kSourceTransform);
  EXPECT_EQ(first->sizeOverLifetimeCurve.length(), 2);
  // Made from the system prefab, which simulates in world space.
  EXPECT_EQ(first->gameObject()->name().rfind(particle_config::kSystemNamePrefix, 0), 0u);
  EXPECT_EQ(first->engineSystem->simulationSpace(), ParticleSystemSimulationSpace::World);
  ParticleSimulator* fromPrefab = ParticleManager::CreateSystemFromPrefab("ParticleSystem");
  ASSERT_NE(fromPrefab, nullptr);
  EXPECT_EQ(fromPrefab->transform()->parent(), manager().transform());
  // An unknown name gives null, with no exception for the caller to handle.
  EXPECT_EQ(ParticleManager::CreateSystemFromPrefab("NoSuchEffect"), nullptr);
  EXPECT_EQ(ParticleManager::CreateSystemFromPrefab("ParticleManager"), nullptr);  // not a system
  EXPECT_NE(GameObject::Find("ParticleManager"), nullptr);
}

}  // namespace
}  // namespace trackway::testing

namespace trackway::testing {
namespace {

TEST_F(ParticleSystemTest, ScenesGiveSettingsByNameAndBadDataIsAClearError) {
  // References name objects by id: ref 1 is the object at x = 3, used both as a snapshot and as
  // the source transform. Enumerations are given as numbers.
  const std::string scene = R"({"objects": [
    {"id": 1, "name": "Source", "position": [3, 0, 0]},
    {"id": 2, "name": "Sparks", "components": [
      {"type": "ParticleSystem", "simulationSpace": 1},
      {"type": "ParticleSystemRenderer", "renderMode": 1},
      {"type": "ParticleSimulator", "source": 1, "particleCount": 3, "lifetime": 1.5, "emissionPattern": 2,
       "gravity": [0, 2, 0], "axisLock": {"lockZ": true}, "randomSeed": 5,
       "transformSnapshots": [{"transform": {"ref": 1}}], "sourceTransform": {"ref": 1}}]}]})";
  // LoadSceneText returns the error text, or nullopt when the scene was accepted.
  ASSERT_EQ(LoadSceneText(scene), std::nullopt);
  auto* s = GameObject::Find("Sparks")->GetComponent<ParticleSimulator>();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->particleCount, 3);
  EXPECT_FLOAT_EQ(s->lifetime, 1.5f);
  EXPECT_EQ(s->gravity, Vector3(0, 2, 0));
  EXPECT_TRUE(s->axisLock.lockZ);
  WaitReady(*s);
  RunSeconds(0.2f);
  // This flag is not in the simulator's data; it follows from renderMode 1 of the renderer on the
  // same object.
  EXPECT_TRUE(s->stretchRender);
  EXPECT_NEAR(s->cache->sourcePositions[0].x, 3.0f, 1e-4f);
  // Not a count, and a count above the most slots a system may have (which would take gigabytes).
  for (const std::string& bad :
       {std::string("\"many\""), std::to_string(particle_config::kMaxParticleCount + 1),
        std::string("100000000")}) {
    // The value is spliced in as raw text, so the first arrives as a JSON string and the others as
    // numbers. The limit plus one is the smallest count that has to be refused.
    const auto error = LoadSceneText(R"({"objects": [{"id": 1, "name": "Bad", "components": [
      {"type": "ParticleSimulator", "particleCount": )" +
                                     bad + "}]}]}");
    // The test stops here if no error came back, because the next line reads the text. That text
    // must name the offending field, so that whoever wrote the scene can find it.
    ASSERT_TRUE(error.has_value()) << bad;
    EXPECT_NE(error->find("particleCount"), std::string::npos) << *error;
  }
}

}  // namespace
}  // namespace trackway::testing
