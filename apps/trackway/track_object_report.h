#pragma once
// What the player prints about the track objects that act on the craft, one line each: a strike trap armed
// and striking, a launch from a pad, a warp onto another spline, a link offered, taken and broken (or
// dropped), a ride on the track follower starting and ending, and the brake mode going on and off.
#include <fmt/format.h>

#include <string>
#include <vector>

#include "flow/craft/craft_controller.h"
#include "flow/run/track_runner.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/spline/track_spline.h"
#include "run_report.h"
#include "track/hazards/launch_trigger.h"
#include "track/hazards/link_obstacle.h"
#include "track/hazards/strike_trap.h"
#include "track/hazards/warp_trigger.h"
#include "track/spline/track_follower.h"
#include "watched_objects.h"

namespace trackway {

class TrackObjectReport {
 public:
  // After each frame.
  void Poll() {
    using run_report_detail::Say;
    if (!craft_) craft_ = Object::FindObjectOfType<CraftController>();
    CraftController* craft = craft_.get();
    if (!craft) return;
    const float x = craft->transform()->position().x;

    traps_.Refresh([](const StrikeTrap&) { return TrapSeen{}; });
    for (auto& w : traps_.entries()) {
      // A trap can be armed and strike within one frame: a strike that starts says that it was armed too.
      const StrikeTrap* trap = w.object;
      TrapSeen& seen = w.seen;
      const bool striking = !trap->Armed && trap->Timer < 0.0f;
      if ((trap->Armed || striking) && !seen.armed && !seen.striking)
        Say(fmt::format("trap {} armed at x {:.1f}", trap->name(), x));
      if (striking && !seen.striking) Say(fmt::format("trap {} struck at x {:.1f}", trap->name(), x));
      seen.armed = trap->Armed;
      seen.striking = striking;
    }

    if (craft->Launched && !launched_) {
      for (LaunchTrigger* pad : Object::FindObjectsOfType<LaunchTrigger>())
        if (pad->Used && !pad->BlockPartner && pad->Cooldown > 0.0f)
          Say(fmt::format("launch from pad {} at x {:.1f}", pad->name(), x));
    }
    launched_ = craft->Launched;

    if (TrackRunner* runner = craft->Runner.get()) {
      TrackSpline* spline = runner->Spline.get();
      if (spline_ && spline != spline_.get()) {
        for (WarpTrigger* warp : Object::FindObjectsOfType<WarpTrigger>())
          if (warp->TargetSpline.get() == spline)
            Say(fmt::format("warp to {} at fraction {:.2f}", spline->name(), warp->TargetFraction));
      }
      spline_ = spline;
    }

    LinkObstacle* offered = craft->LinkTarget.get();
    if (offered && offered != offered_.get()) Say(fmt::format("link offered: {}", offered->name()));
    offered_ = offered;
    LinkObstacle* taken = craft->ActiveLink.get();
    if (taken && taken != taken_.get()) Say(fmt::format("link taken: {}", taken->name()));
    if (!taken && taken_) {
      Say(taken_->Broken ? fmt::format("link obstacle {} broken at x {:.1f}", taken_->name(), x)
                         : fmt::format("link to {} dropped at x {:.1f}", taken_->name(), x));
    }
    taken_ = taken;

    if (TrackFollower* carrier = craft->Follower.get()) {
      if (carrier->Moving && !riding_) Say(fmt::format("follower ride starts at x {:.1f}", x));
      if (!carrier->Moving && riding_)
        Say(fmt::format("follower ride ends at fraction {:.2f}, x {:.1f}", carrier->Fraction, x));
      riding_ = carrier->Moving;
    }

    if (craft->BrakeEnabled != brake_)
      Say(fmt::format("brake mode {} at x {:.1f}", craft->BrakeEnabled ? "on" : "off", x));
    brake_ = craft->BrakeEnabled;
  }

 private:
  struct TrapSeen {
    bool armed = false;
    bool striking = false;
  };

  Ref<CraftController> craft_;
  // What was seen of each trap at the last frame it was active.
  WatchedObjects<StrikeTrap, TrapSeen> traps_;
  bool launched_ = false;
  Ref<TrackSpline> spline_;
  Ref<LinkObstacle> offered_;
  Ref<LinkObstacle> taken_;
  bool riding_ = false;
  bool brake_ = false;
};

}  // namespace trackway
