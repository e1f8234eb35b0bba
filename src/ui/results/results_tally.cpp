/*
 * Computes and pays the credits of an objective level, then counts them up on screen. Prepare
 * reads the run's figures, pays, fills the texts and picks the first state; FixedUpdate feeds
 * Step, CountStep raises the shown credits, and RollStep handles the closing sounds. Choices that
 * depend on the objective type go through the packed table read by Entry, which keeps a type's
 * counted quantity and its credits rule together.
 */
#include "ui/results/results_tally.h"

#include <fmt/format.h>

#include "flow/craft/craft_controller.h"
#include "flow/run/level_database.h"
#include "flow/run/level_definition.h"
#include "flow/run/run_stats.h"
#include "flow/screens/game_flow_manager.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/math/mathf.h"
#include "platform/ui/text.h"
#include "progress/analytics_events.h"
#include "progress/level_progress_record.h"
#include "progress/player_progress.h"
#include "ui/ui_config.h"

namespace trackway {

namespace {

std::string Value(int v) { return fmt::format(fmt::runtime(ui_config::kTallyValueFormat), v); }

// Objective type t's entry: bit 4 the count kind (1 distance), bits 0..3 the credits rule.
constexpr int kTypeTable =
    (ResultsTally::kSquareTimesFive << 0) | ((16 | ResultsTally::kTimesNineTenths) << 5) |
    (ResultsTally::kSquareTimesTwenty << 10) | ((16 | ResultsTally::kTimesNineTenths) << 15);

int Entry(int type) {
  // Shifts the type's 5 bits down and masks them: type 1 gives 18, which is 16 for distance plus
  // rule 2. An entry of 0 means no count and no credits for it.
  return type >= 0 && type <= ResultsTally::kLastObjectiveType ? (kTypeTable >> (5 * type)) & 31 : 0;
}

bool CountsDistance(int type) { return (Entry(type) & 16) != 0; }

void Put(const Ref<Text>& text, const std::string& s) {
  if (text) text->setText(s);
}

}  // namespace

void ResultsTally::Reflect(Fields& f) {
  Super::Reflect(f);
  f("levelNameText", levelNameText);
  f("hiddenParentSource", hiddenParentSource);
  f("countText", countText);
  f("targetText", targetText);
  f("creditsText", creditsText);
  f("bestText", bestText);
  f("stageText", stageText);
  f("completeSound", completeSound);
  f("tickSound", tickSound);
  f("coinSound", coinSound);
  f("finishSound", finishSound);
  f("completeObject", completeObject);
  f("coinSoundGate", coinSoundGate);
}

// Works in float, so squaring a large count cannot overflow an int. A count of 10 gives 500 for
// type 0, 9 for types 1 and 3, and 2000 for type 2.
float ResultsTally::CreditsFor(int objectiveType, int n) {
  const float c = static_cast<float>(n);
  switch (Entry(objectiveType) & 15) {
    case kSquareTimesFive: return c * c * 5.0f;
    case kTimesNineTenths: return c * 0.9f;
    case kSquareTimesTwenty: return c * c * 20.0f;
    default: return 0.0f;
  }
}

void ResultsTally::Awake() {
  craft = Object::FindObjectOfType<CraftController>();
  GameFlowManager* flow = GameFlowManager::Instance();
  // Clears the score of a directly started level before Prepare adds kTestScore to it.
  if (RunStats* stats = RunStats::Instance(); flow && flow->LevelSceneLoaded && stats) stats->SetScore(0.0f);
}

void ResultsTally::SetCredits(int value) { Put(creditsText, Value(value)); }

void ResultsTally::Prepare() {
  state = kIdle;
  LevelDatabase* levels = LevelDatabase::Instance();
  GameFlowManager* flow = GameFlowManager::Instance();
  RunStats* stats = RunStats::Instance();
  if (!levels || !flow || !stats) return;
  // Without a craft in the scene the level counts as completed.
  const bool completed = !craft || craft->CraftState != CraftController::kWrecked;
  if (completed && completeSound) completeSound->Play();
  if (completeObject) completeObject->SetActive(completed);
  if (flow->LevelSceneLoaded) {
    // Counts of a level started directly, without adding to the lifetime statistics.
    stats->SetItemCount(stats->ItemCount() + kTestItems);
    // Taken after the items are added, so the best is 80 percent of the new count: 20 items give
    // 16.
    stats->SetPreviousBestCount(
        static_cast<float>(Mathf::FloorToInt(static_cast<float>(stats->ItemCount()) * 0.8f)));
    stats->SetScore(stats->Score() + kTestScore);
    stats->SetPreviousBestDistance(stats->Score() * kTestBestShare);
  }
  const LevelDefinition* level = levels->CurrentLevel().get();
  const int type = level ? level->Kind : -1;
  if (Entry(type) == 0) {
    count = previousBest = 0;
  } else if (CountsDistance(type)) {
    // Only whole units of distance count; a started unit is dropped.
    count = Mathf::FloorToInt(stats->Score());
    previousBest = Mathf::FloorToInt(stats->PreviousBestDistance());
  } else {
    count = stats->ItemCount();
    previousBest = Mathf::FloorToInt(stats->PreviousBestCount());
  }
  credits = CreditsFor(type, count);
  const int stage = level && level->Record ? level->Record->Stage : 0;
  // A wreck loses just this bonus; the credits for the count stay. Stage 2 adds 3000.
  if (completed) credits += static_cast<float>(stage + 1) * kCompletionBonus;
  // Rounded once, so the amount paid and the amount counted up agree: 1234 units of type 1 give
  // 1110.6, and with 1000 added at stage 0 the total rounds to 2111.
  const int whole = Mathf::RoundToInt(credits);
  credits = static_cast<float>(whole);
  // Kept before the flag is set, because the analytics event further down must also go out only
  // the first time.
  const bool paid = stats->TallyPaid();
  if (!paid) {
    if (PlayerProgress* progress = PlayerProgress::Instance()) {
      progress->Add(PlayerProgress::kCredits, whole);
      // The credits are saved before anything else can save or push the progress.
      progress->Save();
    }
  }
  stats->SetTallyPaid(true);

  Put(targetText, Value(levels->TargetByName(flow->CurrentLevelName)));
  if (hiddenParentSource)
    if (Transform* parent = hiddenParentSource->parent()) parent->gameObject()->SetActive(false);
  Put(countText, Value(count));
  // A run that beats the old best is shown as the best at once.
  Put(bestText, Value(Mathf::Max(count, previousBest)));
  Put(levelNameText, level ? level->Name : std::string());
  Put(stageText, Value(stage + 1));
  // Blank until CountStep writes it; with credits of 0 the state goes straight to kRoll and the
  // text stays blank.
  Put(creditsText, std::string());
  if (!paid) AnalyticsEvents::SendRunResult(count);

  speed = baseSpeed = kBaseSpeed;
  countTime = 0.0f;
  pauseTime = kFirstPause;
  state = credits > 0.0f ? kPause : kRoll;
}

void ResultsTally::FixedUpdate() { Step(Time::fixedDeltaTime()); }

void ResultsTally::CountStep(float step) {
  Accelerate(step);
  countTime += step * speed;
  if (tickSound) {
    if (tickSound->isPlaying())
      tickSound->setPitch(countTime * kCountRate * kTickPitchRate + 1.0f);
    else
      tickSound->Play();
  }
  SetCredits(Mathf::RoundToInt(Mathf::Lerp(0.0f, credits, Eased())));
  if (!CountDone()) return;
  // Writes the full total, so the final text does not depend on the last eased value.
  SetCredits(Mathf::RoundToInt(credits));
  // RollStep reuses countTime to measure the roll from 0.
  countTime = 0.0f;
  if (tickSound) tickSound->Stop();
  // The gate is 0 by default, so the coin sound stays silent unless a positive value was set.
  if (coinSound && coinSoundGate > 0) coinSound->Play();
  if (finishSound) finishSound->Play();
  state = kRoll;
}

void ResultsTally::RollStep(float step) {
  countTime += step;
  if (coinSound) coinSound->setPitch(countTime * kCoinPitchRate + 1.0f);
  // The state stays kRoll, so this test repeats on later steps; once the coin sound is stopped,
  // isPlaying is false, which keeps the finish sound from restarting.
  if (countTime >= kRollTime && coinSound && coinSound->isPlaying() && coinSoundGate >= 1) {
    coinSound->Stop();
    if (finishSound) finishSound->Play();
  }
}

}  // namespace trackway
