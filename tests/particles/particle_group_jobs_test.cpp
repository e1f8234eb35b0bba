// The worker groups of manager mode 3 hand work around: a group job that has finished its own systems goes
// on with the systems of a group whose job is held.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "particle_fixture.h"
#include "particles/particle_event_settings.h"

namespace trackway::testing {
namespace {

using ParticleGroupJobsTest = ParticleFixture;

// Polls until the condition holds (true) or the time is up (false).
template <class Condition>
bool Eventually(Condition condition) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

TEST_F(ParticleGroupJobsTest, AJobThatEndsItsGroupTakesTheSystemsOfAHeldGroup) {
  if (WorkerPool::ProcessorCount() < 3) GTEST_SKIP() << "two worker groups need three processors";
  manager().threadMode = kThreadGroups;
  manager().workerThreads = 2;
  manager().maxThreads = 2;
  manager().waitForJobsEachFrame = true;
  std::vector<ParticleSimulator*> systems;
  for (int k = 0; k < 5; ++k)
    systems.push_back(MakeSystem([](ParticleSimulator& p) {
      p.particleCount = 16;
      p.lifetime = 2.0f;
      p.initialVelocity = true;
      p.initialVelocityMin = {-1, 1, -1};
      p.initialVelocityMax = {1, 3, 1};
    }));
  for (ParticleSimulator* s : systems) WaitReady(*s);
  while (manager().dispatchCounter < ParticleManager::WarmUpFrames) RunFrames(1);

  // The first system of the first group (systems 0 and 1) holds its worker in a time event.
  std::atomic<bool> open{false}, held{false};
  ParticleEventSettings& e = ParticleManager::AddEvent(*systems[0]);
  e.eventType = kEventTime;
  e.sendMode = kSendListeners;
  e.interval = 0.0f;
  e.OnEvent += ParticleEventHandler([&](ParticleData&) {
    held = true;
    while (!open) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  });
  manager().waitForJobsEachFrame = false;
  RunFrames(1);
  ASSERT_EQ(manager().LastGroupSizes(), (std::vector<int>{2, 3}));
  ASSERT_TRUE(Eventually([&] { return held.load(); }));
  // The second group's job calculates its three systems, then the first group's second system.
  EXPECT_TRUE(Eventually([&] {
    for (size_t k = 1; k < systems.size(); ++k)
      if (!systems[k]->calculated || systems[k]->HasOutstandingWork()) return false;
    return true;
  }));
  EXPECT_TRUE(systems[0]->HasOutstandingWork());
  // A frame while the held job still walks its frame's entries: the four free systems go to two groups of
  // their own and are calculated again, the held one is left out.
  std::vector<float> before;
  for (size_t k = 1; k < systems.size(); ++k) before.push_back(systems[k]->systemTime);
  RunFrames(1);
  EXPECT_EQ(manager().LastGroupSizes(), (std::vector<int>{2, 2}));
  EXPECT_TRUE(Eventually([&] {
    for (size_t k = 1; k < systems.size(); ++k)
      if (systems[k]->HasOutstandingWork() || systems[k]->systemTime == before[k - 1]) return false;
    return true;
  }));
  EXPECT_TRUE(systems[0]->HasOutstandingWork());
  open = true;
  manager().WaitForJobs();
  for (ParticleSimulator* s : systems) {
    EXPECT_TRUE(s->calculated);
    EXPECT_FALSE(s->HasOutstandingWork());
  }
  ParticleManager::RemoveEvent(0, *systems[0]);
}

}  // namespace
}  // namespace trackway::testing
