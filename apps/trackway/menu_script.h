#pragma once
// The player's hands on the menus: scripted touches (the primary button at a point of the screen, pressed
// for one frame and released the next) and a scripted game controller (connected by its name, its submit
// button pressed for one frame), fed to the game through its input source like a person's. It looks at what
// the screen shows to decide what to press: it taps the logo away, skips the intro's title with submit, taps
// the main page's play button, and on the level map buys the item the controller's up push reaches and then
// submits on the selected level. In a level the steering script rides; once the run is over it taps the
// results' menu button. The session is done when the map shows again after a run of the level it picks.
//
// The controller is connected only while the menus show: unplugged during a level, so that the run's
// steering is the steering script's alone.
#include <string>

#include "flow/device_settings.h"
#include "flow/run/game_state.h"
#include "flow/run/level_database.h"
#include "flow/run/level_definition.h"
#include "flow/screens/game_flow_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/render/screen.h"
#include "platform/ui/rect_transform.h"
#include "progress/player_progress.h"
#include "ui/map/level_map_menu.h"
#include "ui/map/level_map_node.h"
#include "ui/map/price_tag.h"
#include "ui/map/unlockable_map_item.h"
#include "ui/menu/menu_navigator.h"
#include "ui/menu/menu_screen.h"
#include "ui/menu/start_sequence.h"
#include "ui/ui_config.h"

namespace trackway {

class MenuScript {
 public:
  // The names the script knows its buttons by.
  static constexpr const char* kPlayButton = "PlayButton";
  static constexpr const char* kResultsMenuButton = "MenuButton";
  // The name the scripted controller reports.
  static constexpr const char* kControllerName = "Scripted controller";
  // Seconds the logo shows before the tap (input ends it only after StartSequence::kLogoWait); of the intro's
  // title left when submit skips it; a screen is looked at before it is pressed; the map is shown at the end.
  static constexpr float kLogoLook = StartSequence::kLogoWait + 0.5f;
  static constexpr float kTitleLeft = IntroScreen::kSkippableLeft - 0.5f;
  static constexpr float kLook = 1.0f;
  static constexpr float kFinalLook = 1.0f;
  // The stick's push on the map (beyond the navigator's map threshold).
  static constexpr float kPush = 1.0f;

  MenuScript(ScriptedInput& input, std::string level) : input_(input), level_(std::move(level)) {}

  // Decides the input of the coming frame; runOver: the run of a level has ended.
  void Step(bool runOver) {
    // A frame that lets go presses nothing: the game sees every press end before the next one.
    if (Release()) return;
    GameFlowManager* flow = GameFlowManager::Instance();
    if (!flow) return;
    const float now = Time::time();
    const bool inLevel = GameState::Instance() != nullptr;
    SetController(!inLevel && flow->CurrentPanel != GameFlowManager::kGamePanel);
    if (StepLogo(now) || StepIntro()) return;
    if (inLevel) {
      if (runOver && !resultsTapped_ && flow->CurrentPanel == GameFlowManager::kGamePanel &&
          TapButton(kResultsMenuButton)) {
        resultsTapped_ = true;
        played_ = played_ || flow->CurrentLevelName == level_;
      }
      return;
    }
    resultsTapped_ = false;
    MenuScreen* menu = MenuScreen::Instance();
    if (!MenuShown(*flow, menu)) {
      shownAt_ = -1.0f;
      return;
    }
    if (shownAt_ < 0.0f || menu->Mode() != mode_) {
      shownAt_ = now;
      mode_ = menu->Mode();
    }
    const float looked = now - shownAt_;
    if (menu->Mode() == MenuScreen::kMainMode) {
      // The controller must be seen by the device before the map is opened, so that the map's page hands its
      // group to the navigator.
      DeviceSettings* device = DeviceSettings::Instance();
      if (!played_ && looked >= kLook && device && device->ControllerConnected()) TapButton(kPlayButton);
      return;
    }
    if (menu->Mode() != MenuScreen::kLevelMapMode) return;
    if (played_) {
      done_ = looked >= kFinalLook;
      return;
    }
    if (looked >= kLook) StepMap();
  }

  // The level was played and the map is back.
  bool done() const { return done_; }

 private:
  // Stages on the map.
  static constexpr int kMapReach = 0;  // the stick's push up, to the item above the level
  static constexpr int kMapBuy = 1;    // submit on the item
  static constexpr int kMapPlay = 2;   // submit on the level, once per second until it loads

  bool StepLogo(float now) {
    StartSequence* logo = Object::FindObjectOfType<StartSequence>();
    if (!logo || logo->step != StartSequence::kLogo) return false;
    if (logoAt_ < 0.0f) logoAt_ = now;
    if (!logoTapped_ && now - logoAt_ >= kLogoLook) {
      logoTapped_ = true;
      Tap(Vector2(static_cast<float>(Screen::width()) / 2.0f, static_cast<float>(Screen::height()) / 2.0f));
    }
    return true;
  }

  bool StepIntro() {
    GameFlowManager* flow = GameFlowManager::Instance();
    auto* intro = dynamic_cast<IntroScreen*>(flow->FindPanel(GameFlowManager::kIntroPanel));
    if (!intro || !intro->gameObject()->activeSelf() || !intro->running) {
      introSkipped_ = false;
      return false;
    }
    if (!introSkipped_ && intro->step == IntroScreen::kTitle && intro->stepTimer < kTitleLeft) {
      introSkipped_ = true;
      Press(ui_config::kMenuSubmitButton);
    }
    return true;
  }

  void StepMap() {
    MenuNavigator* navigator = MenuNavigator::Instance();
    if (!navigator || navigator->CurrentKind() != NavigationGroup::kLevelMap) return;
    const float now = Time::time();
    if (now < nextMapPress_) return;
    // A move is taken once per push: the stick rests in between.
    nextMapPress_ = now + kLook;
    LevelMapMenu* map = navigator->levelMap.get();
    LevelMapNode* node = map ? map->FocusedNode() : nullptr;
    switch (mapStage_) {
      case kMapReach:
        mapStage_ = kMapBuy;
        Push(kPush);
        return;
      case kMapBuy:
        mapStage_ = kMapPlay;
        if (Affordable(map)) Press(ui_config::kMenuSubmitButton);
        return;
      default: {
        LevelDatabase* levels = LevelDatabase::Instance();
        if (levels && levels->IsLoading()) return;
        // An item left unbought keeps the focus: the push the other way returns it to the level.
        if (map && map->selectedTag)
          Push(-kPush);
        else if (node && node->level && node->level->Name == level_)
          Press(ui_config::kMenuSubmitButton);
        return;
      }
    }
  }

  // The item under the controller's focus can be paid for.
  static bool Affordable(const LevelMapMenu* map) {
    const PriceTag* tag = map ? map->selectedTag.get() : nullptr;
    const UnlockableMapItem* item = tag ? tag->item.get() : nullptr;
    const PlayerProgress* progress = PlayerProgress::Instance();
    return item && !item->unlocked && progress && progress->GetCoins() >= item->price;
  }

  static bool MenuShown(const GameFlowManager& flow, MenuScreen* menu) {
    return menu && flow.CurrentPanel == GameFlowManager::kMainMenuPanel && flow.SwitchTimer <= 0.0f &&
           menu->gameObject()->activeInHierarchy();
  }

  // Taps the centre of the active button of the name; false when none shows.
  bool TapButton(const char* name) {
    GameObject* go = GameObject::Find(name);
    RectTransform* rect = go && go->activeInHierarchy() ? go->GetComponent<RectTransform>() : nullptr;
    if (!rect) return false;
    Tap(rect->screenRect().center());
    return true;
  }

  void Tap(const Vector2& at) {
    input_.SetMousePosition(Vector3(at.x, at.y, 0.0f));
    input_.SetMouseButton(0, true);
    tapHeld_ = true;
  }

  // The stick up (positive) or down for one frame.
  void Push(float vertical) {
    input_.SetAxis(ui_config::kMenuVerticalAxis, vertical);
    axisHeld_ = true;
  }

  void Press(const char* button) {
    input_.SetButton(button, true);
    pressed_ = button;
  }

  // Lets go of what was pressed for the last frame; returns whether anything was.
  bool Release() {
    const bool held = tapHeld_ || axisHeld_ || !pressed_.empty();
    if (tapHeld_) input_.SetMouseButton(0, false);
    tapHeld_ = false;
    if (!pressed_.empty()) input_.SetButton(pressed_, false);
    pressed_.clear();
    if (axisHeld_) input_.SetAxis(ui_config::kMenuVerticalAxis, 0.0f);
    axisHeld_ = false;
    return held;
  }

  void SetController(bool connected) {
    if (connected == connected_) return;
    connected_ = connected;
    input_.SetJoystickNames(connected ? std::vector<std::string>{kControllerName}
                                      : std::vector<std::string>{});
  }

  ScriptedInput& input_;
  std::string level_;
  float logoAt_ = -1.0f;
  bool logoTapped_ = false;
  bool introSkipped_ = false;
  float shownAt_ = -1.0f;
  int mode_ = MenuScreen::kMainMode;
  int mapStage_ = kMapReach;
  float nextMapPress_ = 0.0f;
  bool resultsTapped_ = false;
  bool played_ = false;
  bool done_ = false;
  bool tapHeld_ = false;
  bool axisHeld_ = false;
  bool connected_ = false;
  std::string pressed_;
};

}  // namespace trackway
