// The push of a finished step: the engine shows exactly the working particles of the frame's step, in place
// and on the pool, and an edit made on the main thread between the step and the push reaches the engine.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "particle_fixture.h"
#include "particles/particle_event_settings.h"

namespace trackway::testing {
namespace {

// Runs its action in its Update, after the particle manager's (its object is made later).
class UpdateAction : public MonoBehaviour {
  TRACKWAY_COMPONENT(UpdateAction, MonoBehaviour)

 public:
  std::function<void()> action;
  void Update() override {
    if (action) action();
  }
};

class PushTest : public ParticleFixture, public ::testing::WithParamInterface<int> {
 protected:
  PushTest() { RegisterComponent<UpdateAction>(); }

  // Bytes of the engine's live particles and of the system's working array are the same.
  static bool EngineShowsWorkingArray(const ParticleSimulator& s) {
    const std::vector<ParticleSystem::Particle>& shown = s.engineSystem->particles();
    return shown.size() == s.particles.size() &&
           std::memcmp(shown.data(), s.particles.data(), shown.size() * sizeof(ParticleSystem::Particle)) ==
               0;
  }

  std::vector<ParticleSimulator*> StartSystems() {
    manager().threadMode = GetParam();
    manager().workerThreads = 3;
    manager().maxThreads = 2;
    manager().waitForJobsEachFrame = true;
    std::vector<ParticleSimulator*> systems;
    for (int k = 0; k < 3; ++k)
      systems.push_back(MakeSystem([](ParticleSimulator& p) {
        p.particleCount = 24;
        p.lifetime = 0.5f;
        p.emissionPattern = kPatternRandom;
        p.gravity = {0, 9.81f, 0};
        p.initialVelocity = true;
        p.initialVelocityMax = {1, 5, 1};
      }));
    for (ParticleSimulator* s : systems) WaitReady(*s);
    RunFrames(ParticleManager::WarmUpFrames + 2);
    return systems;
  }
};

TEST_P(PushTest, TheEngineShowsEachFramesFinishedStep) {
  const std::vector<ParticleSimulator*> systems = StartSystems();
  for (int frame = 0; frame < 8; ++frame) {
    std::vector<Vector3> before;
    for (const auto& p : systems[0]->engineSystem->particles()) before.push_back(p.position);
    RunFrames(1);
    for (ParticleSimulator* s : systems) EXPECT_TRUE(EngineShowsWorkingArray(*s)) << frame;
    // The particles moved: the engine was handed this frame's step, not an earlier array.
    bool moved = false;
    const auto& now = systems[0]->engineSystem->particles();
    for (size_t i = 0; i < before.size() && i < now.size(); ++i)
      moved = moved || !(now[i].position == before[i]);
    EXPECT_TRUE(moved) << frame;
  }
}

// Every slot of a step reaches the engine as the step left it: slots out of use, the last slot, a system of
// one slot, and a system fading by index (whose step writes slots out of their turn).
TEST_P(PushTest, EverySlotOfEveryStepReachesTheEngine) {
  manager().threadMode = GetParam();
  manager().workerThreads = 3;
  manager().maxThreads = 2;
  manager().waitForJobsEachFrame = true;
  auto moving = [](ParticleSimulator& p, int count) {
    p.particleCount = count;
    p.lifetime = 0.3f;
    p.emissionPattern = kPatternRandom;
    p.gravity = {0, 9.81f, 0};
    p.initialVelocity = true;
    p.initialVelocityMax = {1, 5, 1};
  };
  const std::vector<ParticleSimulator*> systems = {MakeSystem([&](ParticleSimulator& p) {
                                                     moving(p, 20);
                                                     p.loop = false;  // its slots leave use once they end
                                                   }),
                                                   MakeSystem([&](ParticleSimulator& p) { moving(p, 1); }),
                                                   MakeSystem([&](ParticleSimulator& p) {
                                                     moving(p, 20);
                                                     p.fadeByIndex = true;
                                                     p.hiddenCount = 8;
                                                     p.fadeTime = 0.2f;
                                                   })};
  for (ParticleSimulator* s : systems) WaitReady(*s);
  for (int frame = 0; frame < ParticleManager::WarmUpFrames + 20; ++frame) {
    RunFrames(1);
    for (size_t k = 0; k < systems.size(); ++k)
      EXPECT_TRUE(EngineShowsWorkingArray(*systems[k])) << "system " << k << ", frame " << frame;
  }
}

// In place the edit lands at once and reaches the frame's push. For a system calculated by a job it waits
// from the dispatch to the frame's collection point, though the job has ended: the frame's push shows the
// step as it finished, and the edit lands at the next step.
TEST_P(PushTest, AnEditBetweenTheStepAndThePushReachesTheEngine) {
  const std::vector<ParticleSimulator*> systems = StartSystems();
  ParticleSimulator& s = *systems[1];
  const bool inPlace = GetParam() == kThreadInline;
  int slot = 0;
  Create("Editor")->AddComponent<UpdateAction>()->action = [&] {
    ASSERT_FALSE(s.HasOutstandingWork());
    EXPECT_TRUE(s.commands.empty());  // the last frame's edit has landed
    s.KillParticle(slot);
  };
  for (int frame = 0; frame < 4; ++frame, ++slot) {
    RunFrames(1);
    EXPECT_TRUE(EngineShowsWorkingArray(s)) << frame;
    EXPECT_EQ(s.commands.size(), inPlace ? 0 : 1) << frame;
    if (inPlace) {
      EXPECT_EQ(s.engineSystem->particles()[static_cast<size_t>(slot)].position,
                ParticleManager::ParkingPosition)
          << frame;
    }
  }
}

using HeldPushTest = PushTest;

TEST_P(HeldPushTest, AStepHeldPastItsFrameLeavesTheEngineShowingTheLastFinishedStep) {
  const std::vector<ParticleSimulator*> systems = StartSystems();
  ParticleSimulator& s = *systems[0];
  const std::vector<ParticleSystem::Particle> finished = s.engineSystem->particles();
  // The next step waits in a time event until opened.
  std::atomic<bool> open{false}, held{false};
  ParticleEventSettings& e = ParticleManager::AddEvent(s);
  e.eventType = kEventTime;
  e.sendMode = kSendListeners;
  e.interval = 0.0f;
  e.OnEvent += ParticleEventHandler([&](ParticleData&) {
    held = true;
    while (!open) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  });
  manager().waitForJobsEachFrame = false;
  RunFrames(1);
  while (!held) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  // Frames beside the held step push the last finished particles, the very ones shown before.
  for (int frame = 0; frame < 3; ++frame) {
    RunFrames(1);
    ASSERT_TRUE(s.HasOutstandingWork());
    const std::vector<ParticleSystem::Particle>& shown = s.engineSystem->particles();
    ASSERT_EQ(shown.size(), finished.size());
    EXPECT_EQ(std::memcmp(shown.data(), finished.data(), shown.size() * sizeof(ParticleSystem::Particle)), 0)
        << frame;
  }
  open = true;
  manager().WaitForJobs();
  ParticleManager::RemoveEvent(0, s);
  manager().waitForJobsEachFrame = true;
  RunFrames(2);
  EXPECT_TRUE(EngineShowsWorkingArray(s));
}

INSTANTIATE_TEST_SUITE_P(JobModes, HeldPushTest, ::testing::Values(kThreadPerSystem, kThreadGroups),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return "mode" + std::to_string(info.param);
                         });

INSTANTIATE_TEST_SUITE_P(Modes, PushTest, ::testing::Values(kThreadInline, kThreadPerSystem, kThreadGroups),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return "mode" + std::to_string(info.param);
                         });

}  // namespace
}  // namespace trackway::testing
