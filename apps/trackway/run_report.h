#pragma once
// What the player prints about a run: the runner's own states as they change, the spline it moves onto at a
// junction, and where and after how far the run stops at an open track's end. The distance is the current
// run's own: counted forward along the spline, from the run's start, without the jumps of a respawn or a
// warp.
#include <fmt/format.h>

#include <cstdio>
#include <string>

#include "flow/flow_config.h"
#include "flow/run/track_runner.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/math/vector3.h"
#include "platform/spline/track_spline.h"

namespace trackway {

class RunReport {
 public:
  // Looks at the level's runner after a frame and prints what changed.
  void Poll();

 private:
  Ref<TrackRunner> runner_;
  Ref<TrackSpline> spline_;
  int state_ = -1;
  float lastSplineDistance_ = 0.0f;
  double travelled_ = 0;
  bool ended_ = false;
};

namespace run_report_detail {

inline const char* StateName(int state) {
  switch (state) {
    case TrackRunner::kIdle: return "idle";
    case TrackRunner::kAccelerate: return "accelerate";
    case TrackRunner::kCruise: return "cruise";
    case TrackRunner::kDecelerate: return "decelerate";
    case TrackRunner::kCountdown: return "countdown";
    default: return "unknown";
  }
}

inline void Say(const std::string& line) {
  std::fputs(("trackway: " + line + "\n").c_str(), stdout);
  std::fflush(stdout);
}

}  // namespace run_report_detail

inline void RunReport::Poll() {
  if (!runner_) {
    runner_ = Object::FindObjectOfType<TrackRunner>();
    if (!runner_) return;
    state_ = -1;
    spline_ = nullptr;
    travelled_ = 0;
    ended_ = false;
  }
  TrackRunner* r = runner_.get();
  const float along = r->SplineDistance;
  const float step = along - lastSplineDistance_;
  if (r->Spline.get() == spline_.get() && step > 0.0f && step < TrackRunner::kDistanceJumpLimit)
    travelled_ += step;
  lastSplineDistance_ = along;
  // An idle runner that has covered nothing waits for a new run (a new level or a restart); a respawn keeps
  // the run's distance.
  if (r->RunState == TrackRunner::kIdle && r->TotalDistance == 0.0f) {
    travelled_ = 0;
    ended_ = false;
  }
  if (r->RunState != state_) {
    state_ = r->RunState;
    run_report_detail::Say(fmt::format("runner state {} ({}) at {:.2f} s", state_,
                                       run_report_detail::StateName(state_), Time::time()));
  }
  TrackSpline* spline = r->Spline.get();
  if (spline && spline_ && spline != spline_.get())
    run_report_detail::Say(
        fmt::format("runner onto {} at {:.2f} s", spline->gameObject()->name(), Time::time()));
  spline_ = spline;
  if (!ended_ && spline && !spline->closed() && r->TrackPosition >= 1.0f) {
    ended_ = true;
    run_report_detail::Say(fmt::format("run stopped at the end of {} at {:.2f} s after {:.1f} units",
                                       spline->gameObject()->name(), Time::time(), travelled_));
  }
}

}  // namespace trackway
