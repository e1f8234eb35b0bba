#pragma once
// The player's steering: a fixed script that reacts to the run, so every run of the same content steers the
// same way. It starts the run with a steer once the runner has idled long enough, holds a side over stretches
// of the track given per pass (a pass is the ride from one start to the next crash or the finish), steers
// again to respawn after a crash once the hold is over, and ends the finished run with a last steer. Its taps
// are on the left control.
#include <string>
#include <vector>

#include "flow/craft/craft_controller.h"
#include "flow/flow_config.h"
#include "flow/run/game_state.h"
#include "flow/run/track_runner.h"
#include "platform/core/object.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "track/hazards/link_marker.h"
#include "track/hazards/link_obstacle.h"

namespace trackway {

class DemoDriver {
 public:
  // A side held while the runner's anchor is within [fromX, toX) on the given pass (1 the first).
  struct Hold {
    int pass = 1;
    float fromX = 0.0f;
    float toX = 0.0f;
    bool right = true;
  };

  // Seconds the script waits in a state before it steers: the runner takes a steer only after idling 0.5 s;
  // a crash can be answered once the steering has been let go for a moment; the finish is left to coast.
  static constexpr float kStartDelay = 1.0f;
  static constexpr float kRespawnDelay = 0.8f;
  static constexpr float kFinishDelay = 1.5f;
  static constexpr float kTapSeconds = 0.2f;

  DemoDriver(ScriptedInput& input, std::vector<Hold> holds) : input_(input), holds_(std::move(holds)) {}

  // The passes begun so far.
  int pass() const { return pass_; }

  // Decides the buttons for the coming frame.
  void Step() {
    GameState* gs = GameState::Instance();
    if (!gs) return;
    const float now = Time::time();
    if (gs->State != state_) {
      if (gs->State == GameState::kRunning) ++pass_;
      state_ = gs->State;
      since_ = now;
      nextTap_ = 0.0f;
    }
    bool left = tapUntil_ > now;
    bool right = false;
    // Ready, crashed or finished: a tap after the state's delay, again every second until the state changes.
    const float delay = state_ == GameState::kReady      ? kStartDelay
                        : state_ == GameState::kCrashed  ? kRespawnDelay
                        : state_ == GameState::kFinished ? kFinishDelay
                                                         : -1.0f;
    if (!left && delay >= 0.0f && now - since_ >= delay && now >= nextTap_) {
      left = true;
      tapUntil_ = now + kTapSeconds;
      nextTap_ = now + 1.0f;
    }
    if (state_ == GameState::kRunning && !left && !LinkMarkerSettled()) {
      if (TrackRunner* runner = Object::FindObjectOfType<TrackRunner>()) {
        const float x = runner->transform()->position().x;
        for (const Hold& h : holds_)
          if (h.pass == pass_ && x >= h.fromX && x < h.toX) (h.right ? right : left) = true;
      }
    }
    Set(flow_config::kSteerLeftButton, left, left_);
    Set(flow_config::kSteerRightButton, right, right_);
  }

 private:
  // A held link is let go once its marker has settled, as a player does to break through the obstacle.
  static bool LinkMarkerSettled() {
    auto* craft = Object::FindObjectOfType<CraftController>();
    LinkObstacle* link = craft ? craft->ActiveLink.get() : nullptr;
    return link && link->Marker && link->Marker->Settled;
  }

  void Set(const char* button, bool down, bool& was) {
    if (down == was) return;
    was = down;
    input_.SetButton(button, down);
  }

  ScriptedInput& input_;
  std::vector<Hold> holds_;
  int state_ = -1;
  float since_ = 0.0f;
  int pass_ = 0;
  float tapUntil_ = -1.0f;
  float nextTap_ = 0.0f;
  bool left_ = false;
  bool right_ = false;
};

}  // namespace trackway
