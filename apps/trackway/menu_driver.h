#pragma once
// The player's stand-in for the menus: it opens the main menu as the boot sequence does, and once the menu
// shows it picks the demo level from the level catalogue (the phased load and the screen flow take it from
// there); when the run is over it leaves the level for the menu, and once the menu shows again the session is
// done.
#include <string>

#include "flow/game_flow_manager.h"
#include "flow/level_database.h"
#include "flow/run_controller.h"
#include "platform/core/time.h"
#include "ui/screen_panel.h"

namespace trackway {

class MenuDriver {
 public:
  // Seconds the script looks at the menu before it picks the level.
  static constexpr float kMenuLook = 1.0f;

  explicit MenuDriver(std::string level) : level_(std::move(level)) {}

  // Decides the menu's step for the coming frame; runOver: the run has ended.
  void Step(bool runOver) {
    GameFlowManager* flow = GameFlowManager::Instance();
    LevelDatabase* levels = LevelDatabase::Instance();
    if (!flow || !levels) return;
    switch (stage_) {
      case kBoot:
        flow->ShowPanel(GameFlowManager::kMainMenuPanel, false);
        stage_ = kWaitForMenu;
        return;
      case kWaitForMenu:
        if (!MenuShown(*flow)) return;
        if (shownAt_ < 0.0f) shownAt_ = Time::time();
        if (Time::time() - shownAt_ < kMenuLook) return;
        levels->SelectLevel(level_);
        stage_ = kInLevel;
        return;
      case kInLevel:
        if (!runOver || flow->CurrentPanel != GameFlowManager::kGamePanel) return;
        if (RunController* run = RunController::Instance()) run->ExitToMenu();
        stage_ = kLeaving;
        return;
      case kLeaving:
        if (MenuShown(*flow)) stage_ = kDone;
        return;
      default: return;
    }
  }

  // The level was played and the menu is back.
  bool done() const { return stage_ == kDone; }

 private:
  enum Stage { kBoot, kWaitForMenu, kInLevel, kLeaving, kDone };

  static bool MenuShown(const GameFlowManager& flow) {
    ScreenPanel* menu = flow.FindPanel(GameFlowManager::kMainMenuPanel);
    return flow.CurrentPanel == GameFlowManager::kMainMenuPanel && flow.SwitchTimer <= 0.0f && menu &&
           menu->gameObject()->activeSelf();
  }

  std::string level_;
  Stage stage_ = kBoot;
  float shownAt_ = -1.0f;
};

}  // namespace trackway
