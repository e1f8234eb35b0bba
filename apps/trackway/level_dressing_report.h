#pragma once
// The reports on a level's dressing, polled together after each frame: the material and renderer effects
// that set its look, the animated scenery, the objects that find the ground below them, the meshes built as
// the level starts and the segments drawn again as they are shown.
#include <optional>

#include "animation_report.h"
#include "flow/craft/craft_controller.h"
#include "ground_report.h"
#include "material_effect_report.h"
#include "mesh_tool_report.h"
#include "segment_report.h"

namespace trackway {

class LevelDressingReport {
 public:
  // After each frame.
  void Poll() {
    if (!craft_) craft_ = Object::FindObjectOfType<CraftController>();
    std::optional<float> x;
    if (craft_) x = craft_->transform()->position().x;
    materials_.Poll(x);
    animations_.Poll(x);
    ground_.Poll(x);
    meshes_.Poll(x);
    segments_.Poll(x);
  }

 private:
  Ref<CraftController> craft_;
  MaterialEffectReport materials_;
  AnimationReport animations_;
  GroundReport ground_;
  MeshToolReport meshes_;
  SegmentReport segments_;
};

}  // namespace trackway
