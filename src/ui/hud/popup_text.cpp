/*
 * Writes a notice into a label and restarts the popup animation, with missing parts skipped.
 */
#include "ui/hud/popup_text.h"

#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/ui/text.h"
#include "ui/ui_config.h"

namespace trackway {

void PopupText::Reflect(Fields& f) {
  Super::Reflect(f);
  f("Label", Label);
  f("sound", sound);
}

void PopupText::Awake() { animator = GetComponent<trackway::Animator>(); }

void PopupText::Show(const std::string& text) {
  if (Label) Label->setText(text);
  // The text and the count are recorded even when there is no label to write to.
  LastText = text;
  ++ShownCount;
  if (animator) animator->Play(ui_config::kPopupState);
  if (sound) sound->Play();
}

void ToastMessage::Reflect(Fields& f) {
  Super::Reflect(f);
  f("label", label);
}

void ToastMessage::Awake() {
  // The toast that woke last is the one Instance returns; before that it is null.
  instance_ = this;
  animator = GetComponent<trackway::Animator>();
}

void ToastMessage::Show(const std::string& text) {
  if (label) label->setText(text);
  if (animator) animator->Play(ui_config::kPopupState);
}

}  // namespace trackway
