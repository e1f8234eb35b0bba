#pragma once
// The menu screen of the menu scene, as far as others read it: its current mode (0 the main page, 4 the level
// map), the level map on show, and the switch between those two modes that the map scroller makes when the
// map is scrolled away from or back to its start.
#include "platform/core/fields.h"
#include "platform/core/mono_behaviour.h"
#include "ui/level_map_menu.h"

namespace trackway {

class MenuScreen : public MonoBehaviour {
  TRACKWAY_COMPONENT(MenuScreen, MonoBehaviour)

 public:
  // Modes: the main page, the three sub-pages and the level map.
  static constexpr int kMainMode = 0;
  static constexpr int kModeOne = 1;
  static constexpr int kModeThree = 3;
  static constexpr int kLevelMapMode = 4;
  static constexpr int kObjectiveMode = 12;

  Ref<LevelMapMenu> currentMap;

  int Mode() const { return mode_; }
  void SetMode(int mode) { mode_ = mode; }
  // The level-map mode and back to the main mode, without the page animation.
  void ShowMapPage() { mode_ = kLevelMapMode; }
  void HideMapPage() { mode_ = kMainMode; }
  // Leaves a sub-page or the map for the main mode.
  void Back() { mode_ = kMainMode; }

  void Reflect(Fields& f) override {
    Super::Reflect(f);
    f("currentMap", currentMap);
  }

 private:
  int mode_ = 0;
};

}  // namespace trackway
