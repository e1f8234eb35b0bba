#pragma once
// The HUD row of life and shield icons: the first n icons are shown, the others hidden. Hazards take one
// shield icon instead of crashing the craft while any is shown.
#include <vector>

#include "platform/core/fields.h"
#include "platform/core/game_object.h"
#include "platform/core/mono_behaviour.h"

namespace trackway {

class LifeIconRow : public MonoBehaviour {
  TRACKWAY_COMPONENT(LifeIconRow, MonoBehaviour)

 public:
  // The icon objects, in the order they are shown (scene data).
  std::vector<Ref<GameObject>> Icons;

  void Reflect(Fields& f) override {
    Super::Reflect(f);
    f("Icons", Icons);
  }

  // Shows the first n icons and hides the others (n below 0 hides all).
  void SetCount(int n) {
    int i = 0;
    for (const auto& icon : Icons) {
      if (icon) icon->SetActive(i < n);
      ++i;
    }
  }
  // At least one icon is shown; false for an empty row.
  bool AnyShown() const { return ShownCount() > 0; }
  // One icon fewer: the shown count minus 1.
  void RemoveOne() { SetCount(ShownCount() - 1); }
  int ShownCount() const {
    int n = 0;
    for (const auto& icon : Icons)
      if (icon && icon->activeSelf()) ++n;
    return n;
  }
};

}  // namespace trackway
