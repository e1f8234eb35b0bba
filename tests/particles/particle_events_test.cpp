/*
 * Checks how particle events reach their handlers, from the bare handler list up to the entries
 * configured on a system. An entry selects an event type, a send mode and its own threshold or
 * timer, and then calls its handlers, emits into a target system or passes the event on to a
 * static event of the manager. Some tests send events directly after RefreshEvents, while others
 * run frames and let timers and particle deaths raise them. Handlers write to locals of the test
 * by reference, so they must not be called after it ends.
 */
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>

#include "particle_fixture.h"
#include "particles/particle_event_settings.h"

namespace trackway::testing {
namespace {

using ParticleEventsTest = ParticleFixture;

// Counts calls through a bound member function; two handlers bound to the same Hook compare equal,
// which removal relies on.
struct Hook {
  int calls = 0;
  void On(ParticleData&) { ++calls; }
};

TEST(ParticleEventHandlerTest, HandlersLeaveByEqualityOrByTheirHandleAndAThrowingOneStopsNoOther) {
  ParticleEvent e;
  Hook a, b;
  e += ParticleEventHandler::Bind<&Hook::On>(&a);
  e += ParticleEventHandler::Bind<&Hook::On>(&a);
  int thrown = 0;
  // Kept in a variable because removing it later takes this handler or a copy of it.
  const ParticleEventHandler failing([&thrown](ParticleData&) {
    ++thrown;
    throw std::runtime_error("handler failure");
  });
  e += failing;
  EventSubscription sub = e.Subscribe(ParticleEventHandler::Bind<&Hook::On>(&b));
  ParticleData d;
  // Four handlers are subscribed and the result is 1, for the one that threw. The handler of b
  // comes after it in the list, so its call shows that the exception did not end the round.
  EXPECT_EQ(e.Invoke(d), 1);
  EXPECT_EQ(a.calls, 2);
  EXPECT_EQ(b.calls, 1);
  // An equal handler (same object and member, or a copy) removes one subscription.
  EXPECT_TRUE(e.Remove(ParticleEventHandler::Bind<&Hook::On>(&a)));
  e -= failing;
  sub.reset();
  // What remains is the second of the two equal subscriptions of a, so the next Invoke raises its
  // count from 2 to 3 and no other.
  EXPECT_EQ(e.count(), 1);
  e.Invoke(d);
  EXPECT_EQ(a.calls, 3);
  EXPECT_EQ(b.calls, 1);
  EXPECT_EQ(thrown, 1);
  // A handle outliving its event releases nothing and does not crash.
  EventSubscription late;
  {
    ParticleEvent gone;
    late = gone.Subscribe(ParticleEventHandler([](ParticleData&) {}));
  }
  late.reset();
}

// Both slots are filled by one burst and live for 30 seconds, far longer than a test runs, so no
// particle dies or is replaced on the way.
void TwoLongLivedSlots(ParticleSimulator& p) {
  p.particleCount = 2;
  p.lifetime = 30.0f;
  p.emissionPattern = kPatternBurst;
}

TEST_F(ParticleEventsTest, CollisionEntriesJudgeTheVectorEachByItsOwnThreshold) {
  ParticleSimulator* s = MakeSystem(TwoLongLivedSlots);
  WaitReady(*s);
  int strict = 0, open = 0;
  for (float threshold : {10.0f, 0.0f}) {
    ParticleEventSettings& e = ParticleManager::AddEvent(*s);
    e.eventType = kEventCollision;
    e.sendMode = kSendListeners;
    e.collisionThreshold = threshold;
    int& counter = threshold > 0.0f ? strict : open;
    e.OnEvent += ParticleEventHandler([&counter](ParticleData& d) {
      ++counter;
      EXPECT_EQ(d.index, 1);
    });
  }
  s->RefreshEvents();
  s->SendParticleEvent(kEventCollision, 1, Vector3(3, 0, 0));  // 9 < 10: only the open entry
  EXPECT_EQ(strict, 0);
  EXPECT_EQ(open, 1);
  // The squared length is 16, which passes both thresholds, 10 and 0.
  s->SendParticleEvent(kEventCollision, 1, Vector3(0, 0, 4));
  EXPECT_EQ(strict, 1);
  EXPECT_EQ(open, 2);
  // Other event types and slots outside the system reach nobody.
  s->SendParticleEvent(kEventDeath, 1, Vector3(0, 0, 4));
  // Slot 2 is the first one past a system of two. The vector is the one that just passed both
  // entries, so only the slot can be the reason for silence.
  s->SendParticleEvent(kEventCollision, 2, Vector3(0, 0, 4));
  EXPECT_EQ(strict + open, 3);
  ParticleData d;
  // The marker value shows that a failed lookup leaves the caller's data untouched.
  d.index = 42;
  EXPECT_FALSE(s->GetParticleData(d, -1));
  EXPECT_FALSE(s->GetParticleData(d, 2));
  EXPECT_EQ(d.index, 42);
}

TEST_F(ParticleEventsTest, TimeEntriesFireOnTheirOwnTimersAndAThrowingHandlerLeavesTheSystemRunning) {
  ParticleSimulator* s = MakeSystem(TwoLongLivedSlots);
  WaitReady(*s);
  // An entry may call its handler for several particles in the same step; a set of times keeps one
  // element per firing.
  std::set<float> fast, slow;
  for (float interval : {1.0f, 5.0f}) {
    ParticleEventSettings& e = ParticleManager::AddEvent(*s);
    e.eventType = kEventTime;
    e.sendMode = kSendListeners;
    e.interval = interval;
    std::set<float>& times = interval < 2.0f ? fast : slow;
    e.OnEvent += ParticleEventHandler([&times](ParticleData&) { times.insert(ParticleManager::GlobalTime); });
    e.OnEvent += ParticleEventHandler([](ParticleData&) { throw std::runtime_error("handler failure"); });
  }
  ParticleEventSettings& silent = ParticleManager::AddEvent(*s);
  silent.eventType = kEventTime;
  silent.sendMode = kSendListeners;
  const float start = ParticleManager::GlobalTime;
  // 5.2 seconds hold five firings of the one-second entry and one of the five-second entry, with a
  // margin that keeps the sixth out.
  RunSeconds(5.2f);
  // Each entry fires when its own accumulated manager steps reach its interval.
  ASSERT_EQ(fast.size(), 5u);
  // A timer fires on the first step that reaches its interval, so it can be late by up to one
  // frame.
  EXPECT_NEAR(*fast.begin() - start, 1.0f, kFrame * 1.01f);
  ASSERT_EQ(slow.size(), 1u);
  EXPECT_NEAR(*slow.begin() - start, 5.0f, kFrame * 1.01f);
  // Listening without handlers never ticks.
  EXPECT_EQ(silent.timer, 0.0f);
  EXPECT_TRUE(s->calculated);
  // The ages kept growing although a handler threw at each firing.
  EXPECT_GT(s->cache->ages[0], 4.0f);
}

TEST_F(ParticleEventsTest, DeathEntryWithEmitModeChainsSparksIntoItsTarget) {
  ParticleSimulator* sparks = MakeSystem(
      [](ParticleSimulator& p) {
        p.particleCount = 4;
        p.lifetime = 10.0f;
        p.source = kSourceScript;
      },
      "Sparks");
  ParticleSimulator* s = MakeSystem(
      [](ParticleSimulator& p) {
        p.particleCount = 2;
        p.lifetime = 0.5f;
        p.source = kSourceScript;
      },
      "Shells");
  WaitReady(*sparks);
  WaitReady(*s);
  ParticleEventSettings& e = ParticleManager::AddEvent(*s);
  e.eventType = kEventDeath;
  e.sendMode = kSendEmit;
  e.target = sparks;
  e.positionMode = kEventPositionParticle;
  e.velocityMode = kEventVelocityParticle;
  e.velocityMultiplier = 2.0f;
  int heard = 0;
  e.OnEvent += ParticleEventHandler([&heard](ParticleData&) { ++heard; });
  // The shell rises at 1 unit per second for its 0.5 seconds and dies near y = 0.5. The spark
  // starts there with twice that velocity, 2 units per second.
  s->Emit(Vector3(3, 0, 0), Vector3(0, 1, 0));
  RunSeconds(1.0f);
  EXPECT_EQ(heard, 0);  // emit mode calls no handler
  ASSERT_TRUE(sparks->cache->Has(0, kSlotInUse));
  EXPECT_NEAR(sparks->cache->velocities[0].y, 2.0f, 1e-4f);
  EXPECT_NEAR(sparks->cache->positions[0].x, 3.0f, 1e-3f);
  EXPECT_GT(sparks->cache->positions[0].y, 0.4f);  // born where the shell died, then moving on
  EXPECT_FALSE(sparks->cache->Has(1, kSlotInUse));
  // The target keeps a list of the systems that emit into it, and removing the entry must clear
  // the sender from that list.
  ASSERT_EQ(sparks->eventSenders.size(), 1u);
  EXPECT_EQ(sparks->eventSenders[0].get(), s);
  ParticleManager::RemoveEvent(0, *s);
  EXPECT_TRUE(sparks->eventSenders.empty());
}

TEST_F(ParticleEventsTest, BroadcastReachesTheStaticEventAfterTheEntryAndCopiesShareHandlersWithoutIt) {
  ParticleSimulator* s = MakeSystem(TwoLongLivedSlots);
  WaitReady(*s);
  std::vector<std::string> order;
  ParticleEventSettings& e = ParticleManager::AddEvent(*s);
  e.eventType = kEventCollision;
  e.sendMode = kSendListeners;
  e.collisionThreshold = 0.0f;
  e.broadcast = true;
  e.OnEvent += ParticleEventHandler([&order](ParticleData&) { order.push_back("entry"); });
  // The static event outlives this test while the handler refers to the local list, so the
  // subscription is held through a handle.
  EventSubscription sub = ParticleManager::ParticleCollided.Subscribe(
      ParticleEventHandler([&order](ParticleData& d) { order.push_back(d.index == 0 ? "static" : "?"); }));
  RunFrames(1);  // the manager refreshes its listener flags
  s->RefreshEvents();
  s->SendParticleEvent(kEventCollision, 0, Vector3::one());
  EXPECT_EQ(order, (std::vector<std::string>{"entry", "static"}));
  const ParticleEventSettings copy = e.Clone();
  EXPECT_FALSE(copy.broadcast);
  EXPECT_EQ(copy.OnEvent.count(), 1);
  // A handler added to the original after cloning also shows up in the copy, since both use one
  // handler list.
  e.OnEvent += ParticleEventHandler([](ParticleData&) {});
  EXPECT_EQ(copy.OnEvent.count(), 2);
}

}  // namespace
}  // namespace trackway::testing
