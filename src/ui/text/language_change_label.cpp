/*
 * Subscribes to language changes while enabled and rewrites one label at each change. Enabling
 * only subscribes; the writing is done in OnLanguageChanged.
 */
#include "ui/text/language_change_label.h"

#include <fmt/format.h>

#include "platform/l10n/language_manager.h"
#include "ui/ui_config.h"

namespace trackway {

void LanguageChangeLabel::OnEnable() {
  if (LanguageManager* kit = LanguageManager::Instance())
    subscription_ = kit->OnChangeLanguage().Subscribe([this] { OnLanguageChanged(); });
}

void LanguageChangeLabel::OnLanguageChanged() {
  // The manager is fetched only if one exists; without it the label stays as it is.
  LanguageManager* kit = LanguageManager::HasInstance() ? LanguageManager::Instance() : nullptr;
  if (labelName.empty() || !label || !kit) return;
  auto text = kit->GetTextValue(fmt::format(fmt::runtime(ui_config::kLabelKeyFormat), labelName));
  if (text) label->setText(fmt::format(fmt::runtime(ui_config::kLabelValueFormat), *text));
}

}  // namespace trackway
