#pragma once
// What the player prints about a driver that steers the craft by itself: the moment it takes the steering
// (after its first silent second of running), each switch of the side it holds with the craft's drift from
// the runner's anchor, and its mover dropping back to its start the first time it has risen past its
// height.
#include <fmt/format.h>

#include "flow/run/track_runner.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "run_report.h"
#include "track/scenery/camera_steering_components.h"
#include "watched_objects.h"

namespace trackway {

class SteeringReport {
 public:
  // After each frame.
  void Poll() {
    using run_report_detail::Say;
    drivers_.Refresh([](const AutoSteerDriver& d) { return DriverSeen{d.SteerLeft, false, false, 0.0f}; });
    for (auto& w : drivers_.entries()) {
      const AutoSteerDriver* d = w.object;
      const float drift = Drift(*d);
      if (!w.seen.steering && d->Timer >= 0.0f) {
        w.seen.steering = true;
        Say(fmt::format("auto-steer driver {} takes the steering, holding {}", d->name(),
                        Side(d->SteerLeft)));
      }
      if (d->SteerLeft != w.seen.left)
        Say(fmt::format("auto-steer driver {} swings {} at a drift of {:.1f}", d->name(), Side(d->SteerLeft),
                        drift));
      w.seen.left = d->SteerLeft;
      const float height = d->Mover ? d->Mover->position().y : 0.0f;
      if (!w.seen.dropped && d->Mover && height < w.seen.height)
        Say(fmt::format("auto-steer driver {} drops {} back to its start", d->name(), d->Mover->name()));
      w.seen.dropped = w.seen.dropped || (d->Mover && height < w.seen.height);
      w.seen.height = height;
    }
  }

 private:
  struct DriverSeen {
    bool left = false;
    bool steering = false;
    bool dropped = false;
    float height = 0.0f;
  };

  static const char* Side(bool left) { return left ? "left" : "right"; }

  // The craft's sideways drift from the runner's anchor along world x, as the driver reads it.
  static float Drift(const AutoSteerDriver& d) {
    const TrackRunner* runner = d.Runner.get();
    if (!runner || !runner->Craft) return 0.0f;
    return runner->Craft->transform()->position().x - runner->transform()->position().x;
  }

  WatchedObjects<AutoSteerDriver, DriverSeen> drivers_;
};

}  // namespace trackway
