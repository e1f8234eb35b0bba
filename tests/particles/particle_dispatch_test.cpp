// The dispatch of the calculations on the worker pool: groups, the warm-up, the hand-off of a system whose
// job outlives its frame, the skinning jobs and the command queue.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <utility>

#include "particle_fixture.h"
#include "particles/particle_event_settings.h"
#include "support/heap_allocation_counter.h"

namespace trackway::testing {
namespace {

using ParticleDispatchTest = ParticleFixture;

void Steady(ParticleSimulator& p) {
  p.particleCount = 16;
  p.lifetime = 2.0f;
  p.emissionPattern = kPatternEven;
  p.initialVelocity = true;
  p.initialVelocityMin = {-1, 1, -1};
  p.initialVelocityMax = {1, 3, 1};
}

TEST(ParticleGroupSizesTest, TheRunningShareIsRoundedHalfToEven) {
  struct Case {
    int count, groups;
    std::vector<int> sizes;
  };
  const Case cases[] = {
      {5, 2, {2, 3}}, {7, 3, {2, 3, 2}}, {3, 2, {2, 1}}, {5, 4, {1, 2, 1, 1}}, {6, 3, {2, 2, 2}}, {1, 1, {1}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ParticleManager::GroupSizes(c.count, c.groups), c.sizes) << c.count << " over " << c.groups;
    int total = 0;
    for (int n : c.sizes) total += n;
    EXPECT_EQ(total, c.count);
  }
  EXPECT_TRUE(ParticleManager::GroupSizes(4, 0).empty());
}

TEST_F(ParticleDispatchTest, GroupsFormAfterTheWarmUpAndNotForFewerSystemsThanWorkers) {
  manager().threadMode = kThreadGroups;
  manager().workerThreads = 2;
  manager().maxThreads = 2;
  manager().waitForJobsEachFrame = true;
  if (WorkerPool::ProcessorCount() < 3) GTEST_SKIP() << "two worker groups need three processors";
  std::vector<ParticleSimulator*> systems;
  for (int k = 0; k < 5; ++k) systems.push_back(MakeSystem(Steady));
  for (ParticleSimulator* s : systems) WaitReady(*s);
  // The warm-up: one shared job for every due system, no groups.
  const int start = manager().dispatchCounter;
  ASSERT_LT(start, ParticleManager::WarmUpFrames);
  while (manager().dispatchCounter < ParticleManager::WarmUpFrames) {
    RunFrames(1);
    EXPECT_TRUE(manager().LastGroupSizes().empty());
    EXPECT_EQ(ParticleManager::GetJobsThisFrame(), 1);
  }
  RunFrames(1);
  EXPECT_FALSE(manager().IsWarmingUp());
  EXPECT_EQ(manager().LastGroupSizes(), (std::vector<int>{2, 3}));
  EXPECT_EQ(ParticleManager::GetJobsThisFrame(), 2);
  for (ParticleSimulator* s : systems) {
    EXPECT_TRUE(s->calculated);
    EXPECT_FALSE(s->HasOutstandingWork());
  }
  // Two due systems on two workers: a job each, no groups.
  systems[2]->gameObject()->SetActive(false);
  systems[3]->gameObject()->SetActive(false);
  systems[4]->gameObject()->SetActive(false);
  manager().threadMode = kThreadGroups;
  RunFrames(1);
  EXPECT_EQ(ParticleManager::GetJobsThisFrame(), 2);
}

// Holds the calculating worker inside the birth events until opened.
class Gate {
 public:
  void Wait() {
    std::unique_lock<std::mutex> lock(mutex_);
    ++waiting_;
    changed_.notify_all();
    changed_.wait(lock, [this] { return open_; });
  }
  // False when no worker arrived within the time.
  bool AwaitHeld() {
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, std::chrono::seconds(10), [this] { return waiting_ > 0; });
  }
  void Open() {
    std::lock_guard<std::mutex> lock(mutex_);
    open_ = true;
    changed_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  int waiting_ = 0;
  bool open_ = false;
};

// Runs its action in its Update, after the particle manager's (its object is made later).
class ScriptProbe : public MonoBehaviour {
  TRACKWAY_COMPONENT(ScriptProbe, MonoBehaviour)

 public:
  std::function<void()> action;
  void Update() override {
    if (action) action();
  }
};

// Systems calculated on a pool of two workers, each frame waiting for its jobs until a gate holds a step.
class GatedJobTest : public ParticleFixture {
 protected:
  GatedJobTest() { RegisterComponent<ScriptProbe>(); }
  // A system of the given manager thread mode, ready and some frames into its run.
  ParticleSimulator* StartSystem(const std::function<void(ParticleSimulator&)>& setup,
                                 int threadMode = kThreadPerSystem, int frames = 2) {
    manager().threadMode = threadMode;
    manager().workerThreads = 2;
    manager().waitForJobsEachFrame = true;
    ParticleSimulator* s = MakeSystem(setup);
    WaitReady(*s);
    RunFrames(frames);
    return s;
  }
  // From now on the frames do not wait for their jobs, and every step of the system waits at the gate (in a
  // time entry's handler, so the system needs a particle in use) until it opens.
  std::shared_ptr<Gate> GateSteps(ParticleSimulator& s) {
    manager().waitForJobsEachFrame = false;
    auto gate = std::make_shared<Gate>();
    ParticleEventSettings& e = ParticleManager::AddEvent(s);
    e.eventType = kEventTime;
    e.sendMode = kSendListeners;
    e.interval = 0.0f;
    e.OnEvent += ParticleEventHandler([gate](ParticleData&) { gate->Wait(); });
    return gate;
  }
  // Runs frames until a step waits at the gate; false when none arrived.
  [[nodiscard]] bool HoldNextStep(Gate& gate, int frames = 1) {
    RunFrames(frames);
    return gate.AwaitHeld();
  }
  // Lets the held steps finish and takes the gate away; the frames wait for their jobs again.
  void Release(ParticleSimulator& s, Gate& gate) {
    gate.Open();
    manager().WaitForJobs();
    ParticleManager::RemoveEvent(0, s);
    manager().waitForJobsEachFrame = true;
  }
};

TEST_F(GatedJobTest, AJobThatOutlivesItsFrameIsNotQueuedAgainAndItsPushShowsTheLastFinishedStep) {
  ParticleSimulator* s = StartSystem(
      [](ParticleSimulator& p) {
        Steady(p);
        p.emissionPattern = kPatternRandom;
      },
      kThreadPerSystem, 3);
  const std::vector<Vector3> finished = *s->PublishedPositions();
  auto gate = GateSteps(*s);
  ASSERT_TRUE(HoldNextStep(*gate));
  EXPECT_TRUE(s->HasOutstandingWork());
  EXPECT_FALSE(s->calculated);
  const std::vector<ParticleSystem::Particle>& shown = s->engineSystem->particles();
  ASSERT_EQ(shown.size(), finished.size());
  for (size_t i = 0; i < shown.size(); ++i) EXPECT_EQ(shown[i].position, finished[i]) << i;
  // The next frames neither queue the system again nor prepare it.
  for (int f = 0; f < 3; ++f) {
    RunFrames(1);
    EXPECT_EQ(ParticleManager::GetJobsThisFrame(), 0);
    EXPECT_TRUE(s->HasOutstandingWork());
  }
  Release(*s, *gate);
  EXPECT_TRUE(s->calculated);
  EXPECT_FALSE(s->HasOutstandingWork());
  RunFrames(1);
  EXPECT_TRUE(s->calculated);
}

TEST_F(GatedJobTest, AGroupJobThatSkipsASystemClaimedElsewhereGivesItsHandOffFlagBack) {
  manager().maxThreads = 1;  // one worker group: both systems in it, in registry order
  ParticleSimulator* first = StartSystem(Steady, kThreadGroups);
  ParticleSimulator* second = MakeSystem(Steady, "Second");
  WaitReady(*second);
  while (manager().dispatchCounter <= ParticleManager::WarmUpFrames) RunFrames(1);
  ASSERT_EQ(manager().LastGroupSizes(), std::vector<int>{2});
  auto gate = GateSteps(*first);
  ASSERT_TRUE(HoldNextStep(*gate));
  // The group has taken the second system; another job claims it before the group reaches it.
  ASSERT_FALSE(second->calculated);
  ASSERT_TRUE(second->ClaimCalculation());
  const Vector3 before = second->cache->positions[0];
  Release(*first, *gate);
  EXPECT_TRUE(second->calculated);
  EXPECT_FALSE(second->HasOutstandingWork());
  EXPECT_EQ(second->cache->positions[0], before);  // skipped, not stepped
  EXPECT_TRUE(first->calculated);
  // With the flag back the system is queued again as soon as the claim goes.
  second->ReleaseCalculation();
  RunFrames(1);
  EXPECT_TRUE(second->calculated);
  EXPECT_NE(second->cache->positions[0], before);
}

class SkinnedJobModeTest : public ParticleFixture,
                           public ::testing::WithParamInterface<std::tuple<int, bool, int>> {};

TEST_P(SkinnedJobModeTest, ASkinnedVertexFollowsItsBone) {
  const auto [skinnedMode, onMainThread, workers] = GetParam();
  manager().threadMode = kThreadPerSystem;
  manager().skinnedThreadMode = skinnedMode;
  manager().workerThreads = workers;
  manager().waitForJobsEachFrame = true;
  SkinnedBody b;
  BuildSkinnedBody(b);
  ParticleSimulator* s = MakeSystem([&](ParticleSimulator& p) {
    p.particleCount = 2;
    p.lifetime = 100.0f;
    p.emissionPattern = kPatternBurst;
    p.source = kSourceSkinnedMesh;
    p.attachToSource = true;
    p.skinnedOnMainThread = onMainThread;
    p.skinnedMeshSource.sourceGameObject = b.body;
  });
  WaitReady(*s);
  b.bones[2]->setPosition({5, 2, 0});
  b.bones[2]->setRotation(Quaternion::Euler(0, 0, 90));
  // A job skins into its back array, on a worker or in place; the frame after it ended shows it.
  RunFrames(3);
  const Vector3 want = (b.bones[2]->localToWorldMatrix() * b.bindposes[2]).MultiplyPoint3x4({1, 0, 0});
  EXPECT_NEAR((s->cache->positions[0] - want).magnitude(), 0.0f, 1e-4f);
  EXPECT_NEAR((s->cache->positions[1] - Vector3(0, 1, 0)).magnitude(), 0.0f, 1e-4f);
  const std::vector<ParticleSystem::Particle>& shown = s->engineSystem->particles();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_NEAR((shown[0].position - want).magnitude(), 0.0f, 1e-4f);
  EXPECT_TRUE(s->skinnedMeshSource.vertexUpdateIdle);
}

INSTANTIATE_TEST_SUITE_P(EveryMode, SkinnedJobModeTest,
                         ::testing::Values(std::make_tuple(0, false, 3), std::make_tuple(1, false, 3),
                                           std::make_tuple(2, false, 3), std::make_tuple(0, true, 3),
                                           std::make_tuple(1, false, 0), std::make_tuple(2, false, 0)));

// A skinned mesh target on its bones, or baked by its renderer (no bones): the body moves instead.
class SkinnedTargetJobModeTest : public ParticleFixture,
                                 public ::testing::WithParamInterface<std::tuple<int, int, bool>> {};

TEST_P(SkinnedTargetJobModeTest, AManipulatorsSkinnedTargetFollowsItsBoneThroughAJob) {
  const auto [skinnedMode, workers, baked] = GetParam();
  manager().threadMode = kThreadPerSystem;
  manager().skinnedThreadMode = skinnedMode;
  manager().workerThreads = workers;
  manager().waitForJobsEachFrame = true;
  SkinnedBody b;
  BuildSkinnedBody(b);
  if (baked) b.body->GetComponent<SkinnedMeshRenderer>()->setBones({});
  ParticleSimulator* s = MakeSystem(Steady);
  WaitReady(*s);
  ParticleManipulator& m = ParticleManager::CreateManipulator(Create("Attractor")->transform(), s);
  m.type = kManipulatorProperty;
  m.property.type = kPropertySkinnedMeshTarget;
  m.property.SetSkinnedTargetObject(b.body);
  RunFrames(2);
  const std::vector<Vector3>& target = m.property.skinnedMeshTarget.sourceVertices;
  ASSERT_EQ(target.size(), 2u);
  EXPECT_NEAR((target[0] - Vector3(1, 0, 0)).magnitude(), 0.0f, 1e-4f);
  Vector3 want, other;
  if (baked) {
    b.body->transform()->setPosition({5, 2, 0});
    want = Vector3(6, 2, 0);
    other = Vector3(5, 3, 0);
  } else {
    b.bones[2]->setPosition({5, 2, 0});
    b.bones[2]->setRotation(Quaternion::Euler(0, 0, 90));
    want = (b.bones[2]->localToWorldMatrix() * b.bindposes[2]).MultiplyPoint3x4({1, 0, 0});
    other = Vector3(0, 1, 0);  // on the bone that stayed
  }
  RunFrames(1);
  // Skinned by a job of this frame in every mode, on a worker or in place: the main thread did not skin the
  // target, which takes the job's vertices at its next update.
  EXPECT_NEAR((target[0] - Vector3(1, 0, 0)).magnitude(), 0.0f, 1e-4f);
  RunFrames(1);
  EXPECT_NEAR((target[0] - want).magnitude(), 0.0f, 1e-4f);
  EXPECT_NEAR((target[1] - other).magnitude(), 0.0f, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(EveryMode, SkinnedTargetJobModeTest,
                         ::testing::Combine(::testing::Values(kThreadInline, kThreadPerSystem,
                                                              kThreadOneForAll),
                                            ::testing::Values(0, 3), ::testing::Bool()));

void FourScriptSlots(ParticleSimulator& p) {
  p.particleCount = 4;
  p.lifetime = 10.0f;
  p.source = kSourceScript;
}

TEST_F(GatedJobTest, EditsWhileAJobIsInFlightLandAtTheNextStepInOrderAndEmitReturnsItsSlotAtOnce) {
  ParticleSimulator* s = StartSystem(FourScriptSlots);
  auto gate = GateSteps(*s);
  EXPECT_EQ(s->Emit(Vector3(1, 0, 0), Vector3::zero()), 0);
  ASSERT_TRUE(HoldNextStep(*gate, 2));
  ASSERT_TRUE(s->HasOutstandingWork());
  // Queued: the slots come back at once, in ring order; the writes wait for the next step.
  EXPECT_EQ(s->Emit(Vector3(2, 0, 0), Vector3::zero()), 1);
  EXPECT_EQ(s->Emit(Vector3(3, 0, 0), Vector3::zero()), 2);
  EXPECT_EQ(s->commands.size(), 2);
  ParticleManager::SetParticleCount(*s, 8);  // deferred until the job ends
  EXPECT_EQ(s->particleCount, 4);
  Release(*s, *gate);
  // The count change lands in the late update once the job has ended; the queued emits at the first step
  // on the rebuilt slots.
  for (int f = 0; f < 10 && !s->commands.empty(); ++f) RunFrames(1);
  EXPECT_TRUE(s->commands.empty());
  EXPECT_EQ(s->particleCount, 8);
  ASSERT_EQ(s->cache->count(), 8);
  EXPECT_TRUE(s->cache->Has(1, kSlotInUse));
  EXPECT_NEAR(s->cache->positions[1].x, 2.0f, 1e-4f);
  EXPECT_NEAR(s->cache->positions[2].x, 3.0f, 1e-4f);
}

TEST_F(ParticleDispatchTest, SystemIdsStayWhenEarlierSystemsGoAndAMissingIdGivesNone) {
  ParticleSimulator* first = MakeSystem(Steady, "First");
  ParticleSimulator* second = MakeSystem(Steady, "Second");
  ParticleSimulator* third = MakeSystem(Steady, "Third");
  WaitReady(*third);
  const int firstId = first->systemIndex, thirdId = third->systemIndex;
  EXPECT_NE(firstId, second->systemIndex);
  EXPECT_NE(second->systemIndex, thirdId);
  ParticleManipulator& m = ParticleManager::CreateManipulator(Create("Probe")->transform());
  m.trackParticles = true;
  m.trackingMode = kTrackByList;
  m.enabled = false;  // it acts on no particle: the list keeps what the test put there
  m.AddTrackedParticle(thirdId, 1);
  m.AddTrackedParticle(firstId, 0);
  ParticleManager::DestroySystem(*first);
  RunFrames(1);
  ASSERT_EQ(manager().systems.size(), 2u);  // the third system moved up one place; its id did not
  EXPECT_EQ(third->systemIndex, thirdId);
  EXPECT_EQ(ParticleManager::GetSystemById(thirdId), third);
  EXPECT_EQ(ParticleManager::GetSystemById(firstId), nullptr);
  const std::optional<ParticleData> tracked = m.GetTrackedParticle(0);
  ASSERT_TRUE(tracked.has_value());
  EXPECT_EQ(tracked->systemIndex, thirdId);
  EXPECT_FALSE(m.GetTrackedParticle(1).has_value());  // the destroyed system's particle resolves to none
  EXPECT_EQ(m.GetTrackedParticles().size(), 1u);
  m.KillTrackedParticles();
  EXPECT_TRUE(third->cache->Has(1, kSlotKilled));
  EXPECT_FALSE(second->cache->Has(1, kSlotKilled));
}

TEST_F(ParticleDispatchTest, ASecondManagerHandsOverOnceAndKeepsItsChildSystems) {
  RunFrames(1);
  GameObject* other = Create("Other Manager");
  GameObject* child = Create("Child");
  child->transform()->SetParent(other->transform(), false);
  other->AddComponent<ParticleManager>();
  RunFrames(5);
  EXPECT_EQ(ParticleManager::Instance.get(), &manager());
  EXPECT_EQ(log().Count(LogType::Warning, particle_config::kSecondManager), 1);
  EXPECT_EQ(child->transform()->parent(), nullptr);
  EXPECT_TRUE(static_cast<bool>(Ref<GameObject>(child)));
}

TEST_F(ParticleDispatchTest, APausedSystemStillGetsItsTurbulenceJobInBothJobModes) {
  manager().workerThreads = 2;
  manager().waitForJobsEachFrame = true;
  ParticleSimulator* s = MakeSystem([](ParticleSimulator& p) {
    Steady(p);
    p.lifetime = 50.0f;
    p.emissionPattern = kPatternBurst;
    p.turbulenceType = kTurbulencePerlin;
    p.turbulenceStrength = 5.0f;
  });
  WaitReady(*s);
  RunFrames(3);
  for (const int mode : {kThreadPerSystem, kThreadOneForAll}) {
    manager().turbulenceThreadMode = mode;
    RunFrames(1);
    s->paused = true;
    const Vector3 position = s->cache->positions[0], velocity = s->cache->velocities[0];
    RunFrames(3);
    EXPECT_EQ(s->cache->positions[0], position) << mode;  // no step runs while paused
    EXPECT_NE(s->cache->velocities[0], velocity) << mode;
    s->paused = false;
  }
}

TEST_F(ParticleDispatchTest, AGlobalManipulatorThatHandsOutTargetsPutsTheSystemsItReachesInTheSharedJob) {
  manager().threadMode = kThreadPerSystem;
  ParticleSimulator* s = MakeSystem(Steady);
  WaitReady(*s);
  ParticleManipulator& plain = ParticleManager::CreateManipulator(Create("Plain")->transform());
  RunFrames(1);
  EXPECT_EQ(s->threadMode, kThreadInline);
  plain.type = kManipulatorProperty;
  plain.property.type = kPropertyTargets;
  RunFrames(1);
  EXPECT_EQ(s->threadMode, kThreadGroups);
}

TEST_F(GatedJobTest, ADestroyWhileAJobIsInFlightWaitsForTheJob) {
  ParticleSimulator* s = StartSystem([](ParticleSimulator& p) {
    Steady(p);
    p.emissionPattern = kPatternBurst;
  });
  auto gate = GateSteps(*s);
  ASSERT_TRUE(HoldNextStep(*gate));
  const Ref<GameObject> object(s->gameObject());
  ParticleManager::DestroySystem(*s);
  RunFrames(1);
  EXPECT_TRUE(static_cast<bool>(object));  // the job still works on it
  gate->Open();
  manager().WaitForJobs();
  RunFrames(1);
  EXPECT_FALSE(static_cast<bool>(object));
}

TEST_F(GatedJobTest, TheEngineTakesASystemOrItsSceneDownOnlyOnceAJobStillRunningHasEnded) {
  struct Case {
    const char* what;
    // Takes the system (or the whole scene) down with its step still held at the gate.
    std::function<void(ParticleSimulator&)> takeDown;
  };
  // The teardown last: the fixture's manager goes with it.
  const Case cases[] = {
      {"a destroy of the system's object",
       [](ParticleSimulator& s) { Object::DestroyImmediate(s.gameObject()); }},
      {"the engine's teardown", [this](ParticleSimulator&) { RestartEngine(); }},
  };
  for (const Case& c : cases) {
    ParticleSimulator* s = StartSystem(Steady);
    auto gate = GateSteps(*s);
    // Past the gate the held step reads handles of the manager and of its own system, as an event chain
    // that emits elsewhere does.
    auto sawLive = std::make_shared<std::atomic<int>>(-1);
    const Ref<ParticleSimulator> self(s);
    s->events[0].OnEvent += ParticleEventHandler(
        [sawLive, self](ParticleData&) { sawLive->store(ParticleManager::Instance && self ? 1 : 0); });
    ASSERT_TRUE(HoldNextStep(*gate)) << c.what;
    std::thread opener([gate] {
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      gate->Open();
    });
    c.takeDown(*s);
    opener.join();
    EXPECT_EQ(sawLive->load(), 1) << c.what;
  }
}

TEST_F(GatedJobTest, EventEntriesAndFrozenFlagsWhileAJobIsInFlightLeaveTheRunningStepAlone) {
  ParticleSimulator* s = StartSystem(FourScriptSlots);
  ParticleSimulator* target = MakeSystem(Steady, "Target");
  WaitReady(*target);
  for (int k = 0; k < 2; ++k) s->Emit(Vector3(static_cast<float>(k), 0, 0), Vector3::zero());
  s->SetParticleFrozen(1, true);  // idle: at once
  RunFrames(1);                   // a finished step with the flag
  auto gate = GateSteps(*s);
  ParticleEventSettings& emitting = ParticleManager::AddEvent(*s);
  emitting.eventType = kEventDeath;
  emitting.target = target;
  ASSERT_TRUE(HoldNextStep(*gate));
  // The preparation of the held frame made the system a sender of its target.
  ASSERT_EQ(target->eventSenders.size(), 1u);
  ParticleEventSettings& added = ParticleManager::AddEvent(*s);
  added.eventType = kEventCollision;
  ParticleManager::RemoveEvent(1, *s);
  EXPECT_EQ(s->events.size(), 2u);  // the step still walks them
  EXPECT_EQ(s->EventEntryCount(), 2);
  EXPECT_EQ(target->eventSenders.size(), 1u);
  // The flags as the last finished step left them.
  EXPECT_TRUE(s->IsParticleFrozen(1));
  EXPECT_FALSE(s->IsParticleFrozen(0));
  Release(*s, *gate);  // removes the gate's entry (after the two waiting edits)
  RunFrames(1);
  ASSERT_EQ(s->events.size(), 1u);
  EXPECT_EQ(s->events[0].eventType, kEventCollision);
  EXPECT_TRUE(target->eventSenders.empty());
  EXPECT_FALSE(s->HasDeferredEdits());
  EXPECT_TRUE(s->IsParticleFrozen(1));
}

TEST_F(GatedJobTest, AJobWhoseSystemRecordIsStillQueuedRunsInARecordOfItsOwnThatGoesWhenItEnds) {
  ParticleManager& m = manager();
  m.threadMode = kThreadPerSystem;
  m.workerThreads = 1;  // the two turbulence jobs of the system run one after the other
  m.waitForJobsEachFrame = true;
  ParticleSimulator* s = MakeSystem([](ParticleSimulator& p) {
    Steady(p);
    p.turbulenceType = kTurbulenceSimplex;
    p.turbulenceStrength = 2.0f;
  });
  WaitReady(*s);
  RunFrames(2);
  // The worker waits at the gate, so the system's turbulence job stays in the queue.
  Gate gate;
  m.pool().Queue([&gate] { gate.Wait(); });
  ASSERT_TRUE(gate.AwaitHeld());
  m.QueueTurbulenceJob(*s);
  std::int64_t fallback = 0;
  {
    const HeapAllocationCount count;
    m.QueueTurbulenceJob(*s);  // the system's record is taken: one made for this run
    fallback = count.count();
  }
  EXPECT_EQ(fallback, 1);
  EXPECT_EQ(m.JobsInFlight(), 2);
  gate.Open();
  m.WaitForJobs();
  EXPECT_EQ(m.JobsInFlight(), 0);
  EXPECT_FALSE(s->HasOutstandingWork());
  // The system's own record is free again.
  std::int64_t again = 0;
  {
    const HeapAllocationCount count;
    m.QueueTurbulenceJob(*s);
    m.WaitForJobs();
    again = count.count();
  }
  EXPECT_EQ(again, 0);
  EXPECT_FALSE(s->HasOutstandingWork());
}

TEST_F(GatedJobTest, FramesBesideAGroupJobThatOutlivesThemAllocateNothing) {
  if (WorkerPool::ProcessorCount() < 3) GTEST_SKIP() << "two worker groups need three processors";
  manager().maxThreads = 2;  // two worker groups on any larger machine
  std::vector<ParticleSimulator*> systems{StartSystem(Steady, kThreadGroups)};
  for (int k = 0; k < 4; ++k) systems.push_back(MakeSystem(Steady, "Other"));
  for (ParticleSimulator* s : systems) WaitReady(*s);
  while (manager().dispatchCounter <= ParticleManager::WarmUpFrames) RunFrames(1);
  ASSERT_EQ(manager().LastGroupSizes().size(), 2u);
  auto gate = GateSteps(*systems[0]);
  ASSERT_TRUE(HoldNextStep(*gate));
  // Each frame's other jobs end before the next frame, as on an unloaded machine (on a loaded one they can
  // outlive their frame too, and the frames then take one more record once).
  auto frameBesideTheHeldJob = [&] {
    RunFrames(1);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (manager().JobsInFlight() > 1 && std::chrono::steady_clock::now() < until)
      std::this_thread::yield();
    return manager().JobsInFlight() == 1;
  };
  for (int k = 0; k < 3; ++k) ASSERT_TRUE(frameBesideTheHeldJob());
  // The held group keeps its record; the frames go on taking the kept records of the others.
  std::int64_t allocations = 0;
  bool othersEnded = true;
  {
    const HeapAllocationCount frames;
    for (int k = 0; k < 20; ++k) othersEnded = frameBesideTheHeldJob() && othersEnded;
    allocations = frames.count();
  }
  EXPECT_TRUE(othersEnded);
  EXPECT_EQ(allocations, 0);
  EXPECT_TRUE(systems[0]->HasOutstandingWork());
  Release(*systems[0], *gate);
  RunFrames(1);
  for (ParticleSimulator* s : systems) EXPECT_FALSE(s->HasOutstandingWork());
}

// A step held at the gate goes on to raise a static event, and a job of the system queues an edit of it,
// while the main thread runs the next frame: the listener flags and the frame counter the workers read are
// written by that frame meanwhile (a data race under ThreadSanitizer if they were plain fields).
TEST_F(GatedJobTest, TheListenerFlagsAndTheFrameCounterAreReadByJobsWhileTheNextFrameWritesThem) {
  ParticleSimulator* s = StartSystem(FourScriptSlots);
  s->Emit(Vector3(1, 0, 0), Vector3::zero());
  RunFrames(1);
  std::atomic<int> heard{0};
  const ParticleEventHandler listener([&heard](ParticleData&) { ++heard; });
  ParticleManager::ParticleTimeElapsed += listener;
  auto gate = GateSteps(*s);
  // Past the gate the held step raises the static event as well.
  ParticleManager::GetEvent(0, *s)->broadcast = true;
  ASSERT_TRUE(HoldNextStep(*gate, 2));
  auto jobGate = std::make_shared<Gate>();
  s->QueueOwnJob(
      [jobGate](ParticleSimulator& sys) {
        jobGate->Wait();
        sys.EditOrQueue([](ParticleSimulator& edited) { edited.emitLifetime = 3.0f; });
      },
      "an edit from a job");
  ASSERT_TRUE(jobGate->AwaitHeld());
  gate->Open();
  jobGate->Open();
  RunFrames(1);
  manager().WaitForJobs();
  EXPECT_GT(heard.load(), 0);
  ParticleManager::ParticleTimeElapsed -= listener;
  Release(*s, *gate);
  for (int f = 0; f < 5 && !s->commands.empty(); ++f) RunFrames(1);
  EXPECT_EQ(s->emitLifetime, 3.0f);
}

// A script between the dispatch and the collection point edits a system calculated by a job and reads it
// back. Whether the job ended before the script ran or only after, the script sees the same: the edits wait
// for the system's next step and the reads give the step before the dispatch.
TEST_F(GatedJobTest, WhatAScriptSeesOfAJobsSystemDoesNotDependOnWhenTheJobEnds) {
  struct Seen {
    Vector3 inFrame, afterFrame, afterNextStep;
    int entriesInFrame = 0, entriesAfterFrame = 0;
    bool frozenInFrame = false, frozenAfterNextStep = false;
    bool operator==(const Seen&) const = default;
  };
  auto run = [this](int threadMode, bool endsEarly) {
    ParticleSimulator* s = StartSystem(FourScriptSlots, threadMode);
    s->Emit(Vector3(1, 0, 0), Vector3::zero());
    RunFrames(1);
    auto gate = GateSteps(*s);
    if (endsEarly) gate->Open();
    Seen seen;
    bool armed = true;
    ScriptProbe* probe = Create("Script")->AddComponent<ScriptProbe>();
    probe->action = [&] {
      if (!std::exchange(armed, false)) return;
      if (endsEarly)
        while (s->HasOutstandingWork()) std::this_thread::yield();
      else
        EXPECT_TRUE(gate->AwaitHeld());
      s->SetParticlePosition(0, Vector3(5, 0, 0));
      s->SetParticleFrozen(0, true);
      ParticleManager::AddEvent(*s);
      seen.inFrame = s->GetParticlePosition(0);
      seen.frozenInFrame = s->IsParticleFrozen(0);
      seen.entriesInFrame = static_cast<int>(s->events.size());
      if (!endsEarly) {
        gate->Open();
        while (s->HasOutstandingWork()) std::this_thread::yield();
      }
    };
    RunFrames(1);
    seen.afterFrame = s->GetParticlePosition(0);
    seen.entriesAfterFrame = static_cast<int>(s->events.size());
    manager().waitForJobsEachFrame = true;
    RunFrames(1);
    seen.afterNextStep = s->GetParticlePosition(0);
    seen.frozenAfterNextStep = s->IsParticleFrozen(0);
    probe->action = nullptr;
    return seen;
  };
  for (int threadMode : {kThreadPerSystem, kThreadOneForAll, kThreadGroups}) {
    SCOPED_TRACE(threadMode);
    const Seen early = run(threadMode, true);
    const Seen late = run(threadMode, false);
    EXPECT_TRUE(early == late);
    EXPECT_NEAR(late.inFrame.x, 1.0f, 1e-4f);
    EXPECT_FALSE(late.frozenInFrame);
    EXPECT_EQ(late.entriesInFrame, 1);
    EXPECT_EQ(late.entriesAfterFrame, 2);
    EXPECT_NEAR(late.afterNextStep.x, 5.0f, 1e-4f);
    EXPECT_TRUE(late.frozenAfterNextStep);
  }
}

TEST_F(GatedJobTest, ASystemWhoseEditsWaitIsNotCalculatedFromAnEarlierPreparation) {
  ParticleSimulator* s = StartSystem(Steady);
  WaitReady(*MakeSystem(Steady, "Other"));  // keeps the dispatch running
  auto gate = GateSteps(*s);
  ASSERT_TRUE(HoldNextStep(*gate));
  ParticleManager::SetParticleCount(*s, 8);  // waits for the job
  Release(*s, *gate);
  ASSERT_TRUE(s->prepared);  // left from the frame that queued the held step
  const float step = s->calcDeltaTime;
  ASSERT_GT(step, 0.0f);
  // The frame leaves the system out (the count change lands in its late update) instead of calculating it
  // again from the old preparation, which would run a step of no time.
  RunFrames(1);
  EXPECT_EQ(s->calcDeltaTime, step);
  EXPECT_EQ(s->particleCount, 8);
  manager().WaitForJobs();  // the cache rebuild the count change queued ends before the scene goes
}

TEST_F(GatedJobTest, AClearWhileAJobIsInFlightWaitsForTheJob) {
  ParticleSimulator* s = StartSystem(Steady);
  auto gate = GateSteps(*s);
  ASSERT_TRUE(HoldNextStep(*gate));
  ParticleManager::ClearSystem(*s);
  EXPECT_EQ(s->particles.size(), 16u);  // the job still writes them
  EXPECT_TRUE(s->cache);
  Release(*s, *gate);
  RunFrames(1);
  EXPECT_TRUE(s->particles.empty());
  EXPECT_FALSE(s->cache);
}

TEST_F(GatedJobTest, SlotSettersWhileAJobIsInFlightLeaveTheCacheAloneAndLandAtTheNextStep) {
  ParticleSimulator* s = StartSystem(FourScriptSlots);
  Transform* space = Create("Space")->transform();
  space->setPosition({10, 0, 0});
  ParticleManipulator& m = ParticleManager::CreateManipulator(Create("Target")->transform(), s);
  for (int k = 0; k < 3; ++k) s->Emit(Vector3(static_cast<float>(k + 1), 0, 0), Vector3::zero());
  RunFrames(1);
  ASSERT_TRUE(s->SetParticleTarget(2, m));  // idle: at once
  EXPECT_NE(s->cache->assignedTransformIds[2], 0);
  auto gate = GateSteps(*s);
  ASSERT_TRUE(HoldNextStep(*gate));
  // The last finished position, moved.
  EXPECT_NEAR((s->TranslateParticle(0, {0, 1, 0}) - Vector3(1, 1, 0)).magnitude(), 0.0f, 1e-2f);
  s->SetParticlePositionFromLocal(1, *space, {0, 2, 0});
  s->SetParticlePositionToLocal(2, *space, {10, 0, 3});
  EXPECT_TRUE(s->SetParticleTarget(0, m));
  s->ClearParticleTarget(2);
  EXPECT_NEAR((s->GetParticlePosition(1) - Vector3(2, 0, 0)).magnitude(), 0.0f, 1e-2f);
  // A revival of the slots is no job beside the held step either: it waits with the edits.
  const int jobs = manager().JobsInFlight();
  ParticleManager::RestartSlots(*s, true);
  EXPECT_EQ(manager().JobsInFlight(), jobs);
  EXPECT_EQ(s->commands.size(), 6);
  EXPECT_NEAR((s->cache->positions[0] - Vector3(1, 0, 0)).magnitude(), 0.0f, 1e-2f);
  EXPECT_EQ(s->cache->assignedTransformIds[0], 0);
  // The slot check reads no cache either.
  EXPECT_THROW(s->TranslateParticle(4, {0, 1, 0}), std::out_of_range);
  EXPECT_THROW(s->ClearParticleTarget(-1), std::out_of_range);
  Release(*s, *gate);
  RunFrames(2);
  EXPECT_TRUE(s->commands.empty());
  // The slots stand still but for the steps' rounding.
  EXPECT_NEAR((s->cache->positions[0] - Vector3(1, 1, 0)).magnitude(), 0.0f, 1e-2f);
  EXPECT_NEAR((s->cache->positions[1] - Vector3(10, 2, 0)).magnitude(), 0.0f, 1e-2f);
  EXPECT_NEAR((s->cache->positions[2] - Vector3(0, 0, 3)).magnitude(), 0.0f, 1e-2f);
  EXPECT_EQ(s->cache->assignedTransformIds[0], m.transformSnapshot.transform->GetInstanceID());
  EXPECT_EQ(s->cache->assignedTransformIds[2], 0);
}

// Run under ThreadSanitizer: every setter of the main thread beside steps that run on the workers.
TEST_F(GatedJobTest, SettersFromTheMainThreadNeverTouchARunningStep) {
  ParticleSimulator* s = StartSystem([](ParticleSimulator& p) {
    Steady(p);
    p.clearOnStop = true;
  });
  Transform* space = Create("Space")->transform();
  ParticleManipulator& m = ParticleManager::CreateManipulator(Create("Target")->transform(), s);
  m.radius = 100.0f;
  manager().waitForJobsEachFrame = false;
  for (int frame = 0; frame < 40; ++frame) {
    RunFrames(1);
    const int p = frame % s->particleCount;
    s->TranslateParticle(p, {0, 0.01f, 0});
    s->SetParticlePosition(p, s->GetParticlePosition(p));
    s->SetParticlePositionFromLocal(p, *space, {0, 1, 0});
    s->SetParticlePositionToLocal(p, *space, {0, 1, 0});
    s->SetParticleTarget(p, m);
    s->ClearParticleTarget(p);
    s->SetParticleFrozen(p, false);
    EXPECT_FALSE(s->IsParticleFrozen(p));
    ParticleManager::AddEvent(*s).eventType = kEventDeath;
    ParticleManager::RemoveEvent(-1, *s);
    ParticleManager::RestartSlots(*s, true);
    if (frame % 8 == 0) ParticleManager::QueueEmissionSchedule(*s, s->lifetime);
    ParticleManager::ResetParticles(*s, Vector3::zero());
    ParticleManager::FillScatterOffsets(*s);
    ParticleSimulator::SetAllColorsAtTime(*s, 0.5f);
    ParticleManager::SetEmit(*s, false);
    ParticleManager::SetEmit(*s, true);
    EXPECT_TRUE(ParticleManager::GetParticlesInManipulator(0, *s));
    ParticleManipulator::GetParticleData(s->systemIndex, 0);
  }
  manager().WaitForJobs();
  manager().waitForJobsEachFrame = true;
  RunFrames(2);
  EXPECT_TRUE(s->commands.empty());
  EXPECT_FALSE(s->HasOutstandingWork());
  EXPECT_TRUE(s->events.empty());
}

TEST_F(GatedJobTest, AnEmissionSwitchWhileAJobIsInFlightLandsAtTheNextStepAndSwitchesOnce) {
  ParticleSimulator* s = StartSystem(
      [](ParticleSimulator& p) {
        Steady(p);
        p.clearOnStop = true;
      },
      kThreadPerSystem, 3);
  const float started = s->startTime;
  {
    auto gate = GateSteps(*s);
    ASSERT_TRUE(HoldNextStep(*gate));
    ParticleManager::SetEmit(*s, true);
    EXPECT_EQ(s->startTime, started);  // the step's fields wait for its next step
    EXPECT_EQ(s->commands.size(), 1);
    EXPECT_TRUE(s->gameObject()->activeSelf());
    Release(*s, *gate);
  }
  RunFrames(1);
  EXPECT_TRUE(s->commands.empty());
  EXPECT_GT(s->startTime, started);
  for (int i = 0; i < s->cache->count(); ++i) EXPECT_TRUE(s->cache->Has(i, kSlotEmitted)) << i;

  auto gate = GateSteps(*s);
  ASSERT_TRUE(HoldNextStep(*gate));
  const float stopped = s->stopTime;
  ParticleManager::SetEmit(*s, false);
  EXPECT_TRUE(s->emit);
  EXPECT_TRUE(s->emitState);
  EXPECT_EQ(s->stopTime, stopped);
  EXPECT_EQ(s->commands.size(), 1);  // the switch, with its clear
  Release(*s, *gate);
  // The setting written again before the switch has landed switches nothing a second time.
  s->emit = false;
  EXPECT_FALSE(s->ApplySettingChanges());
  EXPECT_EQ(s->commands.size(), 1);
  RunFrames(1);
  EXPECT_TRUE(s->commands.empty());
  EXPECT_FALSE(s->emit);
  EXPECT_FALSE(s->emitState);
  EXPECT_GT(s->stopTime, stopped);
  EXPECT_FALSE(s->active);
  // Cleared in the step, and the engine shows the cleared particles.
  const std::vector<ParticleSystem::Particle>& shown = s->engineSystem->particles();
  ASSERT_EQ(shown.size(), 16u);
  for (size_t i = 0; i < shown.size(); ++i) EXPECT_EQ(shown[i].startSize, 0.0f) << i;
  EXPECT_TRUE(s->ApplySettingChanges());
  EXPECT_TRUE(s->commands.empty());
}

TEST_F(GatedJobTest, ParticlesInAManipulatorWhileAJobIsInFlightComeFromTheLastFinishedStep) {
  ParticleSimulator* s = StartSystem(Steady, kThreadPerSystem, 3);
  ParticleManipulator& local = ParticleManager::CreateManipulator(Create("Local")->transform(), s);
  local.radius = 1000.0f;
  RunFrames(1);
  const auto idle = ParticleManager::GetParticlesInManipulator(0, *s);
  ASSERT_TRUE(idle);
  ASSERT_FALSE(idle->empty());
  auto gate = GateSteps(*s);
  ASSERT_TRUE(HoldNextStep(*gate));
  // The held step has moved the slot whose event holds it: the answers are the published positions.
  const std::vector<Vector3> finished = *s->PublishedPositions();
  const std::vector<ParticleSystem::Particle> shown = s->engineSystem->particles();
  const auto held = ParticleManager::GetParticlesInManipulator(0, *s);
  ASSERT_TRUE(held);
  const Vector3 centre = local.transformSnapshot.position;
  const auto inside =
      std::count_if(finished.begin(), finished.end(), [&](Vector3 p) { return local.Contains(p, centre); });
  ASSERT_GT(inside, 0);
  EXPECT_EQ(static_cast<std::ptrdiff_t>(held->size()), inside);
  for (const ParticleData& d : *held) {
    const auto k = static_cast<size_t>(d.index);
    ASSERT_LT(k, finished.size());
    EXPECT_EQ(d.position, finished[k]) << d.index;
    EXPECT_EQ(d.color, shown[k].startColor) << d.index;
    EXPECT_EQ(d.systemIndex, s->systemIndex);
  }
  EXPECT_FALSE(ParticleManager::GetParticlesInManipulator(1, *s));
  // So does a slot's data asked by index.
  for (size_t k = 0; k < finished.size(); ++k) {
    const auto d = ParticleManipulator::GetParticleData(s->systemIndex, static_cast<int>(k));
    ASSERT_TRUE(d) << k;
    EXPECT_EQ(d->position, finished[k]) << k;
    EXPECT_EQ(d->color, shown[k].startColor) << k;
  }
  EXPECT_FALSE(ParticleManipulator::GetParticleData(s->systemIndex, static_cast<int>(finished.size())));
  Release(*s, *gate);
  RunFrames(1);
  EXPECT_TRUE(ParticleManager::GetParticlesInManipulator(0, *s));
}

TEST_F(GatedJobTest, EditsQueuedWhileAJobIsInFlightAllocateNothingOnceTheQueueHasHeldAsMany) {
  ParticleSimulator* s = StartSystem(FourScriptSlots);
  auto edits = [s] {
    s->Emit(Vector3(1, 0, 0), Vector3::zero());
    s->EmitInVolume(2, Vector3::zero(), Vector3::one(), Vector3::zero(), Vector3::up(),
                    Color32(255, 0, 0, 255));
    s->TranslateParticle(0, {0, 0.1f, 0});
    s->KillParticle(1);
    ParticleSimulator::SetAllSizes(*s, 0.5f);
  };
  std::int64_t allocations = -1;
  for (int round = 0; round < 2; ++round) {
    auto gate = GateSteps(*s);
    s->Emit(Vector3::zero(), Vector3::zero());  // a particle whose time event holds the step
    ASSERT_TRUE(HoldNextStep(*gate, 2));
    {
      const HeapAllocationCount count;
      edits();
      allocations = count.count();
    }
    EXPECT_EQ(s->commands.size(), 5);
    Release(*s, *gate);
    RunFrames(1);
    EXPECT_TRUE(s->commands.empty());
  }
  EXPECT_EQ(allocations, 0);  // the second round's
}

TEST_F(GatedJobTest, EventEntriesEditedByAHandlerInAJobLandOnceThatJobHasEnded) {
  ParticleSimulator* source = StartSystem(Steady);
  ParticleSimulator* target = MakeSystem(Steady, "Target");
  WaitReady(*target);
  manager().waitForJobsEachFrame = false;
  auto gate = std::make_shared<Gate>();
  ParticleEventSettings& timed = ParticleManager::AddEvent(*source);
  timed.eventType = kEventTime;
  timed.sendMode = kSendListeners;
  timed.interval = 0.0f;
  // Once, in the source's step on a worker: entries of both systems added, one filled after a wait, and the
  // handler's own entry removed.
  timed.OnEvent += ParticleEventHandler([gate, source, target, done = false](ParticleData&) mutable {
    if (std::exchange(done, true)) return;
    ParticleEventSettings& added = ParticleManager::AddEvent(*target);
    ParticleManager::AddEvent(*source).eventType = kEventDeath;
    gate->Wait();
    added.eventType = kEventCollision;
    ParticleManager::RemoveEvent(0, *source);
  });
  ASSERT_TRUE(HoldNextStep(*gate));
  EXPECT_TRUE(target->events.empty());
  EXPECT_EQ(source->events.size(), 1u);
  EXPECT_EQ(target->EventEntryCount(), 1);
  // The target goes on stepping meanwhile; its entry waits for the source's job.
  RunFrames(2);
  EXPECT_TRUE(target->events.empty());
  EXPECT_FALSE(target->HasDeferredEdits());
  gate->Open();
  manager().WaitForJobs();
  manager().waitForJobsEachFrame = true;
  RunFrames(1);
  ASSERT_EQ(target->events.size(), 1u);
  EXPECT_EQ(target->events[0].eventType, kEventCollision);
  ASSERT_EQ(source->events.size(), 1u);
  EXPECT_EQ(source->events[0].eventType, kEventDeath);
  EXPECT_FALSE(source->HasDeferredEdits());
  EXPECT_FALSE(target->HasDeferredEdits());
}

}  // namespace
}  // namespace trackway::testing
