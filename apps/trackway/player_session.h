#pragma once
// One run of the player, in steps: boot the engine and the scene, then one frame at a time with the scripted
// steering and the reports, then the summary. RunPlayer drives it; the benchmarks time its parts.
#include <memory>
#include <optional>
#include <string>

#include "craft_report.h"
#include "demo_driver.h"
#include "hud_report.h"
#include "player_options.h"
#include "run_events.h"
#include "run_report.h"
#include "track_object_report.h"

namespace trackway {

class Engine;

class PlayerSession {
 public:
  explicit PlayerSession(PlayerOptions options);
  ~PlayerSession();
  PlayerSession(const PlayerSession&) = delete;
  PlayerSession& operator=(const PlayerSession&) = delete;

  // Starts the engine and loads the scene; the error text when the data folder or the scene fails.
  std::optional<std::string> Boot();
  // Whether another frame is due: within the time limit, no quit asked and the run not over.
  bool Running();
  // One frame of the run at the target frame rate; returns its length in seconds.
  float Step();
  // Sends the quit and prints the summary.
  void Finish();

  int frames() const { return frames_; }
  double simulated() const { return simulated_; }

 private:
  PlayerOptions options_;
  std::unique_ptr<Engine> engine_;
  std::shared_ptr<ScriptedInput> steering_;
  std::unique_ptr<DemoDriver> driver_;
  RunReport report_;
  CraftReport craft_;
  TrackObjectReport objects_;
  RunEvents events_;
  HudReport hud_;
  int frames_ = 0;
  double simulated_ = 0;
};

}  // namespace trackway
