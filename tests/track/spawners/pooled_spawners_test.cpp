// Pooled scatter copies and their impacts on the small track level; pooled effects and particle hooks fed
// by particle events, also from worker threads.
#include <gtest/gtest.h>

#include <thread>

#include "flow/run/game_state.h"
#include "particles/particle_data.h"
#include "particles/particle_event_settings.h"
#include "particles/particle_manager.h"
#include "particles/particle_simulator.h"
#include "platform/anim/animator.h"
#include "platform/physics/primitive_colliders.h"
#include "platform/render/particle_system.h"
#include "platform/render/renderer.h"
#include "track/spawners/pooled_spawners.h"
#include "track/track_level.h"
#include "track/visuals/particle_hooks.h"

namespace trackway::testing {
namespace {

// Both helpers fill in an object's fields while it is inactive and activate it last, so enabling
// code runs on the final settings. Each then steps frames itself, which count towards any timer a
// test reads afterwards.
class PooledSpawnersTest : public TrackLevel {
 protected:
  void SetUp() override {
    LoadLevel();
    RunFrames(1);
  }
  // A system on its own object with one listening event entry (when withEvent).
  ParticleSimulator* MakeSystem(const char* name, int count, bool withEvent = true) {
    GameObject* go = Create(name);
    go->SetActive(false);
    go->AddComponent<ParticleSystem>()->setSimulationSpace(ParticleSystemSimulationSpace::World);
    go->AddComponent<ParticleSystemRenderer>();
    auto* s = go->AddComponent<ParticleSimulator>();
    s->source = kSourceTransform;
    s->sourceTransform = go->transform();
    s->particleCount = count;
    s->lifetime = 5.0f;
    // With emission off, a test's own Invoke calls are what drive the events, and a pooled copy
    // later found with emit set must have been started by its spawner.
    s->emit = false;
    if (withEvent) ParticleManager::AddEvent(*s).sendMode = kSendListeners;
    go->SetActive(true);
    RunFrames(3);
    return s;
  }
  PooledScatterSpawner* Scatter(int poolSize, float spacing, float step) {
    GameObject* prefab = Create("Rock");
    prefab->SetActive(false);
    GameObject* go = Create("Scatter");
    go->SetActive(false);
    auto* spawner = go->AddComponent<PooledScatterSpawner>();
    spawner->Prefab = prefab;
    spawner->PoolSize = poolSize;
    spawner->Spacing = spacing;
    spawner->Step = step;
    go->SetActive(true);
    RunFrames(1);
    return spawner;
  }
};

TEST_F(PooledSpawnersTest, ALinedUpPoolHangsUnderTheRunnerByIndexAndAScatteredOneWithinItsRange) {
  // With 15 copies 2 apart, index 7 lands at x = 2 * 7 - 14 = 0, so the row is centred on the
  // runner. In z it climbs by Step from 110 to 180.
  PooledScatterSpawner* lined = Scatter(15, 2.0f, 5.0f);
  ASSERT_EQ(lined->Pool.size(), 15u);
  for (int i = 0; i < 15; ++i) {
    Transform* t = lined->Pool[static_cast<size_t>(i)]->transform();
    EXPECT_EQ(t->parent(), runner()->transform());
    EXPECT_EQ(t->localPosition(), Vector3(2.0f * i - 14.0f, -2.0f, 5.0f * i + 110.0f)) << i;
    EXPECT_FALSE(t->gameObject()->activeSelf());
  }
  // A spacing of 0 selects the scattered layout: x stays 0 and z is a whole number from 100 to
  // 179, so only bounds can be checked.
  PooledScatterSpawner* scattered = Scatter(20, 0.0f, 5.0f);
  for (const auto& c : scattered->Pool) {
    const Vector3 p = c->transform()->localPosition();
    EXPECT_EQ(p.x, 0.0f);
    EXPECT_EQ(p.y, -2.0f);
    EXPECT_GE(p.z, 100.0f);
    EXPECT_LE(p.z, 179.0f);
    EXPECT_EQ(p.z, std::floor(p.z));
  }
}

TEST_F(PooledSpawnersTest, APoolReleasesOnlyWhileRunningAndItsLastCopyOnceUntilAReset) {
  // The state is set before the spawner exists, because Scatter already runs a frame and a running
  // state could release a copy in it.
  state()->State = GameState::kReady;
  PooledScatterSpawner* spawner = Scatter(3, 1.0f, 5.0f);
  RunSeconds(3.0f);
  EXPECT_EQ(spawner->Pool.size(), 3u);
  EXPECT_FLOAT_EQ(spawner->Timer, PooledScatterSpawner::kFirstRelease);
  state()->State = GameState::kRunning;
  RunFrames(1);
  ASSERT_EQ(spawner->Pool.size(), 2u);
  EXPECT_GE(spawner->Timer, 0.5f);
  EXPECT_LE(spawner->Timer, 2.5f);
  // Two copies remain, and each wait is at most 2.5, so both are gone after 5 seconds at the
  // latest; 6 leaves a margin.
  RunSeconds(6.0f);
  EXPECT_TRUE(spawner->Pool.empty());
  EXPECT_LE(spawner->Timer, 0.0f);  // the last release renews nothing
  spawner->ResetState(false);
  EXPECT_EQ(spawner->Pool.size(), 3u);
  EXPECT_FALSE(spawner->gameObject()->activeSelf());
}

TEST_F(PooledSpawnersTest, AnImpactPinsByItsScaleAndAGroundHitAtTheOriginStillCounts) {
  // The pin sits 3.6 below the height hit for scales 1 and 2, but 1.8 below it for 0.5, so the
  // offset is not proportional to the scale. The third case gives 3.6 - 3.6 = 0, a pin at the
  // origin, which must not be mistaken for having no hit.
  struct Case {
    float scale, ground, pinY;
  };
  // The ground's top is `ground`; the probe starts at 0 and looks up.
  for (const Case c :
       {Case{2.0f, 2.0f, 2.0f - 3.6f}, Case{0.5f, 2.0f, 2.0f - 1.8f}, Case{1.0f, 3.6f, 0.0f}}) {
    SCOPED_TRACE(c.scale);
    GameObject* ground = Create("Roof");
    ground->setLayer(LayerMask::NameToLayer("Ground"));
    // The box is 1 high and centred 0.5 above c.ground, so its lower face lies at c.ground, which
    // is where a ray going up from 0 meets it.
    ground->transform()->setPosition(Vector3(0, c.ground + 0.5f, 0));
    ground->AddComponent<BoxCollider>()->setSize({4, 1, 4});
    GameObject* go = Create("Impact");
    go->transform()->setPosition(Vector3::zero());
    go->transform()->setLocalScale(Vector3(c.scale, 1, 1));
    GameObject* probe = Create("Probe");
    probe->transform()->SetParent(go->transform(), false);
    GameObject* mark = Create("Mark");
    auto* markRenderer = mark->AddComponent<MeshRenderer>();
    markRenderer->setEnabled(false);
    GameObject* hitObject = Create("Hit");
    hitObject->SetActive(false);
    // Held through a Ref because the reset below ends in the component's destruction: the Ref then
    // tests false, where a raw pointer would dangle.
    Ref<RaycastImpact> impact(go->AddComponent<RaycastImpact>());
    impact->Probe = probe;
    impact->Mark = markRenderer;
    impact->ImpactObject = hitObject;
    RunFrames(1);
    probe->transform()->setPosition(Vector3::zero());
    RunSeconds(0.9f);
    EXPECT_FALSE(impact->HasHit);  // the first ray waits a second
    RunSeconds(0.3f);
    ASSERT_TRUE(impact->HasHit);
    EXPECT_NEAR(impact->PinPosition.y, c.pinY, 1e-4f);
    EXPECT_EQ(impact->PinPosition.x, 0.0f);
    EXPECT_TRUE(markRenderer->enabled());
    EXPECT_TRUE(hitObject->activeSelf());
    // Moving the probe away shows that the pin is applied again on later frames, not just once at
    // the hit.
    probe->transform()->setPosition(Vector3(5, 5, 5));
    RunFrames(1);
    EXPECT_EQ(probe->transform()->position(), impact->PinPosition);
    impact->ResetState(false);
    RunFrames(1);
    EXPECT_FALSE(impact);
    // The roof must go before the next case: one left at 2 would stop the ray ahead of the third
    // case's roof at 3.6.
    Object::DestroyImmediate(ground);
  }
}

TEST_F(PooledSpawnersTest, EventsFromTwoWorkerThreadsStartThePooledEffectsInTurnInOneUpdate) {
  ParticleSimulator* source = MakeSystem("Source", 4);
  ParticleSimulator* effect = MakeSystem("Spark", 2, false);
  GameObject* go = Create("Spawner");
  go->SetActive(false);
  auto* spawner = go->AddComponent<PooledSpawner>();
  spawner->Source = source;
  spawner->Prefab = effect->gameObject();
  go->SetActive(true);
  RunFrames(1);
  ASSERT_EQ(spawner->Pool.size(), 10u);
  ParticleEventSettings* settings = ParticleManager::GetEvent(0, *source);
  ASSERT_EQ(settings->OnEvent.count(), 1);
  // One thread raises the even k and the other the odd, six each, so all twelve x positions differ
  // and a lost or doubled event would show.
  auto raise = [settings](int first) {
    for (int k = first; k < 12; k += 2) {
      ParticleData d;
      d.position = Vector3(static_cast<float>(k), 1, 0);
      settings->OnEvent.Invoke(d);
    }
  };
  std::thread a(raise, 0), b(raise, 1);
  a.join();
  b.join();
  // The interleaving of the threads is not fixed, so the order actually queued is copied here,
  // after both joins, and serves as the expected order. It must be read before the next frame,
  // which drains the queue and starts the effects.
  const std::vector<Vector3> pending = spawner->Pending();
  ASSERT_EQ(pending.size(), 12u);
  RunFrames(1);
  EXPECT_TRUE(spawner->Pending().empty());
  // Twelve starts around a pool of ten leave the next index at 12 - 10 = 2.
  EXPECT_EQ(spawner->Next, 2);
  for (int k = 0; k < 10; ++k) {
    ParticleSimulator* e = spawner->Pool[static_cast<size_t>(k)].get();
    EXPECT_TRUE(e->gameObject()->activeSelf());
    EXPECT_TRUE(e->emit);
    // Effects 0 and 1 were started twice: they stand at the eleventh and twelfth positions.
    EXPECT_EQ(e->transform()->position(), pending[static_cast<size_t>(k < 2 ? k + 10 : k)]) << k;
  }
  // Destroying the spawner has to remove its listener, since the settings belong to the source,
  // which lives on.
  Object::DestroyImmediate(go);
  EXPECT_EQ(settings->OnEvent.count(), 0);
}

TEST_F(PooledSpawnersTest, ASpawnerWithoutEffectsOrEventsDoesNothing) {
  ParticleSimulator* source = MakeSystem("Source", 4);
  ParticleSimulator* silent = MakeSystem("Silent", 4, false);
  GameObject* go = Create("Spawner");
  go->SetActive(false);
  // This spawner has a source with events but a prefab without a simulator, so its pool stays
  // empty. The second one has a source without any event entry. Neither may fail when enabled, and
  // the direct Emit further down must also cope with an empty pool.
  auto* empty = go->AddComponent<PooledSpawner>();
  empty->Source = source;
  empty->Prefab = Create("NoEffect");
  auto* none = go->AddComponent<PooledSpawner>();
  none->Source = silent;
  go->SetActive(true);
  RunFrames(1);
  EXPECT_TRUE(empty->Pool.empty());
  ParticleData d;
  ParticleManager::GetEvent(0, *source)->OnEvent.Invoke(d);
  RunFrames(1);
  EXPECT_EQ(empty->Next, 0);
  empty->Emit(Vector3::one());
  EXPECT_TRUE(none->Pool.empty());
}

TEST_F(PooledSpawnersTest, AHookKillsAtItsRadiusAndTheListenerBurstsAtTheSourceUntilTheyGo) {
  ParticleSimulator* source = MakeSystem("Source", 6);
  ParticleSimulator* target = MakeSystem("Target", 20, false);
  target->source = kSourceScript;
  GameObject* go = Create("Hook");
  go->transform()->setPosition(Vector3(3, 0, 0));
  go->SetActive(false);
  auto* hook = go->AddComponent<ParticleHook>();
  hook->System = source;
  auto* listener = go->AddComponent<ParticleEventListener>();
  listener->Source = source;
  listener->Target = target;
  listener->Count = 5;
  go->SetActive(true);
  RunFrames(1);
  ParticleEventSettings* settings = ParticleManager::GetEvent(0, *source);
  // The hook and the listener subscribe separately to the same event, so every Invoke below
  // reaches both.
  ASSERT_EQ(settings->OnEvent.count(), 2);
  EXPECT_EQ(hook->CachedPosition(), Vector3(3, 0, 0));
  struct Case {
    Vector3 at;
    int index;
    bool killed;
  };
  const int emitted = target->emitIndex;
  // The hook stands at (3, 0, 0) with a reach of 1. The first particle is exactly 1 away and is
  // killed, so the limit is inclusive; the second, at 1.001, survives. The kill mark is read
  // straight after Invoke, with no frame between.
  for (const Case c : {Case{{4, 0, 0}, 1, true}, Case{{3, 1.001f, 0}, 2, false}, Case{{3, 0, 0}, 3, true}}) {
    ParticleData d;
    d.position = c.at;
    d.sourcePosition = Vector3(0, 7, 0);
    d.index = c.index;
    settings->OnEvent.Invoke(d);
    EXPECT_EQ(source->cache->Has(c.index, kSlotKilled), c.killed) << c.index;
  }
  // Three reports of 5 particles advance the index by 15 in a ring of 20. Adding 20 keeps the
  // difference positive after a wrap: from 10 to 5 gives (5 - 10 + 20) % 20 = 15.
  EXPECT_EQ((target->emitIndex - emitted + 20) % 20, 15 % 20);
  // The burst starts at the event's sourcePosition, not at the particle's own position.
  EXPECT_EQ(target->cache->positions[emitted % 20], Vector3(0, 7, 0));
  // What each has done so far: the two particles within reach, and a burst for every report.
  EXPECT_EQ(hook->Caught(), 2);
  EXPECT_EQ(listener->Bursts(), 3);
  go->transform()->setPosition(Vector3(10, 0, 0));
  RunFrames(1);
  EXPECT_EQ(hook->CachedPosition(), Vector3(10, 0, 0));
  Object::DestroyImmediate(go);
  EXPECT_EQ(settings->OnEvent.count(), 0);

  // Without event settings nothing subscribes.
  ParticleSimulator* silent = MakeSystem("Silent", 2, false);
  GameObject* other = Create("Other");
  other->AddComponent<ParticleHook>()->System = silent;
  RunFrames(1);
  EXPECT_EQ(other->GetComponent<ParticleHook>()->Events, nullptr);
}

}  // namespace
}  // namespace trackway::testing
