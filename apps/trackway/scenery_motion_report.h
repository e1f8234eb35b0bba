#pragma once
// What the player prints about the scenery that moves or animates itself by simple time functions: one line
// for each object, the first time it acts, naming its kind.
#include <fmt/format.h>

#include "first_acts.h"
#include "flow/craft/craft_controller.h"
#include "platform/core/engine.h"
#include "platform/render/renderer.h"
#include "track/scenery/fixed_step_motion.h"
#include "track/scenery/scenery_aim.h"
#include "track/scenery/scenery_motion.h"
#include "track/visuals/material_pulses.h"
#include "track/visuals/material_scrollers.h"

namespace trackway {

class SceneryMotionReport {
 public:
  // After each frame.
  void Poll() {
    if (!craft_) craft_ = Object::FindObjectOfType<CraftController>();
    if (!craft_) return;
    x_ = craft_->transform()->position().x;
    const auto Watch = [this](auto& list, auto sign) {
      SayFirstActs(list, sign, [this] { return fmt::format("x {:.1f}", x_); });
    };
    Watch(bobbing_, PoseOf<Bobbing>);
    Watch(wobbles_, PoseOf<Wobble>);
    Watch(spinners_, PoseOf<Spinner>);
    Watch(pulses_, PoseOf<RandomScalePulse>);
    Watch(translators_, PoseOf<FixedStepTranslator>);
    Watch(aims_, PoseOf<LookAtTarget>);
    Watch(craftAims_, PoseOf<LookAtCraft>);
    Watch(followers_, PoseOf<PositionFollower>);
    Watch(localFollowers_, PoseOf<LocalPositionFollower>);
    Watch(scrollers_, [](const UvScroller& s) { return ActSignature{s.Offset.x, s.Offset.y}; });
    Watch(timedScrollers_, [](const TimedOffsetScroller& s) {
      return ActSignature{s.Current.x, s.Current.y};
    });
    Watch(materialPulses_, [](const MaterialPulse& p) { return ActSignature{p.Pulse}; });
    Watch(blinks_, [](const RandomBlink& b) {
      return ActSignature{b.Renderer && b.Renderer->enabled() ? 1.0f : 0.0f};
    });
  }

 private:
  Ref<CraftController> craft_;
  float x_ = 0.0f;
  WatchedObjects<Bobbing, FirstActSeen> bobbing_;
  WatchedObjects<Wobble, FirstActSeen> wobbles_;
  WatchedObjects<Spinner, FirstActSeen> spinners_;
  WatchedObjects<RandomScalePulse, FirstActSeen> pulses_;
  WatchedObjects<FixedStepTranslator, FirstActSeen> translators_;
  WatchedObjects<LookAtTarget, FirstActSeen> aims_;
  WatchedObjects<LookAtCraft, FirstActSeen> craftAims_;
  WatchedObjects<PositionFollower, FirstActSeen> followers_;
  WatchedObjects<LocalPositionFollower, FirstActSeen> localFollowers_;
  WatchedObjects<UvScroller, FirstActSeen> scrollers_;
  WatchedObjects<TimedOffsetScroller, FirstActSeen> timedScrollers_;
  WatchedObjects<MaterialPulse, FirstActSeen> materialPulses_;
  WatchedObjects<RandomBlink, FirstActSeen> blinks_;
};

}  // namespace trackway
