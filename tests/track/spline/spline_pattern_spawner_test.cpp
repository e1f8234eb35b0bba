/*
 * Checks the pattern spawner as a cycle of three phases, each ended by a countdown: a pause, the
 * choice of a pattern kind, and the run that drops clones or turns the carrier. Most tests call
 * PatternStep directly and set Phase, Kind and Countdown by hand to reach one transition; the last
 * one goes through RiderUpdate, where the game state decides between a reset and a hold. Choices
 * are random, so tests either exclude kinds, repeat the step many times or fix the clock that
 * seeds the spawner.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/date_time.h"
#include "track/rider_level.h"
#include "track/scenery/fixed_step_motion.h"
#include "track/spline/pattern_element.h"
#include "track/spline/spline_pattern_spawner.h"

namespace trackway::testing {
namespace {

// Holds the wall clock at a fixed time for one test.
class FixedClock {
 public:
  // The source stays in place for the whole process, so the destructor must clear it or the fixed
  // time would reach later tests. As a local object it does so even when an ASSERT leaves the test
  // early.
  explicit FixedClock(std::int64_t ticks) {
    DateTime::SetSource([ticks] { return ticks; });
  }
  ~FixedClock() { DateTime::SetSource({}); }
};

class PatternSpawnerTest : public RiderLevel {
 protected:
  void SetUp() override {
    LoadRiderLevel();
    SetState(GameState::kRunning);
  }

  PatternElement* AddElement(std::vector<int> excluded = {}, bool canMove = false) {
    auto* e = Create("Element")->AddComponent<PatternElement>();
    e->ExcludedKinds = std::move(excluded);
    e->CanMove = canMove;
    return e;
  }
  // The spline, the elements and the carrier are set before Initialize, which is called here
  // directly because no frame is run.
  SplinePatternSpawner* AddSpawner(std::vector<PatternElement*> elements) {
    auto* s = Create("Spawner")->AddComponent<SplinePatternSpawner>();
    s->Spline = riderTrack();
    for (auto* e : elements) s->Elements.emplace_back(e);
    s->Carrier = Create("Carrier")->AddComponent<FixedStepTurner>();
    s->Initialized = s->Initialize();
    return s;
  }
  // Clones live under the game-state object.
  int Clones() const { return GameState::Instance()->transform()->childCount(); }
  // Steps the pattern as the fixed updates of `seconds` would, and one more (the sum of the steps may stay a
  // hair above 0).
  static void Steps(SplinePatternSpawner* s, float seconds) {
    // For 1 s at 0.02 s per step, i runs from 0 to 50, which makes 51 steps. Rounding keeps a
    // quotient such as 49.9999 from losing one.
    for (int i = 0; i <= Mathf::RoundToInt(seconds / Time::fixedDeltaTime()); ++i) s->PatternStep();
  }
};

TEST_F(PatternSpawnerTest, PhasesCycleFromThePauseThroughChoiceAndRunBackToThePause) {
  FixedClock clock(638'000'000'000'000'000);
  // With both turning kinds excluded the choice can only be kSpawn, which makes the phases
  // predictable.
  auto* s = AddSpawner({AddElement({SplinePatternSpawner::kTurn90, SplinePatternSpawner::kTurn45})});
  const int before = Clones();
  EXPECT_EQ(s->Phase, SplinePatternSpawner::kPause);
  EXPECT_EQ(s->Countdown, 1.0f);
  Steps(s, 1.0f);
  EXPECT_EQ(s->Phase, SplinePatternSpawner::kChoose);
  // A value this close to 3 means that the phase changed in the last of the 51 steps; one more
  // step would have taken 0.02 off.
  EXPECT_NEAR(s->Countdown, 3.0f, 1e-6f);
  Steps(s, 3.0f);
  EXPECT_EQ(s->Phase, SplinePatternSpawner::kRun);
  EXPECT_EQ(s->ChosenKind, SplinePatternSpawner::kSpawn);
  // Saved as the run starts, to compare with the number of clones made by its end.
  const int burst = s->Count;
  EXPECT_GE(burst, 8);
  // Even 17 clones at 0.2 s apart take 3.4 s, or 170 steps of 0.02 s, so the limit of 400 below
  // only stops a run that does not end.
  EXPECT_LE(burst, 17);
  // One clone every 0.2 s, then the pause of 3 to 5 s.
  for (int i = 0; i < 400 && s->Phase == SplinePatternSpawner::kRun; ++i) s->PatternStep();
  EXPECT_EQ(s->Phase, SplinePatternSpawner::kPause);
  EXPECT_EQ(Clones() - before, burst);
  EXPECT_GE(s->Countdown, 3.0f);
  EXPECT_LE(s->Countdown, 5.0f);
}

TEST_F(PatternSpawnerTest, TheClockReseedsOnlyTheSpawnersOwnGenerator) {
  FixedClock clock(638'000'000'000'000'123);
  auto* a = AddSpawner({AddElement(), AddElement(), AddElement()});
  // Shares the elements of the first spawner, so that the two picks can be compared as pointers.
  // Under the same fixed time both generators get the same seed and must end in the same state.
  auto* b = AddSpawner({a->Elements[0].get(), a->Elements[1].get(), a->Elements[2].get()});
  const Random::State shared = Random::state();
  Steps(a, 1.0f);
  Steps(b, 1.0f);
  EXPECT_EQ(Random::state(), shared);
  EXPECT_EQ(a->Current.get(), b->Current.get());
  EXPECT_EQ(a->random().state(), b->random().state());
}

TEST_F(PatternSpawnerTest, ClonesMoveOnlyInTurningPatternsPastTheFirstThousandUnits) {
  auto* s = AddSpawner({AddElement()});
  // The loops below jump straight to the choice and skip the pause, which is where an element is
  // picked.
  s->Current = s->Elements[0];
  // 1000 itself is tested because the limit is exclusive: at exactly that distance clones still
  // stand still.
  for (float distance : {0.0f, 1000.0f}) {
    runner()->TotalDistance = distance;
    for (int i = 0; i < 200; ++i) {
      s->Phase = SplinePatternSpawner::kChoose;
      s->Countdown = 0.0f;
      s->PatternStep();
      EXPECT_FALSE(s->MoveClones) << distance;
    }
  }
  // Whether clones move is left to chance even this far out, so the test asks for at least one
  // moving pattern in 200 choices.
  runner()->TotalDistance = 50000.0f;
  int moving = 0;
  for (int i = 0; i < 200; ++i) {
    s->Phase = SplinePatternSpawner::kChoose;
    s->Countdown = 0.0f;
    s->PatternStep();
    if (s->MoveClones) {
      ++moving;
      EXPECT_NE(s->CloneStep.x, 0.0f);
    }
  }
  EXPECT_GT(moving, 0);
}

TEST_F(PatternSpawnerTest, ThePauseAfterAPatternIsNeverBelowOneSecond) {
  auto* element = AddElement({SplinePatternSpawner::kTurn90, SplinePatternSpawner::kTurn45});
  auto* s = AddSpawner({element});
  runner()->TotalDistance = 10000.0f;  // 3..5 s minus 10 s
  s->Current = element;
  s->Phase = SplinePatternSpawner::kRun;
  s->Kind = s->ChosenKind = SplinePatternSpawner::kSpawn;
  // One clone left, no repeats and an expired countdown: the next step drops the last clone and
  // ends the pattern. The pause would come to between -7 and -5 s and is raised to 1.
  s->Count = 1;
  s->Repeats = 0;
  s->Countdown = -1.0f;
  s->PatternStep();
  EXPECT_EQ(s->Phase, SplinePatternSpawner::kPause);
  EXPECT_EQ(s->Countdown, 1.0f);
}

TEST_F(PatternSpawnerTest, KindsAndAlignment) {
  RandomGenerator rng(3);
  // With 0, 1 and 2 all excluded the pick falls back to kSpawn.
  EXPECT_EQ(SplinePatternSpawner::PickKind({0, 1, 2}, rng), SplinePatternSpawner::kSpawn);
  for (int i = 0; i < 50; ++i)
    EXPECT_EQ(SplinePatternSpawner::PickKind({0, 1}, rng), SplinePatternSpawner::kTurn45);
  // A carrier at 358 degrees counts as aligned to 360 for both turning kinds.
  auto* s = AddSpawner({AddElement()});
  // 358 / 90 and 358 / 45 round to 4 and 8, both giving 360, which is 2 degrees away. The turn
  // then ends, uses up one repeat and stops the carrier.
  for (int kind : {SplinePatternSpawner::kTurn90, SplinePatternSpawner::kTurn45}) {
    s->Carrier->transform()->setLocalEulerAngles({358, 0, 0});
    s->Phase = SplinePatternSpawner::kRun;
    s->Kind = kind;
    s->Repeats = 2;
    s->Countdown = -0.01f;
    s->PatternStep();
    EXPECT_EQ(s->Kind, SplinePatternSpawner::kSpawn) << kind;
    EXPECT_EQ(s->Repeats, 1) << kind;
    EXPECT_EQ(s->Carrier->TargetStep, Vector3::zero());
  }
  // The multiple is a saturating int: a NaN angle rounds to 0 and is not aligned; a huge one is not either.
  EXPECT_FALSE(SplinePatternSpawner::AlignedTo(std::nanf(""), 45.0f));
  EXPECT_FALSE(SplinePatternSpawner::AlignedTo(1e30f, 90.0f));
  EXPECT_TRUE(SplinePatternSpawner::AlignedTo(2.0f, 45.0f));
  EXPECT_TRUE(SplinePatternSpawner::AlignedTo(-3.0f, 90.0f));
  // 20 degrees off a multiple of 45 keeps turning.
  s->Carrier->transform()->setLocalEulerAngles({20, 0, 0});
  // 20 / 45 rounds to 0, so the nearest multiple is 20 degrees away.
  s->Kind = SplinePatternSpawner::kTurn45;
  s->Countdown = -0.01f;
  s->PatternStep();
  EXPECT_EQ(s->Kind, SplinePatternSpawner::kTurn45);
}

TEST_F(PatternSpawnerTest, WithoutElementsTheSpawnerStaysInItsPause) {
  auto* s = AddSpawner({});
  Steps(s, 10.0f);
  EXPECT_EQ(s->Phase, SplinePatternSpawner::kPause);
  EXPECT_FALSE(s->Current);
  EXPECT_EQ(s->PickElement(), nullptr);
}

TEST_F(PatternSpawnerTest, TheReadyStateResetsItAndOtherStatesHoldIt) {
  auto* s = AddSpawner({AddElement()});
  // Set after Initialize, so the spawner takes it up at the reset: 0.2 of 30 units puts it at x =
  // 6.
  s->StartFraction = 0.2f;
  Steps(s, 1.0f);
  ASSERT_EQ(s->Phase, SplinePatternSpawner::kChoose);
  SetState(GameState::kPaused);
  s->RiderUpdate();
  EXPECT_EQ(s->Phase, SplinePatternSpawner::kChoose);
  SetState(GameState::kReady);
  s->RiderUpdate();
  EXPECT_EQ(s->Phase, SplinePatternSpawner::kPause);
  EXPECT_EQ(s->Countdown, 1.0f);
  EXPECT_EQ(s->Fraction, 0.2f);
  EXPECT_NEAR(s->transform()->position().x, 6.0f, 1e-3f);
}

}  // namespace
}  // namespace trackway::testing
