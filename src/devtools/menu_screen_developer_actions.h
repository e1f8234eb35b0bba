#pragma once
// The developer's buttons of the main menu, built into the player only with the TRACKWAY_DEVELOPER switch.
// They sit beside the menu screen (on its object, or pointed at it) and forward to the level map on show:
// the unlock of its group's first locked level, the progress reset (which also forgets the map choice and
// returns to the first map), the coin and credit bonus and the map-item reset. Without a current map each
// does nothing.
#include "platform/core/mono_behaviour.h"

namespace trackway {

class LevelMapMenu;
class MenuScreen;

class MenuScreenDeveloperActions : public MonoBehaviour {
  TRACKWAY_COMPONENT(MenuScreenDeveloperActions, MonoBehaviour)

 public:
  // The menu screen: this one, else the one on this object, else the menu that woke last.
  Ref<MenuScreen> menu;

  // A non-zero seedBests gives the level seeded bests first.
  void UnlockFirstLockedLevel(int seedBests);
  // The saved map choice deleted, the map's progress reset, the map scrolled back to its start and the
  // first map shown (without animation) when the second was.
  void ResetProgress();
  void AddDeveloperBonus();
  void ResetMapItems();

  // Scene events: "UnlockFirstLockedLevel" (int or bool), "ResetProgress", "AddDeveloperBonus",
  // "ResetMapItems".
  bool OnMessage(const std::string& name, const std::any& arg) override;
  void Reflect(Fields& f) override;

 private:
  MenuScreen* Menu() const;
  LevelMapMenu* CurrentMap() const;
};

}  // namespace trackway
