#pragma once
// What the player prints about the scene figures that walk beside the track: a figure setting off (and
// whether its trail follows it), its first turn back the other way, and its walker keeping it above the
// ground as it walks. One line each, the first time, keeps the log readable for figures that walk to and
// fro for the whole ride.
#include <fmt/format.h>

#include "flow/craft/character_animator.h"
#include "flow/craft/ground_walker.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "run_report.h"
#include "watched_craft.h"
#include "watched_objects.h"

namespace trackway {

class FigureReport {
 public:
  // After each frame.
  void Poll() {
    using run_report_detail::Say;
    if (!craft_.Find()) return;
    x_ = craft_.x();
    figures_.Refresh([](const CharacterAnimator&) { return kStanding; });
    for (auto& w : figures_.entries()) {
      const CharacterAnimator* figure = w.object;
      const int way = figure->Speed > 0.0f ? kOneWay : figure->Speed < 0.0f ? kOtherWay : kStanding;
      if (way == kStanding || way == w.seen || w.seen == kTurnedBack) continue;
      if (w.seen == kStanding) {
        Say(fmt::format("figure {} sets off walking at x {:.1f}, {}", figure->name(), x_,
                        figure->EffectInstance ? "its trail behind it" : "without a trail"));
        w.seen = way;
      } else {
        Say(fmt::format("figure {} turns back at x {:.1f}", figure->name(), x_));
        w.seen = kTurnedBack;
      }
    }
    walkers_.Refresh([](const GroundWalker&) { return false; });
    for (auto& w : walkers_.entries()) {
      const GroundWalker* walker = w.object;
      if (w.seen || walker->State != GroundWalker::kWalking) continue;
      w.seen = true;
      Say(fmt::format("ground walker {} walks its figure at height {:.2f}", walker->name(),
                      walker->transform()->position().y));
    }
  }

 private:
  // What was told of a figure's walk.
  static constexpr int kStanding = 0;
  static constexpr int kOneWay = 1;
  static constexpr int kOtherWay = 2;
  static constexpr int kTurnedBack = 3;

  WatchedCraft craft_;
  float x_ = 0.0f;
  WatchedObjects<CharacterAnimator, int> figures_;
  WatchedObjects<GroundWalker, bool> walkers_;
};

}  // namespace trackway
