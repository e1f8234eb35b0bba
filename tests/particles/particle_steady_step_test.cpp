// The steady slots' loop gives every slot the bits the general step gives it: each set-up runs once with the
// loop and once with every slot through the general step, and every array of the cache, the working and the
// pushed particles and the system's state must match bit for bit.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "particle_fixture.h"
#include "particles/particle_steady_step.h"

namespace trackway::testing {
namespace {

// What a run leaves, as raw bytes per array, after every frame.
struct Outcome {
  // arrays[k] holds one kind of data for all frames end to end, and names[k] is its label. A
  // difference in an early frame therefore still shows in the comparison, even if the two runs
  // agree again later.
  std::vector<std::vector<unsigned char>> arrays;
  std::vector<std::string> names;
  // Values drawn after the last frame. They show whether both runs left the random generator in
  // the same state, which the particle arrays alone would not reveal.
  std::vector<float> randoms;
  int activeTransform = 0;
  bool allDead = false, active = false, emissionFinished = false;
};

// Appends n elements to entry k and moves k on. In the first frame each call finds k equal to the
// number of entries and opens a new one; in later frames the entry exists and only grows, its name
// staying as first given. This works only if the calls come in the same order in every frame. T
// must be plain data, as its bytes stand for its value.
template <class T>
void Keep(Outcome& r, size_t& k, const char* name, const T* data, size_t n) {
  if (k == r.arrays.size()) {
    r.arrays.emplace_back();
    r.names.emplace_back(name);
  }
  const auto* bytes = reinterpret_cast<const unsigned char*>(data);
  // Bytes are stricter than comparing floats: 0.0 and -0.0 count as different, while two NaNs with
  // the same bits count as equal.
  r.arrays[k].insert(r.arrays[k].end(), bytes, bytes + n * sizeof(T));
  ++k;
}

// One variation on the usual set-up. Both functions may be null, and RunSetUp tests them before
// calling.
struct Config {
  const char* name;
  std::function<void(ParticleSimulator&)> apply;
  // Applied once the system is built (the engine's simulation space, the transform's pose).
  std::function<void(ParticleSimulator&)> place;
};

// The usual set-up: gravity, damping, a speed limit that the fall reaches, a size curve and a three-key
// colour gradient, random births over the lifetime, looping.
void Usual(ParticleSimulator& p) {
  p.particleCount = 700;
  p.lifetime = 1.2f;
  p.emissionPattern = kPatternRandom;
  p.gravity = {0.0f, 9.81f, 0.0f};
  p.damping = 0.3f;
  p.maxSpeed = 6.0f;
  p.initialVelocity = true;
  p.initialVelocityMin = {-2.0f, 3.0f, -2.0f};
  p.initialVelocityMax = {2.0f, 6.0f, 2.0f};
  p.sizeOverLifetime = true;
  p.sizeOverLifetimeCurve = AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 0.2f);
  p.colorMode = kColorGradient;
  // Colour and alpha have separate keys with their own times. Alpha stays at 1 until 0.7 of the
  // life and then falls to 0, so at 0.85 it is 0.5, while the colour is by then between its second
  // and third key.
  p.colorGradient.SetKeys(
      {{Color(1, 1, 0, 1), 0.0f}, {Color(1, 0.5f, 0, 1), 0.5f}, {Color(0.2f, 0.2f, 0.2f, 1), 1.0f}},
      {{1.0f, 0.0f}, {1.0f, 0.7f}, {0.0f, 1.0f}});
}

class ParticleSteadyStepTest : public ParticleFixture {
 protected:
  // The switch is static and outlives the fixture. Turning it on again here also covers a test
  // that ends early on a failed ASSERT, which would otherwise leave the loop off for the tests
  // after it.
  ~ParticleSteadyStepTest() override { ParticleSteadyStep::SetEnabled(true); }

  // 150 frames of a system with the set-up, its transform moving and turning, with the loop on or off.
  Outcome RunSetUp(const Config& set, bool loop) {
    // The switch is set before the engine restarts and the system is built, so the whole run,
    // including its first births, uses one path. Each run also gets its own manager and system,
    // and so inherits nothing from the run before.
    ParticleSteadyStep::SetEnabled(loop);
    RestartEngine();
    Create("Manager")->AddComponent<ParticleManager>()->threadMode = kThreadInline;
    ParticleSimulator* s = MakeSystem([&](ParticleSimulator& p) {
      // The usual settings go in first, so that a set-up can override single values.
      Usual(p);
      if (set.apply) set.apply(p);
    });
    if (set.place) set.place(*s);
    Transform* t = s->transform();
    Outcome r;
    for (int frame = 0; frame < 150; ++frame) {
      // The pose depends on the frame number alone, so both runs see the same motion. In the last
      // frame x is 0.05 * 149 = 7.45 and the turn about y is 2 * 149 = 298 degrees.
      t->setPosition(Vector3(0.05f * static_cast<float>(frame), 0.0f, 0.0f));
      t->setRotation(Quaternion::Euler(0.0f, 2.0f * static_cast<float>(frame), 10.0f));
      RunFrames(1);
      const ParticleCache& c = *s->cache;
      const size_t n = static_cast<size_t>(c.count());
      // Starting again at 0 lets each Keep below find the entry it opened in frame 0. A call made
      // only in some frames would shift those after it into the wrong entries.
      size_t k = 0;
      Keep(r, k, "positions", c.positions, n);
      Keep(r, k, "velocities", c.velocities, n);
      Keep(r, k, "ages", c.ages, n);
      Keep(r, k, "birth times", c.birthTimes, n);
      Keep(r, k, "death times", c.deathTimes, n);
      Keep(r, k, "flags", c.flags, n);
      Keep(r, k, "current sizes", c.currentSizes, n);
      Keep(r, k, "rotations", c.currentRotations, n);
      Keep(r, k, "colours", c.colors, n);
      Keep(r, k, "visibility", c.visibility, n);
      Keep(r, k, "source positions", c.sourcePositions, n);
      Keep(r, k, "last source positions", c.lastSourcePositions, n);
      Keep(r, k, "last positions", c.lastPositions, n);
      Keep(r, k, "positions before the move", c.preMovePositions, n);
      Keep(r, k, "working particles", s->particles.data(), s->particles.size());
      // The working particles and the ones handed to the engine are separate arrays, so an error
      // in the hand-over shows even where the working values agree.
      const std::vector<ParticleSystem::Particle>& pushed = s->engineSystem->particles();
      Keep(r, k, "pushed particles", pushed.data(), pushed.size());
    }
    // Drawing changes the generator, so this waits until the last frame has been recorded.
    for (int k = 0; k < 4; ++k) r.randoms.push_back(s->random.NextFloat());
    r.activeTransform = s->activeTransform;
    r.allDead = s->allDead;
    r.active = s->active;
    r.emissionFinished = s->emissionFinished;
    return r;
  }
};

TEST_F(ParticleSteadyStepTest, EverySetUpGivesTheBitsOfTheGeneralStep) {
  // Without the steady lanes both runs would take the general step.
  if (!ParticleSteadyStep::Supported()) GTEST_SKIP() << "the processor has no AVX2";
  const std::vector<Config> setUps = {
      {"usual", nullptr, nullptr},
      {"simplex turbulence over the lifetime",
       [](ParticleSimulator& p) {
         p.turbulenceType = kTurbulenceSimplex;
         p.turbulenceStrength = 3.0f;
         p.turbulenceTimeScale = 0.5f;
         p.turbulenceOverLifetime = true;
         p.turbulenceLifetimeCurve = AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
       },
       nullptr},
      {"perlin turbulence, axis locks",
       [](ParticleSimulator& p) {
         p.turbulenceType = kTurbulencePerlin;
         p.turbulenceStrength = 2.0f;
         p.axisLock.lockZ = true;
       },
       nullptr},
      {"scatter, size by index, lifetime cuts that kill, a last block not of whole eights",
       [](ParticleSimulator& p) {
         // 701 is 87 * 8 + 5, which leaves five slots that do not fill a group of eight.
         p.particleCount = 701;
         p.scatterSource = true;
         p.scatterMin = {-1.0f, -1.0f, -1.0f};
         p.scatterMax = {1.0f, 1.0f, 1.0f};
         p.scatterScale = {2.0f, 1.0f, 0.5f};
         p.sizeByIndex = true;
         p.sizeByIndexCurve = AnimationCurve::Linear(0.0f, 0.5f, 1.0f, 2.0f);
         p.sizeMultiplier = 1.5f;
         p.lifetimeMode = kLifetimeCutDies;
         p.lifetimeMin = 0.4f;
       },
       nullptr},
      {"local space, gravity turned by the transform, no damping",
       [](ParticleSimulator& p) {
         p.damping = 0.0f;
         p.velocityScale = 0.7f;
       },
       [](ParticleSimulator& s) {
         // The simulation space belongs to the engine's system and not to the simulator's
         // settings, so it is changed through place, once that system exists.
         s.engineSystem->setSimulationSpace(ParticleSystemSimulationSpace::Local);
       }},
      {"a fixed gradient of two colours and four alphas, a size curve of three keys",
       [](ParticleSimulator& p) {
         // The colour keys start at 0.2 and end at 0.8, so ages before the first and after the
         // last key are covered as well as the jumps between them.
         p.colorGradient.SetKeys({{Color(1, 0, 0, 1), 0.2f}, {Color(0, 0, 1, 1), 0.8f}},
                                 {{1.0f, 0.0f}, {0.5f, 0.3f}, {0.8f, 0.6f}, {0.0f, 1.0f}});
         p.colorGradient.mode = GradientMode::Fixed;
         p.sizeOverLifetimeCurve =
             AnimationCurve({Keyframe{0.0f, 0.2f}, Keyframe{0.5f, 1.0f}, Keyframe{1.0f, 0.0f}});
       },
       nullptr},
      {"a blended gradient of five colours, a size curve over a shorter span",
       [](ParticleSimulator& p) {
         p.colorGradient.SetKeys({{Color(1, 0, 0, 1), 0.0f},
                                  {Color(0, 1, 0, 1), 0.25f},
                                  {Color(0, 0, 1, 1), 0.5f},
                                  {Color(1, 1, 0, 1), 0.75f},
                                  {Color(0, 1, 1, 1), 1.0f}},
                                 {{1.0f, 0.0f}, {0.0f, 1.0f}});
         // The keys span only 0.2 to 0.7, so young and old particles evaluate the curve outside
         // its keys.
         p.sizeOverLifetimeCurve = AnimationCurve::Linear(0.2f, 1.0f, 0.7f, 0.5f);
       },
       nullptr},
      {"one round of births, no loop",
       [](ParticleSimulator& p) {
         // Without the loop slots are not born again, which brings the end of emission into play,
         // and with it the flags compared after the arrays.
         p.loop = false;
         p.lifetime = 0.9f;
       },
       nullptr},
  };
  for (const Config& set : setUps) {
    // The general step runs first and serves as the reference.
    const Outcome want = RunSetUp(set, false);
    const Outcome got = RunSetUp(set, true);
    // This has to stop the test on a mismatch, because the loop below indexes both lists with the
    // same k.
    ASSERT_EQ(got.arrays.size(), want.arrays.size());
    for (size_t k = 0; k < want.arrays.size(); ++k)
      EXPECT_TRUE(got.arrays[k] == want.arrays[k]) << set.name << ": " << want.names[k];
    EXPECT_EQ(got.randoms, want.randoms) << set.name;
    EXPECT_EQ(got.activeTransform, want.activeTransform) << set.name;
    EXPECT_EQ(got.allDead, want.allDead) << set.name;
    EXPECT_EQ(got.active, want.active) << set.name;
    EXPECT_EQ(got.emissionFinished, want.emissionFinished) << set.name;
  }
}

}  // namespace
}  // namespace trackway::testing
