#pragma once
// The reports on a level's dressing, polled together after each frame: the material and renderer effects
// that set its look, the animated scenery, the objects that find the ground below them, the meshes built as
// the level starts and the segments drawn again as they are shown.
#include "animation_report.h"
#include "ground_report.h"
#include "material_effect_report.h"
#include "mesh_tool_report.h"
#include "segment_report.h"

namespace trackway {

class LevelDressingReport {
 public:
  // After each frame.
  void Poll() {
    materials_.Poll();
    animations_.Poll();
    ground_.Poll();
    meshes_.Poll();
    segments_.Poll();
  }

 private:
  MaterialEffectReport materials_;
  AnimationReport animations_;
  GroundReport ground_;
  MeshToolReport meshes_;
  SegmentReport segments_;
};

}  // namespace trackway
