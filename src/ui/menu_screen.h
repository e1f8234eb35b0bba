#pragma once
// The menu screen of the menu scene, as far as others read it: its current mode (4 is the level map).
#include "platform/core/mono_behaviour.h"

namespace trackway {

class MenuScreen : public MonoBehaviour {
  TRACKWAY_COMPONENT(MenuScreen, MonoBehaviour)

 public:
  static constexpr int kLevelMapMode = 4;

  int Mode() const { return mode_; }
  void SetMode(int mode) { mode_ = mode; }

 private:
  int mode_ = 0;
};

}  // namespace trackway
