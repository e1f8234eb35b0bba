/*
 * Turns scene messages, buttons, keys and the stick into run actions and shows the HUD groups that
 * go with them. An action does its work through the flow manager, the checkpoints, the lives and
 * the statistics, while SetHudState switches the panels and mixer snapshots and drops a request
 * for the state already current. The kind of level is read from the level database at each call,
 * so nothing here has to be refreshed when the level changes. The shared objects are looked up at
 * each use and tested for null, so an action skips the part whose owner is absent.
 */
#include "flow/run/run_controller.h"

#include <any>
#include <utility>

#include "flow/audio/audio_manager.h"
#include "flow/craft/craft_controller.h"
#include "flow/craft/item_model_applier.h"
#include "flow/craft/rider.h"
#include "flow/craft/stunt_picker.h"
#include "flow/device_settings.h"
#include "flow/flow_config.h"
#include "flow/run/checkpoint_manager.h"
#include "flow/run/game_state.h"
#include "flow/run/level_database.h"
#include "flow/run/lives_counter.h"
#include "flow/run/run_stats.h"
#include "flow/screens/game_flow_manager.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_source.h"
#include "platform/core/application.h"
#include "platform/core/debug.h"
#include "platform/core/engine.h"
#include "platform/core/fields.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/input/input.h"
#include "platform/math/saturating.h"
#include "platform/render/renderer.h"
#include "platform/storage/file_system.h"
#include "progress/player_progress.h"
#include "progress/replay_recorder.h"
#include "ui/hud/achievement_popup.h"
#include "ui/hud/hud_widgets.h"
#include "ui/menu/panel_base.h"

namespace trackway {

namespace {

void Show(const Ref<GameObject>& object, bool show) {
  if (object) object->SetActive(show);
}

// A missing object counts as not shown, so callers need no test of their own.
bool Shown(const Ref<GameObject>& object) { return object && object->activeSelf(); }

// The sub-panel on a panel's object is made visible.
void ShowSubPanel(const Ref<GameObject>& panel) {
  if (!panel) return;
  if (auto* sub = panel->GetComponent<PanelBase>()) sub->SetVisible(true);
}

}  // namespace

// Covers what the scene supplies. Checkpoints, Craft and HudState are left out because Awake fills
// them in, and the steering flags because input writes them.
void RunController::Reflect(Fields& f) {
  Super::Reflect(f);
  f("RunGroup", RunGroup);
  f("PausePanel", PausePanel);
  f("NormalResultPanel", NormalResultPanel);
  f("DistanceResultPanel", DistanceResultPanel);
  f("ObjectiveResultPanel", ObjectiveResultPanel);
  f("OptionsGroup", OptionsGroup);
  f("ContinuePanel", ContinuePanel);
  f("ObjectiveStartPanel", ObjectiveStartPanel);
  f("LevelNameText", LevelNameText);
  f("LevelNameTextB", LevelNameTextB);
  f("PopupMessage", PopupMessage);
  f("OptionsPopup", OptionsPopup);
  f("HudLayout", HudLayout);
  f("NormalLevelMarker", NormalLevelMarker);
  f("SnapshotRun", SnapshotRun);
  f("SnapshotPause", SnapshotPause);
  f("SnapshotCrash", SnapshotCrash);
  f("SnapshotRespawn", SnapshotRespawn);
  f("SwapControls", SwapControls);
  f("HiddenAtStart", HiddenAtStart);
  f("DistanceText", DistanceText);
  f("BestText", BestText);
  f("AuxBehaviour", AuxBehaviour);
  f("LifeIcons", LifeIcons);
  f("UnlockPopup", UnlockPopup);
  f("HudAnimator", HudAnimator);
  f("ObjectiveText", ObjectiveText);
  f("ObjectiveBestText", ObjectiveBestText);
  f("FinishPrompt", FinishPrompt);
  f("ContinueClip", ContinueClip);
  f("CrashHint", CrashHint);
  f("HintText", HintText);
  f("KindRenderer", KindRenderer);
  f("KindObject", KindObject);
}

// ---------------------------------------------------------------------------------------------------------------
// Helpers

const LevelDefinition* RunController::Level() {
  // The raw pointer is borrowed from the database's current level: use it at once and do not keep
  // it across a level change.
  LevelDatabase* db = LevelDatabase::Instance();
  return db && db->CurrentLevel() ? db->CurrentLevel().get() : nullptr;
}

bool RunController::IsDistanceLevel() {
  const LevelDefinition* level = Level();
  return level && level->DistanceLevel;
}

bool RunController::IsObjectiveLevel() {
  const LevelDefinition* level = Level();
  return level && level->ObjectiveLevel;
}

bool RunController::SceneA() {
  GameFlowManager* flow = GameFlowManager::Instance();
  return flow && flow->SceneAActive;
}

bool RunController::SceneB() {
  GameFlowManager* flow = GameFlowManager::Instance();
  return flow && flow->SceneBActive;
}

void RunController::Transition(AudioMixerSnapshot* snapshot, float seconds) {
  if (snapshot) snapshot->TransitionTo(seconds);
}

void RunController::EndSlowTime() {
  if (CraftController* craft = Craft.get()) {
    if (craft->SlowMotionActive) craft->SetSlowMotion(false);
    craft->LinkHeld = false;
  }
  // Written last and outside the craft test, so the scale ends at 1 without a craft too, and
  // whatever the craft's own switch-off has set.
  Time::setTimeScale(1.0f);
}

// ---------------------------------------------------------------------------------------------------------------
// Engine messages

void RunController::Awake() {
  SetInstance(this);
  // HudState starts at 0, which is no state code, so this first call always gets past the equality
  // test and really sets up the groups. Without a flow manager there is no menu to show, and the
  // HUD starts in the running state.
  SetHudState(GameFlowManager::Instance() ? kHudMenu : kHudRunning);
  if (HiddenAtStart)
    if (Transform* parent = HiddenAtStart->parent()) parent->gameObject()->SetActive(false);
  if (DeviceSettings* device = DeviceSettings::Instance(); device && device->AltLayout() && RunGroup) {
    Transform* t = RunGroup->transform();
    // Shrinks the group relative to its scene scale: a scale of 1 becomes 0.95.
    t->setLocalScale(t->localScale() * 0.95f);
  }
  Show(FinishPrompt, false);
  if (DistanceText) DistanceText->gameObject()->SetActive(false);
  Checkpoints = Object::FindObjectOfType<CheckpointManager>();
  Craft = Object::FindObjectOfType<CraftController>();
}

void RunController::PlaceRoot() { transform()->setPosition(Vector3::zero()); }

void RunController::Update() {
  // Input is read before the HUD step, so the texts and the run flow of this frame already see its
  // effect.
  if (Application::isPlaying()) ReadInput();
  UpdateRunHud();
}

bool RunController::OnMessage(const std::string& name, const std::any& arg) {
  if (name == "Pause") {
    Pause();
  } else if (name == "Resume") {
    Resume();
  } else if (name == "ResumeFromMenu") {
    // The pointer form of any_cast gives null for a missing or different type instead of throwing.
    // The fallbacks differ: here it means flag 0, for SetAuxEnabled it means false, and
    // SetHudState does nothing.
    const int* flag = std::any_cast<int>(&arg);
    ResumeFromMenu(flag ? *flag : 0);
  } else if (name == "OpenOptions") {
    OpenOptions();
  } else if (name == "Restart") {
    Restart();
  } else if (name == "UseContinue") {
    UseContinue();
  } else if (name == "NextLevel") {
    NextLevel();
  } else if (name == "ExitWithClick") {
    ExitWithClick();
  } else if (name == "SetAuxEnabled") {
    const bool* v = std::any_cast<bool>(&arg);
    SetAuxEnabled(v && *v);
  } else if (name == "SetHudState") {
    const int* v = std::any_cast<int>(&arg);
    if (v) SetHudState(*v);
  } else {
    return Super::OnMessage(name, arg);
  }
  // Reached for each name matched above, even when its argument could not be used, so the base
  // class sees unknown names only.
  return true;
}

// ---------------------------------------------------------------------------------------------------------------
// Steering

void RunController::SetLeftPressed(bool v) {
  bool& flag = SwapControls ? RightPressed : LeftPressed;
  if (flag != v) flag = v;
}

void RunController::SetRightPressed(bool v) {
  bool& flag = SwapControls ? LeftPressed : RightPressed;
  if (flag != v) flag = v;
}

void RunController::ReadInput() {
  // Acts on the release of the button and uses up the frame: neither the R key nor the steering is
  // read after it. In scene B there is no pause, and the button leaves for the menu.
  if (Input::GetButtonUp(flow_config::kPauseButton)) {
    if (SceneB())
      ExitToMenu();
    else if (Shown(PausePanel))
      Resume();
    else
      Pause();
    return;
  }
  if (Input::GetKeyDown(KeyCode::R)) Restart();
  GameState* state = GameState::Instance();
  if (state && state->State == GameState::kFinished && Shown(FinishPrompt)) {
    // The mouse button counts for as long as it is held, the two continue buttons only in the
    // frame they go down or come up.
    if (Input::GetMouseButton(0) || Input::GetButtonDown(flow_config::kContinueButton) ||
        Input::GetButtonUp(flow_config::kContinueButtonB)) {
      // The raw flag, past the swap: the checkpoint manager ends a finished run on any steer.
      LeftPressed = true;
      // Going on to ControllerSteering could clear the flag again in this same frame.
      return;
    }
  }
  if (HudState == kHudOptions || SceneB()) return;
  DeviceSettings* device = DeviceSettings::Instance();
  // ControllerSteering overwrites both flags each time it runs. Without a controller it has to
  // stay out, or a centred axis would wipe what SetLeftPressed and SetRightPressed stored.
  if (!device || !device->ControllerConnected()) return;
  if (Shown(PausePanel)) return;
  ControllerSteering();
}

void RunController::ControllerSteering() {
  const float a = Input::GetAxis(flow_config::kSteerAxis);
  // Moving from -0.4 to -0.7 steers left, since -0.7 is below the previous value. Holding -0.7 or
  // easing back to -0.5 releases at once, and only a full -1 keeps steering while held still. The
  // right side mirrors this.
  bool left = a < 0.0f && (a == -1.0f || a < PreviousAxis);
  bool right = a > 0.0f && (a == 1.0f || a > PreviousAxis);
  // The swap is applied here because the flags are written directly below, not through the setters
  // that do their own swap.
  if (SwapControls) std::swap(left, right);
  LeftPressed = left;
  RightPressed = right;
  // Stored after the comparisons. Frames that skip the stick leave it alone, so the first one
  // after a pause compares with the last value read before it.
  PreviousAxis = a;
}

// ---------------------------------------------------------------------------------------------------------------
// HUD states

void RunController::SetHudState(int state) {
  // A repeated request neither restarts a mixer transition nor resets a clock, so callers may ask
  // for a state without checking the current one.
  if (state == HudState) return;
  HudState = state;
  if (HudLayout) HudLayout->SetMode(state);
  const bool distance = IsDistanceLevel();
  const bool objective = IsObjectiveLevel();
  auto hideResults = [&] {
    Show(NormalResultPanel, false);
    Show(DistanceResultPanel, false);
    Show(ObjectiveResultPanel, false);
  };
  switch (state) {
    case kHudMenu:
      Show(RunGroup, false);
      hideResults();
      Show(ContinuePanel, false);
      Show(OptionsGroup, false);
      Show(PausePanel, false);
      break;
    case kHudRunning: {
      // The time counted after a finish starts from zero each time the running state is entered.
      FinishClock = 0.0f;
      Transition(SnapshotRun.get(), 0.1f);
      Show(RunGroup, true);
      Show(ContinuePanel, false);
      Show(PausePanel, false);
      hideResults();
      Show(OptionsGroup, false);
      if (NormalLevelMarker) NormalLevelMarker->gameObject()->SetActive(!distance && !objective && !SceneA());
      if (objective) {
        GameState* gs = GameState::Instance();
        // On objective levels the start panel shows only until the run leaves the ready state;
        // coming back from a pause in mid-run hides it.
        Show(ObjectiveStartPanel, gs && gs->State == GameState::kReady);
      }
      break;
    }
    case kHudPaused: {
      Show(RunGroup, true);
      Show(PausePanel, true);
      if (PausePanel && PausePanel->GetComponent<PanelBase>()) {
        // The true argument includes inactive children, so info panels that are still hidden are
        // found as well.
        for (ObjectiveInfoPanel* info : PausePanel->GetComponentsInChildren<ObjectiveInfoPanel>(true)) {
          // A level can carry both flags. The first kind accepts either flag, the second only an
          // objective level that is not a distance level, so with both flags set only the first
          // kind is switched on.
          const bool kind4 =
              info->ObjectiveKind == ObjectiveInfoPanel::kKindDistanceOrObjective && (distance || objective);
          const bool kind3 =
              info->ObjectiveKind == ObjectiveInfoPanel::kKindObjectiveOnly && objective && !distance;
          if (kind4 || kind3) info->SetVisible(true);
        }
      }
      const LevelDefinition* level = Level();
      const std::string name = level ? level->DisplayName : std::string();
      if (LevelNameTextB) LevelNameTextB->setText(name);
      if (LevelNameText) LevelNameText->setText(name);
      hideResults();
      Show(OptionsGroup, false);
      Show(FinishPrompt, false);
      Show(ObjectiveStartPanel, false);
      // Half of kCrashWait. At kCrashClockFall, 0.3 per second, the clock needs about 3.3 seconds
      // of running to fall from 1 to 0.
      CrashClock = 1.0f;
      Transition(SnapshotPause.get(), 0.05f);
      break;
    }
    case kHudCrashed:
      Transition(SnapshotCrash.get(), 0.75f);
      Show(RunGroup, true);
      if (!SceneA() && CrashHint) CrashHint->ShouldShow(0.5f);
      break;
    case kHudRunOver: {
      // Other levels keep the mix they already have.
      if (distance || objective) Transition(SnapshotCrash.get(), 0.75f);
      Show(RunGroup, false);
      // The objective flag is tested first, so a level with both flags gets the objective panel.
      // The reference binds to a member, so no handle is copied.
      const Ref<GameObject>& shown = objective  ? ObjectiveResultPanel
                                     : distance ? DistanceResultPanel
                                                : NormalResultPanel;
      // Hiding all three before showing the chosen one leaves no panel of an earlier level behind
      // it.
      hideResults();
      Show(shown, true);
      ShowSubPanel(shown);
      Show(PausePanel, false);
      Show(OptionsGroup, false);
      break;
    }
    case kHudOptions:
      Transition(SnapshotRun.get(), 0.1f);
      Show(RunGroup, true);
      Show(OptionsGroup, true);
      Show(PausePanel, false);
      hideResults();
      break;
    case kHudContinueOffer:
      Show(ContinuePanel, true);
      ShowSubPanel(ContinuePanel);
      Show(RunGroup, false);
      hideResults();
      Show(PausePanel, false);
      Show(OptionsGroup, false);
      break;
    // An unknown code, which a SetHudState message can carry, is still stored and passed to
    // HudLayout, but no group changes.
    default: break;
  }
}

void RunController::RefreshPauseHud() {
  if (!PausePanel) return;
  SetHudState(Shown(PausePanel) ? kHudRunning : kHudPaused);
}

void RunController::SetBonusColour(int n) {
  if (DistanceText)
    DistanceText->setColor(n >= 1 ? Color(1.0f, 0.92156863f, 0.015686275f, 1.0f) : Color::white());
}

void RunController::OnItemCollected() {
  if (SceneB() || !HudAnimator) return;
  // Items taken in quick succession do not keep the animation stuck at its start: at 0.05 a new
  // item leaves it playing, at 0.4 it plays again from 0.
  if (HudAnimator->GetCurrentAnimatorStateInfo(0).normalizedTime > 0.1f)
    HudAnimator->Play(flow_config::kCollectState, -1, 0.0f);
}

// ---------------------------------------------------------------------------------------------------------------
// Run actions

void RunController::PlayClickSound() {
  if (auto* source = GetComponent<AudioSource>()) source->PlayOneShot(source->clip());
}

void RunController::Pause() {
  PlayClickSound();
  if (GameFlowManager* flow = GameFlowManager::Instance()) flow->PauseGame();
}

void RunController::Resume() {
  PlayClickSound();
  if (GameFlowManager* flow = GameFlowManager::Instance()) flow->ResumeGame(false);
  SetHudState(kHudRunning);
}

void RunController::ResumeFromMenu(int flag) {
  PlayClickSound();
  // In its other modes the popup does not resume the game: the tutorial objects and the pause stay
  // as they are and only the HUD state changes.
  if (!OptionsPopup || OptionsPopup->Mode == ObjectShower::kModeResumesGame) {
    ShowTutorialObjects(flag == 0);
    if (GameFlowManager* flow = GameFlowManager::Instance()) flow->ResumeGame(false);
  }
  SetHudState(kHudRunning);
}

void RunController::OpenOptions() {
  if (OptionsPopup) OptionsPopup->Show();
  SetHudState(kHudOptions);
}

void RunController::Restart() {
  if (Craft && Craft->Rider) Craft->Rider->DropAttachment();
  if (Shown(PausePanel)) {
    if (GameFlowManager* flow = GameFlowManager::Instance()) flow->ResumeGame(false);
    RefreshPauseHud();
  } else {
    SetHudState(kHudRunning);
  }
  ShowBestDistance();
  RecordShown = false;
  // The statistics are cleared before the checkpoints restart, so whatever the restart counts
  // belongs to the new run.
  if (RunStats* stats = RunStats::Instance()) stats->ResetForRun();
  if (Checkpoints) Checkpoints->Restart();
  // Lives above the minimum are kept, and the continues go back to the full number per run.
  if (LivesCounter* lives = LivesCounter::Instance()) lives->Refill();
  if (PlayerProgress* progress = PlayerProgress::Instance()) {
    // The saturating sum stops at the type's limit instead of overflowing.
    progress->SetRunsStarted(SaturatingAdd(progress->GetRunsStarted(), 1));
    if (IsObjectiveLevel()) {
      // Despite its name, this counter goes up here for objective levels, not for distance levels.
      progress->SetDistanceRunsStarted(SaturatingAdd(progress->GetDistanceRunsStarted(), 1));
      StuntPicker* picker = StuntPicker::Instance();
      // The selected item's statB is the number of icons; with no item selected the row keeps its
      // count.
      if (LifeIcons && picker && picker->SelectedItem) LifeIcons->SetCount(picker->SelectedItem->statB);
    }
  }
}

void RunController::UseContinue() {
  LivesCounter* lives = LivesCounter::Instance();
  // Tested before anything is counted or played, so a refused continue leaves no trace in the
  // statistics.
  if (!lives || lives->ContinuesLeft() <= 0) return;
  if (PlayerProgress* progress = PlayerProgress::Instance())
    progress->SetContinuesUsed(SaturatingAdd(progress->GetContinuesUsed(), 1));
  if (auto* source = GetComponent<AudioSource>(); source && ContinueClip)
    source->PlayOneShot(ContinueClip.get());
  // With refill the lives become exactly the minimum: at a minimum of 2 and one continue left, the
  // run goes on with 2 lives and no continue.
  lives->UseContinue(true, false);
  ContinueRun();
}

// Takes no continue itself; a caller that must spend one goes through UseContinue.
void RunController::ContinueRun() {
  if (GameFlowManager* flow = GameFlowManager::Instance()) flow->ResumeGame(false);
  RefreshPauseHud();
  if (Craft && Craft->Rider) Craft->Rider->DropAttachment();
  if (Checkpoints) Checkpoints->Respawn();
}

void RunController::ExitToMenu() {
  // While a replay is being recorded, the first exit only stops the recording and the level stays
  // open; the next one leaves.
  if (ReplayRecorder* recorder = ReplayRecorder::Instance(); recorder && recorder->IsRecording()) {
    ReplayRecorder::StopRecording();
    return;
  }
  // The statistics and the refilled lives are saved together: their folder is flushed once.
  FileSystem::FolderSyncBatch batch;
  if (PlayerProgress* progress = PlayerProgress::Instance()) progress->Save();
  // The menu's music: the second map's track after a level of the second group, else the first track.
  if (AudioManager* audio = AudioManager::Instance()) {
    const LevelDefinition* level = Level();
    audio->PlayTrack(level && level->Kind == kSecondGroupKind ? AudioManager::kSecondStartTrack : 0, false);
  }
  GameFlowManager* flow = GameFlowManager::Instance();
  // The resume comes before the state is set: resuming swaps the state before the pause back in, which would
  // let the run go on (the runner moving, hazards and the finish acting) behind the switch to the menu.
  if (flow) flow->ResumeGame(false);
  // Placed after the resume, so the time scale is 1 in the menu whatever the resume has set.
  EndSlowTime();
  if (GameState* state = GameState::Instance()) state->SetState(GameState::kPaused);
  SetHudState(kHudMenu);
  if (RunStats* stats = RunStats::Instance()) stats->ResetForRun();
  if (LivesCounter* lives = LivesCounter::Instance()) lives->Refill();
  if (flow) {
    // Passed on before panel 0 opens, while the level being left is still the current one.
    flow->SetObjectiveFlag(IsObjectiveLevel());
    flow->ShowPanel(0, false);
    flow->HidePopups();
  }
}

void RunController::ExitWithClick() {
  PlayClickSound();
  ExitToMenu();
}

void RunController::NextLevel() {
  PlayClickSound();
  // Selecting the next level does not pass through ExitToMenu, so slow motion has to end here for
  // both ways out.
  EndSlowTime();
  LevelDatabase* db = LevelDatabase::Instance();
  const LevelDefinition* level = Level();
  GameFlowManager* flow = GameFlowManager::Instance();
  LevelDatabase::LevelPtr next;
  // The flow manager's level name takes precedence; the definition's own name serves only when
  // there is no manager.
  if (db && level) next = db->NextLevelInGroup(flow ? flow->CurrentLevelName : level->Name, level->Kind);
  // A level without a record counts as locked. That case, a locked level and the end of the group
  // all lead to the menu.
  if (next && next->Record && next->Record->Unlocked) {
    db->SelectLevel(next->Name);
    return;
  }
  // Set before the exit, because ExitToMenu opens the menu panel itself.
  if (flow) flow->SetReturnFlag(true);
  ExitToMenu();
}

void RunController::SetAuxEnabled(bool v) {
  if (AuxBehaviour) AuxBehaviour->setEnabled(v);
}

void RunController::ShowTutorialObjects(bool show) {
  GameState* state = GameState::Instance();
  if (!state) return;
  // Inactive objects are included, otherwise those hidden by one call could not be found and shown
  // by the next.
  for (HintShowMarker* m : state->gameObject()->GetComponentsInChildren<HintShowMarker>(true))
    m->gameObject()->SetActive(show);
  for (HintHideMarker* m : state->gameObject()->GetComponentsInChildren<HintHideMarker>(true))
    m->gameObject()->SetActive(!show);
}

}  // namespace trackway
