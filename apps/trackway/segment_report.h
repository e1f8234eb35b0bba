#pragma once
// What the player prints about the parts of obstacle groups and segments that are drawn again each time they
// are shown: a variant anchor snapping onto the track the first time its group is shown, a clone refresher
// building its segments and moving its window on as the craft enters each, and what each random object
// spawner drew the first time its segment shows.
#include <fmt/format.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "first_acts.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "run_report.h"
#include "track/scenery/fixed_step_motion.h"
#include "track/spawners/clone_builder_refresher.h"
#include "track/spawners/random_object_spawner.h"
#include "track/spawners/segment_window.h"
#include "track/spawners/variant_anchor.h"
#include "watched_objects.h"

namespace trackway {

class SegmentReport {
 public:
  // After each frame, with the craft's x (none while there is no craft).
  void Poll(std::optional<float> craftX) {
    using run_report_detail::Say;
    if (!craftX) return;
    x_ = *craftX;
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
    SayRefreshers();
    SaySpawners();
  }

 private:
  // A refresher's build (once it has spawners), then each move of its window (its head and tail, 1-based).
  void SayRefreshers() {
    using run_report_detail::Say;
    refreshers_.Refresh([](const CloneBuilderRefresher&) { return std::pair<size_t, int>{0, 0}; });
    for (auto& w : refreshers_.entries()) {
      const CloneBuilderRefresher* r = w.object;
      const size_t n = r->Spawners.size();
      if (n == 0) continue;
      if (w.seen.first != n) {
        Say(fmt::format("clone refresher {} builds {} segments and shows the first {}", r->name(), n,
                        std::min(n, static_cast<size_t>(segment_window::kShownAfterRebuild))));
      } else if (r->WindowHead != w.seen.second) {
        const std::string hidden = r->WindowTail >= 0 ? fmt::format("hides segment {}", r->WindowTail + 1)
                                                      : std::string("hides none yet");
        Say(fmt::format("clone refresher {} shows segment {} of {} and {} at x {:.1f}", r->name(),
                        r->WindowHead + 1, n, hidden, x_));
      }
      w.seen = {n, r->WindowHead};
    }
  }

  // What a spawner drew the first time it is seen shown: its chance objects and pair members shown, and its
  // rotators' steps (or that they stand still).
  void SaySpawners() {
    spawners_.Refresh([](const RandomObjectSpawner&) { return false; });
    for (auto& w : spawners_.entries()) {
      const RandomObjectSpawner* s = w.object;
      if (w.seen || !s->gameObject()->activeInHierarchy()) continue;
      w.seen = true;
      std::string shown;
      const auto add = [&shown](const GameObject* o) {
        if (o && o->activeSelf()) shown += fmt::format("{}{}", shown.empty() ? "" : ", ", o->name());
      };
      for (const ChanceObject& c : s->ChanceObjects) add(c.Target.get());
      for (const ObjectPair& p : s->ObjectPairs) {
        add(p.First.get());
        add(p.Second.get());
      }
      std::string turning;
      for (const Ref<FixedStepTurner>& t : s->Rotators)
        if (t)
          turning +=
              fmt::format("; {} {}", t->name(),
                          t->enabled() ? fmt::format("turns {:.2f} a step", t->Step.y) : "stands still");
      run_report_detail::Say(fmt::format("random object spawner {} shows {}{} at x {:.1f}", s->name(),
                                         shown.empty() ? "nothing" : shown, turning, x_));
    }
  }

  float x_ = 0.0f;
  WatchedObjects<VariantAnchor, FirstActSeen> anchors_;
  WatchedObjects<CloneBuilderRefresher, std::pair<size_t, int>> refreshers_;
  WatchedObjects<RandomObjectSpawner, bool> spawners_;
};

}  // namespace trackway
