// The level-loading side of the level catalogue: choosing a level and its phased load.
#include <algorithm>
#include <exception>

#include "flow/audio/audio_manager.h"
#include "flow/flow_config.h"
#include "flow/run/game_state.h"
#include "flow/run/level_database.h"
#include "flow/run/level_markers.h"
#include "flow/run/run_controller.h"
#include "flow/run/run_stats.h"
#include "flow/screens/game_flow_manager.h"
#include "platform/audio/audio_source.h"
#include "platform/core/debug.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/physics/layer_mask.h"
#include "platform/render/camera.h"
#include "progress/analytics_events.h"
#include "track/pickups/pickup.h"

namespace trackway {

namespace {

// The behaviour kind that the load switches off under the level root until the level begins (the run
// controller's level start switches it on again).
using LoadDisabledBehaviour = RunController::LevelStartBehaviour;

// An unknown or out-of-range layer gives 0, so clearing its bit leaves a camera mask unchanged.
// The range check also keeps the shift within the width of the mask.
int LayerBit(const char* name) {
  const int layer = LayerMask::NameToLayer(name);
  return layer >= 0 && layer < 32 ? (1 << layer) : 0;
}

}  // namespace

void LevelDatabase::SelectLevel(const std::string& name) {
  const bool sceneA = BuiltinLevelA && name == BuiltinLevelA->Name;
  const bool sceneB = BuiltinLevelB && name == BuiltinLevelB->Name;
  // Both flags are set before LoadLevel, which reads them to decide whether this level is
  // remembered as the last one played. An ordinary name clears both.
  if (GameFlowManager* flow = GameFlowManager::Instance()) {
    flow->SetSceneAActive(sceneA);
    flow->SetSceneBActive(sceneB);
  }
  LevelPtr level = sceneA ? BuiltinLevelA : sceneB ? BuiltinLevelB : nullptr;
  if (!level)
    for (const auto& entry : Levels)
      if (entry && entry->Name == name) level = entry;
  if (level) LoadLevel(level);
}

void LevelDatabase::SelectSceneA(int argument) {
  // Stored before the load begins, so the argument is in place by the time the level appears.
  SceneAArgument = argument;
  if (GameFlowManager* flow = GameFlowManager::Instance()) flow->SetSceneAActive(true);
  SelectLevel(flow_config::kBuiltinLevelA);
}

void LevelDatabase::SelectSceneB() { SelectLevel(flow_config::kBuiltinLevelB); }

void LevelDatabase::LoadLevelByName(const std::string& name) {
  // Objective levels are never special scenes. Clearing leftover flags first lets LoadLevel record
  // this one as the last level played.
  if (GameFlowManager* flow = GameFlowManager::Instance()) {
    flow->SetSceneAActive(false);
    flow->SetSceneBActive(false);
  }
  LevelPtr level = FindObjectiveLevel(name);
  if (!level) {
    Debug::Log("Level catalogue: no objective level named '{}'", name);
    return;
  }
  LoadLevel(level);
}

void LevelDatabase::LoadLevel(const LevelPtr& level) {
  if (!level) return;
  GameFlowManager* flow = GameFlowManager::Instance();
  if (flow) {
    flow->HidePopups();
    flow->TransitionOut();
  }
  // Must come before SetCurrentLevel: the old root is found through the current level's name, and
  // after the switch the search would look for the new level instead.
  UnloadCurrentLevel();
  SetCurrentLevel(level);
  if (flow) flow->SetCurrentLevelName(level->Name);
  // The built-in scenes are not remembered as the last level. Without a flow manager no level
  // counts as special, so the mark is saved.
  const bool special = flow && (flow->SceneAActive || flow->SceneBActive);
  if (!special) SaveLoadMark<std::string>(level->Name, flow_config::kLastLevelKey);
  if (level->Name == FirstLevelNameOfGroup(0)) SaveLoadMark<bool>(true, flow_config::kFirstLevelKey);
  // Only the phase and timer are set here; Update starts the scene load later. Resetting both is
  // what makes a call during a running load begin the wait again.
  LoadPhase = kLoadWaiting;
  LoadTimer = 0.0f;
}

template <class T>
void LevelDatabase::SaveLoadMark(const T& value, const std::string& key) {
  try {
    GameState::Save<T>(value, key);
  } catch (const std::exception& e) {
    // A key is remembered at its first failure, so later failures of the same key stay silent
    // while another key still gets its own message.
    if (std::find(failedMarks_.begin(), failedMarks_.end(), key) != failedMarks_.end()) return;
    failedMarks_.push_back(key);
    Debug::LogError("Level catalogue: '{}' could not be saved ({}); the level loads all the same", key,
                    e.what());
  }
}

void LevelDatabase::UnloadCurrentLevel() {
  if (!current_) return;
  if (GameObject* root = GameObject::Find(current_->Name)) Object::Destroy(root);
}

void LevelDatabase::Update() {
  // Every later step reads current_, so a load whose level has been cleared is dropped just below
  // instead of going on.
  if (duplicate_ || LoadPhase == kLoadIdle) return;
  if (!current_) {
    LoadPhase = kLoadIdle;
    return;
  }
  if (LoadPhase == kLoadWaiting) {
    LoadTimer += Time::deltaTime();
    if (LoadTimer <= kLoadWait) return;
    if (GameFlowManager* flow = GameFlowManager::Instance()) flow->HidePanel(GameFlowManager::kMainMenuPanel);
    LoadPhase = kLoadLoading;
    // From here the timer measures the time since the scene load began, which both the timeout and
    // the settling time are based on.
    LoadTimer = 0.0f;
    if (RunStats* stats = RunStats::Instance()) stats->BeginLevel(current_->Record);
    // The level's name serves twice: as the scene to load and, from the next frame on, as the root
    // object to look for.
    SceneManager::LoadSceneAsync(current_->Name, LoadSceneMode::Additive);
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayTrack(current_->MusicTrack, false);
    return;
  }
  if (LoadPhase == kLoadLoading) {
    LoadTimer += Time::deltaTime();
    // PrepareLevel moves on to the settling phase, so the block below runs in the same frame;
    // AbandonLoad goes back to idle, which skips it.
    if (GameObject* root = GameObject::Find(current_->Name))
      PrepareLevel(root);
    else if (LoadTimer > flow_config::kSceneRootTimeout)
      AbandonLoad();
  }
  // A level whose load outlasted the settling time enters the game in the frame its root is found.
  if (LoadPhase == kLoadSettling) {
    // The timer now counts down, unlike in the earlier phases, because PrepareLevel has turned it
    // into the time still to wait.
    LoadTimer -= Time::deltaTime();
    if (LoadTimer > 0.0f) return;
    LoadPhase = kLoadIdle;
    if (GameFlowManager* flow = GameFlowManager::Instance()) flow->EnterGame();
  }
}

void LevelDatabase::PrepareLevel(GameObject* root) {
  for (auto* behaviour : root->GetComponentsInChildren<LoadDisabledBehaviour>(false))
    behaviour->setEnabled(false);
  const int menuLayer = LayerBit(flow_config::kMenuOnlyLayer);
  const int overlayLayer = LayerBit(flow_config::kOverlayLayer);
  for (Camera* camera : root->GetComponentsInChildren<Camera>(true)) {
    int mask = camera->cullingMask() & ~menuLayer;
    // Only a camera placed on the overlay layer itself keeps drawing that layer. With the menu on
    // layer 5 and the overlay on layer 6, an ordinary camera loses bits 32 and 64, the overlay
    // camera just 32.
    if ((1 << camera->gameObject()->layer()) != overlayLayer) mask &= ~overlayLayer;
    camera->setCullingMask(mask);
  }
  if (AudioManager* audio = AudioManager::Instance())
    for (AudioSource* source : root->GetComponentsInChildren<AudioSource>(true))
      source->setOutputAudioMixerGroup(audio->EffectsGroup.get());
  for (LoadHiddenMarker* marker : root->GetComponentsInChildren<LoadHiddenMarker>(true))
    marker->gameObject()->SetActive(false);
  // The run statistics of this level live in its scene: they take the level's record now.
  RunStats* stats = RunStats::Instance();
  // Update has already begun the level on the statistics that existed then. The comparison starts
  // it again only if the present instance holds a different record.
  if (stats && current_->Record && stats->Record() != current_->Record) stats->BeginLevel(current_->Record);
  // A level without a recorded leader uses the number of its run items as the default target,
  // which is 0 when it has none.
  if (current_->AvatarName.empty() && stats) {
    int items = 0;
    for (Pickup* pickup : root->GetComponentsInChildren<Pickup>(true))
      if (pickup->Kind == Pickup::kRunItem) ++items;
    stats->SetDefaultTarget(items);
  }
  // Turns the time spent loading into the time left. A load of 0.6 s leaves 1.0 s to settle; one
  // of 2.0 s gives -0.4, so the game starts at once.
  LoadTimer = kSettleTime - LoadTimer;
  if (current_->Record) AnalyticsEvents::SendLevelLoaded(current_->Record->BestCount);
  LoadPhase = kLoadSettling;
}

void LevelDatabase::AbandonLoad() {
  Debug::LogError("Level catalogue: the root of level '{}' did not appear within {} s; back to the main menu",
                  current_ ? current_->Name : std::string(), flow_config::kSceneRootTimeout);
  // Going idle stops the search, so a root that turns up later is not prepared and does not start
  // the game.
  LoadPhase = kLoadIdle;
  LoadTimer = 0.0f;
  if (GameFlowManager* flow = GameFlowManager::Instance()) {
    // Undoes the TransitionOut and the hidden main menu panel from the start of the load, so the
    // player is back where the choice was made.
    flow->TransitionIn();
    flow->ShowPanel(GameFlowManager::kMainMenuPanel, false);
  }
}

}  // namespace trackway
