/*
 * Picks the rider's carousel entry once, at Start, and puts its meshes and material on the
 * renderers; a later SetItem changes the stored entry but not what is shown.
 */
#include "flow/craft/item_model_applier.h"

#include "flow/craft/stunt_picker.h"
#include "flow/run/level_database.h"
#include "flow/screens/game_flow_manager.h"

namespace trackway {

void ItemModelApplier::Start() {
  GameFlowManager* flow = GameFlowManager::Instance();
  StuntPicker* picker = StuntPicker::Instance();
  const bool ownLook = !flow || flow->LevelSceneLoaded || flow->SceneAActive || flow->SceneBActive;
  // Returning before the setters leaves the renderers with the meshes and material the scene gave
  // them.
  if (ownLook || !picker) {
    item_ = Entry{};
    return;
  }
  LevelDatabase* levels = LevelDatabase::Instance();
  auto level = levels ? levels->CurrentLevel() : nullptr;
  const std::optional<Entry>& chosen =
      level && level->ObjectiveLevel ? picker->SelectedItem : picker->SelectedSecondItem;
  item_ = chosen ? *chosen : Entry{};
  if (meshFilter) meshFilter->setSharedMesh(item_.mesh.get());
  if (skinnedRenderer) {
    skinnedRenderer->setSharedMesh(item_.skinnedMesh.get());
    skinnedRenderer->setSharedMaterial(item_.material.get());
  }
}

}  // namespace trackway
