/*
 * Fills the shop's small labels: a number shown together with its object, and rows of pips lit by
 * an item's stats.
 */
#include "ui/shop/count_label.h"

#include <fmt/format.h>

#include "ui/menu/indexed_behaviour_switch.h"
#include "ui/ui_config.h"

namespace trackway {

void CountLabel::Show(bool show, int value) {
  gameObject()->SetActive(show);
  if (show && valueText) valueText->setText(fmt::format(fmt::runtime(ui_config::kValueFormat), value));
}

void IndexedBehaviourSwitch::Apply(const ItemModelApplier::Entry& item) {
  auto set = [](const std::vector<Ref<Behaviour>>& row, size_t i, int stat) {
    // A pip is on while its index is below the stat: 3 lights pips 0 to 2, and 0 lights none.
    if (i < row.size() && row[i]) row[i]->setEnabled(static_cast<int>(i) < stat);
  };
  for (size_t i = 0; i < firstRow.size(); ++i) {
    set(firstRow, i, item.statA);
    set(secondRow, i, item.statB);
    set(thirdRow, i, item.statC);
  }
}

}  // namespace trackway
