/*
 * Polls the screen, level and audio managers after each frame and prints where their state differs
 * from what the last poll kept. Each manager is checked on its own, and one that does not exist
 * yet is skipped with its remembered state untouched. States that come and go between two polls
 * leave no line.
 */
#pragma once
// What the player prints about the screen flow, one line each: every screen switch, every phase of a level
// load, every music track that starts, and the start of a run.
#include <fmt/format.h>

#include <string>

#include "flow/audio/audio_manager.h"
#include "flow/run/level_database.h"
#include "flow/screens/game_flow_manager.h"
#include "platform/core/time.h"
#include "run_report.h"

namespace trackway {

class FlowReport {
 public:
  // Both overlay ids share one name; the number printed beside it tells them apart.
  static const char* PanelName(int id) {
    switch (id) {
      case GameFlowManager::kMainMenuPanel: return "main menu";
      case GameFlowManager::kIntroPanel: return "intro";
      case GameFlowManager::kGamePanel: return "game";
      case GameFlowManager::kMusicPanel: return "music";
      case GameFlowManager::kOverlayPanel:
      case GameFlowManager::kOverlayPanelB: return "overlay";
      case GameFlowManager::kMessagePanel: return "message";
      case GameFlowManager::kMoviePanel: return "movie";
      default: return "panel";
    }
  }
  static const char* PhaseName(int phase) {
    switch (phase) {
      case LevelDatabase::kLoadIdle: return "ready";
      case LevelDatabase::kLoadWaiting: return "waiting";
      case LevelDatabase::kLoadLoading: return "loading";
      case LevelDatabase::kLoadSettling: return "settling";
      default: return "?";
    }
  }

  // After each frame.
  void Poll() {
    using run_report_detail::Say;
    if (GameFlowManager* flow = GameFlowManager::Instance()) {
      // A switch has ended when its timer ran out (also a switch to the panel already shown) or the panel
      // changed at once.
      const bool switched = flow->CurrentPanel != panel_ || (switching_ && flow->SwitchTimer <= 0.0f);
      // Updated only after the test above, which needs the previous poll's value: a timer going
      // from 0.2 to 0 on an unchanged panel still counts as a switch.
      switching_ = flow->SwitchTimer > 0.0f;
      if (switched) {
        // The first panel seen has no predecessor, so it is stored without a switch line.
        if (panel_ >= 0)
          Say(fmt::format("screen {} ({}) -> {} ({}) at {:.2f} s", panel_, PanelName(panel_),
                          flow->CurrentPanel, PanelName(flow->CurrentPanel), Time::time()));
        // Needs the old panel_, so it comes before the assignment; a switch from the game panel to
        // itself begins no run.
        if (flow->CurrentPanel == GameFlowManager::kGamePanel && panel_ != GameFlowManager::kGamePanel)
          Say(fmt::format("run of {} begins at {:.2f} s", flow->CurrentLevelName, Time::time()));
        panel_ = flow->CurrentPanel;
      }
    }
    if (LevelDatabase* levels = LevelDatabase::Instance(); levels && levels->LoadPhase != phase_) {
      phase_ = levels->LoadPhase;
      auto level = levels->CurrentLevel();
      Say(fmt::format("level load of {}: phase {} ({}) at {:.2f} s", level ? level->Name : std::string("?"),
                      phase_, PhaseName(phase_), Time::time()));
    }
    if (AudioManager* audio = AudioManager::Instance()) {
      const bool playing = audio->CurrentSource && audio->CurrentSource->isPlaying();
      // Compares the index, so a track that plays on is named once.
      if (playing && audio->PendingIndex != track_) {
        track_ = audio->PendingIndex;
        const auto& tracks = audio->Tracks;
        const bool known = track_ >= 0 && track_ < static_cast<int>(tracks.size());
        Say(fmt::format("music track {} \"{}\" starts at {:.2f} s", track_ + 1,
                        known ? tracks[static_cast<size_t>(track_)].Title : std::string("?"), Time::time()));
      } else if (!playing) {
        // Forgetting the track on silence lets the same one be reported again when it restarts.
        track_ = -1;
      }
    }
  }

 private:
  int panel_ = -1;
  bool switching_ = false;
  // Starts at idle, so a database that has loaded nothing prints no line.
  int phase_ = LevelDatabase::kLoadIdle;
  int track_ = -1;
};

}  // namespace trackway
