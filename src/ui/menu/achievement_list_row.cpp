/*
 * Writes one achievement into the row, which must already hold that achievement's GameCenterId as
 * its AchievementId; otherwise Show changes nothing. The unlocked case switches the progress bar
 * off and returns early; the locked case switches it back on and fills it.
 */
#include "ui/menu/achievement_list_row.h"

#include <fmt/format.h>

#include "progress/achievement_manager.h"
#include "progress/progress_config.h"
#include "ui/text/localized_text_manager.h"

namespace trackway {

namespace config = progress_config::achievements;

namespace {
constexpr float kFillLead = 0.01f;
constexpr float kPercent = 100.0f;

void SetLocalized(Text* text, std::string_view key) {
  LocalizedTextManager* l10n = LocalizedTextManager::Instance();
  if (l10n && text) l10n->SetText(text, std::string(key));
}
}  // namespace

void AchievementListRow::Show(const Achievement& achievement, int index) {
  if (achievement.GameCenterId != AchievementId) return;
  SetLocalized(TitleText.get(), achievement.TitleKey);
  SetLocalized(DescriptionText.get(), achievement.DescriptionKey);
  // The text just localised is read back as a format argument, so the description must be set
  // first.
  if (achievement.Target > 1.0f && DescriptionText)
    DescriptionText->setText(
        fmt::format(fmt::runtime(config::kTargetFormat), achievement.Target, DescriptionText->text()));
  if (achievement.Unlocked) {
    SetLocalized(PercentText.get(), config::kCompletedKey);
    if (Background) Background->setColor(UnlockedColour);
    if (ProgressFrame) ProgressFrame->setEnabled(false);
    if (ProgressFill) ProgressFill->setEnabled(false);
    return;
  }
  if (index >= 0 && index % 2 == 0 && Background) Background->setColor(EvenRowColour);
  if (ProgressFrame) ProgressFrame->setEnabled(true);
  // Progress 5 of 20 gives 0.25: the bar is filled to 0.26 and the text gets 25. A zero target
  // gives 0 instead of dividing.
  const float share = achievement.Target != 0.0f ? achievement.Progress / achievement.Target : 0.0f;
  if (ProgressFill) {
    ProgressFill->setEnabled(true);
    ProgressFill->setFillAmount(share + kFillLead);
  }
  if (PercentText) PercentText->setText(fmt::format(fmt::runtime(config::kPercentFormat), share * kPercent));
}

}  // namespace trackway
