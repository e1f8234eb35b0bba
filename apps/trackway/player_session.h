#pragma once
// One run of the player, in steps: boot the engine and the scene, then one frame at a time with the scripted
// steering and the reports, then the summary. RunPlayer drives it; the benchmarks time its parts.
//
// By default the game boots from its start scenes: the logo, then the tutorial level on a first run or the
// intro and the main menu on later ones; scripted touches and a scripted controller open the level map and
// pick the demo level, the level loads in its phases, the run is played, its results left for the map. With
// a level of the catalogue given, the main scene comes up without the menus and the level loads through the
// catalogue in its phases, as the map loads it; any other scene given is booted directly. Either way the
// session ends with the level's run.
#include <memory>
#include <optional>
#include <string>

#include "craft_report.h"
#include "figure_report.h"
#include "demo_driver.h"
#include "flow_report.h"
#include "hud_report.h"
#include "level_dressing_report.h"
#include "menu_report.h"
#include "menu_script.h"
#include "message_report.h"
#include "mover_report.h"
#include "particle_example_report.h"
#include "particle_report.h"
#include "player_options.h"
#include "run_events.h"
#include "run_report.h"
#include "scenery_motion_report.h"
#include "scenery_report.h"
#include "spawner_report.h"
#include "steering_report.h"
#include "switch_report.h"
#include "tally_report.h"
#include "track_object_report.h"
#include "view_report.h"
#include "view_script.h"

namespace trackway {

class ComponentRegistry;
class Engine;

// The component types the player knows: the game's and the demo's, and the developer actions only in a
// build with the TRACKWAY_DEVELOPER switch.
void RegisterPlayerComponents(ComponentRegistry& registry);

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
  // The saved bests of the level, once it is loaded.
  void ReportSavedOnce();
  // A level's game state has woken: the steering and the run's reports start afresh for it.
  void BeginLevelReports();

  PlayerOptions options_;
  std::unique_ptr<Engine> engine_;
  std::shared_ptr<ScriptedInput> steering_;
  std::unique_ptr<DemoDriver> driver_;
  std::unique_ptr<MenuScript> menu_;
  std::unique_ptr<ViewScript> view_;
  // The game state of the level the steering and the run's reports follow.
  Ref<GameState> levelState_;
  FlowReport flow_;
  MenuReport menus_;
  // The level the session plays, and whether its saved bests were reported.
  std::string level_;
  // Whether the level given is loaded through the catalogue (else booted directly).
  bool throughCatalogue_ = false;
  bool reported_ = false;
  RunReport report_;
  CraftReport craft_;
  ParticleReport particles_;
  ParticleExampleReport examples_;
  TrackObjectReport objects_;
  SceneryReport scenery_;
  SceneryMotionReport motion_;
  SpawnerReport spawners_;
  SwitchReport switches_;
  MoverReport movers_;
  FigureReport figures_;
  SteeringReport autoSteer_;
  ViewReport views_;
  LevelDressingReport dressing_;
  RunEvents events_;
  HudReport hud_;
  TallyReport tallies_;
  MessageReport messages_;
  int frames_ = 0;
  double simulated_ = 0;
};

}  // namespace trackway
