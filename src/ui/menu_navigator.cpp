/*
 * Moves a controller's selection through the current group of menu items and walks back through
 * earlier panels. SetGroup makes a group current, may record its owner in history, and selects an
 * item; Update then handles back, movement, submit and scrolling, in that order. Update and
 * PressByDirection share the armed flag, which keeps a held stick from moving the selection on
 * every frame. Back input goes through HandleBack, which can step back in history or leave an
 * overlay, sub-page or goal panel.
 */
#include "ui/menu_navigator.h"

#include <algorithm>
#include <cmath>

#include "flow/device_settings.h"
#include "flow/game_flow_manager.h"
#include "flow/game_state.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/ui/button.h"
#include "platform/ui/scrollbar.h"
#include "progress/goal_tracker.h"
#include "ui/level_map_menu.h"
#include "ui/menu_screen.h"
#include "ui/overlay_fader.h"
#include "ui/panel_base.h"
#include "ui/stage_sequence_scene.h"
#include "ui/ui_config.h"

namespace trackway {

namespace {

bool ControllerConnected() {
  DeviceSettings* device = DeviceSettings::Instance();
  return device && device->ControllerConnected();
}

bool IsSubPageMode(int mode) {
  return mode == MenuScreen::kModeOne || mode == MenuScreen::kModeThree || mode == MenuScreen::kObjectiveMode;
}

}  // namespace

void MenuNavigator::Awake() {
  instance_ = this;
  levelMap = Object::FindObjectOfType<LevelMapMenu>();
  history.clear();
}

void MenuNavigator::SetLevelMap(LevelMapMenu* map) { levelMap = map; }

// The bounds check comes first because a shift by a negative or too large count is undefined. Kind
// 9 shifts the mask to 0x15, whose low bit is set, so it is recorded; kind 10 gives 0xA, so it is
// not.
bool MenuNavigator::RecordsHistory(int kind) {
  // Kinds 0, 2, 8, 9, 11 and 13.
  constexpr unsigned kMask = 0x2B05u;
  return kind >= 0 && kind <= NavigationGroup::kHistoryPage && ((kMask >> kind) & 1u) != 0;
}

// Groups without an owner share key 0, and a page not seen before starts at item 0.
int MenuNavigator::RememberedIndex(const NavigationGroup& group) const {
  const int key = group.owner ? group.owner->GetInstanceID() : 0;
  auto it = remembered_.find(key);
  return it == remembered_.end() ? 0 : it->second;
}

// Without an event system or a controller nothing changes, history included. An owner already in
// history is not added again, so showing its panel twice leaves one entry.
void MenuNavigator::SetGroup(const NavigationGroup& group, int index) {
  if (!EventSystem::current() || !ControllerConnected()) return;
  PanelBase* owner = group.owner.get();
  if (RecordsHistory(group.kind) && owner &&
      std::none_of(history.begin(), history.end(),
                   [owner](const Ref<PanelBase>& p) { return p.get() == owner; })) {
    // A transient page on top is removed before the map's owner is added, so it does not stay
    // beneath the map in history.
    if (group.kind == NavigationGroup::kLevelMap && history.size() > 1 && history.back() &&
        history.back()->navGroup.kind == NavigationGroup::kTransientPage)
      StepBack();
    history.emplace_back(owner);
  }
  current = group;
  if (!eventSystem) eventSystem = EventSystem::current();
  // A page resumes at its remembered item and ignores the index passed in; other kinds use that
  // index.
  selectedIndex = group.kind == NavigationGroup::kPage ? RememberedIndex(group) : index;
  Select(0.0f);
}

GameObject* MenuNavigator::ItemAt(int index) const {
  if (index < 0 || index >= static_cast<int>(current.items.size())) return nullptr;
  return current.items[static_cast<size_t>(index)].get();
}

// An active item without a button counts as usable, so the search stops there, although Select
// does not pass it to the event system.
bool MenuNavigator::Usable(int index) const {
  GameObject* item = ItemAt(index);
  if (!item || !item->activeInHierarchy()) return false;
  Button* button = item->GetComponent<Button>();
  return !button || button->interactable();
}

// A negative push moves forward in the list and the ends wrap: with three items, index 2 goes to 0
// on a negative push and index 0 goes to 2 on a positive one.
void MenuNavigator::Step(float x) {
  const int n = static_cast<int>(current.items.size());
  if (n == 0) return;
  selectedIndex += x < 0.0f ? 1 : -1;
  if (selectedIndex >= n) selectedIndex = 0;
  if (selectedIndex < 0) selectedIndex = n - 1;
}

void MenuNavigator::Select(float x) {
  if (current.items.empty()) return;
  // A remembered or given index outside the group starts from its first item.
  if (!ItemAt(selectedIndex)) selectedIndex = 0;
  if (x != 0.0f) Step(x);
  // Skips unusable items in the direction of the push, or forward when x is 0. The step limit ends
  // the search even when no item is usable.
  for (int i = 0; i < kSearchSteps && !Usable(selectedIndex); ++i) Step(x != 0.0f ? x : -1.0f);
  GameObject* item = ItemAt(selectedIndex);
  if (!item || !eventSystem || !item->GetComponent<Button>()) return;
  if (current.kind == NavigationGroup::kPage)
    remembered_[current.owner ? current.owner->GetInstanceID() : 0] = selectedIndex;
  eventSystem->SetSelectedGameObject(item);
  // The navigator's first selection is silent; the sound starts with the second.
  if (firstSelectDone && moveSound) moveSound->Play();
  firstSelectDone = true;
}

// Keeps at least one entry. Leaving an ordinary page above two transient pages and a home panel
// pops all three and shows home; leaving a kSingleStepBack group pops only itself and shows the
// panel directly below.
void MenuNavigator::StepBack() {
  if (history.size() < 2) return;
  const int leftKind = history.back() ? history.back()->navGroup.kind : NavigationGroup::kPage;
  history.pop_back();
  while (history.size() >= 2 && leftKind != NavigationGroup::kSingleStepBack && history.back() &&
         history.back()->navGroup.kind == NavigationGroup::kTransientPage)
    history.pop_back();
  if (PanelBase* top = history.back().get()) top->SetVisible(true);
}

// True means the press was used up and Update stops for this frame; false lets the same frame go
// on to movement and submit.
bool MenuNavigator::HandleBack(bool connected) {
  GameFlowManager* flow = GameFlowManager::Instance();
  MenuScreen* menu = MenuScreen::Instance();
  if (connected && current.kind != NavigationGroup::kPage && current.kind != NavigationGroup::kLevelMap &&
      history.size() > 1 && current.backButton) {
    current.backButton->Press();
    StepBack();
    return true;
  }
  // Closing an overlay does not end the handling: the checks below still run on the same press.
  if (auto* overlay = Object::FindObjectOfType<OverlayButton>();
      overlay && overlay->gameObject()->activeSelf())
    overlay->Close();
  // Without a menu screen the mode reads as main, which is not a sub-page mode, so menu is never
  // null at the Back call.
  const int mode = menu ? menu->Mode() : MenuScreen::kMainMode;
  if (IsSubPageMode(mode)) {
    menu->Back();
    return true;
  }
  GoalTracker* goals = GoalTracker::Instance();
  if (goals && goals->IsOpen) {
    goals->TogglePanel();
    return true;
  }
  if (flow && flow->IsOverlayPending()) {
    StageSequenceScene::ExitToMenu();
    return true;
  }
  return false;
}

void MenuNavigator::Update() {
  GameFlowManager* flow = GameFlowManager::Instance();
  if (!DeviceSettings::Instance() || !flow) return;
  // During a run that is not paused, input is read only once the run is over or crashed; a missing
  // game state counts as ready and stops here.
  if (!flow->IsPaused && !flow->NotInGamePanel()) {
    GameState* state = GameState::Instance();
    const int code = state ? state->State : GameState::kReady;
    if (code != GameState::kRunOver && code != GameState::kCrashed) return;
  }
  const bool connected = ControllerConnected();
  // Back is read before the controller check, so the overlay, sub-page and goal steps also work
  // without a controller.
  if (Input::GetButtonUp(ui_config::kMenuBackButton) && flow->NotInGamePanel() && !backBlocked &&
      HandleBack(connected))
    return;
  if (!connected) return;
  // The level map's group is walked by the map itself (touch and its own buttons).
  if (current.kind == NavigationGroup::kLevelMap && flow->NotInGamePanel()) return;
  const float horizontal = Input::GetAxisRaw(ui_config::kMenuHorizontalAxis);
  float value = flow->NotInGamePanel() ? Input::GetAxisRaw(ui_config::kMenuVerticalAxis) : horizontal;
  // Rows run left to right, so the sign is flipped: a push to the right becomes negative, which
  // Step takes as forward.
  if (current.kind == NavigationGroup::kRow || current.kind == NavigationGroup::kUnrecordedRow)
    value = -horizontal;
  if (std::fabs(value) > kDeadZone) {
    // One push moves one item. The flag is set again only on a frame that gets past this block,
    // with the stick back inside the dead zone.
    if (armed) Select(value);
    armed = false;
    return;
  }
  GameObject* item = ItemAt(selectedIndex);
  Button* button = item ? item->GetComponent<Button>() : nullptr;
  if (armed && eventSystem && button) {
    if (Input::GetButtonDown(ui_config::kMenuSubmitButton)) {
      button->Press();
      armed = false;
      return;
    }
    Scrollbar* bar = item->GetComponentInChildren<Scrollbar>();
    // A scroll step clears armed and the next frame sets it again, so a push held here scrolls on
    // every second frame.
    if (bar && std::fabs(horizontal) > kScrollThreshold) {
      bar->setValue(bar->value() + (horizontal < 0.0f ? -kScrollStep : kScrollStep));
      armed = false;
      return;
    }
  }
  armed = true;
}

// Maps submit to item 2, left to item 1 and right to item 0, without moving the selection. The
// stick must read exactly 0 to arm it again here, and submit wins over a direction in the same
// frame.
void MenuNavigator::PressByDirection() {
  if (static_cast<int>(current.items.size()) < kRowItems) return;
  const float horizontal = Input::GetAxisRaw(ui_config::kMenuHorizontalAxis);
  if (horizontal == 0.0f) armed = true;
  if (!armed) return;
  // Disarms before any check, so a push on a missing or inactive item is still used up. Only
  // submit requires the button to be interactable.
  auto press = [this](int index, bool needUsable) {
    armed = false;
    GameObject* item = ItemAt(index);
    if (!item || !item->activeInHierarchy()) return;
    Button* button = item->GetComponent<Button>();
    if (!button || (needUsable && !button->interactable())) return;
    button->Press();
  };
  if (Input::GetButtonDown(ui_config::kMenuSubmitButton))
    press(2, true);
  else if (horizontal < -kRowThreshold)
    press(1, false);
  else if (horizontal > kRowThreshold)
    press(0, false);
}

bool MenuNavigator::OnMessage(const std::string& name, const std::any& arg) {
  if (name != "PressByDirection") return Super::OnMessage(name, arg);
  PressByDirection();
  return true;
}

}  // namespace trackway
