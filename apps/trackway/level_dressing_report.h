#pragma once
// The reports on a level's dressing, polled together after each frame: the material and renderer effects
// that set its look, the animated scenery and the objects that find the ground below them.
#include "animation_report.h"
#include "ground_report.h"
#include "material_effect_report.h"

namespace trackway {

class LevelDressingReport {
 public:
  // After each frame.
  void Poll() {
    materials_.Poll();
    animations_.Poll();
    ground_.Poll();
  }

 private:
  MaterialEffectReport materials_;
  AnimationReport animations_;
  GroundReport ground_;
};

}  // namespace trackway
