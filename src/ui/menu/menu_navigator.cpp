/*
 * Turns stick and button input into a moving selection, button presses and steps back through the
 * shown panels. SetGroup stores a group and selects an item through Select; Update then feeds
 * stick pushes into Select or, on the level map, into NavigateMap. These paths and
 * PressByDirection share the armed flag: a push that acts clears it and a centred stick sets it
 * again. The history runs from the oldest panel to the newest, and StepBack takes from its end but
 * keeps the first entry.
 */
#include "ui/menu/menu_navigator.h"

#include <algorithm>
#include <cmath>

#include "flow/device_settings.h"
#include "flow/run/game_state.h"
#include "flow/run/level_database.h"
#include "flow/screens/game_flow_manager.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/ui/button.h"
#include "platform/ui/scrollbar.h"
#include "progress/goal_tracker.h"
#include "track/scenery/fixed_step_rotator.h"
#include "ui/hud/tutorial_trigger.h"
#include "ui/map/level_map_menu.h"
#include "ui/map/level_map_node.h"
#include "ui/map/map_scroller.h"
#include "ui/menu/controller_menu_focus.h"
#include "ui/menu/menu_screen.h"
#include "ui/menu/overlay_fader.h"
#include "ui/menu/panel_base.h"
#include "ui/menu/stage_sequence_scene.h"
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

bool MenuNavigator::RecordsHistory(int kind) {
  // Kinds 0, 2, 8, 9, 11 and 13.
  constexpr unsigned kMask = 0x2B05u;
  // The range test comes first because shifting by a negative count or by the type's width is
  // undefined. For kind 9 the shifted mask is 0x15, whose lowest bit is set, so it is recorded;
  // for kind 10 it is 0xA, so it is not.
  return kind >= 0 && kind <= NavigationGroup::kHistoryPage && ((kMask >> kind) & 1u) != 0;
}

int MenuNavigator::RememberedIndex(const NavigationGroup& group) const {
  const int key = group.owner ? group.owner->GetInstanceID() : 0;
  auto it = remembered_.find(key);
  return it == remembered_.end() ? 0 : it->second;
}

// An owner already in the history keeps its place, so showing its panel again adds no second step
// back. Other kinds and ownerless groups become current without an entry.
void MenuNavigator::SetGroup(const NavigationGroup& group, int index) {
  if (!EventSystem::current() || !ControllerConnected()) return;
  PanelBase* owner = group.owner.get();
  if (RecordsHistory(group.kind) && owner &&
      std::none_of(history.begin(), history.end(),
                   [owner](const Ref<PanelBase>& p) { return p.get() == owner; })) {
    // A transient page on top is dropped before the map goes in. This runs before current is
    // assigned, so the new group stays current whatever showing the panel beneath does.
    if (group.kind == NavigationGroup::kLevelMap && history.size() > 1 && history.back() &&
        history.back()->navGroup.kind == NavigationGroup::kTransientPage)
      StepBack();
    history.emplace_back(owner);
  }
  current = group;
  if (!eventSystem) eventSystem = EventSystem::current();
  // For a kPage group the index argument is ignored. Select(0) keeps the chosen item, or looks
  // forward from it for a usable one.
  selectedIndex = group.kind == NavigationGroup::kPage ? RememberedIndex(group) : index;
  Select(0.0f);
}

GameObject* MenuNavigator::ItemAt(int index) const {
  if (index < 0 || index >= static_cast<int>(current.items.size())) return nullptr;
  return current.items[static_cast<size_t>(index)].get();
}

bool MenuNavigator::Usable(int index) const {
  GameObject* item = ItemAt(index);
  if (!item || !item->activeInHierarchy()) return false;
  Button* button = item->GetComponent<Button>();
  return !button || button->interactable();
}

// A negative x, such as a push down, moves to the next item and a positive one to the previous.
// Both ends wrap: with 3 items, index 2 and x = -1 give 3, then 0; index 0 and x = 1 give -1, then
// 2.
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
  // The search skips unusable items in the direction of the push, or forward when x is 0. The
  // fixed number of tries ends it when the group holds no usable item.
  for (int i = 0; i < kSearchSteps && !Usable(selectedIndex); ++i) Step(x != 0.0f ? x : -1.0f);
  GameObject* item = ItemAt(selectedIndex);
  if (!item || !eventSystem || !item->GetComponent<Button>()) return;
  if (current.kind == NavigationGroup::kPage)
    remembered_[current.owner ? current.owner->GetInstanceID() : 0] = selectedIndex;
  eventSystem->SetSelectedGameObject(item);
  if (firstSelectDone && moveSound) moveSound->Play();
  firstSelectDone = true;
}

// The kind is read before the pop because the entry being left decides how far to go. With a
// lasting page, two transient pages and another page on top, leaving the top one pops three
// entries and shows the first; leaving a kSingleStepBack page pops just one.
void MenuNavigator::StepBack() {
  if (history.size() < 2) return;
  const int leftKind = history.back() ? history.back()->navGroup.kind : NavigationGroup::kPage;
  history.pop_back();
  while (history.size() >= 2 && leftKind != NavigationGroup::kSingleStepBack && history.back() &&
         history.back()->navGroup.kind == NavigationGroup::kTransientPage)
    history.pop_back();
  if (PanelBase* top = history.back().get()) top->SetVisible(true);
}

// Tries the ways back in a fixed order: the group's own back button, a sub-page of the menu, the
// goal panel, a pending overlay, then a scrolled map. The first needs a controller; the rest do
// not.
bool MenuNavigator::HandleBack(bool connected) {
  GameFlowManager* flow = GameFlowManager::Instance();
  MenuScreen* menu = MenuScreen::Instance();
  if (connected && current.kind != NavigationGroup::kPage && history.size() > 1 && current.backButton) {
    if (current.kind != NavigationGroup::kLevelMap) {
      current.backButton->Press();
      StepBack();
      return true;
    }
    ControllerMenuFocus* focus = Focus();
    if (!(focus && focus->IsFocused())) {
      LeaveMap(menu, true);
      return true;
    }
  }
  // Closing an overlay does not take the release: the checks below still run on it.
  if (auto* overlay = Object::FindObjectOfType<OverlayButton>();
      overlay && overlay->gameObject()->activeSelf())
    overlay->Close();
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
  return LeaveScrolledMap(menu);
}

void MenuNavigator::Update() {
  GameFlowManager* flow = GameFlowManager::Instance();
  if (!DeviceSettings::Instance() || !flow) return;
  if (!flow->IsPaused && !flow->NotInGamePanel()) {
    GameState* state = GameState::Instance();
    const int code = state ? state->State : GameState::kReady;
    if (code != GameState::kRunOver && code != GameState::kCrashed) return;
  }
  const bool connected = ControllerConnected();
  // Back acts on release and comes before the controller test. A release that nothing handles goes
  // on to the stick code.
  if (Input::GetButtonUp(ui_config::kMenuBackButton) && flow->NotInGamePanel() && !backBlocked &&
      HandleBack(connected))
    return;
  if (!connected) return;
  if (current.kind == NavigationGroup::kLevelMap && flow->NotInGamePanel()) {
    NavigateMap(MenuScreen::Instance());
    return;
  }
  const float horizontal = Input::GetAxisRaw(ui_config::kMenuHorizontalAxis);
  // In-game panels are walked with the horizontal axis, others with the vertical. Rows use the
  // negated horizontal axis, so a push right gives a negative value and Step moves to the next
  // item.
  float value = flow->NotInGamePanel() ? Input::GetAxisRaw(ui_config::kMenuVerticalAxis) : horizontal;
  if (current.kind == NavigationGroup::kRow || current.kind == NavigationGroup::kUnrecordedRow)
    value = -horizontal;
  // One push gives one move: a stick held at 0.8 selects once and then finds armed false until it
  // falls to 0.45 or less and the end of Update sets it again.
  if (std::fabs(value) > kDeadZone) {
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
    // The step clears armed, and with the main axis centred the next frame sets it again, so a
    // held sideways push moves the bar by 0.1 every second frame.
    Scrollbar* bar = item->GetComponentInChildren<Scrollbar>();
    if (bar && std::fabs(horizontal) > kScrollThreshold) {
      bar->setValue(bar->value() + (horizontal < 0.0f ? -kScrollStep : kScrollStep));
      armed = false;
      return;
    }
  }
  armed = true;
}

void MenuNavigator::PressByDirection() {
  if (static_cast<int>(current.items.size()) < kRowItems) return;
  const float horizontal = Input::GetAxisRaw(ui_config::kMenuHorizontalAxis);
  if (horizontal == 0.0f) armed = true;
  if (!armed) return;
  // armed is cleared before the item is checked, so a push at a missing or hidden item is used up
  // too. Submit asks for an interactable button; the two stick pushes do not.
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

// ---- the level map ----

ControllerMenuFocus* MenuNavigator::Focus() {
  if (!levelMap) levelMap = Object::FindObjectOfType<LevelMapMenu>();
  return levelMap ? levelMap->GetComponent<ControllerMenuFocus>() : nullptr;
}

Coroutine MenuNavigator::BlockBack(float seconds) {
  backBlocked = true;
  co_await WaitForSeconds{seconds};
  backBlocked = false;
}

// Leaves the map for the page beneath: the map goes back, the menu returns to its main page and the history
// steps back.
void MenuNavigator::LeaveMap(MenuScreen* menu, bool stepBack) {
  if (ControllerMenuFocus* focus = Focus()) focus->Clear();
  if (levelMap) levelMap->Back();
  if (menu) menu->Back();
  if (stepBack) StepBack();
}

// A position of 0 or less means the map is at its start, so the release is not taken. The history
// steps back only when the map's own group is current.
bool MenuNavigator::LeaveScrolledMap(MenuScreen* menu) {
  if (!levelMap || current.items.empty() || !levelMap->scroller || levelMap->scroller->Position() <= 0.0f)
    return false;
  if (current.kind != NavigationGroup::kPage && current.kind != NavigationGroup::kLevelMap) return false;
  if (ControllerMenuFocus* focus = Focus()) focus->Leave();
  if (levelMap) levelMap->Back();
  if (menu) menu->Back();
  if (current.kind == NavigationGroup::kLevelMap) StepBack();
  return true;
}

void MenuNavigator::NavigateMap(MenuScreen* menu) {
  if (!levelMap) levelMap = Object::FindObjectOfType<LevelMapMenu>();
  if (!levelMap) return;
  ControllerMenuFocus* focus = Focus();
  LevelMapNode* node = levelMap->FocusedNode();
  const float vertical = Input::GetAxisRaw(ui_config::kMenuVerticalAxis);
  const float horizontal = Input::GetAxisRaw(ui_config::kMenuHorizontalAxis);
  if (armed && Input::GetButtonDown(ui_config::kMenuSubmitButton)) {
    if (node && node == levelMap->selectedNode.get())
      node->Select(true);
    else if (focus && focus->Submit())
      armed = false;
    return;
  }
  // The second map button needs the group's second item: without one it does nothing (the back button is
  // not blocked either).
  if (armed && Input::GetButtonDown(ui_config::kMenuSecondMapButton) && current.items.size() > 1) {
    armed = false;
    StartCoroutine(BlockBack(kBackBlockSeconds));
    if (GameObject* item = current.items[1].get())
      if (Button* button = item->GetComponent<Button>()) button->Press();
    return;
  }
  const Vector3 from = levelMap->scroller ? levelMap->scroller->Target() : Vector3::zero();
  const bool focused = focus && focus->IsFocused();
  if (std::fabs(vertical) > kMapThreshold && std::fabs(vertical) > std::fabs(horizontal)) {
    if (!armed) return;
    const bool up = vertical > 0.0f;
    auto level = node ? node->level : nullptr;
    GameObject* extra = node ? node->leaderboardButton.get() : nullptr;
    // On a distance level a push up shows the leaderboard button and turns the badge, the next
    // push down hides it and stops the badge, and a further push down looks for an item below.
    // While the node has this button, up does not reach the focus search.
    if (!focused && level && level->DistanceLevel) {
      if (extra && (up || extra->activeSelf())) {
        FixedStepRotator* rotator =
            node->rankBadge ? node->rankBadge->GetComponentInChildren<FixedStepRotator>(true) : nullptr;
        extra->SetActive(up);
        if (rotator) rotator->Step = up ? kBadgeTurn : Vector3::zero();
        armed = false;
        return;
      }
      if (!up) {
        if (focus) focus->FindNearestSelectable(ControllerMenuFocus::kDown, from);
        armed = false;
        return;
      }
    }
    if (focus &&
        focus->FindNearestSelectable(up ? ControllerMenuFocus::kUp : ControllerMenuFocus::kDown, from))
      armed = false;
    return;
  }
  if (std::fabs(horizontal) > kMapThreshold && std::fabs(horizontal) > std::fabs(vertical)) {
    if (!armed) return;
    const bool right = horizontal > 0.0f;
    // With an off-path item focused, sideways pushes do not walk the levels: left on the last item
    // looks upward, and the others are just used up.
    if (focused) {
      if (!right && focus->isLast) focus->FindNearestSelectable(ControllerMenuFocus::kUp, from);
      armed = false;
      return;
    }
    armed = false;
    LevelDatabase* levels = LevelDatabase::Instance();
    auto level = node ? node->level : nullptr;
    if (!levels || !level) return;
    auto next = right ? levels->NextLevelInGroup(level->Name, level->Kind)
                      : levels->PreviousLevelInGroup(level->Name, level->Kind);
    // An unlocked neighbour gets the focus. A locked one gets it only as a distance level whose
    // node is ready to open; otherwise its locked hint shows, if it has an active one. Past the
    // group's ends, right looks for an item below and left leaves the map.
    if (next && next->Record && next->Record->Unlocked) {
      levelMap->FocusNode(next->Name);
    } else if (next) {
      LevelMapNode* nextNode = levelMap->FindNode(next->Name);
      if (nextNode && next->DistanceLevel && nextNode->readyToOpen)
        levelMap->FocusNode(next->Name);
      else if (nextNode && nextNode->lockedHint && nextNode->lockedHint->isActiveAndEnabled())
        levelMap->ShowLockedHint(nextNode, nextNode->lockedHint.get());
    } else if (right) {
      if (focus) focus->FindNearestSelectable(ControllerMenuFocus::kDown, from);
    } else {
      LeaveMap(menu, true);
    }
    return;
  }
  armed = true;
}

}  // namespace trackway
