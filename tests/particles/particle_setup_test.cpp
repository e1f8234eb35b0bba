/*
 * Checks the per-slot data that setup writes into a system's cache (birth offsets, emission flags,
 * velocities, fade order) and the edits that change a whole system at once. A test configures a
 * system, waits until setup has filled the cache, and then either reads the result or changes
 * fields and calls a single setup step directly. Those direct calls work on whatever the cache
 * holds at that moment, which is why some tests first write known birth offsets by hand. Where a
 * value is random, the test checks its range or its set of values instead.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "particle_fixture.h"

namespace trackway::testing {
namespace {

using ParticleSetupTest = ParticleFixture;

// Collects the emission flag of each slot in slot order, so that a test can compare the whole
// system with one list.
std::vector<bool> CanEmit(const ParticleSimulator& s) {
  std::vector<bool> out;
  for (int i = 0; i < s.cache->count(); ++i) out.push_back(s.cache->Has(i, kSlotCanEmit));
  return out;
}

// In a burst the births coincide, so the rate picks slots by index: 4 x 0.5 gives the first two.
// In other patterns it picks by birth offset: at rate 0.5 and lifetime 2 the slots with offsets
// from 1.0 on emit, the limit included.
TEST_F(ParticleSetupTest, EmissionFlagsKeepTheLastShareOfTheCycle) {
  ParticleSimulator* s = MakeSystem([](ParticleSimulator& p) {
    p.particleCount = 4;
    p.lifetime = 2.0f;
    p.emissionPattern = kPatternBurst;
    p.emissionRate = 0.5f;
  });
  WaitReady(*s);
  EXPECT_EQ(CanEmit(*s), (std::vector<bool>{true, true, false, false}));
  s->emissionPattern = kPatternEven;
  const float offsets[] = {0.0f, 0.5f, 1.0f, 1.5f};
  // The burst left equal offsets in the cache, and changing the pattern field alone does not lay
  // them out again, so the even ones are written here.
  std::copy(offsets, offsets + 4, s->cache->birthOffsets);
  ParticleSimulator::SetEmissionFlags(*s);
  EXPECT_EQ(CanEmit(*s), (std::vector<bool>{false, false, true, true}));
  s->emissionRate = 0.0f;
  ParticleSimulator::SetEmissionFlags(*s);
  EXPECT_EQ(CanEmit(*s), (std::vector<bool>(4, false)));
}

// Births are laid out one lifetime back from the clock: at time 10 with lifetime 2, slot 1 is born
// at 10 - 2 + 0.5 = 8.5, dies at 10.5 and is 1.5 old. Every slot is thus already alive, and they
// end in the order of their offsets.
TEST_F(ParticleSetupTest, RestartingTheClockLaysOutBirthsFromTheStart) {
  ParticleSimulator* s = MakeSystem([](ParticleSimulator& p) {
    p.particleCount = 4;
    p.lifetime = 2.0f;
  });
  WaitReady(*s);
  const float offsets[] = {0.0f, 0.5f, 1.0f, 1.5f};
  std::copy(offsets, offsets + 4, s->cache->birthOffsets);
  ParticleManager::GlobalTime = 10.0f;
  ParticleSimulator::RestartEmissionClock(*s);
  for (int i = 0; i < 4; ++i) {
    EXPECT_FLOAT_EQ(s->cache->birthTimes[i], 8.0f + offsets[i]);
    EXPECT_FLOAT_EQ(s->cache->deathTimes[i], 10.0f + offsets[i]);
    EXPECT_FLOAT_EQ(s->cache->ages[i], 2.0f - offsets[i]);
  }
  EXPECT_FLOAT_EQ(s->systemTime, 10.0f);
  // With the global clock at 0, the start is expected just after the system's own time: 3 + 0.1.
  ParticleManager::GlobalTime = 0.0f;
  s->systemTime = 3.0f;
  ParticleSimulator::RestartEmissionClock(*s);
  EXPECT_FLOAT_EQ(s->startTime, 3.1f);
}

TEST_F(ParticleSetupTest, PatternsLayOutTheBirthOffsets) {
  struct Case {
    int pattern;
    bool loop;
    std::vector<float> offsets;
  };
  // Even spacing is lifetime / count, here 2 / 4 = 0.5. Without looping the spread shrinks to 95
  // percent, so slot 3 moves from 1.5 to 1.425. A burst puts each birth at 0.
  const Case cases[] = {
      {kPatternEven, true, {0.0f, 0.5f, 1.0f, 1.5f}},
      {kPatternEven, false, {0.0f, 0.475f, 0.95f, 1.425f}},
      {kPatternEvenReverse, true, {1.5f, 1.0f, 0.5f, 0.0f}},
      {kPatternBurst, false, {0.0f, 0.0f, 0.0f, 0.0f}},
  };
  for (const auto& c : cases) {
    ParticleSimulator* s = MakeSystem([&](ParticleSimulator& p) {
      p.particleCount = 4;
      p.lifetime = 2.0f;
      p.emissionPattern = c.pattern;
      p.loop = c.loop;
    });
    WaitReady(*s);
    for (int i = 0; i < 4; ++i)
      EXPECT_NEAR(s->cache->birthOffsets[i], c.offsets[static_cast<size_t>(i)], 1e-5f);
  }
  // Shuffling two slots always swaps them; the script source gets no offsets.
  ParticleSimulator* two = MakeSystem([](ParticleSimulator& p) {
    p.particleCount = 2;
    p.lifetime = 2.0f;
    p.emissionPattern = kPatternShuffled;
  });
  WaitReady(*two);
  EXPECT_FLOAT_EQ(two->cache->birthOffsets[0], 1.0f);
  EXPECT_FLOAT_EQ(two->cache->birthOffsets[1], 0.0f);
  two->source = kSourceScript;
  // An even layout would give slot 1 an offset of 1.0. The script source wins over the pattern
  // passed in, and the old shuffled offsets are cleared too.
  ParticleSimulator::RunEmissionSchedule(*two, kPatternEven, 2.0f);
  EXPECT_FLOAT_EQ(two->cache->birthOffsets[0], 0.0f);
  EXPECT_FLOAT_EQ(two->cache->birthOffsets[1], 0.0f);
}

TEST_F(ParticleSetupTest, PerSlotDrawsCutsAndFadeOrders) {
  ParticleSimulator* s = MakeSystem([](ParticleSimulator& p) {
    p.particleCount = 4;
    p.lifetime = 2.0f;
  });
  WaitReady(*s);
  s->initialVelocityMethod = kMethodLinear;
  // The linear method steps by i / count, so slot 3 of 4 gets 3 and the maximum of 4 is not
  // reached.
  ParticleSimulator::SetInitialVelocities(*s, {0, 0, 0}, {4, 0, 0});
  for (int i = 0; i < 4; ++i) EXPECT_EQ(s->cache->initialVelocities[i], Vector3(static_cast<float>(i), 0, 0));
  s->lifetimeMode = kLifetimeCutDies;
  // A cut is the time taken off the full lifetime: with 2.0 and a minimum of 1.5 it lies from 0 up
  // to, but not including, 0.5.
  s->lifetimeMin = 1.5f;
  ParticleSimulator::SetLifetimeCuts(*s);
  for (int i = 0; i < 4; ++i) {
    EXPECT_GE(s->cache->lifetimeCuts[i], 0.0f);
    EXPECT_LT(s->cache->lifetimeCuts[i], 0.5f);
  }
  s->scatterSource = true;
  s->scatterMethod = 7;
  s->cache->scatterOffsets[1] = {1, 2, 3};
  s->FillScatterOffsets();
  EXPECT_EQ(s->cache->scatterOffsets[1], Vector3(1, 2, 3));  // an unknown method keeps the offsets
  s->scatterSource = false;
  s->FillScatterOffsets();
  EXPECT_EQ(s->cache->scatterOffsets[1], Vector3::zero());
  // Mode 5 stands for an unknown mode, which fills the order with zeros and so is no permutation
  // of the slots.
  const std::pair<int, std::vector<int>> orders[] = {
      {kFadeAscending, {0, 1, 2, 3}}, {kFadeDescending, {3, 2, 1, 0}}, {5, {0, 0, 0, 0}}};
  for (const auto& [mode, order] : orders) {
    s->fadeOrderMode = mode;
    s->BuildFadeOrder();
    EXPECT_EQ(s->cache->fadeOrder, order) << mode;
  }
  s->fadeOrderMode = kFadeShuffled;
  s->BuildFadeOrder();
  // The shuffled order is random, so only its content is checked: sorted, it must hold each slot
  // exactly once.
  std::vector<int> shuffled = s->cache->fadeOrder;
  std::sort(shuffled.begin(), shuffled.end());
  EXPECT_EQ(shuffled, (std::vector<int>{0, 1, 2, 3}));
}

// Descending order over five slots is 4, 3, 2, 1, 0. A hidden count of 3 takes its first three
// entries, so slots 4, 3 and 2 have size 0 while 1 and 0 stay fully visible.
TEST_F(ParticleSetupTest, FadeByIndexHidesTheFirstSlotsOfTheOrder) {
  ParticleSimulator* s = MakeSystem([](ParticleSimulator& p) {
    p.particleCount = 5;
    p.lifetime = 1.0f;
    p.emissionPattern = kPatternBurst;
    p.fadeByIndex = true;
    p.hiddenCount = 3;
    p.fadeOrderMode = kFadeDescending;
  });
  WaitReady(*s);
  RunSeconds(0.5f);
  for (int k : {4, 3, 2}) {
    EXPECT_TRUE(s->cache->Has(k, kSlotHidden)) << k;
    EXPECT_EQ(s->particles[static_cast<size_t>(k)].startSize, 0.0f);
  }
  for (int k : {0, 1}) {
    EXPECT_FALSE(s->cache->Has(k, kSlotHidden)) << k;
    EXPECT_FLOAT_EQ(s->cache->visibility[k], 1.0f);
    EXPECT_GT(s->particles[static_cast<size_t>(k)].startSize, 0.0f);
  }
}

// A colour of half a channel becomes 127 on every path into the particles' bytes, as the alpha edit's
// does: the whole-system colour, the colour at a time, the step's gradient and a manager emit.
TEST_F(ParticleSetupTest, EveryColourConversionCutsHalfAChannelTo127) {
  // 0.5 x 255 is 127.5, so cutting gives 127 where rounding would give 128. One conversion that
  // rounded would make the same colour differ between paths.
  const Color half(0.5f, 0.5f, 0.5f, 0.5f);
  const Color32 cut(127, 127, 127, 127);
  ParticleSimulator* s = MakeSystem([half](ParticleSimulator& p) {
    p.particleCount = 3;
    p.lifetime = 100.0f;
    p.source = kSourceScript;
    p.colorMode = kColorGradient;
    // Both ends of the gradient hold the same colour, so the expected bytes do not depend on a
    // particle's age.
    p.colorGradient.SetKeys({{half, 0.0f}, {half, 1.0f}}, {{0.5f, 0.0f}, {0.5f, 1.0f}});
  });
  WaitReady(*s);
  EXPECT_EQ(ParticleSimulator::ColorAtTime(*s, 1.0f), cut);
  EXPECT_EQ(ParticleManager::Emit(*s, Vector3::zero(), Vector3::zero(), half), 0);
  EXPECT_EQ(s->cache->scriptColors[0], cut);
  EXPECT_EQ(s->cache->birthColors[0], cut);
  RunFrames(2);
  EXPECT_EQ(s->cache->colors[0], cut);
  ParticleSimulator::SetAllColors(*s, half);
  EXPECT_EQ(s->particles[1].startColor, cut);
  // Channels out of range are clamped before the conversion to bytes, and NaN counts as 0.
  ParticleSimulator::SetAllColors(*s, Color(2.0f, -1.0f, std::nanf(""), 1.0f));
  EXPECT_EQ(s->particles[1].startColor, Color32(255, 0, 0, 255));
}

TEST_F(ParticleSetupTest, WholeSystemEdits) {
  ParticleSimulator* s = MakeSystem([](ParticleSimulator& p) {
    p.particleCount = 7;
    p.lifetime = 2.0f;
    p.colorGradient.SetKeys({{Color(1, 0, 0, 1), 0.0f}, {Color(0, 0, 1, 1), 1.0f}},
                            {{1.0f, 0.0f}, {1.0f, 1.0f}});
  });
  WaitReady(*s);
  ParticleSimulator::SetAllColors(*s, Color(1, 0, 1, 1));
  // The alpha edit must keep the colour set just before it and change only the last byte.
  ParticleSimulator::SetAllAlpha(*s, 0.5f);
  EXPECT_EQ(s->particles[3].startColor, Color32(255, 0, 255, 127));
  EXPECT_EQ(ParticleSimulator::ColorAtTime(*s, 2.0f), Color32(0, 0, 255, 255));
  ParticleSimulator::SetAllSizes(*s, 2.5f);
  EXPECT_FLOAT_EQ(s->cache->sizes[6], 2.5f);
  EXPECT_FLOAT_EQ(s->particles[6].startSize, 2.5f);
  const Vector3 before = s->particles[2].position;
  ParticleSimulator::TranslateAll(*s, {1, 0, 0});
  EXPECT_EQ(s->particles[2].position, before + Vector3(1, 0, 0));
  ParticleState state;
  state.stateColors = {Color32(1, 0, 0, 255), Color32(2, 0, 0, 255), Color32(3, 0, 0, 255)};
  state.colorCount = 3;
  s->states.push_back(state);
  // Three colours repeat over the seven slots by i modulo 3, so slot 6 is back at the first
  // colour. A state index outside the list throws instead of wrapping.
  ParticleSimulator::ApplyStateColors(*s, 0);
  const int expected[] = {1, 2, 3, 1, 2, 3, 1};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(s->particles[static_cast<size_t>(i)].startColor.r, expected[i]);
  EXPECT_THROW(ParticleSimulator::ApplyStateColors(*s, 4), std::out_of_range);
  // Kills outside the slots change nothing; a kill parks the particle until its scheduled end.
  s->KillParticle(-1);
  s->KillParticle(7);
  s->KillParticle(2);
  EXPECT_TRUE(s->cache->Has(2, kSlotKilled));
  EXPECT_TRUE(Parked(*s, 2));
  // Unlike a kill, setting a position outside the slots throws.
  EXPECT_THROW(s->SetParticlePosition(9, Vector3::zero()), std::out_of_range);
  ParticleManipulator& global = ParticleManager::CreateManipulator(Create("Region")->transform());
  EXPECT_EQ(ParticleManager::GetGlobalManipulator(0), &global);
  // Given a system, the manipulator goes into that system's own list and not the global one. Its
  // size of 3 becomes a cube of bounds with sides of 3.
  ParticleManager::CreateManipulator(2, 1, Create("Local")->transform(), 3.0f, 4.0f, s);
  ASSERT_EQ(s->manipulators.size(), 1u);
  EXPECT_EQ(s->manipulators[0].bounds.size(), Vector3(3, 3, 3));
}

}  // namespace
}  // namespace trackway::testing

namespace trackway::testing {
namespace {

// Source points at x 0, 1 and 2 have squared distances 0, 1 and 4. Slot 1 therefore gets a quarter
// of 0.999 when the nearest come first and three quarters when the farthest do.
TEST_F(ParticleSetupTest, DistancePatternsOrderBirthsBySourcePoints) {
  const std::pair<int, std::vector<float>> cases[] = {
      {kPatternNearestFirst,
       {0.0f, 0.999f / 4.0f, 0.999f}},  // (S - 0.001) x lifetime, squared distances 0, 1, 4
      {kPatternFarthestFirst, {0.999f, 0.999f * 0.75f, 0.0f}},
  };
  for (const auto& [pattern, offsets] : cases) {
    ParticleSimulator* s = MakeSystem([&](ParticleSimulator& p) {
      p.particleCount = 3;
      p.lifetime = 1.0f;
      p.emissionPattern = pattern;
      p.distanceOrigin = kOriginPoint;
      for (int k = 0; k < 3; ++k) {
        GameObject* t = Create("Source");
        t->transform()->setPosition({static_cast<float>(k), 0, 0});
        p.transformSnapshots.emplace_back(t->transform());
      }
    });
    WaitReady(*s);
    for (int i = 0; i < 3; ++i)
      EXPECT_NEAR(s->cache->birthOffsets[i], offsets[static_cast<size_t>(i)], 1e-4f) << pattern;
  }
  // Every source point at the origin: all offsets 0.
  ParticleSimulator* same = MakeSystem([](ParticleSimulator& p) {
    p.particleCount = 3;
    p.lifetime = 1.0f;
    p.emissionPattern = kPatternNearestFirst;
    p.distanceOrigin = kOriginPoint;
  });
  WaitReady(*same);
  // The largest distance is 0 here, so a share of it would be 0 / 0. The comparison would fail on
  // NaN.
  for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(same->cache->birthOffsets[i], 0.0f);
}

}  // namespace
}  // namespace trackway::testing
