// Score events: the five kinds' scores and labels.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "support/game_fixture.h"
#include "ui/results/score_events.h"

namespace trackway::testing {
namespace {

using ScoreEventsTest = GameFixture;

TEST_F(ScoreEventsTest, CountsBonusesAndPercentsScoreTheirValues) {
  EXPECT_EQ(ScoreEventCount(7).GetScore(), 700.0f);
  EXPECT_FALSE(ScoreEventCount(7).GetLabel().empty());
  EXPECT_EQ(ScoreEventBonus(3).GetScore(), 400.0f);
  EXPECT_EQ(ScoreEventBonus(0).GetScore(), 100.0f);
  // Counts 1..4 have their own labels; 0, 5 and above and negative counts share one.
  std::set<std::string> labels;
  for (int n = 1; n <= 4; ++n) labels.insert(ScoreEventBonus(n).GetLabel());
  EXPECT_EQ(labels.size(), 4u);
  const std::string other = ScoreEventBonus(0).GetLabel();
  EXPECT_FALSE(other.empty());
  EXPECT_EQ(labels.count(other), 0u);
  EXPECT_EQ(ScoreEventBonus(7).GetLabel(), other);
  EXPECT_EQ(ScoreEventBonus(-2).GetLabel(), other);

  struct Case {
    float value, fraction, score;
  };
  for (Case c : {Case{100, 0.8f, 100}, Case{100, 0.81f, 600}, Case{-50, 0.5f, 0}, Case{-700, 0.9f, 0}}) {
    EXPECT_EQ(ScoreEventPercent(c.value, c.fraction).GetScore(), c.score) << c.value << " " << c.fraction;
  }
  EXPECT_NE(ScoreEventPercent(0, 0.81f).GetLabel(), ScoreEventPercent(0, 0.8f).GetLabel());
  EXPECT_EQ(ScoreEventLabelB().GetScore(), 0.0f);
  EXPECT_EQ(ScoreEventLabelB().GetLabel(), "");
}

// Whole turns score 20 per degree of an exact number of turns; the value, rounded to one decimal with halves
// to even, adds 500 per unit above 0.2.
TEST_F(ScoreEventsTest, AnglesScoreWholeTurnsAndTheRoundedBonus) {
  struct Case {
    bool wholeTurns;
    float angle, value, score;
  };
  for (Case c : {Case{true, 720, 0, 14400}, Case{true, 700, 0.3f, 150}, Case{false, 700, 0, 700},
                 Case{false, 90, 0.2f, 90}, Case{false, 90, 0.25f, 90}, Case{false, 0, 0.75f, 400},
                 Case{false, -90, 0, 0}}) {
    ScoreEventLabel e(c.wholeTurns, c.angle, c.value);
    EXPECT_FLOAT_EQ(e.GetScore(), c.score) << c.wholeTurns << " " << c.angle << " " << c.value;
  }
  ScoreEventLabel both(true, 720, 3.0f);
  EXPECT_FLOAT_EQ(both.GetScore(), 14400 + 1500);
  const std::string label = both.GetLabel();
  EXPECT_NE(label.find("720"), std::string::npos) << label;
  EXPECT_NE(label.find("1500"), std::string::npos) << label;
  ScoreEventLabel none(false, -90, 0);
  none.GetScore();
  EXPECT_EQ(none.GetLabel(), "");
}

}  // namespace
}  // namespace trackway::testing
