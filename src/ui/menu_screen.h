#pragma once
// The menu screen of the menu scene, as far as others read it: its current mode (4 is the level map) and the
// level map on show.
#include "platform/core/fields.h"
#include "platform/core/mono_behaviour.h"
#include "ui/level_map_menu.h"

namespace trackway {

class MenuScreen : public MonoBehaviour {
  TRACKWAY_COMPONENT(MenuScreen, MonoBehaviour)

 public:
  static constexpr int kLevelMapMode = 4;

  Ref<LevelMapMenu> currentMap;

  int Mode() const { return mode_; }
  void SetMode(int mode) { mode_ = mode; }

  void Reflect(Fields& f) override {
    Super::Reflect(f);
    f("currentMap", currentMap);
  }

 private:
  int mode_ = 0;
};

}  // namespace trackway
