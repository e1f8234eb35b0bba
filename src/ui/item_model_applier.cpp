/*
 * Picks one of the stunt picker's two selections by the kind of the current level.
 */
#include "ui/item_model_applier.h"

#include "flow/level_database.h"
#include "flow/stunt_picker.h"
#include "ui/carousel_item.h"

namespace trackway {

CarouselItem* ItemModelApplier::CurrentItem() const {
  StuntPicker* picker = StuntPicker::Instance();
  if (!picker) return nullptr;
  LevelDatabase* levels = LevelDatabase::Instance();
  auto level = levels ? levels->CurrentLevel() : nullptr;
  // Without a level database or a current level the first selection applies.
  if (level && level->ObjectiveLevel) return picker->SelectedSecondItem.get();
  return picker->SelectedItem.get();
}

}  // namespace trackway
