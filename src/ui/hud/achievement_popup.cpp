/*
 * Plays the popup's show animation and sound, then counts down in Update and plays the hide
 * animation once.
 */
#include "ui/hud/achievement_popup.h"

#include "platform/core/time.h"
#include "progress/player_progress.h"
#include "progress/progress_config.h"

namespace trackway {

namespace config = progress_config::achievements;

void AchievementPopup::Show(bool hold) {
  if (!PlayerProgress::Instance()) return;
  if (PopupAnimator) PopupAnimator->Play(config::kShowState);
  if (PopupSound) PopupSound->Play();
  Timer = config::kPopupSeconds;
  Hold = hold;
}

void AchievementPopup::Update() {
  // A timer at or below zero means idle. Hold freezes the countdown, so the wait goes on from
  // there once it is cleared.
  if (Timer <= 0.0f || Hold) return;
  Timer -= Time::deltaTime();
  if (Timer <= 0.0f && PopupAnimator) PopupAnimator->Play(config::kHideState);
}

}  // namespace trackway
