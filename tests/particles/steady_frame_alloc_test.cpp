// Counts heap allocations while a steady frame of the framework runs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "particle_fixture.h"
#include "support/heap_allocation_counter.h"

namespace trackway::testing {
namespace {

using SteadyFrameTest = ParticleFixture;

TEST_F(SteadyFrameTest, ASteadyFrameAllocatesNothing) {
  ParticleSimulator* s = MakeSystem([](ParticleSimulator& p) {
    p.particleCount = 64;
    p.lifetime = 1.0f;
    p.emissionPattern = kPatternRandom;
    p.gravity = {0, 9.81f, 0};
    p.damping = 0.5f;
    p.initialVelocity = true;
    p.initialVelocityMax = {1, 5, 1};
    p.sizeOverLifetimeCurve = AnimationCurve::Linear(0, 1, 1, 0);
    p.colorMode = kColorGradient;
    p.colorGradient.SetKeys({{Color(1, 0, 0, 1), 0.0f}, {Color(0, 1, 0, 1), 0.5f}, {Color(0, 0, 1, 1), 1.0f}},
                            {{1.0f, 0.0f}, {0.0f, 1.0f}});
    p.turbulenceType = kTurbulenceSimplex;
    p.turbulenceStrength = 2.0f;
  });
  WaitReady(*s);
  // Two seconds is twice the lifetime, so the counted frames come after slots have had time to die
  // and be born again, not during the first fill.
  RunSeconds(2.0f);
  ParticleManager& m = manager();
  {
    // A control for the counter itself: if it missed this known allocation, the zero expected
    // below would prove nothing.
    const HeapAllocationCount probe;
    auto cache = std::make_shared<ParticleCache>(3);  // the hook sees allocations
    ASSERT_GT(probe.count(), 0);
  }
  std::int64_t allocations = 0;
  {
    const HeapAllocationCount frames;
    for (int frame = 0; frame < 30; ++frame) {
      m.Update();
      m.LateUpdate();
    }
    // The count is read while the counter is still in scope, and the expectation runs after it has
    // gone, so the test framework's own allocations stay out of the figure.
    allocations = frames.count();
  }
  EXPECT_EQ(allocations, 0);
  EXPECT_TRUE(s->IsReady());
  EXPECT_FALSE(s->allDead);
}

TEST_F(SteadyFrameTest, OneOffJobsQueuedInASteadyFrameAllocateNothing) {
  ParticleManager& m = manager();
  m.threadMode = kThreadPerSystem;
  m.workerThreads = 2;
  // Each frame waits for its jobs, so their work falls inside the frames being counted.
  m.waitForJobsEachFrame = true;
  ParticleSimulator* s = MakeSystem([](ParticleSimulator& p) {
    p.particleCount = 32;
    p.lifetime = 1.0f;
    p.emissionPattern = kPatternRandom;
  });
  WaitReady(*s);
  // A new schedule and a revival of the slots every frame, as a setting driver and an emit switch ask.
  const auto oneOffs = [&] {
    ParticleManager::QueueEmissionSchedule(*s, s->lifetime);
    RunFrames(1);
    ParticleManager::RestartSlots(*s, true);
    RunFrames(1);
  };
  // Five uncounted rounds come first, so whatever is allocated on first use is already there. A
  // round runs two frames, one after each request, which makes 60 counted frames from the 30
  // rounds below.
  for (int frame = 0; frame < 5; ++frame) oneOffs();
  std::int64_t allocations = 0;
  {
    const HeapAllocationCount frames;
    for (int frame = 0; frame < 30; ++frame) oneOffs();
    allocations = frames.count();
  }
  EXPECT_EQ(allocations, 0);
  // Waiting comes before the checks, since a job still running would count as outstanding work and
  // could hold its record.
  m.WaitForJobs();
  EXPECT_FALSE(s->HasOutstandingWork());
  // Every one-off record must have been given back; one still in use here would be lost to later
  // jobs.
  EXPECT_EQ(ParticleOneOffJob::RecordsInUse(), 0);
  EXPECT_TRUE(s->IsReady());
}

// Manager, skinned and turbulence thread modes of one run.
struct JobModes {
  // The field order matters, because the suite's values fill these by position.
  int manager, skinned, turbulence;
};

class SteadyJobFrameTest : public ParticleFixture, public ::testing::WithParamInterface<JobModes> {};

// Runs one mixed scene under each combination of thread modes and counts allocations twice: first
// around the manager's own two calls, then around whole engine frames. Five plain systems and one
// on a skinned body give the manager, turbulence and skinned jobs something to do.
TEST_P(SteadyJobFrameTest, ASteadyFrameOnThePoolAllocatesNothing) {
  const JobModes modes = GetParam();
  ParticleManager& m = manager();
  m.threadMode = modes.manager;
  m.skinnedThreadMode = modes.skinned;
  m.turbulenceThreadMode = modes.turbulence;
  m.workerThreads = 3;
  m.maxThreads = 2;  // two worker groups for the six systems whatever the machine
  m.waitForJobsEachFrame = true;
  std::vector<ParticleSimulator*> systems;
  for (int k = 0; k < 5; ++k)
    systems.push_back(MakeSystem([k](ParticleSimulator& p) {
      p.particleCount = 32;
      p.lifetime = 1.0f;
      p.emissionPattern = kPatternRandom;
      p.gravity = {0, 9.81f, 0};
      p.initialVelocity = true;
      p.initialVelocityMax = {1, 5, 1};
      // Even k takes simplex and odd k Perlin, so three systems use the one and two the other
      // within the same frame.
      p.turbulenceType = k % 2 == 0 ? kTurbulenceSimplex : kTurbulencePerlin;
      p.turbulenceStrength = 2.0f;
    }));
  SkinnedBody body;
  BuildSkinnedBody(body);
  systems.push_back(MakeSystem([&](ParticleSimulator& p) {
    p.particleCount = 8;
    p.lifetime = 1.0f;
    p.source = kSourceSkinnedMesh;
    p.skinnedMeshSource.sourceGameObject = body.body;
  }));
  for (ParticleSimulator* s : systems) WaitReady(*s);
  // Past the warm-up, so the frames counted run the manager mode's own jobs.
  while (m.dispatchCounter <= ParticleManager::WarmUpFrames + 5) RunFrames(1);
  // Warm-up frames would not exercise the mode under test, so the run stops here if the manager is
  // still in them.
  ASSERT_FALSE(m.IsWarmingUp());
  std::int64_t allocations = 0;
  {
    const HeapAllocationCount frames;
    for (int frame = 0; frame < 30; ++frame) {
      // Moving a bone gives the skinned source a new pose in each counted frame, so the zero
      // covers a body in motion and not one at rest.
      body.bones[2]->setPosition({0, 2.0f + 0.01f * static_cast<float>(frame), 0});
      m.Update();
      m.LateUpdate();
    }
    allocations = frames.count();
  }
  EXPECT_EQ(allocations, 0);
  // The whole engine frame around the manager as well: the frame passes, the modules, the push.
  std::int64_t engineAllocations = 0;
  {
    const HeapAllocationCount frames;
    for (int frame = 0; frame < 30; ++frame) {
      // Carries on where the first loop stopped: that one ended at a height of 2.29, this one runs
      // from 2.3 to 2.59, so the pose changes on the first frame too.
      body.bones[2]->setPosition({0, 2.3f + 0.01f * static_cast<float>(frame), 0});
      RunFrames(1);
    }
    engineAllocations = frames.count();
  }
  EXPECT_EQ(engineAllocations, 0);
  // Guards against an empty pass: in a threaded mode, zero allocations count for something only if
  // jobs were really dispatched. The inline mode is left out, as it need not dispatch any.
  if (modes.manager != kThreadInline) {
    EXPECT_GT(ParticleManager::GetJobsThisFrame(), 0);
  }
  if (modes.manager == kThreadGroups) {
    EXPECT_EQ(m.LastGroupSizes().size(), 2u);
  }
  for (ParticleSimulator* s : systems) {
    EXPECT_TRUE(s->IsReady());
    EXPECT_FALSE(s->HasOutstandingWork());
  }
}

// The first four rows take each manager mode with the other two settings at 0; the last four mix
// in per-system and one-for-all modes for skinned and turbulence work.
INSTANTIATE_TEST_SUITE_P(EveryMode, SteadyJobFrameTest,
                         ::testing::Values(JobModes{kThreadInline, 0, 0}, JobModes{kThreadPerSystem, 0, 0},
                                           JobModes{kThreadOneForAll, 0, 0}, JobModes{kThreadGroups, 0, 0},
                                           JobModes{kThreadGroups, kThreadPerSystem, kThreadPerSystem},
                                           JobModes{kThreadGroups, kThreadOneForAll, kThreadOneForAll},
                                           JobModes{kThreadPerSystem, kThreadOneForAll, kThreadPerSystem},
                                           JobModes{kThreadOneForAll, kThreadPerSystem, kThreadOneForAll}),
                         [](const ::testing::TestParamInfo<JobModes>& info) {
                           // Test names must be unique and may hold only letters, digits and
                           // underscores, so the three mode numbers are joined with plain words.
                           return "Manager" + std::to_string(info.param.manager) + "Skinned" +
                                  std::to_string(info.param.skinned) + "Turbulence" +
                                  std::to_string(info.param.turbulence);
                         });

}  // namespace
}  // namespace trackway::testing
