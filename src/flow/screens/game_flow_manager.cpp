/*
 * Runs the full-screen panel switches, the popup stack, the scene loading at start and the pause.
 * A switch has two halves: ShowPanel or EnterGame sets PendingPanel and SwitchTimer, then Update
 * counts the timer down and calls CompleteSwitch, which hides the old panel, shows the new one and
 * makes it current. SwitchPanelNow does this in one step. Popups opened with GetPanel live on
 * PanelStack and leave CurrentPanel alone. InGame changes when a switch is requested, CurrentPanel
 * only when it takes effect.
 */
#include "flow/screens/game_flow_manager.h"

#include <algorithm>
#include <exception>

#include "flow/audio/audio_manager.h"
#include "flow/flow_config.h"
#include "flow/run/game_state.h"
#include "flow/run/level_database.h"
#include "flow/run/run_controller.h"
#include "flow/screens/visibility_switcher.h"
#include "platform/core/debug.h"
#include "platform/core/fields.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/tween/tween_manager.h"
#include "progress/game_center_service.h"
#include "ui/hud/message_screen.h"
#include "ui/menu/screen_panel.h"

namespace trackway {

const std::string GameFlowManager::NeutralSceneName = flow_config::kNeutralSceneName;

GameFlowManager::GameFlowManager() {
  for (size_t i = 0; i < SceneNames.size(); ++i) SceneNames[i] = flow_config::kSceneNames[i];
}

void GameFlowManager::Reflect(Fields& f) {
  Super::Reflect(f);
  f("NormalSnapshot", NormalSnapshot);
  f("TransitionSnapshot", TransitionSnapshot);
}

// ---- life cycle ----

void GameFlowManager::Awake() {
  if (instance_ && instance_.get() != this) {
    // The scene that holds the flow manager was loaded again: the first manager stays in charge, and this
    // copy neither takes the slot nor loads the game's scenes a second time.
    duplicate_ = true;
    Object::Destroy(this);
    return;
  }
  instance_ = this;
  TweenManager::Init(true, true, true);
  // The boot mark is only a record of the start: a data folder that refuses it does not stop the game.
  try {
    GameState::Save<std::string>(flow_config::kBootValue, flow_config::kBootKey);
  } catch (const std::exception& e) {
    Debug::LogError("Game flow: '{}' could not be saved ({}); the game starts all the same",
                    flow_config::kBootKey, e.what());
  }
  PanelStack.clear();
  Visibility = GetComponent<VisibilitySwitcher>();
  // Drops whatever was registered before this point, which is why the main-scene branch below has
  // to add the main menu again.
  Panels.clear();

  Scene* active = SceneManager::GetActiveScene();
  const std::string sceneName = active ? active->name() : std::string();
  SceneAActive = sceneName == flow_config::kBuiltinLevelA;
  SceneBActive = sceneName == flow_config::kBuiltinLevelB;
  if (sceneName == SceneNames[0]) {
    LevelSceneLoaded = false;
    InGame = false;
    // The main menu of the main scene, also when it woke before this manager.
    for (const auto& object : active->objects())
      for (ScreenPanel* panel : object->GetComponents<ScreenPanel>())
        if (panel->awoken() && !panel->refused() && panel->panelId == kMainMenuPanel) RegisterPanel(panel);
  } else if (sceneName != NeutralSceneName) {
    LevelSceneLoaded = true;
    InGame = true;
  }
  // Index 0 is the main scene. It is loaded here only after a start in a level; a start in the
  // main or the neutral scene leaves InGame false and begins at index 1.
  for (size_t i = InGame ? 0 : 1; i < SceneNames.size(); ++i)
    if (!SceneNames[i].empty()) SceneManager::LoadScene(SceneNames[i], LoadSceneMode::Additive);
  Object::DontDestroyOnLoad(gameObject());
}

void GameFlowManager::Start() {
  // A refused copy may still receive callbacks before it is gone, so the callbacks test duplicate_
  // before they touch shared state.
  if (duplicate_) return;
  SignInDone = GameState::SaveExists(std::string(GameCenterService::SaveKey));
}

void GameFlowManager::Update() {
  if (duplicate_) return;
  // Tried in the first frame whose current panel is not the game. A start in a level therefore
  // still gets its attempt, as CurrentPanel begins as the main menu.
  if (CurrentPanel != kGamePanel && !SignInDone) {
    if (GameCenterService* service = GameCenterService::Instance()) service->Authenticate();
    SignInDone = true;
  }
  // The deferred time runs only while no switch is counting down. With the music panel first, that
  // panel appears after 1.8 s, stays for 2.5 s before ShowPanel is called again, and the target
  // follows after another 1.8 s, about 6.1 s in total.
  if (SwitchTimer > 0.0f) {
    SwitchTimer -= Time::deltaTime();
    if (SwitchTimer <= 0.0f) CompleteSwitch();
  } else if (DeferredTimer > 0.0f) {
    DeferredTimer -= Time::deltaTime();
    if (DeferredTimer <= 0.0f) ShowPanel(DeferredPanel, false);
  }
}

void GameFlowManager::OnApplicationPause(bool paused) {
  if (duplicate_) return;
  // Only the pause is taken here; when the application comes back, the game stays paused until
  // ResumeGame is called.
  if (paused) PauseGame();
  if (AudioManager* audio = AudioManager::Instance()) audio->PauseMusic(paused);
}

// ---- panels ----

bool GameFlowManager::RegisterPanel(ScreenPanel* panel) {
  if (!panel) return false;
  auto it = Panels.find(panel->panelId);
  // Registering the same panel twice is accepted, and an entry whose reference is empty can be
  // taken over.
  if (it != Panels.end() && it->second && it->second.get() != panel) {
    Debug::LogError("panel id {} is registered already; {} is refused", panel->panelId,
                    panel->gameObject()->name());
    return false;
  }
  Panels[panel->panelId] = panel;
  return true;
}

ScreenPanel* GameFlowManager::FindPanel(int id) const {
  auto it = Panels.find(id);
  return it == Panels.end() ? nullptr : it->second.get();
}

void GameFlowManager::SetPanelActive(int id, bool active) {
  if (ScreenPanel* panel = FindPanel(id)) panel->gameObject()->SetActive(active);
}

void GameFlowManager::ShowPanel(int id, bool viaMusicPanel) {
  const bool registered = FindPanel(id) != nullptr;
  const bool flowState = id == kGamePanel || id == kOverlayPanel || id == kOverlayPanelB;
  // An id that nothing can show starts no switch: the current panel (the running level too) stays.
  if (!registered && !flowState) {
    Debug::LogWarning("no panel is registered under id {}; the screen stays", id);
    return;
  }
  if (Visibility) Visibility->SetModeOne();
  // A call during a running switch restarts the delay and replaces PendingPanel, so that switch
  // ends on the newer target.
  SwitchTimer = kSwitchDelay;
  if (registered) {
    // Cleared before the switch takes effect, so PauseGame already refuses while the cover is up
    // and CurrentPanel is still the game.
    InGame = false;
    if (viaMusicPanel) {
      Transition(TransitionSnapshot.get(), kTransitionSnapshotTime);
      PendingPanel = kMusicPanel;
      DeferredPanel = id;
      DeferredTimer = kMusicPanelTime;
    } else {
      PendingPanel = id;
      if (id == kMusicPanel)
        Transition(TransitionSnapshot.get(), kTransitionSnapshotTime);
      else
        Transition(NormalSnapshot.get(), kNormalSnapshotTime);
    }
    return;
  }
  // The overlay states leave InGame as it is.
  if (id == kGamePanel) InGame = true;
  PendingPanel = id;
  Transition(NormalSnapshot.get(), kNormalSnapshotTime);
}

void GameFlowManager::EnterGame() {
  InGame = true;
  PendingPanel = kGamePanel;
  Transition(NormalSnapshot.get(), kEnterGameSnapshotTime);
  // The delay is shorter than the 0.4 s mixer move, so the level begins while the sound is still
  // blending.
  SwitchTimer = kEnterGameDelay;
}

void GameFlowManager::CompleteSwitch() {
  if (Visibility) Visibility->SetModeTwo();
  // Leaving the game unloads its level. From the game into the game (the next level), the catalogue's load
  // has already replaced the level, and the one now current stays.
  if (CurrentPanel == kGamePanel) {
    LevelDatabase* levels = LevelDatabase::Instance();
    if (levels && PendingPanel != kGamePanel) levels->UnloadCurrentLevel();
  } else if (CurrentPanel != kOverlayPanel) {
    // The old panel is hidden before the new one is shown; in the opposite order, a switch to the
    // panel that is already current would leave it hidden.
    SetPanelActive(CurrentPanel, false);
  }
  if (PendingPanel == kGamePanel) {
    if (RunController* run = RunController::Instance()) run->BeginLevel();
  } else if (PendingPanel != kOverlayPanel && PendingPanel != kOverlayPanelB) {
    SetPanelActive(PendingPanel, true);
  }
  // Assigned last, because the steps above read CurrentPanel as the panel being left.
  CurrentPanel = PendingPanel;
}

void GameFlowManager::SwitchPanelNow(int id, bool keepCurrent) {
  // The game is refused because its level is begun and unloaded in CompleteSwitch.
  if (id == kGamePanel || !FindPanel(id)) return;
  if (Visibility) Visibility->ShowAll();
  InGame = false;
  // A delayed switch that is still counting down now ends on this id too, instead of bringing back
  // its earlier target.
  PendingPanel = id;
  if (!keepCurrent && CurrentPanel != kOverlayPanel) SetPanelActive(CurrentPanel, false);
  if (id != kOverlayPanel && id != kOverlayPanelB) SetPanelActive(id, true);
  CurrentPanel = id;
  if (Visibility) Visibility->HideAll();
}

ScreenPanel* GameFlowManager::GetPanel(int id) {
  ScreenPanel* panel = FindPanel(id);
  if (!panel) return nullptr;
  // Only the top entry is compared: with 9 and 10 on the stack, asking for 9 pushes it again and
  // gives 9, 10, 9.
  if (!PanelStack.empty() && PanelStack.back() == id) return panel;
  PanelStack.push_back(id);
  panel->gameObject()->SetActive(true);
  return panel;
}

void GameFlowManager::CloseTopPanel() {
  if (PanelStack.empty()) return;
  const int id = PanelStack.back();
  PanelStack.pop_back();
  if (id != kMessagePanel) SetPanelActive(id, false);
}

void GameFlowManager::HidePopups() {
  while (!PanelStack.empty()) {
    const size_t before = PanelStack.size();
    auto* message =
        PanelStack.back() == kMessagePanel ? dynamic_cast<MessageScreen*>(FindPanel(kMessagePanel)) : nullptr;
    // The message screen leaves the stack through its own close.
    if (message) message->Close();
    // An entry that is still there is popped here, so a Close that leaves the stack unchanged
    // cannot keep the loop running.
    if (PanelStack.size() == before) PanelStack.pop_back();
  }
}

void GameFlowManager::HidePanel(int id) { SetPanelActive(id, false); }

// ---- transitions ----

void GameFlowManager::Transition(AudioMixerSnapshot* snapshot, float seconds) {
  // Without a snapshot the mixer is left alone and the panel switch goes on as usual.
  if (snapshot) snapshot->TransitionTo(seconds);
}

void GameFlowManager::TransitionOut() {
  Transition(TransitionSnapshot.get(), kTransitionSnapshotTime);
  if (Visibility) Visibility->SetModeOne();
}

void GameFlowManager::TransitionIn() {
  Transition(NormalSnapshot.get(), kNormalSnapshotTime);
  if (Visibility) Visibility->SetModeTwo();
}

void GameFlowManager::FlashTransition(float seconds) {
  // An earlier flash left running would reveal the screen at its own end, in the middle of the new
  // one.
  StopCoroutine(flash_);
  flash_ = StartCoroutine(FlashRoutine(seconds));
}

Coroutine GameFlowManager::FlashRoutine(float seconds) {
  if (Visibility) Visibility->SetModeOne();
  co_await WaitForSeconds{seconds};
  if (Visibility) Visibility->SetModeTwo();
}

// ---- pause ----

void GameFlowManager::PauseGame() {
  if (IsPaused || !InGame) return;
  GameState* state = GameState::Instance();
  // Without a game state object the pause goes ahead on InGame alone.
  if (state && state->State != GameState::kRunning && state->State != GameState::kReady) return;
  if (state) state->SetState(GameState::kPaused);
  IsPaused = true;
  Time::setTimeScale(0.0f);
  if (RunController* rc = RunController::Instance()) rc->RefreshPauseHud();
}

void GameFlowManager::ResumeGame(bool hideCurrent) {
  // Without this check a stray call would revert a game state that no pause had set, and force the
  // time scale to 1.
  if (!IsPaused) return;
  // When the current panel is the game there is nothing to hide, as no panel is registered under
  // its id.
  if (hideCurrent) SetPanelActive(CurrentPanel, false);
  IsPaused = false;
  Time::setTimeScale(1.0f);
  if (GameState* state = GameState::Instance()) state->RevertState();
}

}  // namespace trackway
