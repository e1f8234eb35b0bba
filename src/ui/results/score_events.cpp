/*
 * Gives each kind of score event its points and its label text. ScoreEventLabel carries state
 * between the two: GetScore stores baseScore and extra, and GetLabel builds its text from them, so
 * GetScore has to run first. The other events work out score and label independently.
 */
#include "ui/results/score_events.h"

#include <cmath>

#include <fmt/format.h>

#include "platform/math/mathf.h"
#include "ui/text/localized_text_manager.h"
#include "ui/ui_config.h"

namespace trackway {

namespace {

std::string Localised(const char* key) { return LocalizedTextManager::TextFor(key); }

std::string Pair(const std::string& a, const std::string& b) {
  return fmt::format(fmt::runtime(ui_config::kScorePairFormat), a, b);
}

}  // namespace

float ScoreEventCount::GetScore() { return static_cast<float>(count * 100); }

std::string ScoreEventCount::GetLabel() { return ui_config::kScoreCountLabel; }

// One step above the plain count: a count of 3 gives 400 rather than 300.
float ScoreEventBonus::GetScore() { return static_cast<float>(count * 100 + 100); }

std::string ScoreEventBonus::GetLabel() {
  constexpr int kKeyed = static_cast<int>(std::size(ui_config::kScoreBonusKeys));
  // A count of 1 takes the key at index 0; a count outside 1..kKeyed takes the shared key.
  if (count >= 1 && count <= kKeyed) return Localised(ui_config::kScoreBonusKeys[count - 1]);
  return Localised(ui_config::kScoreBonusOtherKey);
}

float ScoreEventPercent::GetScore() {
  // The bonus applies only strictly above kHighPercent and is added before the clamp to 0;
  // GetLabel uses the same test, so text and points agree.
  return Mathf::Max(0.0f, percent > kHighPercent ? value + kHighBonus : value);
}

std::string ScoreEventPercent::GetLabel() {
  return Localised(percent > kHighPercent ? ui_config::kScorePercentHighKey : ui_config::kScorePercentKey);
}

// Keeps one decimal of the value: 1.26 becomes 1.3.
ScoreEventLabel::ScoreEventLabel(bool wholeTurns_, float angle_, float value)
    : angle(angle_), wholeTurns(wholeTurns_), rounded(Mathf::Round(value * 10.0f) / 10.0f) {}

float ScoreEventLabel::GetScore() {
  float turns = angle;
  // In whole-turn mode an angle that is not an exact multiple of kFullTurn scores 0; outside that
  // mode the angle itself is the score.
  if (wholeTurns) turns = std::fmod(angle, kFullTurn) == 0.0f ? kTurnScore * angle : 0.0f;
  baseScore = Mathf::Max(0.0f, turns);
  // The rate applies to the whole rounded value, not just the part above kBonusFrom.
  extra = rounded > kBonusFrom ? rounded * kBonusRate : 0.0f;
  // Uses the unclamped turns, so a negative angle lowers the extra although baseScore stays at 0.
  return Mathf::Max(0.0f, turns + extra);
}

std::string ScoreEventLabel::GetLabel() {
  // A half with no points is left empty, and the join format is applied all the same.
  const std::string first =
      baseScore > 0.0f ? Pair(fmt::format("{}", angle),
                              Localised(wholeTurns ? ui_config::kScoreTurnsKey : ui_config::kScoreAngleKey))
                       : std::string();
  const std::string second =
      extra > 0.0f
          ? Pair(Localised(extra > kBigBonus ? ui_config::kScoreBigBonusKey : ui_config::kScoreBonusKey),
                 fmt::format("{}", extra))
          : std::string();
  return fmt::format(fmt::runtime(ui_config::kScoreJoinFormat), first, second);
}

}  // namespace trackway
