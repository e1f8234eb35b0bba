#pragma once
// An item of the level map that the player buys with coins: scenery that shows, a life (or, dearer than
// kTimedPickupPrice, a timed life pickup), an upgrade that raises a goal count, or an entry of the secondary
// carousel. Its save key is made from its world position; once unlocked the int 0 is saved under it. A price
// paid in part is saved under a second key made from the save key (kMapItemPaidKeyFormat), which the key
// test rejects, and deleted on unlock and on reset.
#include <string>
#include <vector>

#include "platform/math/vector3.h"
#include "progress/synced_map_item.h"

namespace trackway {

class Behaviour;
class ItemActivatorById;
class PriceTag;
class TutorialTrigger;

class UnlockableMapItem : public SyncedMapItem {
  TRACKWAY_COMPONENT(UnlockableMapItem, SyncedMapItem)

 public:
  // The item kinds: what an unlock does.
  static constexpr int kSceneryKind = 0;
  static constexpr int kLifeKind = 1;
  static constexpr int kUpgradeKind = 2;
  static constexpr int kBonusKind = 3;
  static constexpr int kPlainKind = 4;
  static constexpr int kCarouselKind = 5;
  static constexpr int kKindCount = 6;
  // A life item dearer than this works as a timed pickup and counts no life.
  static constexpr int kTimedPickupPrice = 10;
  // How the price tag and the activator are scaled and turned at start.
  static constexpr float kTagScale = 1.25f;
  static constexpr float kActivatorScale = 2.0f;
  static constexpr float kActivatorYaw = 228.7f;

  int price = 0;
  int kind = 0;
  std::vector<Ref<GameObject>> unlockedObjects;
  std::vector<Ref<GameObject>> lockedObjects;
  std::string titleKey;
  std::string textKey;
  std::string saveKey;
  Ref<PriceTag> priceTag;
  Ref<TutorialTrigger> hint;
  Ref<Behaviour> tagGate;
  bool unlocked = false;
  int fullPrice = 0;
  Ref<ItemActivatorById> activator;
  Ref<GameObject> hintObject;

  // The key of an item at a world position ("mapitem_(1.0, 2.0, 3.0)", invariant text).
  static std::string KeyAt(const Vector3& position);
  // The key a partly paid price is saved under.
  static std::string PaidKeyOf(const std::string& saveKey);

  // The start's set-up, once: the hint, the full price, the tag and the activator, the save key and the saved
  // state. Whoever reads the item first (its own start, the level map's start, the cloud sync) runs it, so
  // the item is never counted or saved before it knows its price and key.
  void Initialise();
  bool initialised() const { return initialised_; }

  // False when already unlocked; otherwise shows the hint object, saves the int 0 under the key (and deletes
  // the partly paid price), hides the tag, plays the effect and pushes the cloud document when the player
  // made it (unless noPush), counts toward the goal of its kind once and switches the objects. True.
  bool Unlock(bool fromUser, bool noPush);
  // Locked again at the full price; the saved keys are deleted.
  void ResetUnlock();
  // A payment lowered the remaining price: kept under the paid key (nothing for an unlocked item).
  void SavePartialPrice();
  // Whether the key names this item: an item key whose position lies within kMapItemMatchDistance.
  // Malformed keys match nothing.
  bool MatchesKey(const std::string& key) const;
  void PlayUnlockEffect();
  PriceTag* PriceTagOf() const { return priceTag.get(); }

  // As the cloud sync sees the item: its save key and flag, its key test, an unlock not made by the player
  // that pushes nothing, and the carousel kind.
  const std::string& SyncKey() const override { return saveKey; }
  bool SyncUnlocked() const override { return unlocked; }
  bool MatchesSyncKey(const std::string& key) const override { return MatchesKey(key); }
  bool UnlockFromSync() override { return Unlock(false, true); }
  bool IsCarouselReward() const override { return kind == kCarouselKind; }

  void Awake() override;
  void Start() override { Initialise(); }
  // Scene events: "PlayUnlockEffect".
  bool OnMessage(const std::string& name, const std::any& arg) override;
  void Reflect(Fields& f) override;

 private:
  bool initialised_ = false;
};

}  // namespace trackway
