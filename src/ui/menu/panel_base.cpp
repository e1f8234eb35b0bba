/*
 * Switches a sub-panel's content and, on showing, passes its navigation group to the navigator;
 * hiding hands nothing over, and an empty group leaves the navigator alone.
 */
#include "ui/menu/panel_base.h"

#include "ui/menu/menu_navigator.h"

namespace trackway {

void PanelBase::SetVisible(bool show) {
  visible = show;
  if (content) content->SetActive(show);
  if (!show || navGroup.empty()) return;
  // Set before the hand-over, so the navigator gets a group that already names its panel.
  navGroup.owner = this;
  if (MenuNavigator* navigator = MenuNavigator::Instance()) navigator->SetGroup(navGroup, 0);
}

bool PanelBase::OnMessage(const std::string& name, const std::any& arg) {
  if (name == "SetVisible") {
    const bool* show = std::any_cast<bool>(&arg);
    SetVisible(show && *show);
    return true;
  }
  if (name == "Refresh") {
    Refresh();
    return true;
  }
  return Super::OnMessage(name, arg);
}

}  // namespace trackway
