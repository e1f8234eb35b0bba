/*
 * Holds the steps medal tallies share: paying the award, starting and ending the count, moving the
 * bar and turning the wheels. A tally must set award before PayOnce and barScale before SetRunBar,
 * because both are read from shared fields. BeginCount and EndCount each reset countTime, so the
 * same field times first the count and then the roll.
 */
#include "ui/results/medal_tally_base.h"
#include "platform/ui/text.h"
#include "platform/ui/text_mesh.h"
#include "ui/results/award_label.h"

#include <any>
#include <string>

#include "flow/run/run_stats.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/ui/selectable.h"
#include "progress/analytics_events.h"
#include "progress/player_progress.h"
#include "ui/hud/odometer.h"

namespace trackway {

void MedalTallyBase::Reflect(Fields& f) {
  Super::Reflect(f);
  f("levelNameText", levelNameText);
  f("runBar", runBar);
  f("bestBar", bestBar);
  f("medals", medals);
  f("wheels", wheels);
  f("firstMedalButton", firstMedalButton);
  f("firstMedalObject", firstMedalObject);
  f("tickSound", tickSound);
  f("coinSound", coinSound);
  f("finishSound", finishSound);
  f("firstAwardLabel", firstAwardLabel);
  f("skipCredit", skipCredit);
}

bool MedalTallyBase::OnMessage(const std::string& name, const std::any& arg) {
  if (name == "SetSkipCredit") {
    // A payload that is not a bool casts to null and counts as false, which SetSkipCredit ignores,
    // so a flag already set stays set.
    const bool* v = std::any_cast<bool>(&arg);
    SetSkipCredit(v && *v);
    return true;
  }
  return Super::OnMessage(name, arg);
}

const MedalEntry* MedalTallyBase::Medal(int i) const {
  // Points into the medals vector, so it must not be kept across a change to that list.
  return i >= 0 && i < static_cast<int>(medals.size()) ? &medals[static_cast<size_t>(i)] : nullptr;
}

void MedalTallyBase::ShowFirstMedal(bool on) {
  if (firstMedalButton) firstMedalButton->setInteractable(on);
  if (firstMedalObject) firstMedalObject->SetActive(on);
}

void MedalTallyBase::PayOnce(int analyticsValue) {
  Odometer::Reset(wheels);
  Odometer::Set(wheels, 0);
  wheelTurns = Odometer::PrepareRoll(0, award, wheels.size());
  RunStats* stats = RunStats::Instance();
  // Read before the flag is set at the end, since it decides both the payment and the analytics
  // event.
  const bool paid = stats && stats->TallyPaid();
  if (skipCredit) {
    // Cleared after one use, yet the run is still marked paid below, so showing it again does not
    // add the award either.
    skipCredit = false;
  } else if (!paid) {
    if (PlayerProgress* progress = PlayerProgress::Instance()) {
      progress->Add(PlayerProgress::kCoins, award);
      // The award is saved before anything else can save or push the progress.
      progress->Save();
    }
  }
  if (stats) stats->SetExtraValue(award);
  if (!paid) AnalyticsEvents::SendRunResult(analyticsValue);
  if (stats) stats->SetTallyPaid(true);
}

void MedalTallyBase::SetRunBar(float y) {
  if (runBar) runBar->setLocalScale(Vector3(barScale.x, y, barScale.z));
}

void MedalTallyBase::Tick() {
  if (!tickSound) return;
  if (tickSound->isPlaying())
    tickSound->setPitch(countTime * kCountRate * kTickPitchRate + 1.0f);
  else
    tickSound->Play();
}

bool MedalTallyBase::RollWheels(float step) {
  countTime += step;
  if (coinSound) coinSound->setPitch(countTime * kCoinPitchRate + 1.0f);
  // The step that reaches kRollTime no longer turns the wheels; it only reports the end, and the
  // caller must place the final digits.
  if (countTime < kRollTime) {
    Odometer::Roll(wheels, wheelTurns, step);
    return false;
  }
  return true;
}

void MedalTallyBase::BeginCount(int measured, int scale, float firstPause) {
  // Fewer measured units run faster: 25 against a scale of 50 gives 2 * kCountRate + 1. The test
  // avoids a division by zero.
  speed = baseSpeed =
      measured > 0 ? static_cast<float>(scale) / static_cast<float>(measured) * kCountRate + 1.0f : 1.0f;
  pauseTime = firstPause;
  countTime = 0.0f;
  state = kPause;
}

void MedalTallyBase::EndCount() {
  countTime = 0.0f;
  if (tickSound) tickSound->Stop();
  if (coinSound && award > 0) coinSound->Play();
  if (finishSound) finishSound->Play();
  state = kRoll;
}

}  // namespace trackway
