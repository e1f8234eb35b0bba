#pragma once
// The scene's controller navigator: a shown sub-panel's group becomes current with an item selected.
#include "platform/core/mono_behaviour.h"
#include "ui/navigation_group.h"

namespace trackway {

class MenuNavigator : public MonoBehaviour {
  TRACKWAY_COMPONENT(MenuNavigator, MonoBehaviour)

 public:
  static MenuNavigator* Instance() { return instance_.get(); }

  NavigationGroup current;
  int selectedIndex = 0;

  // Makes the group current and selects the item at the index.
  void SetGroup(const NavigationGroup& group, int index) {
    current = group;
    selectedIndex = index;
  }
  // The current group's kind.
  int CurrentKind() const { return current.kind; }

  void Awake() override { instance_ = this; }

 private:
  inline static Ref<MenuNavigator> instance_;
};

}  // namespace trackway
