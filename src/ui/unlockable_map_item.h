#pragma once
// An item of the level map that the player buys with coins, as the cloud sync and the collection goals meet
// it: its kind, its save key made from its world position, its unlocked state, the unlock (saved, counted
// toward the goal of its kind, pushed to the cloud when the player made it) and the test whether a saved key
// names it. Saved as the int 0 under its key once unlocked.
#include <string>
#include <vector>

#include "platform/core/fields.h"
#include "platform/core/mono_behaviour.h"
#include "platform/math/vector3.h"

namespace trackway {

class UnlockableMapItem : public MonoBehaviour {
  TRACKWAY_COMPONENT(UnlockableMapItem, MonoBehaviour)

 public:
  // Kinds with their own unlock: a life item, and an item that unlocks the secondary carousel's next entry.
  static constexpr int kLifeKind = 1;
  static constexpr int kCarouselKind = 5;
  // A life item dearer than this works as a timed pickup and counts no life.
  static constexpr int kTimedPickupPrice = 10;

  int price = 0;
  int kind = 0;
  std::vector<Ref<GameObject>> unlockedObjects;
  std::vector<Ref<GameObject>> lockedObjects;
  std::string saveKey;
  bool unlocked = false;
  int fullPrice = 0;

  // The key of an item at a world position.
  static std::string KeyAt(const Vector3& position);
  // False when already unlocked; otherwise unlocks, saves, pushes the cloud document when the player made it
  // (unless noPush), counts toward the goals and switches the objects. True.
  bool Unlock(bool fromUser, bool noPush);
  // Whether the key names this item (its position within 2 units).
  bool MatchesKey(const std::string& key) const;

  // The full price and the save key from the position (known before any start, so the level map and the
  // cloud sync can match and unlock items whatever order they start in).
  void Awake() override;
  // A saved item unlocks quietly.
  void Start() override;
  void Reflect(Fields& f) override {
    Super::Reflect(f);
    f("price", price);
    f("kind", kind);
    f("unlockedObjects", unlockedObjects);
    f("lockedObjects", lockedObjects);
  }
};

}  // namespace trackway
