/*
 * Regathers the items from scratch at every start; the name check comes after the gathering, so a
 * map of another name still fills its list.
 */
#include "ui/level_map_menu.h"

#include "platform/core/game_object.h"
#include "progress/cloud_progress_sync.h"
#include "ui/ui_config.h"

namespace trackway {

void LevelMapMenu::Start() {
  items.clear();
  for (UnlockableMapItem* item : gameObject()->GetComponentsInChildren<UnlockableMapItem>())
    items.push_back(item);
  if (gameObject()->name() != ui_config::kSyncedLevelMapName) return;
  if (CloudProgressSync* cloud = CloudProgressSync::Instance()) cloud->ApplyPendingFlags(items);
}

}  // namespace trackway
