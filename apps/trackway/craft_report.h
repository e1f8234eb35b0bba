#pragma once
// What the player prints about the craft: each launch (where, how fast upward, the stunt picked), each
// landing with its grade (the spin against its goal: clean, or a fall when it misses by more than 45 degrees,
// and the landing boost of a valued stunt), and at the end the distance the craft's anchor covered.
#include <fmt/format.h>

#include <cstdio>
#include <string>

#include "flow/craft/craft_controller.h"
#include "flow/craft/stunt_picker.h"
#include "flow/run/track_runner.h"
#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/math/mathf.h"

namespace trackway {

class CraftReport {
 public:
  // After each frame.
  void Poll() {
    if (!craft_) {
      craft_ = Object::FindObjectOfType<CraftController>();
      if (!craft_) return;
    }
    CraftController* k = craft_.get();
    if (TrackRunner* r = k->Runner.get()) {
      const Vector3 here = r->transform()->position();
      if (seen_) distance_ += Vector3::Distance(anchor_, here);
      anchor_ = here;
      seen_ = true;
    }
    const float x = k->transform()->position().x;
    if (k->Launched && !launched_) {
      ++launches_;
      StuntPicker* picker = StuntPicker::Instance();
      const std::string stunt =
          picker && picker->Current
              ? fmt::format("{} ({} degrees)", picker->Current->Name, picker->Current->TotalAngle)
              : std::string("none");
      Say(fmt::format("launch {} at {:.2f} s, x {:.1f}: {:.1f} up, stunt {}", launches_, Time::time(), x,
                      -k->VerticalSpeed, stunt));
    } else if (!k->Launched && launched_ && k->CraftState != CraftController::kOnFollower) {
      // The landing graded the spin of the frame before against a full turn, or a half turn after a flip.
      const float goal = reversed_ != lastReversed_ ? 180.0f : 360.0f;
      const float miss = Mathf::DeltaAngle(spin_, goal);
      StuntPicker* picker = StuntPicker::Instance();
      const bool boost = picker && picker->CurrentValue() >= 1;
      Say(fmt::format("landing {} at {:.2f} s, x {:.1f}: spin {:.0f} of {:.0f} degrees, {} (miss {:.0f}){}",
                      launches_, Time::time(), x, spin_, goal,
                      Mathf::Abs(miss) > CraftController::kLandingMiss ? "fall" : "clean", Mathf::Abs(miss),
                      boost ? ", landing boost" : ""));
    }
    launched_ = k->Launched;
    spin_ = k->SpinAngle;
    reversed_ = k->Reversed;
    lastReversed_ = k->LastReversed;
  }

  // After the last frame.
  void Finish() const { Say(fmt::format("distance {:.1f} units, {} launches", distance_, launches_)); }

 private:
  static void Say(const std::string& line) {
    std::fputs(("trackway: " + line + "\n").c_str(), stdout);
    std::fflush(stdout);
  }

  Ref<CraftController> craft_;
  bool seen_ = false;
  Vector3 anchor_;
  double distance_ = 0;
  int launches_ = 0;
  bool launched_ = false;
  float spin_ = 0.0f;
  bool reversed_ = false;
  bool lastReversed_ = false;
};

}  // namespace trackway
