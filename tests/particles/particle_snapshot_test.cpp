/*
 * Checks saving a system into a snapshot and loading it back, at once or through a timed
 * transition. A save copies the settings and the cache into a holder, a second simulator parented
 * to the system, and a load copies them back as far as its mode allows. Both calls return before
 * the work is done: savingSnapshot, loadingSnapshot and busy tell how far it is, so the tests run
 * frames through Save and Settle before they look. Gravity and sizeMax serve as markers that show
 * which snapshot's settings arrived.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "particle_fixture.h"
#include "particles/particle_snapshot.h"
#include "platform/render/material.h"
#include "platform/render/renderer.h"

namespace trackway::testing {
namespace {

class ParticleSnapshotTest : public ParticleFixture {
 protected:
  // Gravity of -1 marks the settings a snapshot from here will hold; tests change it afterwards
  // and watch whether it comes back. The random velocities and the 20 frames spread the particles,
  // so that equal positions later mean a real copy.
  ParticleSimulator* Ready(int count, float lifetime = 4.0f) {
    ParticleSimulator* s = MakeSystem([&](ParticleSimulator& p) {
      p.particleCount = count;
      p.lifetime = lifetime;
      p.gravity = Vector3(0, -1, 0);
      p.initialVelocity = true;
      p.initialVelocityMin = Vector3(-1, 0, -1);
      p.initialVelocityMax = Vector3(1, 2, 1);
    });
    WaitReady(*s);
    RunFrames(20);
    return s;
  }
  // Saves and runs until the snapshot is in the list.
  ParticleSnapshot& Save(ParticleSimulator& s, const std::string& name) {
    // The snapshot joins the list some frames after the call, so the old size is taken first and
    // growth marks the end of the save.
    const size_t before = s.snapshots.size();
    s.SaveSnapshot(name);
    for (int i = 0; i < 10 && s.snapshots.size() == before; ++i) RunFrames(1);
    EXPECT_EQ(s.snapshots.size(), before + 1);
    return *s.snapshots.back();
  }
  // Runs until a load has run and ended, no transition running (at most 5 s): the frame its particles
  // arrive, before any step of them.
  void Settle(ParticleSimulator& s) {
    // A transition runs before the load begins, and loadingSnapshot may be clear until then. A
    // clear flag therefore means the end only after it has been seen set.
    bool seen = false;
    for (int i = 0; i < 150; ++i) {
      RunFrames(1);
      seen = seen || s.loadingSnapshot;
      if (seen && !s.loadingSnapshot && !s.busy) return;
    }
    ADD_FAILURE() << "no load ended";
  }
  static bool SamePositions(const ParticleCache& a, const ParticleCache& b) {
    if (a.count() != b.count()) return false;
    // The comparison is exact, without a tolerance, because a load copies positions and does not
    // compute them.
    for (int i = 0; i < a.count(); ++i)
      if (a.positions[i] != b.positions[i]) return false;
    return true;
  }
};

TEST_F(ParticleSnapshotTest, ALoadRestoresWhatItsModeNamesAndPutsTheTransformBack) {
  struct Case {
    int mode;
    bool settings, particles;
  };
  // Mode 7 is unknown and behaves as a load of everything. The transform returns to (1, 2, 3) in
  // each mode, even when only particles are loaded.
  for (const Case c : {Case{kLoadAll, true, true}, Case{kLoadSettings, true, false},
                       Case{kLoadParticles, false, true}, Case{7, true, true}}) {
    SCOPED_TRACE(c.mode);
    ParticleSimulator* s = Ready(12);
    s->transform()->setPosition(Vector3(1, 2, 3));
    ParticleSnapshot& snap = Save(*s, "A");
    snap.loadMode = c.mode;
    EXPECT_EQ(snap.savedParticleCount, 12);
    EXPECT_FLOAT_EQ(snap.frameworkVersion, ParticleManager::Version);
    ParticleSimulator& holder = *snap.holder;
    EXPECT_EQ(holder.transform()->parent(), s->transform());
    EXPECT_EQ(holder.gameObject()->name(), "A");
    // The holder must stay out of the manager's list, or it would be stepped like a live system
    // and its saved particles would move.
    EXPECT_TRUE(std::none_of(manager().systems.begin(), manager().systems.end(),
                             [&](const Ref<ParticleSimulator>& r) { return r.get() == &holder; }));
    s->gravity = Vector3(0, 5, 0);
    s->transform()->setPosition(Vector3(9, 9, 9));
    RunFrames(5);
    // The live particles must have moved away first, or the comparison after the load would prove
    // nothing.
    ASSERT_FALSE(SamePositions(*s->cache, *holder.savedCache));
    s->LoadSnapshot(0);
    Settle(*s);
    EXPECT_EQ(s->gravity == Vector3(0, -1, 0), c.settings);
    EXPECT_EQ(SamePositions(*s->cache, *holder.savedCache), c.particles);
    EXPECT_EQ(s->transform()->position(), Vector3(1, 2, 3));
    EXPECT_TRUE(s->started);
    EXPECT_TRUE(s->active);
  }
}

TEST_F(ParticleSnapshotTest, ACountChangingLoadResizesFirstAndAMismatchedCacheIsRefused) {
  ParticleSimulator* s = Ready(20);
  ParticleSnapshot& snap = Save(*s, "twenty");
  snap.applyTransform = false;
  s->particleCount = 35;
  RunFrames(3);
  ASSERT_EQ(s->cache->count(), 35);
  s->LoadSnapshot(0);
  Settle(*s);
  EXPECT_EQ(s->particleCount, 20);
  EXPECT_EQ(s->particles.size(), 20u);
  EXPECT_TRUE(SamePositions(*s->cache, *snap.holder->savedCache));
  RunFrames(3);  // the loaded count is not taken for a setting change
  EXPECT_EQ(s->particleCount, 20);

  // The holder's settings still say 20 slots while its cache now has 5. Such a load is refused as
  // a whole: no flag is set, gravity keeps its value and one warning is logged.
  snap.holder->savedCache = std::make_shared<ParticleCache>(5);
  s->gravity = Vector3(0, 7, 0);
  s->LoadSnapshot(0);
  EXPECT_FALSE(s->loadingSnapshot);
  RunFrames(3);
  EXPECT_EQ(s->gravity, Vector3(0, 7, 0));
  EXPECT_EQ(log().Count(LogType::Warning, particle_config::kSnapshotCacheMismatch), 1);
}

TEST_F(ParticleSnapshotTest, SnapshotsAreFoundByWrappedIndexAndTrimmedNameAndRefusedWhereTheyCannot) {
  ParticleSimulator* s = Ready(6);
  s->LoadSnapshot(0);
  s->LoadSnapshot("x");
  EXPECT_EQ(log().Count(LogType::Warning, particle_config::kNoSnapshots), 1);
  EXPECT_EQ(log().Count(LogType::Warning, particle_config::kNoSnapshotsNamed), 1);
  // Each save gets its own sizeMax, 1, 2 and then 3, by which the loads below show which snapshot
  // they took. The third has no name given and is named after its place in the list.
  for (int k = 0; k < 2; ++k) {
    s->sizeMax = 1.0f + static_cast<float>(k);
    Save(*s, k == 0 ? " lead" : "B");
  }
  s->sizeMax = 3.0f;
  s->SaveSnapshot();
  for (int i = 0; i < 5; ++i) RunFrames(1);
  ASSERT_EQ(s->snapshots.size(), 3u);
  EXPECT_EQ(s->snapshots[2]->name, "Snapshot 3");
  for (auto& snap : s->snapshots) snap->applyTransform = false;

  s->LoadSnapshot(7);  // 7 modulo 3
  Settle(*s);
  EXPECT_FLOAT_EQ(s->sizeMax, 2.0f);
  // sizeMax is 2 already, so the proof that the trimmed name was found is Settle, which fails if
  // no load runs.
  s->LoadSnapshot("  B \t");
  Settle(*s);
  EXPECT_FLOAT_EQ(s->sizeMax, 2.0f);
  s->sizeMax = 9.0f;
  s->LoadSnapshot("lead");  // its own name begins with a space
  RunFrames(5);
  EXPECT_FLOAT_EQ(s->sizeMax, 9.0f);

  // A holder is itself a simulator, but a save on it is refused with a warning.
  s->snapshots[0]->holder->SaveSnapshot("no");
  EXPECT_EQ(log().Count(LogType::Warning, particle_config::kSaveOnHolder), 1);
}

TEST_F(ParticleSnapshotTest, CopiesWaitForTheSystemsJobsAndHoldItsDispatchWhileTheyRun) {
  ParticleSimulator* s = Ready(8);
  s->scheduleJobPending = true;  // a job of the system is in flight
  s->SaveSnapshot("late");
  RunFrames(4);
  EXPECT_TRUE(s->snapshots.empty());
  EXPECT_TRUE(s->savingSnapshot);
  // Once the job is over, the waiting save goes on by itself, without a second call.
  s->scheduleJobPending = false;
  RunFrames(2);
  ASSERT_EQ(s->snapshots.size(), 1u);
  s->snapshots[0]->applyTransform = false;

  s->gravity = Vector3(0, 3, 0);
  s->scheduleJobPending = true;
  s->LoadSnapshot(0);
  RunFrames(4);
  // The load has been accepted but must not touch the settings while the job may still read them.
  EXPECT_TRUE(s->loadingSnapshot);
  EXPECT_EQ(s->gravity, Vector3(0, 3, 0));
  s->scheduleJobPending = false;
  Settle(*s);
  EXPECT_EQ(s->gravity, Vector3(0, -1, 0));

  // A copy job in flight keeps the manager from preparing and calculating the system.
  const float before = s->systemTime;
  s->snapshotJobs = 1;
  RunFrames(3);
  EXPECT_FALSE(s->prepared);
  EXPECT_FLOAT_EQ(s->systemTime, before);
  EXPECT_TRUE(s->HasJobInFlight());
  // With the copy job gone the manager takes the system up again and its time moves on.
  s->snapshotJobs = 0;
  RunFrames(2);
  EXPECT_GT(s->systemTime, before);
}

class ParticleTransitionTest : public ParticleSnapshotTest {
 protected:
  // A system with a snapshot of `from` particles, then set to `to` particles, transitions on.
  ParticleSimulator* WithSnapshot(int from, int to) {
    // The snapshot is saved before the count changes, so the two sizes differ when a test loads
    // it.
    ParticleSimulator* s = Ready(from);
    Save(*s, "target").applyTransform = false;
    s->particleCount = to;
    RunFrames(25);
    EXPECT_EQ(s->cache->count(), to);
    s->snapshotTransition = true;
    s->snapshotTransitionTime = 1.0f;
    return s;
  }
};

// The arrays grow to 30 slots early, while the particleCount setting stays at 10 until the load at
// the end. Slot 25 exists only in the snapshot, so its alpha starts below the saved value and
// rises.
TEST_F(ParticleTransitionTest, ALargerSnapshotGrowsTheArraysFirstAndFadesTheNewSlotsIn) {
  ParticleSimulator* s = WithSnapshot(30, 10);
  Material saved, other;
  s->snapshots[0]->holder->rendererRef->setSharedMaterial(&saved);
  s->rendererRef->setSharedMaterial(&other);
  // With this off, the saved material is put on when the transition starts, which is checked right
  // after the call.
  s->snapshots[0]->materialAfterTransition = false;
  s->LoadSnapshot(0);
  EXPECT_TRUE(s->busy);
  EXPECT_EQ(s->rendererRef->sharedMaterial(), &saved);  // at the start of the transition
  RunFrames(4);
  EXPECT_EQ(s->particles.size(), 30u);
  ASSERT_EQ(s->cache->count(), 30);
  EXPECT_EQ(s->particleCount, 10);
  const ParticleCache& target = *s->snapshots[0]->holder->savedCache;
  RunFrames(1);
  const int early = s->cache->colors[25].a;
  EXPECT_LT(early, target.colors[25].a);
  RunFrames(12);
  EXPECT_GT(s->cache->colors[25].a, early);
  Settle(*s);
  EXPECT_EQ(s->particleCount, 30);
  EXPECT_TRUE(SamePositions(*s->cache, target));
}

TEST_F(ParticleTransitionTest, ASmallerSnapshotFadesTheSurplusOutAndEmptyCountsDoNothing) {
  ParticleSimulator* s = WithSnapshot(10, 30);
  for (int i = 10; i < 30; ++i) ASSERT_GT(s->cache->colors[i].a, 200);
  s->LoadSnapshot(0);
  // At 30 frames a second this is 0.9 s of a 1 s transition: the surplus slots 10 to 29 are nearly
  // faded out but not yet removed.
  RunFrames(27);
  ASSERT_TRUE(s->busy);
  for (int i = 10; i < 30; ++i) EXPECT_LT(s->cache->colors[i].a, 60) << i;
  Settle(*s);
  EXPECT_EQ(s->particleCount, 10);

  // To and from a system of no particles: the jobs leave the arrays alone.
  ParticleSimulator* none = WithSnapshot(0, 6);
  none->LoadSnapshot(0);
  Settle(*none);
  EXPECT_EQ(none->particleCount, 0);
  ParticleSimulator* grow = WithSnapshot(6, 0);
  grow->LoadSnapshot(0);
  Settle(*grow);
  EXPECT_EQ(grow->particleCount, 6);
  EXPECT_EQ(grow->cache->count(), 6);
}

// Three gravities tell the outcomes apart: -1 is the first snapshot, -4 the second and 9 the live
// system. Seeing -1 in any frame would mean that the stopped transition still loaded its snapshot.
TEST_F(ParticleTransitionTest, ASecondTransitionStopsTheFirstAndOnlyItsSnapshotLoads) {
  ParticleSimulator* s = WithSnapshot(12, 20);
  s->gravity = Vector3(0, -4, 0);
  Save(*s, "second").applyTransform = false;
  s->gravity = Vector3(0, 9, 0);
  s->LoadSnapshot(0);
  RunFrames(8);
  ASSERT_TRUE(s->busy);
  s->LoadSnapshot(1);
  for (int i = 0; i < 90 && (s->busy || s->loadingSnapshot); ++i) {
    RunFrames(1);
    ASSERT_NE(s->gravity, Vector3(0, -1, 0)) << "the first snapshot was loaded in frame " << i;
  }
  Settle(*s);
  EXPECT_EQ(s->gravity, Vector3(0, -4, 0));
  EXPECT_EQ(s->particleCount, 20);
  EXPECT_EQ(s->cache->count(), 20);
}

TEST_F(ParticleTransitionTest, AFadeCountHidesSlotsOfTheOrderClampedAndStaysInTheHolder) {
  // A count of 50 is clamped to the 10 slots. The count is written into the holder along with the
  // hidden flags and the visibility, which is why the later load without a count hides the same
  // slots again.
  for (const auto& [fade, hidden] : {std::pair{4, 4}, std::pair{50, 10}}) {
    ParticleSimulator* s = WithSnapshot(10, 10);
    s->LoadSnapshot(0, fade);
    Settle(*s);
    const ParticleSimulator& holder = *s->snapshots[0]->holder;
    EXPECT_TRUE(holder.fadeByIndex);
    EXPECT_EQ(holder.hiddenCount, hidden);
    int count = 0;
    for (int i = 0; i < 10; ++i) count += holder.savedCache->Has(i, kSlotHidden) ? 1 : 0;
    EXPECT_EQ(count, hidden);
    const auto& order = holder.savedCache->fadeOrder;
    ASSERT_EQ(order.size(), 10u);
    EXPECT_FLOAT_EQ(holder.savedCache->visibility[order[0]], 0.0f);
    EXPECT_TRUE(s->cache->Has(order[0], kSlotHidden));
    s->LoadSnapshot(0);  // no fade count: the same slots stay hidden
    Settle(*s);
    EXPECT_TRUE(s->cache->Has(order[0], kSlotHidden));
  }
}

TEST(ParticleEaseTest, EasingsClampInAndOutAndPassOtherValuesThrough) {
  // Easing in follows 1 - cos(t x π/2), so 0.5 gives about 0.29; easing out follows sin(t x π/2),
  // so 0.5 gives about 0.71. Linear returns 1.5 unclamped.
  EXPECT_FLOAT_EQ(ParticleSimulator::Ease(kEasingIn, 1.0f), 1.0f);
  EXPECT_FLOAT_EQ(ParticleSimulator::Ease(kEasingOut, 0.5f), std::sin(std::numbers::pi_v<float> / 4));
  EXPECT_FLOAT_EQ(ParticleSimulator::Ease(kEasingLinear, 1.5f), 1.5f);
  EXPECT_FLOAT_EQ(ParticleSimulator::Ease(kEasingOut, 3.0f), 0.0f);  // sin(3π/2) clamped
  EXPECT_FLOAT_EQ(ParticleSimulator::Ease(kEasingIn, 0.5f), 1.0f - std::cos(std::numbers::pi_v<float> / 4));
}

TEST_F(ParticleSnapshotTest, AStartSnapshotLoadsOnEnableAndCopiesKeepTheirOwnHolders) {
  ParticleSimulator* s = Ready(9);
  s->transform()->setPosition(Vector3(0, 4, 0));
  Save(*s, "start");
  s->loadSnapshotOnStart = true;
  s->snapshotIndex = 0;
  // Switching the object off and on does not reset this value by itself, so gravity of -1
  // afterwards must come from the start snapshot.
  s->gravity = Vector3(2, 2, 2);
  s->gameObject()->SetActive(false);
  s->gameObject()->SetActive(true);
  for (int i = 0; i < 10 && !(s->IsReady() && !s->loadingSnapshot); ++i) RunFrames(1);
  EXPECT_EQ(s->gravity, Vector3(0, -1, 0));

  ParticleSimulator* other = Ready(3);
  s->CopySnapshotsTo(*other);
  ASSERT_EQ(other->snapshots.size(), 1u);
  EXPECT_NE(other->snapshots[0]->holder.get(), s->snapshots[0]->holder.get());
  EXPECT_EQ(other->snapshots[0]->holder->transform()->parent(), other->transform());
  // The copied snapshot hangs under the other system with a holder of its own, so it must still
  // load its nine particles after the source is gone.
  Object::DestroyImmediate(s->gameObject());
  other->snapshots[0]->applyTransform = true;  // a copy has no saved transform: it stays put
  other->LoadSnapshot("start");
  Settle(*other);
  EXPECT_EQ(other->particleCount, 9);
  EXPECT_EQ(other->gravity, Vector3(0, -1, 0));
}

TEST_F(ParticleSnapshotTest, RemovingAStateActivatesTheOneBeforeTheActive) {
  ParticleSimulator* s = Ready(4);
  s->RemoveState(0);
  EXPECT_EQ(log().Count(LogType::Warning, particle_config::kRemoveStateEmpty), 1);
  for (int i = 0; i < 3; ++i) {
    ParticleState st;
    st.stateName = std::to_string(i);
    s->states.push_back(st);
  }
  s->activeState = 5;  // 5 modulo 3 is 2, so state 1 becomes active
  // State "2" was active at index 2. With state 0 gone it sits at index 1, so stepping back by one
  // keeps the same state active.
  s->RemoveState(0);
  EXPECT_EQ(s->activeState, 1);
  ASSERT_EQ(s->states.size(), 2u);
  EXPECT_EQ(s->states[0].stateName, "1");
  s->activeState = 0;
  // Index 0 has nothing before it, so it stays 0.
  s->RemoveState(1);
  EXPECT_EQ(s->activeState, 0);
  EXPECT_EQ(s->states.size(), 1u);
}

}  // namespace
}  // namespace trackway::testing
