#pragma once
// The unlock notification on the in-run HUD: shown with its animation and sound, hidden again 4 seconds of
// game time later unless it is held.
#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/core/fields.h"
#include "platform/core/mono_behaviour.h"

namespace trackway {

class AchievementPopup : public MonoBehaviour {
  TRACKWAY_COMPONENT(AchievementPopup, MonoBehaviour)

 public:
  Ref<Animator> PopupAnimator;
  Ref<AudioSource> PopupSound;
  float Timer = 0.0f;
  bool Hold = false;

  // Shows the popup (nothing without the lifetime statistics) and starts its timer.
  void Show(bool hold);
  void Update() override;
  void Reflect(Fields& f) override {
    Super::Reflect(f);
    f("PopupAnimator", PopupAnimator);
    f("PopupSound", PopupSound);
  }
};

}  // namespace trackway
