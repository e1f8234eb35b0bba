/*
 * Uses the object names as text keys and passes each matching text to the LocalizedTextManager,
 * doing nothing when there is none. PrefixTextLocalizer makes one pass at start, while
 * ChildTextLocalizer repeats its pass at each language change while enabled.
 */
#include "ui/text/text_localizers.h"

#include "platform/core/game_object.h"
#include "platform/l10n/language_manager.h"
#include "platform/ui/text.h"
#include "platform/ui/text_mesh.h"
#include "ui/text/localized_text_manager.h"
#include "ui/ui_config.h"

namespace trackway {

void PrefixTextLocalizer::Start() {
  LocalizedTextManager* texts = LocalizedTextManager::Instance();
  if (!texts) return;
  for (Text* t : GetComponentsInChildren<Text>(true)) {
    const std::string& name = t->gameObject()->name();
    if (name.starts_with(ui_config::kTextKeyPrefix) || name.starts_with(ui_config::kSharedTextKeyPrefix))
      texts->SetText(t, name);
  }
}

void ChildTextLocalizer::OnEnable() {
  if (LanguageManager* kit = LanguageManager::Instance())
    subscription_ = kit->OnChangeLanguage().Subscribe([this] { Relocalise(); });
}

bool ChildTextLocalizer::IsKeyName(const std::string& name) const {
  // Every string starts with an empty prefix, so without the emptiness test an unset namePrefix
  // would turn every object name into a key.
  return (!namePrefix.empty() && name.starts_with(namePrefix)) ||
         name.starts_with(ui_config::kSharedTextKeyPrefix);
}

void ChildTextLocalizer::Relocalise() {
  LocalizedTextManager* texts = LocalizedTextManager::Instance();
  if (!texts) return;
  for (Text* t : GetComponentsInChildren<Text>(true))
    if (IsKeyName(t->gameObject()->name())) texts->SetText(t, t->gameObject()->name());
  // A 3-D text whose name is no key keeps its wording but still needs the font of the new
  // language.
  for (TextMesh* m : GetComponentsInChildren<TextMesh>(true)) {
    if (IsKeyName(m->gameObject()->name()))
      texts->SetText(m, m->gameObject()->name());
    else
      texts->ApplyFont(m);
  }
}

std::string FixedKeyText::GetText() const { return LocalizedTextManager::TextFor(ui_config::kFixedTextKey); }

}  // namespace trackway
