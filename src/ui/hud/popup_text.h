#pragma once
// Short in-run notices: PopupText (used by the run controller) writes its label, plays the popup state and
// its sound; ToastMessage, the scene's one toast, does the same without a sound.
#include <string>

#include "platform/core/fields.h"
#include "platform/core/mono_behaviour.h"

namespace trackway {

class Animator;
class AudioSource;
class Text;

class PopupText : public MonoBehaviour {
  TRACKWAY_COMPONENT(PopupText, MonoBehaviour)

 public:
  Ref<Text> Label;
  Ref<AudioSource> sound;  // optional
  Ref<trackway::Animator> animator;
  // The text of the last notice and the number of notices shown.
  std::string LastText;
  int ShownCount = 0;

  void Reflect(Fields& f) override;
  void Awake() override;
  void Show(const std::string& text);
};

class ToastMessage : public MonoBehaviour {
  TRACKWAY_COMPONENT(ToastMessage, MonoBehaviour)

 public:
  static ToastMessage* Instance() { return instance_.get(); }

  Ref<Text> label;
  Ref<trackway::Animator> animator;

  void Reflect(Fields& f) override;
  void Awake() override;
  void Show(const std::string& text);

 private:
  inline static Ref<ToastMessage> instance_;
};

}  // namespace trackway
