// The same scene gives bit-identical particles in every manager thread mode and on every pool size: each
// frame waits for its jobs, so only the order of the work could differ, and nothing may depend on it.
#include <gtest/gtest.h>

#include <cstring>
#include <mutex>
#include <tuple>

#include "particle_fixture.h"
#include "particles/particle_event_settings.h"

namespace trackway::testing {
namespace {

// The full scene in optimised builds; a smaller one under the sanitizers and without optimisation, whose
// slowdown would otherwise take minutes.
#if defined(NDEBUG) && !defined(__SANITIZE_THREAD__) && !defined(__SANITIZE_ADDRESS__)
constexpr int kSystems = 64, kParticles = 2000, kFrames = 200;
#else
constexpr int kSystems = 12, kParticles = 300, kFrames = 60;
#endif

struct Frame {
  int managerMode = kThreadInline;
  int workers = 1;
  int turbulenceMode = kThreadInline;
};

// What a run leaves: every system's cache arrays and the particles last pushed to its engine system.
struct Result {
  std::vector<std::vector<Vector3>> positions, velocities;
  std::vector<std::vector<float>> ages;
  std::vector<std::vector<Color32>> colours;
  std::vector<std::vector<ParticleSystem::Particle>> pushed;
  std::vector<std::tuple<int, int, int>> events;
};

template <class T>
bool SameBits(const std::vector<T>& a, const std::vector<T>& b) {
  return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

void ExpectSame(const Result& got, const Result& want, const std::string& what) {
  ASSERT_EQ(got.positions.size(), want.positions.size()) << what;
  for (size_t k = 0; k < want.positions.size(); ++k) {
    EXPECT_TRUE(SameBits(got.positions[k], want.positions[k])) << what << ": positions of system " << k;
    EXPECT_TRUE(SameBits(got.velocities[k], want.velocities[k])) << what << ": velocities of system " << k;
    EXPECT_TRUE(SameBits(got.ages[k], want.ages[k])) << what << ": ages of system " << k;
    EXPECT_TRUE(SameBits(got.colours[k], want.colours[k])) << what << ": colours of system " << k;
    EXPECT_TRUE(SameBits(got.pushed[k], want.pushed[k])) << what << ": pushed particles of system " << k;
  }
  EXPECT_EQ(got.events, want.events) << what;
}

class ParticleDeterminismTest : public ParticleFixture {
 protected:
  // A fresh engine with a manager in the given modes; each frame waits for its jobs.
  ParticleManager& FreshManager(const Frame& f) {
    RestartEngine();
    auto* m = Create("Manager")->AddComponent<ParticleManager>();
    m->threadMode = f.managerMode;
    m->workerThreads = f.workers;
    m->maxThreads = f.workers;
    m->turbulenceThreadMode = f.turbulenceMode;
    m->waitForJobsEachFrame = true;
    return *m;
  }

  static void Turbulent(ParticleSimulator& p, int k, int count) {
    p.particleCount = count;
    p.lifetime = 1.5f + 0.01f * static_cast<float>(k % 7);
    p.emissionPattern = k % 2 == 0 ? kPatternRandom : kPatternEven;
    p.initialVelocity = true;
    p.initialVelocityMin = {-1, 2, -1};
    p.initialVelocityMax = {1, 4, 1};
    p.gravity = {0, 2.0f, 0};
    p.damping = 0.2f;
    p.turbulenceType = kTurbulenceSimplex;
    p.turbulenceStrength = 3.0f;
    p.turbulenceScale = 0.7f;
    p.turbulenceTimeScale = 0.5f;  // four-dimensional noise
    p.colorMode = kColorGradient;
    p.SetRandomSeed(100 + k);
  }

  static Result Collect(ParticleManager& m) {
    Result r;
    for (auto& ref : m.systems) {
      const ParticleSimulator& s = *ref;
      const ParticleCache& c = *s.cache;
      const int n = c.count();
      r.positions.emplace_back(c.positions, c.positions + n);
      r.velocities.emplace_back(c.velocities, c.velocities + n);
      r.ages.emplace_back(c.ages, c.ages + n);
      r.colours.emplace_back(c.colors, c.colors + n);
      r.pushed.push_back(s.engineSystem->particles());
    }
    return r;
  }

  // Each death of a shell's particle emits one into the target at that particle's position and velocity.
  static void ChainDeathsInto(ParticleSimulator& shell, ParticleSimulator* target) {
    ParticleEventSettings& e = ParticleManager::AddEvent(shell);
    e.eventType = kEventDeath;
    e.sendMode = kSendEmit;
    e.target = target;
    e.positionMode = kEventPositionParticle;
    e.velocityMode = kEventVelocityParticle;
  }

  // 90 frames, the main thread emitting into the target at the start of every fifth.
  void RunEmittingInto(ParticleSimulator* target) {
    for (int frame = 0; frame < 90; ++frame) {
      if (frame % 5 == 0) target->Emit(Vector3(0, static_cast<float>(frame), 0), Vector3(0, 1, 0));
      RunFrames(1);
    }
  }

  Result RunTurbulent(const Frame& f, int systems, int count, int frames) {
    ParticleManager& m = FreshManager(f);
    for (int k = 0; k < systems; ++k) {
      ParticleSimulator* s = MakeSystem([k, count](ParticleSimulator& p) { Turbulent(p, k, count); });
      s->transform()->setPosition(
          Vector3(static_cast<float>(k % 8) * 3.0f, 0, static_cast<float>(k / 8) * 3.0f));
    }
    RunFrames(frames);
    return Collect(m);
  }
};

class ManagerModeDeterminismTest : public ParticleDeterminismTest,
                                   public ::testing::WithParamInterface<int> {};

TEST_P(ManagerModeDeterminismTest, EveryPoolSizeGivesTheParticlesOfTheInPlaceRun) {
  const Result want = RunTurbulent({kThreadInline, 1}, kSystems, kParticles, kFrames);
  ASSERT_EQ(static_cast<int>(want.positions.size()), kSystems);
  for (const int workers : {1, 4, 14})
    ExpectSame(RunTurbulent({GetParam(), workers}, kSystems, kParticles, kFrames), want,
               "mode " + std::to_string(GetParam()) + ", " + std::to_string(workers) + " workers");
}

INSTANTIATE_TEST_SUITE_P(JobModes, ManagerModeDeterminismTest,
                         ::testing::Values(kThreadPerSystem, kThreadOneForAll, kThreadGroups));

TEST_F(ParticleDeterminismTest, TurbulenceJobModesAgreeAmongThemselvesOnEveryPoolSize) {
  for (const int turbulence : {kThreadPerSystem, kThreadOneForAll}) {
    const Result want = RunTurbulent({kThreadInline, 1, turbulence}, 8, 400, 60);
    for (const int mode : {kThreadPerSystem, kThreadGroups})
      for (const int workers : {1, 4})
        ExpectSame(RunTurbulent({mode, workers, turbulence}, 8, 400, 60), want,
                   "turbulence mode " + std::to_string(turbulence) + ", manager mode " +
                       std::to_string(mode) + ", " + std::to_string(workers) + " workers");
  }
}

// A system's own turbulence runs as jobs of a chunk of slots each, side by side: a system of more than two
// chunks gets the velocities of the one all-systems job (which goes through every slot in one run), on
// every pool size, and its frame queues one job per chunk beside its calculation.
TEST_F(ParticleDeterminismTest, TurbulenceInChunkJobsGivesTheVelocitiesOfOneJobOverEverySlot) {
  constexpr int kChunk = particle_config::kTurbulenceChunkSlots;
  constexpr int kSlots = 2 * kChunk + 100, kChunkFrames = 20;
  const Result want = RunTurbulent({kThreadPerSystem, 4, kThreadOneForAll}, 1, kSlots, kChunkFrames);
  for (const int workers : {1, 4}) {
    ExpectSame(RunTurbulent({kThreadPerSystem, workers, kThreadPerSystem}, 1, kSlots, kChunkFrames), want,
               "chunks on " + std::to_string(workers) + " workers");
    EXPECT_EQ(ParticleManager::GetJobsThisFrame(), 1 + 3) << workers;
  }
}

// Systems under a tracking global attractor, and shells whose deaths chain sparks into one target, which the
// main thread emits into as well: the events and the target's particles are those of the in-place run.
class TrackingAndChainsTest : public ParticleDeterminismTest {
 protected:
  Result Run(const Frame& f) {
    ParticleManager& m = FreshManager(f);
    Transform* centre = Create("Attractor")->transform();
    centre->setPosition({0, 2, 0});
    ParticleManipulator& g =
        ParticleManager::CreateManipulator(kManipulatorAttract, kAllLayers, centre, 3.0f, 2.0f);
    g.trackParticles = true;
    g.trackingMode = kTrackByList;
    auto events = std::make_shared<std::vector<std::tuple<int, int, int>>>();
    auto lock = std::make_shared<std::mutex>();
    auto record = [events, lock](int kind) {
      return ParticleEventHandler([events, lock, kind](ParticleData& d) {
        std::lock_guard<std::mutex> hold(*lock);
        events->emplace_back(kind, d.systemIndex, d.index);
      });
    };
    g.ParticleEntered += record(0);
    g.ParticleExited += record(1);
    ParticleSimulator* sparks = MakeSystem(
        [](ParticleSimulator& p) {
          p.particleCount = 64;
          p.lifetime = 5.0f;
          p.source = kSourceScript;
          p.SetRandomSeed(3);
        },
        "Sparks");
    for (int k = 0; k < 6; ++k) {
      ParticleSimulator* shells = MakeSystem([k](ParticleSimulator& p) {
        Turbulent(p, k, 40);
        p.turbulenceStrength = 0.0f;
        p.lifetime = 0.4f + 0.05f * static_cast<float>(k);
      });
      ChainDeathsInto(*shells, sparks);
    }
    RunEmittingInto(sparks);
    Result r = Collect(m);
    r.events = *events;
    EXPECT_FALSE(r.events.empty());
    return r;
  }
};

TEST_F(TrackingAndChainsTest, EventsAndChainedEmitsLandInTheSameOrderOnEveryPoolSize) {
  const Result want = Run({kThreadInline, 1});
  for (const int mode : {kThreadPerSystem, kThreadGroups})
    for (const int workers : {1, 4, 14})
      ExpectSame(Run({mode, workers}), want,
                 "mode " + std::to_string(mode) + ", " + std::to_string(workers) + " workers");
}

// Shells calculated each in a job of its own (no global manipulator puts them in one job), whose deaths chain
// sparks into one target registered after them, which the main thread emits into as well: every chained emit
// goes through the target's queue and lands at its next step in (frame, source, sequence) order, taking its
// slot then, so the target's particles are those of the in-place run on every pool size.
class ChainsInSeparateJobsTest : public ParticleDeterminismTest {
 protected:
  Result Run(const Frame& f) {
    ParticleManager& m = FreshManager(f);
    std::vector<ParticleSimulator*> shells;
    for (int k = 0; k < 6; ++k) {
      shells.push_back(MakeSystem([k](ParticleSimulator& p) {
        Turbulent(p, k, 40);
        p.turbulenceStrength = 0.0f;
        p.lifetime = 0.3f + 0.05f * static_cast<float>(k);
      }));
    }
    ParticleSimulator* sparks = MakeSystem(
        [](ParticleSimulator& p) {
          p.particleCount = 200;
          p.lifetime = 5.0f;
          p.source = kSourceScript;
          p.SetRandomSeed(3);
        },
        "Sparks");
    for (ParticleSimulator* shell : shells) ChainDeathsInto(*shell, sparks);
    RunEmittingInto(sparks);
    return Collect(m);
  }
};

TEST_F(ChainsInSeparateJobsTest, ChainedEmitsLandAtTheTargetsNextStepInOneOrderOnEveryPoolSize) {
  const Result want = Run({kThreadInline, 1});
  for (const int mode : {kThreadPerSystem, kThreadOneForAll, kThreadGroups})
    for (const int workers : {1, 4, 14})
      ExpectSame(Run({mode, workers}), want,
                 "mode " + std::to_string(mode) + ", " + std::to_string(workers) + " workers");
}

}  // namespace
}  // namespace trackway::testing
