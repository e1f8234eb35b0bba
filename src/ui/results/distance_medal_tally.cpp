/*
 * Runs the results count of a distance level. Prepare takes the score and previous best, scales
 * the bars, marks thresholds reached earlier and sums the coins for new ones. CountStep then
 * raises the run bar and passes thresholds until the count ends, and RollStep settles the coin
 * wheels on the award.
 */
#include "ui/results/distance_medal_tally.h"

#include <fmt/format.h>

#include "flow/run/level_database.h"
#include "flow/run/level_definition.h"
#include "flow/run/run_stats.h"
#include "flow/screens/game_flow_manager.h"
#include "platform/audio/audio_source.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/math/mathf.h"
#include "platform/ui/text.h"
#include "platform/ui/text_mesh.h"
#include "ui/hud/odometer.h"
#include "ui/results/award_label.h"
#include "ui/ui_config.h"

namespace trackway {

void MedalTallyFixedStep::Reflect(Fields& f) {
  Super::Reflect(f);
  f("distanceText", distanceText);
  f("recordColour", recordColour);
}

// A directly started level scene begins at score 0, so the test score added in Prepare is the
// whole distance.
void MedalTallyFixedStep::Awake() {
  GameFlowManager* flow = GameFlowManager::Instance();
  if (RunStats* stats = RunStats::Instance(); flow && flow->LevelSceneLoaded && stats) stats->SetScore(0.0f);
}

float MedalTallyFixedStep::Share(int v) const {
  return maxDistance > 0 ? static_cast<float>(v) / static_cast<float>(maxDistance) : 0.0f;
}

void MedalTallyFixedStep::Prepare() {
  state = kIdle;
  LevelDatabase* levels = LevelDatabase::Instance();
  GameFlowManager* flow = GameFlowManager::Instance();
  RunStats* stats = RunStats::Instance();
  if (!levels || !flow || !stats) return;
  if (flow->LevelSceneLoaded) {
    // From score 0 this gives a distance of 4000 and a previous best of 3200, so the first three
    // thresholds count as reached earlier and the award is 0.
    stats->SetScore(stats->Score() + kTestScore);
    stats->SetPreviousBestDistance(stats->Score() * kTestBestShare);
  }
  const LevelDefinition* level = levels->CurrentLevel().get();
  if (levelNameText) levelNameText->setText(level ? level->DisplayName : std::string());
  distance = Mathf::FloorToInt(stats->Score());
  previousBest = Mathf::FloorToInt(stats->PreviousBestDistance());
  // Never below the last threshold, 5000, so short runs keep a common scale; a longer previous
  // best stretches it.
  maxDistance = Mathf::Max(previousBest, kDistances[kThresholds - 1]);
  if (distanceText) {
    distanceText->setColor(Color(1.0f, 1.0f, 1.0f, 1.0f));
    distanceText->setText(fmt::format(fmt::runtime(ui_config::kTallyValueFormat), distance));
  }
  barScale = runBar ? runBar->localScale() : Vector3::one();
  // A full share would give 1.92 and is cut to 1.9. A best of 2500 against 5000 gives 0.96.
  barScale.y = Mathf::Min(kBarLimit, Share(previousBest) * kBarScale);
  if (bestBar) bestBar->setLocalScale(barScale);
  barScale.y = 0.0f;
  if (runBar) runBar->setLocalScale(barScale);

  award = 0;
  const bool shortLevel = level && level->Name == ui_config::kShortDistanceLevel;
  for (int i = 0; i < kThresholds; ++i) {
    const size_t k = static_cast<size_t>(i);
    const int threshold = i == 0 && shortLevel ? kShortFirstDistance : kDistances[k];
    const bool before = threshold <= previousBest;
    reachedBefore[k] = before;
    passed[k] = false;
    thresholds[k] = threshold;
    // The last threshold has no medal and no award; it is only stored for the count.
    if (i >= kMedals) continue;
    if (const MedalEntry* medal = Medal(i)) {
      medal->ShowThreshold(threshold);
      if (before) medal->ShowReached(false);
    }
    // Only thresholds new to this run pay. With a best of 500 and a run of 1600 on an ordinary
    // level, 400 was reached before, 1500 is new and 3000 is missed, so the award is 400.
    if (!before && threshold <= distance) award += kAwards[k];
    if (i == 0) {
      ShowFirstMedal(before);
      if (before && firstAwardLabel) firstAwardLabel->ShowLocalized(ui_config::kDistanceAwardEarlierKey);
    }
  }

  PayOnce(distance);

  BeginCount(distance, maxDistance, kFirstPause);
}

void MedalTallyFixedStep::FixedUpdate() { Step(Time::fixedDeltaTime()); }

void MedalTallyFixedStep::CountStep(float step) {
  if (distance > 0) {
    Accelerate(step);
    countTime += step * speed;
    Tick();
    const float s = Eased();
    // Rounding up lets the count reach the full distance when the eased share reaches 1.
    const int count = Mathf::CeilToInt(s * static_cast<float>(distance));
    const float y = Mathf::Min(kBarLimit, Mathf::Lerp(0.0f, Share(distance), s) * kBarScale);
    SetRunBar(y);
    // The exact comparison works because Min returns the limit itself once the bar is cut off.
    if (y == kBarLimit && distanceText) distanceText->setColor(recordColour);
    PassThresholds(count, [this](int i) {
      if (i != 0) return;
      ShowFirstMedal(true);
      if (firstAwardLabel) firstAwardLabel->ShowLocalized(ui_config::kDistanceAwardNowKey);
    });
  }
  // A run of distance 0 skips the counting and ends on its first step.
  if (distance > 0 && !CountDone()) return;
  EndCount();
}

void MedalTallyFixedStep::RollStep(float step) {
  if (!RollWheels(step) || award < 1) return;
  // The finish sound starts only while the coin sound is still playing, so stopping that one first
  // keeps later steps from starting it again.
  if (coinSound && coinSound->isPlaying()) {
    coinSound->Stop();
    if (finishSound) finishSound->Play();
  }
  Odometer::Set(wheels, award);
}

}  // namespace trackway
