#pragma once
// The popup of a selected map item: its title and text, the icon of its kind and its hint; a control under
// it follows the open state kControlDelay seconds later.
#include "platform/core/mono_behaviour.h"

namespace trackway {

class Animator;
class Behaviour;
class Text;
class UnlockableMapItem;

class UnlockInfoPopup : public MonoBehaviour {
  TRACKWAY_COMPONENT(UnlockInfoPopup, MonoBehaviour)

 public:
  static constexpr float kControlDelay = 0.3f;

  Ref<Animator> animator;
  Ref<Text> textLabel;
  Ref<Text> titleLabel;
  Ref<Behaviour> delayedControl;
  bool open = false;
  Ref<GameObject> iconA;
  Ref<GameObject> iconB;
  Ref<GameObject> iconC;
  Ref<GameObject> iconD;

  // Opens on the item (which is required to open) or closes.
  void Show(bool opening, UnlockableMapItem* item);
  bool isOpen() const { return open; }

  // Scene events: "Close", "HideControl".
  bool OnMessage(const std::string& name, const std::any& arg) override;
  void Reflect(Fields& f) override;

 private:
  void SetControlActive(bool active);
};

}  // namespace trackway
