/*
 * Writes an award text into a label and plays its appearance animation, provided player progress
 * exists.
 */
#include "ui/results/award_label.h"

#include "platform/anim/animator.h"
#include "platform/ui/text.h"
#include "progress/player_progress.h"
#include "ui/text/localized_text_manager.h"
#include "ui/ui_config.h"

namespace trackway {

void AwardLabel::Reflect(Fields& f) {
  Super::Reflect(f);
  f("label", label);
  f("animator", animator);
}

void AwardLabel::Show(const std::string& text) {
  if (!PlayerProgress::Instance()) return;
  if (label) label->setText(text);
  if (animator) animator->Play(ui_config::kAwardLabelState);
}

// The localised text is written to the label and read back for Show. Without a text manager, the
// label's present text is shown instead.
void AwardLabel::ShowLocalized(const std::string& key) {
  if (LocalizedTextManager* texts = LocalizedTextManager::Instance(); texts && label)
    texts->SetText(label.get(), key);
  Show(label ? label->text() : std::string());
}

}  // namespace trackway
