/*
 * Exercises the pool of trail objects that ParticleTrails keeps for a simulator's particles.
 * Births are invoked on the simulator's event from a second thread, and the frames run afterwards
 * carry them into activeTrails. A death, invoked on the test's own thread, ends the following at
 * once, but the trail stays active where it is until its time has run out and its object is
 * inactive again.
 */
#include <gtest/gtest.h>

#include <set>
#include <thread>

#include "particle_fixture.h"
#include "particles/particle_trails.h"
#include "platform/render/trail_renderer.h"

namespace trackway::testing {
namespace {

class ParticleTrailsTest : public ParticleFixture {
 protected:
  // The owner stays inactive while its fields are filled in, so the component has its system,
  // prefab and trail time before it is activated. The one frame at the end lets it run before a
  // caller looks at the pool.
  ParticleTrails* Trails(ParticleSimulator& s, float trailTime) {
    GameObject* prefab = Create("Trail");
    prefab->AddComponent<TrailRenderer>()->time = 0.5f;
    prefab->SetActive(false);
    GameObject* go = Create("Trails");
    go->SetActive(false);
    auto* trails = go->AddComponent<ParticleTrails>();
    trails->system = &s;
    trails->trailPrefab = prefab;
    trails->trailTime = trailTime;
    go->SetActive(true);
    RunFrames(1);
    return trails;
  }
  // Reports a birth of slot index from another thread, as a calculating worker does.
  void Birth(ParticleSimulator& s, ParticleTrails& t, int index) {
    std::thread worker([&] {
      ParticleData d;
      d.index = index;
      d.lifetime = 2.0f;
      s.events[static_cast<size_t>(t.birthEvent)].OnEvent.Invoke(d);
    });
    // Joining means the event has been fully handled when Birth returns, and the thread cannot
    // outlive the references it captured.
    worker.join();
  }
};

TEST_F(ParticleTrailsTest, ThePoolCoversEveryParticleForItsLifeAndTrail) {
  // Count times life plus trail: 100 * (2 + 3) = 500.
  EXPECT_EQ(ParticleTrails::PoolSizeFor(100, 2.0f, 3.0f), 500);
  EXPECT_EQ(ParticleTrails::PoolSizeFor(100, 2.0f, 1.0f), 300);
  EXPECT_EQ(ParticleTrails::PoolSizeFor(10, 0.5f, 0.5f), 40);  // a short life keeps three extra
  ParticleSimulator* s = MakeSystem([](ParticleSimulator& p) {
    p.particleCount = 100;
    p.lifetime = 2.0f;
    p.emit = false;
  });
  WaitReady(*s);
  ParticleTrails* trails = Trails(*s, 3.0f);
  EXPECT_EQ(trails->pool.size(), 500u);
  EXPECT_FALSE(trails->pool[0].trailObject->activeSelf());
  EXPECT_EQ(trails->pool[0].transform->parent(), trails->container.get());
}

TEST_F(ParticleTrailsTest, EveryBirthGetsOneTrailThatStaysAfterItsDeathUntilItsTimeRunsOut) {
  ParticleSimulator* s = MakeSystem([](ParticleSimulator& p) {
    p.particleCount = 10;
    p.lifetime = 2.0f;
    p.emit = false;
  });
  WaitReady(*s);
  ParticleTrails* trails = Trails(*s, 1.0f);
  Birth(*s, *trails, 3);
  RunFrames(1);           // handed over after this update
  Birth(*s, *trails, 4);  // arrives between the hand-over and the processing
  RunFrames(1);
  auto active = trails->activeTrails();
  ASSERT_EQ(active.size(), 1u);
  EXPECT_EQ(active[0].particleIndex, 3);
  EXPECT_TRUE(active[0].trailObject->activeSelf());
  EXPECT_FLOAT_EQ(active[0].trail->time, 0.5f);
  RunFrames(2);
  active = trails->activeTrails();
  std::multiset<int> indices;
  for (const TrailEntry& e : active) indices.insert(e.particleIndex);
  EXPECT_EQ(indices, (std::multiset<int>{3, 4}));
  EXPECT_TRUE(trails->pendingTrails().empty());

  ParticleData death;
  death.index = 3;
  s->events[static_cast<size_t>(trails->deathEvent)].OnEvent.Invoke(death);
  active = trails->activeTrails();
  EXPECT_FALSE(active[0].following);
  EXPECT_TRUE(active[1].following);
  const Vector3 stays = active[0].transform->position();
  // A trail still following slot 3 would jump along with it, so an unchanged position shows that
  // the link is cut.
  s->particles[3].position = Vector3(50, 50, 50);
  RunFrames(3);
  EXPECT_EQ(trails->activeTrails()[0].transform->position(), stays);
  RunSeconds(1.0f);
  EXPECT_TRUE(trails->activeTrails().empty());
  EXPECT_FALSE(trails->pool[0].trailObject->activeSelf());
}

}  // namespace
}  // namespace trackway::testing
