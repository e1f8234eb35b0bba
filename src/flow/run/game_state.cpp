/*
 * Holds the game-state code that the other run components read, with one step of history so that a
 * pause can be undone. Awake collects what the level needs and decides whether its start hints are
 * due; HintTimer above zero is the sign that they are. Update then starts a built-in scene by
 * itself or counts down to the next hint, and lets a steer end a pause through the flow manager,
 * which calls back into RevertState.
 */
#include "flow/run/game_state.h"

#include <utility>

#include "flow/craft/craft_avatar.h"
#include "flow/craft/craft_controller.h"
#include "flow/flow_config.h"
#include "flow/run/checkpoint_manager.h"
#include "flow/run/level_database.h"
#include "flow/run/run_controller.h"
#include "flow/run/track_runner.h"
#include "flow/screens/game_flow_manager.h"
#include "platform/core/engine.h"
#include "platform/core/fields.h"
#include "platform/core/time.h"
#include "platform/storage/player_prefs.h"
#include "platform/storage/resources.h"
#include "track/hazards/link_marker.h"
#include "ui/hud/tutorial_trigger.h"
#include "ui/text/localized_text_manager.h"

namespace trackway {

void GameState::Reflect(Fields& f) {
  Super::Reflect(f);
  f("RespawnHeight", RespawnHeight);
  f("StartSpeed", StartSpeed);
  f("DistanceSpeedup", DistanceSpeedup);
  f("Avatar", Avatar);
}

void GameState::SetState(int code) {
  // Repeating a code must not touch the history: if a second kPaused were taken, PreviousState
  // would become kPaused and the state to resume would be lost.
  if (code == State) return;
  PreviousState = State;
  State = code;
}

void GameState::RevertState() {
  // Running, then paused, gives State 6 and PreviousState 4; the swap makes them 4 and 6. Calling
  // it again would return to 6.
  if (PreviousState != State) std::swap(State, PreviousState);
}

void GameState::MarkHintsSeen() {
  // Awake asks just whether the key exists, so the stored 1 has no meaning of its own.
  if (!Hints.empty() && !HintKey.empty()) PlayerPrefs::SetInt(HintKey, 1);
}

void GameState::Awake() {
  instance_ = this;
  Runner = Object::FindObjectOfType<TrackRunner>();

  // Scene data may supply the avatar; one is added here when it does not, so the calls below have
  // an object to work on.
  if (!Avatar) Avatar = gameObject()->AddComponent<CraftAvatar>();
  GameFlowManager* flow = GameFlowManager::Instance();
  LevelDatabase* levels = LevelDatabase::Instance();
  auto level = levels ? levels->CurrentLevel() : nullptr;
  // The avatar model is shown just for a level chosen from the catalogue that names an avatar, not
  // in the built-in scenes.
  if (flow && !flow->SceneAActive && !flow->LevelSceneLoaded && !flow->SceneBActive && level &&
      !level->AvatarName.empty()) {
    Avatar->SetupAnimator();
    Avatar->ShowModel(true);
  }

  if (GameObject* prefab = Resources::Load<GameObject>(flow_config::kLinkMarkerResource)) {
    if (GameObject* marker = Object::Instantiate(prefab, transform())) {
      LinkMarker = marker->GetComponent<trackway::LinkMarker>();
      marker->SetActive(false);
    }
  }

  HintTimer = -1.0f;
  if (level) {
    HintKey = flow_config::SaveKey(flow_config::kHintKeyPrefix, level->Name);
    Hints.clear();
    for (TutorialTrigger* hint : GetComponents<TutorialTrigger>()) Hints.emplace_back(hint);
    // The first hint decides for the whole list: if it is set to show always, or the level's key
    // is not stored yet, all the hints are stepped through.
    if (!Hints.empty() && Hints.front() && (Hints.front()->alwaysShow || !PlayerPrefs::HasKey(HintKey)))
      HintTimer = kHintInterval;
  }
}

void GameState::Start() {
  if (!(HintTimer > 0.0f) || Hints.empty() || !Hints.front()) return;
  RunController* rc = RunController::Instance();
  LocalizedTextManager* texts = LocalizedTextManager::Instance();
  if (rc && rc->HintText && texts) texts->SetText(rc->HintText.get(), Hints.front()->textKey);
}

void GameState::Update() {
  GameFlowManager* flow = GameFlowManager::Instance();
  TrackRunner* runner = Runner.get();
  // The built-in scenes start by themselves, without hints in that frame, once the game screen shows (a level
  // loaded through the catalogue settles behind the menu first); their start is their first checkpoint.
  const bool gameShows =
      flow && (flow->LevelSceneLoaded || flow->CurrentPanel == GameFlowManager::kGamePanel);
  bool autoStart = !AutoStarted && gameShows && (flow->SceneAActive || flow->SceneBActive) && runner &&
                   runner->RunState == TrackRunner::kIdle;
  if (autoStart) {
    runner->StartRun();
    // Stays set for the life of this object, so a runner that becomes idle again is not started a
    // second time.
    AutoStarted = true;
    if (CraftController* craft = runner->Craft.get())
      if (CheckpointManager* checkpoints = craft->Checkpoints.get()) checkpoints->RecordStartCheckpoint();
  } else if (runner && runner->IsReady && runner->RunState == TrackRunner::kIdle && HintTimer > 0.0f) {
    // Start hints, only while the runner idles and waits for the first steer.
    HintTimer -= Time::deltaTime();
    if (HintTimer <= 0.0f) ShowNextHint();
  }

  // Resume by steering.
  if (State == kPaused && flow)
    if (RunController* rc = RunController::Instance(); rc && (rc->LeftPressed || rc->RightPressed))
      flow->ResumeGame(false);
}

void GameState::ShowNextHint() {
  const int count = static_cast<int>(Hints.size());
  if (HintIndex < 0 || HintIndex >= count) return;
  TutorialTrigger* hint = Hints[static_cast<size_t>(HintIndex)].get();
  if (!HintMessage) {
    // The message is made once and then reused for the later pages. Three hints give page 1 of 3
    // here, then 2 of 3 and 3 of 3 in the branch below.
    HintMessage = std::make_shared<TutorialMessage>(HintIndex + 1, count);
    HintMessage->hidHud = TutorialTrigger::ShowMessage(hint, *HintMessage);
    // Distance levels have no finish that would mark the hints as seen.
    GameFlowManager* flow = GameFlowManager::Instance();
    if (!(flow && flow->LevelSceneLoaded)) {
      LevelDatabase* levels = LevelDatabase::Instance();
      auto level = levels ? levels->CurrentLevel() : nullptr;
      if (level && level->DistanceLevel) MarkHintsSeen();
    }
  } else if (!HintMessage->stop) {
    HintMessage->page = HintIndex + 1;
    HintMessage->pageCount = count;
    TutorialTrigger::ShowMessage(hint, *HintMessage);
  }
  // Moves on even when a stopped message showed nothing, so the sequence still comes to its end.
  ++HintIndex;
  // After the last hint the timer is left at or below zero, which keeps Update from calling this
  // again.
  if (HintIndex < count) HintTimer = kHintInterval;
}

}  // namespace trackway
