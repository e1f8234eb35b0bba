/*
 * Fills small menu labels from the level database, the localised texts and saved flags. The
 * components do not depend on each other; the two numbered labels share only NumberedText, which
 * joins a localised text and a number. Most of the work happens once in Start, and later changes
 * come through SetNumber, Refresh or Close.
 */
#include "ui/text/menu_labels.h"

#include <fmt/format.h>

#include "flow/device_settings.h"
#include "flow/run/game_state.h"
#include "flow/run/level_database.h"
#include "flow/screens/game_flow_manager.h"
#include "ui/results/objective_keys.h"
#include "ui/text/localized_text_manager.h"
#include "ui/ui_config.h"

namespace trackway {

namespace {

std::string NumberedText(const char* key, int number) {
  return fmt::format(fmt::runtime(ui_config::kNumberedLabelFormat), LocalizedTextManager::TextFor(key),
                     number);
}

}  // namespace

void LevelGoalLabel::Start() {
  LevelDatabase* database = LevelDatabase::Instance();
  GameFlowManager* flow = GameFlowManager::Instance();
  // The database supplies the level and the target, the flow manager the name to look the target
  // up by. If either is missing, no label is touched.
  if (!database || !flow) return;
  const auto level = database->CurrentLevel();
  // With no current level the labels fall back to the item objective.
  const ObjectiveKey key = ObjectiveKeyOf(level ? level->Kind : LevelDefinition::kItemObjective);
  if (LocalizedTextManager* texts = LocalizedTextManager::Instance(); texts && goalLabel)
    texts->SetText(goalLabel.get(), key.labelKey);
  if (targetText)
    targetText->setText(
        fmt::format(fmt::runtime(ui_config::kValueFormat), database->TargetByName(flow->CurrentLevelName)));
  // Counts from 0: stage 0 gives a bonus of 1000 and shows as 1, stage 2 gives 3000 and shows as
  // 3.
  const int stage = level && level->Record ? level->Record->Stage : 0;
  if (bonusText)
    bonusText->setText(
        fmt::format(fmt::runtime(ui_config::kValueFormat), stage * kBonusPerStage + kBonusPerStage));
  if (stageText) stageText->setText(fmt::format(fmt::runtime(ui_config::kStageFormat), stage + 1));
}

void NumberedToggleLabel::Refresh(bool animate) {
  LevelDatabase* database = LevelDatabase::Instance();
  // Until the second group is open the badge is left exactly as it is.
  if (!database || !database->IsSecondGroupOpen() || !badge) return;
  if (animate && badge->activeSelf()) {
    if (badgeEffect) badgeEffect->setEnabled(true);
    // The badge stays active during the wait so that its effect can be seen.
    StartCoroutine(HideBadge(kBadgeSeconds));
    return;
  }
  badge->SetActive(false);
}

Coroutine NumberedToggleLabel::HideBadge(float seconds) {
  co_await WaitForSeconds{seconds};
  // Tested again because the badge may have gone during the wait.
  if (badge) badge->SetActive(false);
}

void NumberedToggleLabel::SetNumber(bool first) {
  if (label) label->setText(NumberedText(ui_config::kMapToggleLabelKey, first ? 1 : 2));
  Refresh(true);
}

void NumberedModeLabel::Start() {
  DeviceSettings* device = DeviceSettings::Instance();
  // The offset is added to the present position, so running this twice would move the label twice.
  if (device && device->AltLayout())
    transform()->setLocalPosition(transform()->localPosition() + ui_config::kModeLabelAltOffset);
}

void NumberedModeLabel::SetNumber(bool second) {
  if (label) label->setText(NumberedText(ui_config::kMapModeLabelKey, second ? 2 : 1));
}

void SavedFlagNotice::Start() {
  // Only the presence of the key counts; the saved value is not read here.
  gameObject()->SetActive(!GameState::SaveExists(ui_config::kNoticeClosedKey));
}

void SavedFlagNotice::Close() {
  // Saved before hiding, so the next Start finds the key and keeps the notice hidden.
  GameState::Save<int>(1, ui_config::kNoticeClosedKey);
  gameObject()->SetActive(false);
}

bool SavedFlagNotice::OnMessage(const std::string& name, const std::any& arg) {
  if (name != "Close") return Super::OnMessage(name, arg);
  Close();
  return true;
}

}  // namespace trackway
