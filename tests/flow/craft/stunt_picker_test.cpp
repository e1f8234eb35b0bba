#include <gtest/gtest.h>

#include <memory>

#include "flow/craft_fixture.h"
#include "flow/run/level_database.h"
#include "platform/math/random.h"
#include "ui/shop/carousel_item.h"

namespace trackway::testing {
namespace {

class StuntPickerTest : public GameFixture {
 protected:
  StuntPicker* Load(const std::string& entries, const std::string& more = "") {
    auto err =
        LoadSceneText(R"({"objects": [{"id": 1, "name": "Stunts", "components": [{"type": "StuntPicker",
      "DefaultEntry": )" +
                      Stunt("Plain", 9, 0, 0, 0) + R"(, "NoSpinEntry": )" + Stunt("None", 8, 0, 0, 0) +
                      R"(, "Entries": [)" + entries + "]}]}" + more + "]}");
    EXPECT_FALSE(err) << *err;
    RunFrames(1);
    return StuntPicker::Instance();
  }
  // Fixed steps of the picker's clock.
  static void Steps(StuntPicker* p, int n) {
    for (int i = 0; i < n; ++i) p->FixedUpdate();
  }
};

TEST_F(StuntPickerTest, TheWeightedPickTakesTheFirstEntryWhoseRunningSumReachesTheDraw) {
  StuntPicker* p =
      Load(Stunt("A", 10, 0, 0, 1) + "," + Stunt("B", 11, 0, 0, 1) + "," + Stunt("C", 12, 0, 0, 2));
  ASSERT_NE(p, nullptr);
  EXPECT_FLOAT_EQ(p->TotalWeight, 4.0f);
  EXPECT_EQ(p->EntryCount, 3);
  EXPECT_EQ(p->CurrentName(), "A");  // entry 0 is current from the start
  // Running sums 1, 2, 4: the test is r <= sum.
  EXPECT_EQ(p->PickByWeight(2.0f), 11);
  EXPECT_EQ(p->CurrentName(), "B");
  EXPECT_EQ(p->PickByWeight(0.0f), 10);
  EXPECT_EQ(p->PickByWeight(2.0001f), 12);
  EXPECT_EQ(p->PickByWeight(4.0f), 12);
  EXPECT_EQ(p->Entries[0].UseCount, 1);
  EXPECT_EQ(p->Entries[1].UseCount, 1);
  EXPECT_EQ(p->Entries[2].UseCount, 2);

  // A draw past the last running sum (float rounding) falls back to entry 0, uncounted, the timer untouched.
  p->SpinTimer = 0.5f;
  EXPECT_EQ(p->PickByWeight(4.0000005f), 10);
  EXPECT_EQ(p->CurrentName(), "A");
  EXPECT_EQ(p->Entries[0].UseCount, 1);
  EXPECT_EQ(p->SpinTimer, 0.5f);

  // A forced index always wins and is not counted.
  p->ForcedIndex = 2;
  EXPECT_EQ(p->PickByWeight(0.0f), 12);
  EXPECT_EQ(p->Pick(), 12);
  EXPECT_EQ(p->Entries[2].UseCount, 2);
  // A forced index outside the list is logged and gives entry 0.
  p->ForcedIndex = 7;
  EXPECT_EQ(p->Pick(), 10);
  EXPECT_EQ(log().Count(LogType::Error, "no stunt entry 7"), 1);
}

TEST_F(StuntPickerTest, TheSpinTimerWaitsByAngleAndTheSpinRunsWhileItIsBetweenZeroAndOne) {
  struct Case {
    int angle;
    float timer;
    int steps;  // fixed steps of the nominal wait (0.1 x 540 / angle seconds); -1 never active
  };
  const Case cases[] = {{360, 1.1f, 5}, {180, 1.3f, 15}, {90, 1.6f, 30}, {720, 1.0f, -1}, {1080, 1.0f, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.angle);
    StuntPicker* p = Load(Stunt("S", 1, c.angle, 0, 1, 0.75f));
    p->PickFirst();
    EXPECT_FLOAT_EQ(p->SpinTimer, c.timer);
    if (c.steps < 0) {
      Steps(p, 100);
      EXPECT_FALSE(p->SpinActive());
      EXPECT_EQ(p->TotalAngle(), 0);
      EXPECT_EQ(p->TurnRate(), 0);
    } else {
      Steps(p, c.steps - 1);
      EXPECT_FALSE(p->SpinActive());
      EXPECT_EQ(p->TotalAngle(), 0);
      // The float clock lands a hair above 1 after the nominal wait, so the spin starts one step later.
      Steps(p, 2);
      EXPECT_TRUE(p->SpinActive());
      EXPECT_EQ(p->TotalAngle(), c.angle);
      EXPECT_EQ(p->TurnRate(), 540);  // 0.75 of 720 degrees per second
      Steps(p, 100);                  // it stays active until the next pick
      EXPECT_TRUE(p->SpinActive());
    }
    RestartEngine();
  }
}

TEST_F(StuntPickerTest, APickWithoutATurnKeepsTheTimerButReportsNoAngle) {
  StuntPicker* p = Load(Stunt("Spin", 1, 360, 1, 1) + "," + Stunt("Tuck", 0, 0, 0, 1));
  p->PickFirst();
  Steps(p, 6);
  ASSERT_TRUE(p->SpinActive());
  EXPECT_EQ(p->PickByWeight(1.5f), 0);
  EXPECT_TRUE(p->SpinActive());
  EXPECT_EQ(p->TotalAngle(), 0);
  EXPECT_EQ(p->CurrentValue(), 0);

  // The default entry spins at once when it turns; the no-spin entry switches the spin off.
  p->DefaultEntry.TotalAngle = 90;
  EXPECT_EQ(p->PickDefault(), 9);
  EXPECT_FLOAT_EQ(p->SpinTimer, 0.9f);
  EXPECT_EQ(p->TotalAngle(), 90);
  EXPECT_EQ(p->PickNone(), 8);
  EXPECT_EQ(p->SpinTimer, -1.0f);
  EXPECT_FALSE(p->SpinActive());
}

TEST_F(StuntPickerTest, TheSpecialItemOnAnObjectiveLevelPicksTheTwoSpecialStunts) {
  std::string entries;
  for (int i = 0; i < 7; ++i) entries += (i ? "," : "") + Stunt("E", i, 0, 0, i < 5 ? 1.0f : 0.0f);
  StuntPicker* p = Load(entries, fmt::format(R"(,
    {{"id": 2, "name": "Catalogue", "components": [{{"type": "LevelDatabase"}}]}})"));
  auto level = std::make_shared<LevelDefinition>();
  level->Name = "objective";
  level->ObjectiveLevel = true;
  LevelDatabase::Instance()->SetCurrentLevel(level);
  EXPECT_FALSE(p->SpecialApplies());  // no item selected yet
  ItemModelApplier::Entry special;
  special.Name = fmt::format("The {} Board", flow_config::kSpecialItemText);
  p->SelectedItem = special;
  ASSERT_TRUE(p->SpecialApplies());
  RandomGenerator generator(7);
  Random::SetGenerator(&generator);
  int fives = 0, sixes = 0;
  for (int i = 0; i < 40; ++i) {
    for (int kind : {p->Pick(), p->PickFirst(), p->PickDefault(), p->PickNone()}) {
      EXPECT_TRUE(kind == 5 || kind == 6) << kind;
      (kind == 5 ? fives : sixes)++;
    }
  }
  Random::SetGenerator(nullptr);
  EXPECT_GT(fives, 20);
  EXPECT_GT(sixes, 20);
  // Not on a plain level.
  level->ObjectiveLevel = false;
  EXPECT_FALSE(p->SpecialApplies());
  EXPECT_EQ(p->PickFirst(), 0);
}

}  // namespace
}  // namespace trackway::testing
