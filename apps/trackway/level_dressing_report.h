#pragma once
// The reports on a level's dressing, polled together after each frame: the material and renderer effects
// that set its look and the animated scenery.
#include "animation_report.h"
#include "material_effect_report.h"

namespace trackway {

class LevelDressingReport {
 public:
  // After each frame.
  void Poll() {
    materials_.Poll();
    animations_.Poll();
  }

 private:
  MaterialEffectReport materials_;
  AnimationReport animations_;
};

}  // namespace trackway
