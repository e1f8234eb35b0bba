/*
 * Opens and closes an overlay and its button, letting a closing animation run before the object
 * goes inactive. A close starts the animator state and a coroutine side by side, so the hide
 * follows fixed seconds and not the animator's own progress. The button reaches the fader through
 * the static instance set in Awake, for the mode that blocks it and the text it shows.
 */
#include "ui/menu/overlay_fader.h"

#include <fmt/format.h>

#include "platform/l10n/language_manager.h"
#include "platform/ui/button.h"
#include "platform/ui/selectable.h"
#include "ui/menu/panel_base.h"
#include "ui/ui_config.h"

namespace trackway {

void UiGroupSwitch::SetActive(bool v) {
  // Must come before the search, which passes over inactive objects: the other way round, showing
  // a hidden group would leave its selectables as they were.
  gameObject()->SetActive(v);
  for (Selectable* s : GetComponentsInChildren<Selectable>(false)) s->setInteractable(v);
}

void UiGroupSwitch::SetTexts(const std::string& first, const std::string& second) {
  if (firstLabel && !first.empty()) firstLabel->setText(first);
  if (secondLabel) secondLabel->setText(second);
}

void OverlayFader::Awake() {
  instance_ = this;
  for (const Ref<UiGroupSwitch>& group : groups)
    if (group) group->SetActive(false);
  Show(false);
}

void OverlayFader::SetDefaultText() { defaultText = ui_config::kOverlayDefaultText; }

void OverlayFader::Show(bool show) {
  if (!overlay) return;
  if (show) {
    overlay->SetActive(true);
    if (PanelBase* panel = overlay->GetComponent<PanelBase>()) panel->SetVisible(true);
    return;
  }
  // A hidden overlay has nothing to close, so the call from Awake matters only when the scene
  // starts with the overlay active.
  if (!overlay->activeSelf()) return;
  Animator* overlayAnimator = overlay->GetComponentInChildren<Animator>();
  if (!overlayMode_) {
    if (overlayAnimator) overlayAnimator->Play(ui_config::kOverlayClosingState);
    StartCoroutine(DeactivateAfter(overlay, kCloseSeconds));
    return;
  }
  if (overlayAnimator) overlayAnimator->Play(ui_config::kOverlayModeClosingState);
  // Stops further presses of this button during the 4.1 seconds the closing takes.
  if (Button* button = overlay->GetComponentInChildren<Button>()) button->setInteractable(false);
  StartCoroutine(DeactivateAfter(overlay, kOverlayModeCloseSeconds));
}

Coroutine OverlayFader::DeactivateAfter(Ref<GameObject> target, float seconds) {
  co_await WaitForSeconds{seconds};
  // Tested after the wait, since the target may have been destroyed in the meantime.
  if (target) target->SetActive(false);
}

bool OverlayFader::OnMessage(const std::string& name, const std::any& arg) {
  if (name == "Show") {
    // An argument that is not a bool counts as false and closes the overlay.
    const bool* show = std::any_cast<bool>(&arg);
    Show(show && *show);
  } else if (name == "SetDefaultText") {
    SetDefaultText();
  } else {
    return Super::OnMessage(name, arg);
  }
  return true;
}

void OverlayButton::OnEnable() {
  OverlayFader* fader = OverlayFader::Instance();
  // A text of zero or one character leaves the label as it is.
  if (fader && fader->overlayText().size() > 1 && label)
    label->setText(fmt::format(fmt::runtime(ui_config::kOverlayLabelFormat), fader->overlayText()));
  // Lets Close work again after an earlier close has hidden the button.
  closing = false;
}

void OverlayButton::TryShow() {
  if (gameObject()->activeSelf()) return;
  OverlayFader* fader = OverlayFader::Instance();
  if (fader && fader->overlayMode()) return;
  if (!LanguageManager::HasInstance()) return;
  if (LanguageManager::Instance()->CurrentLanguage().code != ui_config::kOverlayButtonLanguage) return;
  gameObject()->SetActive(true);
}

void OverlayButton::Close() {
  if (closing) return;
  closing = true;
  if (animator) animator->Play(ui_config::kOverlayClosingState);
  StartCoroutine(HideAfter(OverlayFader::kCloseSeconds));
}

Coroutine OverlayButton::HideAfter(float seconds) {
  co_await WaitForSeconds{seconds};
  gameObject()->SetActive(false);
}

bool OverlayButton::OnMessage(const std::string& name, const std::any& arg) {
  if (name == "TryShow")
    TryShow();
  else if (name == "Close")
    Close();
  else
    return Super::OnMessage(name, arg);
  return true;
}

}  // namespace trackway
