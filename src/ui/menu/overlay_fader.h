#pragma once
// An overlay over the main menu with the control groups it governs: shown through its sub-panel, closed with
// a closing animation (a longer one with the button out of use in overlay mode); the overlay's own button,
// shown only for one language; and the switchable control groups.
#include <string>
#include <vector>

#include "platform/anim/animator.h"
#include "platform/core/coroutine.h"
#include "platform/core/fields.h"
#include "platform/core/mono_behaviour.h"
#include "platform/ui/text.h"

namespace trackway {

// A group of controls switched as one; deactivating touches none of its selectables.
class UiGroupSwitch : public MonoBehaviour {
  TRACKWAY_COMPONENT(UiGroupSwitch, MonoBehaviour)

 public:
  Ref<Text> firstLabel;
  Ref<Text> secondLabel;

  // Its object active = v, then every selectable below it that is active in the hierarchy usable = v.
  void SetActive(bool v);
  // The first text unless it is empty, the second always.
  void SetTexts(const std::string& first, const std::string& second);
  void Hide() { gameObject()->SetActive(false); }

  void Reflect(Fields& f) override {
    Super::Reflect(f);
    f("firstLabel", firstLabel);
    f("secondLabel", secondLabel);
  }
};

class OverlayFader : public MonoBehaviour {
  TRACKWAY_COMPONENT(OverlayFader, MonoBehaviour)

 public:
  // Seconds of the closing animation, and of the overlay-mode one.
  static constexpr float kCloseSeconds = 0.8f;
  static constexpr float kOverlayModeCloseSeconds = 4.1f;

  static OverlayFader* Instance() { return instance_.get(); }

  Ref<GameObject> overlay;
  std::vector<Ref<UiGroupSwitch>> groups;
  std::string defaultText;

  bool overlayMode() const { return overlayMode_; }
  void setOverlayMode(bool v) { overlayMode_ = v; }
  const std::string& overlayText() const { return overlayText_; }
  void setOverlayText(std::string text) { overlayText_ = std::move(text); }

  // Shown: the overlay and its sub-panel. Hidden: a shown overlay plays its closing state and goes after it.
  void Show(bool show);
  bool IsShown() const { return overlay && overlay->activeSelf(); }
  void SetDefaultText();

  void Awake() override;
  // Scene events: "Show" (bool) and "SetDefaultText".
  bool OnMessage(const std::string& name, const std::any& arg) override;
  void Reflect(Fields& f) override {
    Super::Reflect(f);
    f("overlay", overlay);
    f("groups", groups);
    f("overlayMode", overlayMode_);
  }

 private:
  Coroutine DeactivateAfter(Ref<GameObject> target, float seconds);

  bool overlayMode_ = false;
  std::string overlayText_;
  inline static Ref<OverlayFader> instance_;
};

class OverlayButton : public MonoBehaviour {
  TRACKWAY_COMPONENT(OverlayButton, MonoBehaviour)

 public:
  Ref<Text> label;
  Ref<Animator> animator;
  bool closing = false;

  void OnEnable() override;
  // Shows the button while it is hidden, when the fader is absent or not in overlay mode and the current
  // language is the button's one.
  void TryShow();
  // Plays the closing state once and hides the button after it.
  void Close();

  // Scene events: "TryShow", "Close".
  bool OnMessage(const std::string& name, const std::any& arg) override;
  void Reflect(Fields& f) override {
    Super::Reflect(f);
    f("label", label);
    f("animator", animator);
  }

 private:
  Coroutine HideAfter(float seconds);
};

}  // namespace trackway
