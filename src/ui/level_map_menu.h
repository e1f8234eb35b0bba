#pragma once
// The level map page of the menu, as the cloud sync meets it: the unlockable items under it, gathered at
// start and handed to the cloud sync (by the map of the synced name) so that unlocks received from another
// device are applied.
#include <vector>

#include "platform/core/mono_behaviour.h"
#include "ui/unlockable_map_item.h"

namespace trackway {

class LevelMapMenu : public MonoBehaviour {
  TRACKWAY_COMPONENT(LevelMapMenu, MonoBehaviour)

 public:
  std::vector<Ref<UnlockableMapItem>> items;

  void Start() override;
};

}  // namespace trackway
