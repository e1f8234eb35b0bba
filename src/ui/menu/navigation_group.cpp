/*
 * Holds the bodies that use the owner reference, since the header only forward-declares PanelBase,
 * and names the fields for reflection.
 */
#include "ui/menu/navigation_group.h"

#include "ui/menu/panel_base.h"

namespace trackway {

PanelBase* NavigationGroup::Owner() const { return owner.get(); }

void NavigationGroup::Reflect(Fields& f) {
  f("kind", kind);
  f("items", items);
  f("owner", owner);
  f("backButton", backButton);
}

}  // namespace trackway
