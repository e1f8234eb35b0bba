#pragma once
// The reports on a level's dressing, polled together after each frame: the material and renderer effects
// that set its look.
#include "material_effect_report.h"

namespace trackway {

class LevelDressingReport {
 public:
  // After each frame.
  void Poll() { materials_.Poll(); }

 private:
  MaterialEffectReport materials_;
};

}  // namespace trackway
