/*
 * Runs the item tally from Prepare, which works out thresholds, award and starting looks, to the
 * final wheel position. Update feeds the frame time to Step; CountStep grows the bar, needle and
 * count until EndCount switches to the roll, and RollStep turns the wheels to the award. The award
 * is paid in Prepare, so the later steps only show it.
 */
#include "ui/results/medal_tally.h"

#include <fmt/format.h>

#include "flow/run/level_database.h"
#include "flow/run/level_definition.h"
#include "flow/run/run_stats.h"
#include "flow/screens/game_flow_manager.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/math/mathf.h"
#include "platform/math/quaternion.h"
#include "platform/ui/text.h"
#include "platform/ui/text_mesh.h"
#include "ui/hud/odometer.h"
#include "ui/results/award_label.h"
#include "ui/ui_config.h"

namespace trackway {

namespace {

std::string AwardText(int amount) { return fmt::format(fmt::runtime(ui_config::kTallyAwardFormat), amount); }

}  // namespace

void MedalTally::Reflect(Fields& f) {
  Super::Reflect(f);
  f("scoreText", scoreText);
  f("needle", needle);
  f("hiddenOnStart", hiddenOnStart);
  f("secondAwardLabel", secondAwardLabel);
  f("thirdAwardLabel", thirdAwardLabel);
  f("topMedalAnimator", topMedalAnimator);
}

// The first label lives in the base class and the other two here. The top medal, index 3, has no
// label and gets null.
AwardLabel* MedalTally::Label(int i) const {
  switch (i) {
    case 0: return firstAwardLabel.get();
    case 1: return secondAwardLabel.get();
    case 2: return thirdAwardLabel.get();
    default: return nullptr;
  }
}

void MedalTally::ShowTopMedal(const char* stateName) {
  if (!topMedalAnimator) return;
  topMedalAnimator->setEnabled(true);
  topMedalAnimator->Play(stateName, -1, 0.0f);
}

void MedalTally::Prepare() {
  // Idle comes first, so the early return below leaves the tally at rest.
  state = kIdle;
  LevelDatabase* levels = LevelDatabase::Instance();
  GameFlowManager* flow = GameFlowManager::Instance();
  RunStats* stats = RunStats::Instance();
  if (!levels || !flow || !stats) return;
  if (flow->LevelSceneLoaded) {
    // Counts of a level started directly, without adding to the lifetime statistics.
    stats->SetDefaultTarget(kTestTarget);
    stats->SetItemCount(stats->ItemCount() + kTestItems);
  }
  const LevelDefinition* level = levels->CurrentLevel().get();
  if (levelNameText) levelNameText->setText(level ? level->DisplayName : std::string());
  itemCount = stats->ItemCount();
  previousBest = Mathf::FloorToInt(stats->PreviousBestCount());
  const int target = stats->DefaultTarget();
  // A target of 0 or less gives fractions of 0.
  const auto share = [target](int v) {
    // Not clamped: 60 items against a target of 50 give 1.2, so the bar and needle can go past
    // their full marks.
    return target > 0 ? static_cast<float>(v) / static_cast<float>(target) : 0.0f;
  };
  if (scoreText)
    scoreText->setText(fmt::format(fmt::runtime(ui_config::kTallyScoreFormat), itemCount, target));

  // The run bar's x and z are kept in barScale for both bars and for SetRunBar later; only y
  // carries the fraction.
  barScale = runBar ? runBar->localScale() : Vector3::one();
  barScale.y = share(previousBest);
  if (bestBar) bestBar->setLocalScale(barScale);
  barScale.y = 0.0f;
  if (runBar) runBar->setLocalScale(barScale);

  award = 0;
  for (int i = 0; i < kThresholds; ++i) {
    // Rounded up, so a target of 50 gives 13, 25, 38 and 50 items. A target of 0 makes them all 0,
    // which a previous best of 0 already meets, so nothing is awarded.
    const int threshold = Mathf::CeilToInt(static_cast<float>(target) *
                                           static_cast<float>(kPercents[static_cast<size_t>(i)]) / 100.0f);
    const bool before = threshold <= previousBest;
    reachedBefore[static_cast<size_t>(i)] = before;
    passed[static_cast<size_t>(i)] = false;
    thresholds[static_cast<size_t>(i)] = threshold;
    if (i < kMedals) {
      if (const MedalEntry* medal = Medal(i)) {
        if (before)
          medal->ShowReached(false);
        else
          medal->ShowThreshold(threshold);
      }
      const int amount = kAwards[static_cast<size_t>(i)];
      if (before) {
        if (AwardLabel* label = Label(i)) label->Show(AwardText(amount));
      } else if (threshold <= itemCount) {
        // Only medals new in this run add up: with a target of 50, a best of 20 and 40 items, 13
        // was met before, so the award is 200 + 300 = 500.
        award += amount;
        if (i == 0) flow->SetReturnFlag(true);
      }
    }
    if (i == 0) ShowFirstMedal(before);
    if (i == kMedals && before) ShowTopMedal(ui_config::kTopMedalEarlierState);
  }

  // Needs the finished award, since it both pays it and prepares the wheels' turns from it.
  PayOnce(itemCount);

  needleAngles = Vector3::zero();
  // The needle starts at the previous best: 25 of 50 gives 85 degrees.
  if (needle) needle->setLocalRotation(Quaternion::Euler(0.0f, 0.0f, share(previousBest) * kNeedleRange));
  if (hiddenOnStart) hiddenOnStart->gameObject()->SetActive(false);

  itemFraction = share(itemCount);
  BeginCount(itemCount, target, kFirstPause);
}

void MedalTally::Update() { Step(Time::deltaTime()); }

void MedalTally::CountStep(float step) {
  // With no items the count is skipped and the first step goes straight to EndCount.
  if (itemCount > 0) {
    Accelerate(step);
    countTime += step * speed;
    Tick();
    const float s = Eased();
    const float fraction = Mathf::Lerp(0.0f, itemFraction, s);
    // Rounding up makes a started item count as reached: 25 items at s = 0.5 give 13. At s = 1 it
    // is the full item count.
    const int count = Mathf::CeilToInt(s * static_cast<float>(itemCount));
    SetRunBar(fraction);
    const float angle = fraction * kNeedleRange;
    // The needle only moves forward here, so it rests at the previous best until this run's angle
    // exceeds it.
    if (needle && needle->localEulerAngles().z < angle)
      needle->setLocalRotation(Quaternion::Euler(needleAngles.x, needleAngles.y, angle));
    PassThresholds(count, [this](int i) {
      if (i >= kMedals) {
        ShowTopMedal(ui_config::kTopMedalNowState);
        return;
      }
      if (i == 0) ShowFirstMedal(true);
      if (AwardLabel* label = Label(i)) label->Show(AwardText(kAwards[static_cast<size_t>(i)]));
    });
  }
  if (itemCount > 0 && !CountDone()) return;
  EndCount();
}

void MedalTally::RollStep(float step) {
  if (!RollWheels(step) || award <= 0) return;
  // The roll's second is over: the exact award and the finish (an award of 0 rests here with the wheels at
  // 0).
  if (coinSound) coinSound->Stop();
  if (finishSound) finishSound->Play();
  Odometer::Set(wheels, award);
  state = kIdle;
}

}  // namespace trackway
