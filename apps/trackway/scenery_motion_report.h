#pragma once
// What the player prints about the scenery that moves or animates itself by simple time functions: one line
// for each object, the first time it acts (its pose, or the value its material effect writes, differs from
// what it was when first seen), naming its kind. They act for the whole ride, so one line each keeps the log
// readable.
#include <fmt/format.h>

#include <array>
#include <string>

#include "flow/craft/craft_controller.h"
#include "platform/core/engine.h"
#include "platform/core/transform.h"
#include "platform/render/renderer.h"
#include "run_report.h"
#include "track/scenery/fixed_step_motion.h"
#include "track/scenery/scenery_aim.h"
#include "track/scenery/scenery_motion.h"
#include "track/visuals/material_pulses.h"
#include "track/visuals/material_scrollers.h"
#include "watched_objects.h"

namespace trackway {

class SceneryMotionReport {
 public:
  // After each frame.
  void Poll() {
    if (!craft_) craft_ = Object::FindObjectOfType<CraftController>();
    if (!craft_) return;
    x_ = craft_->transform()->position().x;
    Watch(bobbing_, Pose<Bobbing>);
    Watch(wobbles_, Pose<Wobble>);
    Watch(spinners_, Pose<Spinner>);
    Watch(pulses_, Pose<RandomScalePulse>);
    Watch(translators_, Pose<FixedStepTranslator>);
    Watch(aims_, Pose<LookAtTarget>);
    Watch(craftAims_, Pose<LookAtCraft>);
    Watch(followers_, Pose<PositionFollower>);
    Watch(localFollowers_, Pose<LocalPositionFollower>);
    Watch(scrollers_, [](const UvScroller& s) { return Signature{s.Offset.x, s.Offset.y}; });
    Watch(timedScrollers_, [](const TimedOffsetScroller& s) { return Signature{s.Current.x, s.Current.y}; });
    Watch(materialPulses_, [](const MaterialPulse& p) { return Signature{p.Pulse}; });
    Watch(blinks_,
          [](const RandomBlink& b) { return Signature{b.Renderer && b.Renderer->enabled() ? 1.0f : 0.0f}; });
  }

 private:
  // What an object shows of its acting: its local pose, or the value its effect writes.
  using Signature = std::array<float, 10>;
  struct Seen {
    Signature first{};
    bool acted = false;
  };

  template <class T>
  static Signature Pose(const T& c) {
    const Transform* t = c.transform();
    const Vector3 p = t->localPosition();
    const Quaternion r = t->localRotation();
    const Vector3 s = t->localScale();
    return {p.x, p.y, p.z, r.x, r.y, r.z, r.w, s.x, s.y, s.z};
  }

  template <class T, class Sign>
  void Watch(WatchedObjects<T, Seen>& list, Sign sign) {
    list.Refresh([&](const T& o) { return Seen{sign(o), false}; });
    for (auto& w : list.entries()) {
      if (w.seen.acted || sign(*w.object) == w.seen.first) continue;
      w.seen.acted = true;
      run_report_detail::Say(
          fmt::format("{} {} acts at x {:.1f}", T::kTypeName, w.object->gameObject()->name(), x_));
    }
  }

  Ref<CraftController> craft_;
  float x_ = 0.0f;
  WatchedObjects<Bobbing, Seen> bobbing_;
  WatchedObjects<Wobble, Seen> wobbles_;
  WatchedObjects<Spinner, Seen> spinners_;
  WatchedObjects<RandomScalePulse, Seen> pulses_;
  WatchedObjects<FixedStepTranslator, Seen> translators_;
  WatchedObjects<LookAtTarget, Seen> aims_;
  WatchedObjects<LookAtCraft, Seen> craftAims_;
  WatchedObjects<PositionFollower, Seen> followers_;
  WatchedObjects<LocalPositionFollower, Seen> localFollowers_;
  WatchedObjects<UvScroller, Seen> scrollers_;
  WatchedObjects<TimedOffsetScroller, Seen> timedScrollers_;
  WatchedObjects<MaterialPulse, Seen> materialPulses_;
  WatchedObjects<RandomBlink, Seen> blinks_;
};

}  // namespace trackway
