/*
 * Moves the main menu between its pages and the two maps by playing Animator states, showing
 * sub-panels and locking or unlocking controls. SetMode leads out of the main page and Back
 * returns to it, with mode_ telling Back which page is being left. OnEnable and ToggleMap start
 * SwitchRoutine through SwitchMap; it assigns currentMap, hands the map to the navigator and
 * decides from the game flow's state which page to show.
 */
#include "ui/menu/menu_screen.h"

#include <fmt/format.h>

#include "flow/audio/audio_manager.h"
#include "flow/device_settings.h"
#include "flow/screens/game_flow_manager.h"
#include "flow/run/game_state.h"
#include "flow/run/level_database.h"
#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "progress/player_progress.h"
#include "ui/map/map_scroller.h"
#include "ui/text/menu_labels.h"
#include "ui/menu/menu_navigator.h"
#include "ui/menu/overlay_fader.h"
#include "ui/menu/panel_base.h"
#include "ui/menu/settings_panel.h"
#include "ui/ui_config.h"

namespace trackway {

void MenuScreen::Awake() {
  showBuildLabel = true;
  panelId = kPanelId;
  mode_ = kMainMode;
  navigator = Object::FindObjectOfType<MenuNavigator>();
  Super::Awake();
  if (!refused()) instance_ = this;
  clickSound = GetComponent<AudioSource>();
  OpenInHomeScene(ui_config::kMenuHomeScene);
}

void MenuScreen::Start() {
  DeviceSettings* device = DeviceSettings::Instance();
  if (device && device->AltLayout()) {
    // The pages shrink from their current scale, so 1 becomes 0.9, and a second pass would make it
    // 0.81. The map page has its lower-left offset changed instead of being scaled.
    for (GameObject* page :
         {mainPage.get(), modeThreePage.get(), modeOnePage.get(), objectivePage.get(), extraPage.get()})
      if (page) page->transform()->setLocalScale(page->transform()->localScale() * kAltPageScale);
    if (RectTransform* rect = mapPage ? mapPage->GetComponent<RectTransform>() : nullptr)
      rect->setOffsetMin(ui_config::kMapPageAltOffsetMin);
  }
  ShowPage(mainPage.get());
}

void MenuScreen::OnEnable() {
  UnlockControls(mainPage.get());
  const std::string key = ui_config::kMapChoiceKey;
  // With no saved choice the first map opens; a saved value other than kFirstMap opens the second.
  const int choice = GameState::SaveExists(key) ? GameState::Load<int>(key) : kFirstMap;
  SwitchMap(choice == kFirstMap, false);
  ApplyFog();
  if (navigator && navigator->CurrentKind() == NavigationGroup::kReopenLevelMap) {
    if (firstMap) firstMap->Open(true, false);
    SetPageVisible(mapPage.get(), true);
  }
  if (mainPage)
    for (Selectable* s : mainPage->GetComponentsInChildren<Selectable>(true))
      s->gameObject()->SetActive(true);
  // The flag lets the label be written once after Awake, not at each enable. fmt::runtime takes a
  // format string that is not checked at compile time, so a bad pattern throws here.
  if (showBuildLabel) {
    if (buildLabel)
      buildLabel->setText(fmt::format(fmt::runtime(ui_config::kBuildFormat), BuildStrings::kSecond));
    showBuildLabel = false;
  }
}

void MenuScreen::Click() {
  if (clickSound && clickSound->isActiveAndEnabled()) clickSound->Play();
}

void MenuScreen::SetPageVisible(GameObject* page, bool visible) {
  if (PanelBase* panel = page ? page->GetComponent<PanelBase>() : nullptr) panel->SetVisible(visible);
}

void MenuScreen::PlayPageState(GameObject* page, const char* state) {
  if (Animator* animator = page ? page->GetComponent<Animator>() : nullptr) animator->Play(state);
}

void MenuScreen::ShowPage(GameObject* page) {
  UnlockControls(page);
  SetPageVisible(page, true);
  PlayPageState(page, ui_config::kPageInState);
}

// The main page and the map give null here, which SetPageVisible and PlayPageState ignore.
GameObject* MenuScreen::PageOf(int mode) const {
  switch (mode) {
    case kModeOne: return modeOnePage.get();
    case kModeThree: return modeThreePage.get();
    case kObjectiveMode: return objectivePage.get();
    default: return nullptr;
  }
}

void MenuScreen::SetMode(int mode) {
  Click();
  Animator* mainAnimator = mainPage ? mainPage->GetComponent<Animator>() : nullptr;
  switch (mode) {
    // Mode 0 hands over to the game flow by resuming the game; without a flow the menu hides
    // itself and its scene root. Either way the main page's controls end up locked.
    case kMainMode:
      mode_ = kMainMode;
      if (GameFlowManager* flow = GameFlowManager::Instance()) {
        flow->ResumeGame(true);
      } else {
        gameObject()->SetActive(false);
        if (sceneRoot) sceneRoot->SetActive(false);
      }
      if (mapLabel) mapLabel->SetLabelEnabled(true);
      LockControls(mainPage.get());
      return;
    case kModeOne:
    case kModeThree:
    case kObjectiveMode: {
      // A disabled Animator would not run the out-state, so it is enabled first.
      if (mainAnimator) mainAnimator->setEnabled(true);
      PlayPageState(mainPage.get(), ui_config::kPageOutState);
      mode_ = mode;
      if (currentMap && currentMap->scroller) currentMap->scroller->ReturnToStart(MapScroller::kReturnAlongLayer);
      LockControls(mainPage.get());
      ShowPage(PageOf(mode));
      // Inactive children are searched too, because an earlier visit may have switched the group
      // off. Without a fader the group is shown.
      if (mode == kModeThree && modeThreePage)
        if (UiGroupSwitch* group = modeThreePage->GetComponentInChildren<UiGroupSwitch>(true)) {
          OverlayFader* fader = OverlayFader::Instance();
          group->SetActive(!(fader && fader->overlayMode()));
        }
      if (mapLabel) mapLabel->SetLabelEnabled(false);
      return;
    }
    case kLevelMapMode:
      if (mainAnimator) mainAnimator->setEnabled(true);
      if (currentMap) currentMap->Open(true, true);
      mode_ = kLevelMapMode;
      PlayPageState(mainPage.get(), ui_config::kPageOutState);
      UnlockControls(mapPage.get());
      ShowMapPage();
      if (mapLabel) mapLabel->SetLabelEnabled(true);
      return;
    default: return;
  }
}

void MenuScreen::ShowMapPage() {
  mode_ = kLevelMapMode;
  SetPageVisible(mainPage.get(), false);
  SetPageVisible(mapPage.get(), true);
  UnlockControls(mapPage.get());
}

void MenuScreen::HideMapPage() {
  mode_ = kMainMode;
  SetPageVisible(mapPage.get(), false);
  SetPageVisible(mainPage.get(), true);
}

void MenuScreen::SetMapLabels() {
  const bool second = SecondMapShown();
  if (mapToggleLabel) mapToggleLabel->SetNumber(second);
  if (mapLabel) mapLabel->SetNumber(second);
}

void MenuScreen::Back() {
  Click();
  UnlockControls(mainPage.get());
  // The page being left is taken from mode_, so the mode is reset only after this switch.
  switch (mode_) {
    case kMainMode: PlayPageState(mainPage.get(), ui_config::kPageOutState); break;
    case kModeOne:
    case kModeThree:
    case kObjectiveMode:
      PlayPageState(PageOf(mode_), ui_config::kPageOutState);
      LockControls(PageOf(mode_));
      PlayPageState(mainPage.get(), ui_config::kPageInState);
      SetPageVisible(mainPage.get(), true);
      break;
    case kLevelMapMode:
      if (currentMap) currentMap->Open(false, false);
      LockControls(mapPage.get());
      break;
    default: break;
  }
  mode_ = kMainMode;
  SetMapLabels();
  if (mapLabel) mapLabel->SetLabelEnabled(true);
}

// The labels are set from the request rather than through SetMapLabels, since currentMap still
// names the old map while an animated switch waits.
void MenuScreen::SwitchMap(bool showFirst, bool animate) {
  if (mapToggleLabel) mapToggleLabel->SetNumber(!showFirst);
  if (mapLabel) mapLabel->SetNumber(!showFirst);
  if (showFirst)
    StartCoroutine(SwitchRoutine(secondMap, firstMap, animate));
  else
    StartCoroutine(SwitchRoutine(firstMap, secondMap, animate));
}

// from and to are taken by value, so the coroutine keeps them across its wait. The old map goes
// silent first but stays active while its out-state plays, and the new map is active before the
// old one is switched off. With a null to, the routine ends early and currentMap keeps its value.
Coroutine MenuScreen::SwitchRoutine(Ref<LevelMapMenu> from, Ref<LevelMapMenu> to, bool animate) {
  if (from) from->SetMapAudio(false);
  if (animate && from) {
    if (Animator* animator = from->GetComponent<Animator>()) animator->Play(ui_config::kMapOutState);
    co_await WaitForSeconds{kSwitchSeconds};
  }
  if (!to) co_return;
  to->gameObject()->SetActive(true);
  if (animate)
    if (Animator* animator = to->GetComponent<Animator>()) animator->Play(ui_config::kMapInState);
  // If both refs name one map, this test keeps it from being switched off right after it was
  // switched on.
  if (from && from != to) from->gameObject()->SetActive(false);
  to->SetMapAudio(true);
  currentMap = to;
  if (navigator) navigator->SetLevelMap(to.get());
  to->Open(true, false);
  GameFlowManager* flow = GameFlowManager::Instance();
  LevelDatabase* levels = LevelDatabase::Instance();
  const auto current = levels ? levels->CurrentLevel() : nullptr;
  // The objective request is used once: the map's Open gets false, as in Back, the objective page
  // shows, and the flag is cleared so that the next switch goes on normally.
  if (flow && flow->ObjectiveFlag) {
    to->Open(false, false);
    SetPageVisible(objectivePage.get(), true);
    flow->SetObjectiveFlag(false);
    co_return;
  }
  if ((flow && flow->SceneBActive) || (current && current->ObjectiveLevel)) {
    to->Open(false, false);
    if (mode_ == kLevelMapMode) ShowMapPage();
    co_return;
  }
  // An open sub-page stays as it is unless scene A is active. After that, mode 4 with a flow and
  // scene A inactive shows the map page; the other cases show the main page.
  if (mode_ != kMainMode && mode_ != kLevelMapMode && !(flow && flow->SceneAActive)) co_return;
  to->Open(true, false);
  SetPageVisible(flow && mode_ == kLevelMapMode && !flow->SceneAActive ? mapPage.get() : mainPage.get(),
                 true);
}

void MenuScreen::ToggleMap() {
  Click();
  LevelDatabase* levels = LevelDatabase::Instance();
  if (!levels || !levels->IsSecondGroupOpen()) return;
  if (PlayerProgress* progress = PlayerProgress::Instance()) progress->SetSecondGroupReached(true);
  if (auto first = levels->FirstLevelOfGroup(1)) levels->UnlockLevel(first);
  // Read before SwitchMap, which changes currentMap. With the second map on show it is true, so
  // the first map, track 0 and choice 0 follow; otherwise the second map, track 3 and choice 1.
  const bool secondShown = SecondMapShown();
  if (AudioManager* audio = AudioManager::Instance())
    audio->PlayTrack(secondShown ? kFirstMapTrack : kSecondMapTrack, false);
  SwitchMap(secondShown, true);
  GameState::Save<int>(secondShown ? kFirstMap : kSecondMap, ui_config::kMapChoiceKey);
}

void MenuScreen::PlayTutorialLevel() {
  LevelDatabase* levels = LevelDatabase::Instance();
  if (!levels || levels->IsLoading()) return;
  Click();
  if (currentMap && currentMap->scroller) currentMap->scroller->ReturnToStart(MapScroller::kReturnAlongLayer);
  levels->SelectSceneA(1);
}

bool MenuScreen::OnMessage(const std::string& name, const std::any& arg) {
  if (name == "SetMode") {
    // any_cast on a pointer gives null for another type, so a SetMode without an int argument is
    // dropped but still counts as handled.
    if (const int* mode = std::any_cast<int>(&arg)) SetMode(*mode);
  } else if (name == "Back") {
    Back();
  } else if (name == "ToggleMap") {
    ToggleMap();
  } else if (name == "PlayTutorialLevel") {
    PlayTutorialLevel();
  } else if (name == "ShowMapPage") {
    ShowMapPage();
  } else if (name == "HideMapPage") {
    HideMapPage();
  } else {
    return Super::OnMessage(name, arg);
  }
  return true;
}

void MenuScreen::Reflect(Fields& f) {
  Super::Reflect(f);
  f("mainPage", mainPage);
  f("modeThreePage", modeThreePage);
  f("mapPage", mapPage);
  f("modeOnePage", modeOnePage);
  f("objectivePage", objectivePage);
  f("extraPage", extraPage);
  f("firstMap", firstMap);
  f("secondMap", secondMap);
  f("currentMap", currentMap);
  f("buildLabel", buildLabel);
  f("mapToggleLabel", mapToggleLabel);
  f("mapLabel", mapLabel);
}

}  // namespace trackway
