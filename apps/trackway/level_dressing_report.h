#pragma once
// The reports on a level's dressing, polled together after each frame: the material and renderer effects
// that set its look, the animated scenery, the objects that find the ground below them, the meshes built as
// the level starts and the segments drawn again as they are shown.
#include <optional>

#include "animation_report.h"
#include "ground_report.h"
#include "material_effect_report.h"
#include "mesh_tool_report.h"
#include "segment_report.h"
#include "watched_craft.h"

namespace trackway {

class LevelDressingReport {
 public:
  // After each frame.
  void Poll() {
    std::optional<float> x;
    if (craft_.Find()) x = craft_.x();
    materials_.Poll(x);
    animations_.Poll(x);
    ground_.Poll(x);
    meshes_.Poll(x);
    segments_.Poll(x);
  }

 private:
  WatchedCraft craft_;
  MaterialEffectReport materials_;
  AnimationReport animations_;
  GroundReport ground_;
  MeshToolReport meshes_;
  SegmentReport segments_;
};

}  // namespace trackway
