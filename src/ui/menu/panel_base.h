#pragma once
// The base of sub-panels inside a screen (a page, a shop, a settings list): shown and hidden only through
// SetVisible, which switches its content and, when shown, hands its navigation group to the scene's
// navigator. Subclasses override SetVisible and call the base first.
#include "platform/core/fields.h"
#include "platform/core/mono_behaviour.h"
#include "ui/menu/navigation_group.h"

namespace trackway {

class PanelBase : public MonoBehaviour {
  TRACKWAY_COMPONENT(PanelBase, MonoBehaviour)

 public:
  // The value last passed to SetVisible.
  bool visible = false;
  Ref<GameObject> content;
  NavigationGroup navGroup;

  virtual void SetVisible(bool show);
  // Applies the current state again through SetVisible.
  void Refresh() { SetVisible(visible); }

  // Scene events: "SetVisible" (bool) and "Refresh".
  bool OnMessage(const std::string& name, const std::any& arg) override;
  void Reflect(Fields& f) override {
    Super::Reflect(f);
    f("visible", visible);
    f("content", content);
    f("navGroup", navGroup);
  }
};

// A plain record type declared with the sub-panels; it holds nothing.
class PanelDataRecord {};

}  // namespace trackway
