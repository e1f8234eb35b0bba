#pragma once
// What the player prints about the parts of obstacle groups and segments that are drawn again each time they
// are shown: a variant anchor snapping onto the track the first time its group is shown.
#include <fmt/format.h>

#include "first_acts.h"
#include "flow/craft/craft_controller.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "run_report.h"
#include "track/spawners/variant_anchor.h"
#include "watched_objects.h"

namespace trackway {

class SegmentReport {
 public:
  // After each frame.
  void Poll() {
    using run_report_detail::Say;
    if (!craft_) craft_ = Object::FindObjectOfType<CraftController>();
    if (!craft_) return;
    x_ = craft_->transform()->position().x;
    anchors_.Refresh([](const VariantAnchor& a) { return FirstActSeen{PoseOf(a), false}; });
    for (auto& w : anchors_.entries()) {
      const VariantAnchor* a = w.object;
      if (w.seen.acted || PoseOf(*a) == w.seen.first) continue;
      w.seen.acted = true;
      const Transform* group = a->transform()->parent();
      const Vector3 at = a->transform()->position();
      Say(fmt::format("variant anchor {} of {} snaps onto the track at {:.1f}, {:.1f}, {:.1f} at x {:.1f}",
                      a->name(), group ? group->gameObject()->name() : "nothing", at.x, at.y, at.z, x_));
    }
  }

 private:
  Ref<CraftController> craft_;
  float x_ = 0.0f;
  WatchedObjects<VariantAnchor, FirstActSeen> anchors_;
};

}  // namespace trackway
