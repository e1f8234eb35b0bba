#pragma once
// The developer's buttons of the level map, built into the player only with the TRACKWAY_DEVELOPER switch:
// the progress reset that also wipes the shop's balances and the player preferences, the coin and credit
// bonus, the unlock of the group's first locked level with seeded bests, and the reset of every map item.
// They act on their map, or on the menu screen's current map without one; the menu screen's developer
// buttons call the same operations on its current map.
#include "platform/core/mono_behaviour.h"

namespace trackway {

class LevelMapMenu;

class LevelMapDeveloperActions : public MonoBehaviour {
  TRACKWAY_COMPONENT(LevelMapDeveloperActions, MonoBehaviour)

 public:
  static constexpr int kBonusCoins = 1000;
  static constexpr int kBonusCredits = 50000;
  // The balance a map reset leaves.
  static constexpr int kResetCoins = 5;
  // The bests a seeded unlock gives the level.
  static constexpr float kSeedCount = 15.0f;
  static constexpr float kSeedDistance = 1500.0f;

  Ref<LevelMapMenu> map;

  // Deletes the last level played and every level record (the group's first level saved fresh as the map's
  // current level), the shop's credits and objective items, then all player preferences.
  void ResetProgress() { ResetProgressOf(Map()); }
  // Every item locked again at its full price, 5 coins, the lives and the goal counts reset.
  void ResetMapItems();
  void AddDeveloperBonus() { AddBonus(); }
  // The group's first locked level, with seeded bests when asked, opens and the map scrolls to it.
  void UnlockFirstLockedLevel(bool seedBests);

  // The same operations on a given map. The progress reset clears the catalogue and the preferences even
  // without a map; the others need one.
  static void ResetProgressOf(LevelMapMenu* map);
  static void ResetMapItemsOf(LevelMapMenu& map);
  static void AddBonus();
  static void UnlockFirstLockedLevelOf(LevelMapMenu& map, bool seedBests);

  // Scene events: "ResetProgress", "ResetMapItems", "AddDeveloperBonus", "UnlockFirstLockedLevel" (bool).
  bool OnMessage(const std::string& name, const std::any& arg) override;
  void Reflect(Fields& f) override;

 private:
  LevelMapMenu* Map() const;
};

}  // namespace trackway
