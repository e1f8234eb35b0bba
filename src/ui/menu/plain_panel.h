#pragma once
// Sub-panels with no behaviour of their own: showing and hiding is the base's.
#include "ui/menu/panel_base.h"

namespace trackway {

class PlainPanel : public PanelBase {
  TRACKWAY_COMPONENT(PlainPanel, PanelBase)

 public:
  void SetVisible(bool show) override { Super::SetVisible(show); }
};

class PlainPanelB : public PanelBase {
  TRACKWAY_COMPONENT(PlainPanelB, PanelBase)

 public:
  void SetVisible(bool show) override { Super::SetVisible(show); }
};

}  // namespace trackway
