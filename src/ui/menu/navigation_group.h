#pragma once
// The selectable objects of one sub-panel in order, for the controller navigation: how the navigator treats
// them (the kind), the sub-panel that last showed them and the button pressed when going back.
#include <vector>

#include "platform/core/fields.h"
#include "platform/core/game_object.h"
#include "platform/ui/button.h"

namespace trackway {

class PanelBase;

struct NavigationGroup {
  // Kinds of group.
  static constexpr int kPage = 0;
  static constexpr int kTransientPage = 2;
  static constexpr int kLevelMap = 8;
  static constexpr int kSingleStepBack = 9;
  static constexpr int kRow = 11;
  static constexpr int kReopenLevelMap = 12;
  static constexpr int kHistoryPage = 13;
  static constexpr int kUnrecordedRow = 14;

  int kind = kPage;
  std::vector<Ref<GameObject>> items;
  Ref<PanelBase> owner;
  Ref<Button> backButton;

  PanelBase* Owner() const;
  bool empty() const { return items.empty(); }
  void Reflect(Fields& f);
};

}  // namespace trackway
