#pragma once
// A level map item as the cloud sync sees it: its member and flag in the document's pickups, the keys of
// other devices that name it, and its unlock by a merged document. The map's unlockable items are of this
// kind.
#include <string>

#include "platform/core/mono_behaviour.h"

namespace trackway {

class SyncedMapItem : public MonoBehaviour {
  TRACKWAY_COMPONENT(SyncedMapItem, MonoBehaviour)

 public:
  // The item's member in the document's pickups, and whether it is unlocked.
  virtual const std::string& SyncKey() const = 0;
  virtual bool SyncUnlocked() const = 0;
  // Whether a pickups key of another device names this item.
  virtual bool MatchesSyncKey(const std::string& key) const = 0;
  // Unlocks the item as a merge does (not made by the player, no push of the document); answers whether it
  // was locked before.
  virtual bool UnlockFromSync() = 0;
  // Whether its unlock is owed to the secondary carousel.
  virtual bool IsCarouselReward() const = 0;
};

}  // namespace trackway
