#pragma once
// Score events: small value objects that turn a number (a count, a fraction, an angle) into a score and a
// line of label text. ScoreEventBase is the interface; the five kinds fix their arithmetic and their label.
#include <string>

namespace trackway {

class ScoreEventBase {
 public:
  virtual ~ScoreEventBase() = default;
  virtual float GetScore() = 0;
  virtual std::string GetLabel() = 0;
};

// count x 100, with a fixed label.
class ScoreEventCount : public ScoreEventBase {
 public:
  explicit ScoreEventCount(int count_) : count(count_) {}
  int count = 0;
  float GetScore() override;
  std::string GetLabel() override;
};

// count x 100 + 100, labelled by the count (1..4 each have a text, every other count shares one).
class ScoreEventBonus : public ScoreEventBase {
 public:
  explicit ScoreEventBonus(int count_) : count(count_) {}
  int count = 0;
  float GetScore() override;
  std::string GetLabel() override;
};

// The value, plus kHighBonus above kHighPercent per cent; never below 0.
class ScoreEventPercent : public ScoreEventBase {
 public:
  static constexpr float kHighPercent = 80.0f;
  static constexpr float kHighBonus = 500.0f;
  ScoreEventPercent(float value_, float fraction) : value(value_), percent(fraction * 100.0f) {}
  float value = 0.0f;
  float percent = 0.0f;
  float GetScore() override;
  std::string GetLabel() override;
};

// An angle (or, with whole turns, 20 per degree of an exact number of turns) plus a bonus of 500 per unit
// of the value rounded to one decimal (halves to even) above 0.2. The label shows the parts of the last
// score taken, so it is valid only after GetScore.
class ScoreEventLabel : public ScoreEventBase {
 public:
  static constexpr float kTurnScore = 20.0f;
  static constexpr float kFullTurn = 360.0f;
  static constexpr float kBonusFrom = 0.2f;
  static constexpr float kBonusRate = 500.0f;
  static constexpr float kBigBonus = 1000.0f;
  ScoreEventLabel(bool wholeTurns_, float angle_, float value);
  float angle = 0.0f;
  bool wholeTurns = false;
  float rounded = 0.0f;
  float extra = 0.0f;
  float baseScore = 0.0f;
  float GetScore() override;
  std::string GetLabel() override;
};

// Scores 0 with an empty label.
class ScoreEventLabelB : public ScoreEventBase {
 public:
  float GetScore() override { return 0.0f; }
  std::string GetLabel() override { return std::string(); }
};

}  // namespace trackway
