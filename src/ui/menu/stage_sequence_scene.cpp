/*
 * Runs the stages one at a time, with current as the shared position. StartStage opens a stage and
 * starts the tints due before a tap; Update then turns a controller submit or a click into Press,
 * which counts taps or completes the stage. Completion goes through StartStageAction to Advance,
 * which waits, closes the stage and either opens the next one or leaves by endAction.
 * MenuDragSpinner skips Press and calls StartStageAction itself once its progress is full.
 */
#include "ui/menu/stage_sequence_scene.h"

#include "flow/audio/audio_manager.h"
#include "flow/device_settings.h"
#include "flow/run/game_state.h"
#include "flow/run/level_database.h"
#include "flow/screens/game_flow_manager.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/physics/physics.h"
#include "platform/render/render_settings.h"
#include "platform/render/renderer.h"
#include "platform/render/screen.h"
#include "platform/ui/text_mesh.h"
#include "track/triggers/fog_settings.h"
#include "ui/text/localized_text_manager.h"
#include "ui/ui_config.h"

namespace trackway {

namespace {

bool HasPrefix(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

}  // namespace

void StageTint::SetColor(const Color& c) {
  color = c;
  if (Renderer* renderer = GetComponent<Renderer>())
    if (Material* material = renderer->material()) material->setColor(c);
}

void StageSequenceScene::ExitToMenu() {
  if (GameFlowManager* flow = GameFlowManager::Instance())
    flow->ShowPanel(GameFlowManager::kMainMenuPanel, false);
}

StageSequenceScene::Stage* StageSequenceScene::CurrentStage() {
  return current >= 0 && current < static_cast<int>(stages.size()) ? &stages[static_cast<size_t>(current)]
                                                                   : nullptr;
}

void StageSequenceScene::Awake() { fogSettings = GetComponent<FogSettings>(); }

void StageSequenceScene::Start() {
  // A zero height counts as wide, which also avoids the division. For example, 4:3 gives 1.33,
  // below 1.5, so a field of view of 60 becomes 72; 16:9 gives 1.78 and changes nothing.
  const bool narrow =
      Screen::height() > 0 &&
      static_cast<float>(Screen::width()) / static_cast<float>(Screen::height()) < kWideAspect;
  for (Stage& stage : stages) {
    if (stage.camera) {
      if (narrow) stage.camera->setFieldOfView(stage.camera->fieldOfView() * kNarrowFovFactor);
      stage.camera->setEnabled(false);
    }
    if (stage.root) stage.root->SetActive(false);
  }
  Scene* active = SceneManager::GetActiveScene();
  if (active && HasPrefix(active->name(), ui_config::kStageSceneNamePrefix)) {
    if (ownSceneBehaviour) ownSceneBehaviour->setEnabled(true);
    if (sceneObject) sceneObject->SetActive(true);
  } else {
    // Inside another scene the run begins at the first stage; as its own scene it keeps the index
    // loaded with the component.
    current = 0;
  }
  gameObject()->SetActive(true);
  if (LocalizedTextManager* texts = LocalizedTextManager::Instance()) {
    // The argument true takes in inactive objects, needed because the stage roots have just been
    // hidden. An object's name doubles as its text key.
    for (TextMesh* mesh : GetComponentsInChildren<TextMesh>(true)) {
      const std::string& name = mesh->gameObject()->name();
      if (HasPrefix(name, ui_config::kTextKeyPrefix) || HasPrefix(name, ui_config::kSharedTextKeyPrefix))
        texts->SetText(mesh, name);
    }
  }
  // Every stage was hidden above, the one shown at enable among them: it starts again.
  StartStage();
}

void StageSequenceScene::OnEnable() {
  if (applyFog && fogSettings) fogSettings->Apply();
  if (GameState::SaveExists(ui_config::kStageSequenceKey) && finalObject) finalObject->SetActive(false);
  StartStage();
}

void StageSequenceScene::StartStage() {
  Stage* stage = CurrentStage();
  if (!stage) return;
  if (stage->camera) stage->camera->setEnabled(true);
  if (stage->root) stage->root->SetActive(true);
  RenderSettings::setFog(stage->fog);
  RenderSettings::setFogStartDistance(stage->fogStart);
  RenderSettings::setFogEndDistance(stage->fogEnd);
  RunSteps();
}

// Starts the steps whose tapIndex equals the taps done so far: index 0 runs when the stage opens,
// index 2 after the second tap.
void StageSequenceScene::RunSteps() {
  Stage* stage = CurrentStage();
  if (!stage) return;
  for (size_t i = 0; i < stage->steps.size(); ++i) {
    Step& step = stage->steps[i];
    if (step.tapIndex != stage->tapsDone) continue;
    // A stage can be started twice, from OnEnable and again from Start; stopping the earlier run
    // keeps two tints from writing to the same target.
    if (step.routine) StopCoroutine(step.routine);
    step.routine = StartCoroutine(Tint(current, static_cast<int>(i)));
  }
}

// Fades one target from its present colour to the step's colour. It keeps indices and looks the
// target up again after each wait, so a target that has gone meanwhile ends the fade instead of
// leaving a stale pointer.
Coroutine StageSequenceScene::Tint(int stageIndex, int stepIndex) {
  auto target = [&]() -> StageTint* {
    if (stageIndex < 0 || stageIndex >= static_cast<int>(stages.size())) return nullptr;
    Stage& stage = stages[static_cast<size_t>(stageIndex)];
    if (stepIndex < 0 || stepIndex >= static_cast<int>(stage.steps.size())) return nullptr;
    return stage.steps[static_cast<size_t>(stepIndex)].target.get();
  };
  StageTint* first = target();
  if (!first) co_return;
  const Color start = first->color;
  const Color goal = stages[static_cast<size_t>(stageIndex)].steps[static_cast<size_t>(stepIndex)].color;
  for (float t = 0.0f; t < 1.0f;) {
    // Raised before use, so the last write has t at 1 or just past it. With a fixed step of 0.02
    // s, t grows by 0.03 and the fade takes 34 passes.
    t += Time::fixedDeltaTime() * kTintSpeed;
    StageTint* tint = target();
    if (!tint) co_return;
    tint->SetColor(Color::Lerp(start, goal, t));
    co_await WaitForSeconds{kTintWait};
  }
}

bool StageSequenceScene::Tap(Collider* collider) {
  Stage* stage = CurrentStage();
  if (!stage || !collider) return false;
  // Disabled first, so the same object cannot be counted twice.
  collider->setEnabled(false);
  if (Animator* animator = collider->GetComponent<Animator>()) animator->Play(ui_config::kStageTapState);
  if (AudioSource* sound = collider->GetComponent<AudioSource>()) {
    // Uses the count before this tap: the first sounds at 0.8, the third at 0.72.
    sound->setPitch(kTapPitch - kTapPitchStep * static_cast<float>(stage->tapsDone));
    sound->Play();
  }
  // The count must rise before RunSteps, which matches steps against it.
  ++stage->tapsDone;
  RunSteps();
  // With tapsNeeded at 3, the first two taps return true and the third returns false, which lets
  // Press complete the stage.
  return stage->tapsDone < stage->tapsNeeded;
}

void StageSequenceScene::CompleteStage(Collider* collider) {
  if (finishSound && !finishSound->isPlaying()) {
    finishSound->Play();
    // The saved key is deleted once used, so later completions leave the music alone until it is
    // saved again.
    if (GameState::SaveExists(ui_config::kStageSequenceKey)) {
      if (AudioManager* audio = AudioManager::Instance()) {
        audio->SetMusicVolume(ui_config::kStageSequenceMusicVolume);
        audio->PlayTrack(0, true);
      }
      GameState::SaveDelete(ui_config::kStageSequenceKey);
    }
  }
  // The pressed collider may lie outside the stage's root, so it is disabled on its own. Disabling
  // those under the root keeps further presses on them from starting a second Advance during the
  // delay.
  if (collider) collider->setEnabled(false);
  if (Stage* stage = CurrentStage(); stage && stage->root)
    for (Collider* c : stage->root->GetComponentsInChildren<Collider>(false)) c->setEnabled(false);
  StartStageAction();
}

void StageSequenceScene::StartStageAction() {
  Stage* stage = CurrentStage();
  if (!stage) return;
  if (stage->animator && !stage->stateName.empty()) {
    stage->animator->setEnabled(true);
    // Layer -1 with time 0 plays the state from its beginning, even if it is already running.
    stage->animator->Play(stage->stateName, -1, 0.0f);
  }
  StartCoroutine(Advance(stage->delay));
}

Coroutine StageSequenceScene::Advance(float delay) {
  co_await WaitForSeconds{delay};
  Stage* stage = CurrentStage();
  if (!stage) co_return;
  auto close = [](Stage& s) {
    if (s.camera) s.camera->setEnabled(false);
    if (s.root) s.root->SetActive(false);
  };
  // With three stages, current 0 and 1 lead on to the next stage, while 2 takes the ending below.
  if (current + 1 < static_cast<int>(stages.size())) {
    close(*stage);
    // During the gap current still names the closed stage; it moves on only just before StartStage
    // reads it.
    co_await WaitForSeconds{kStageGap};
    ++current;
    StartStage();
    co_return;
  }
  if (finalObject) finalObject->SetActive(false);
  GameFlowManager* flow = GameFlowManager::Instance();
  // Values other than kEndIntro and kEndSceneB lead to the main menu. The second built-in level
  // needs the level database but no flow manager.
  if (endAction == kEndIntro) {
    if (flow) flow->SwitchPanelNow(GameFlowManager::kIntroPanel, false);
  } else if (endAction == kEndSceneB) {
    if (LevelDatabase* levels = LevelDatabase::Instance()) levels->SelectSceneB();
  } else if (flow) {
    flow->SwitchPanelNow(GameFlowManager::kMainMenuPanel, false);
  }
  close(*stage);
  // Rewound so that the next enable opens the first stage.
  current = 0;
}

bool StageSequenceScene::Press(Collider* collider) {
  GameObject* go = collider->gameObject();
  if (go->CompareTag(ui_config::kStageTapTag) && Tap(collider)) return true;
  if (go->CompareTag(ui_config::kStagePassTag)) return false;
  CompleteStage(collider);
  return true;
}

void StageSequenceScene::Update() {
  DeviceSettings* device = DeviceSettings::Instance();
  if (device && device->ControllerConnected()) {
    if (!Input::GetButtonDown(ui_config::kMenuSubmitButton)) {
      // One submit is taken, then another only after a frame without a new press.
      buttonReleased = true;
    } else if (buttonReleased) {
      // A controller has no pointer, so the press goes to the first enabled collider that takes
      // it. Pass-tagged ones return false and the search continues; tapped ones are disabled, so
      // repeated presses work through the rest.
      for (Collider* collider : GetComponentsInChildren<Collider>(false)) {
        if (!collider->enabled()) continue;
        if (Press(collider)) break;
      }
      buttonReleased = false;
    }
  }
  Stage* stage = CurrentStage();
  // The mouse is handled with a controller connected too. The ray needs the stage's own camera, so
  // a stage without one ignores clicks.
  if (!Input::GetMouseButtonDown(0) || !stage || !stage->camera) return;
  RaycastHit hit;
  if (Physics::Raycast(stage->camera->ScreenPointToRay(Input::mousePosition()), hit) && hit.collider())
    Press(hit.collider());
}

bool StageSequenceScene::OnMessage(const std::string& name, const std::any& arg) {
  if (name == "StartStageAction")
    StartStageAction();
  else if (name == "ExitToMenu")
    ExitToMenu();
  else
    return Super::OnMessage(name, arg);
  return true;
}

void StageSequenceScene::Reflect(Fields& f) {
  Super::Reflect(f);
  f("sceneObject", sceneObject);
  f("applyFog", applyFog);
  f("finishSound", finishSound);
  f("stages", stages);
  f("current", current);
  f("endAction", endAction);
  f("finalObject", finalObject);
  f("ownSceneBehaviour", ownSceneBehaviour);
}

void MenuDragSpinner::Update() {
  // Progress never falls here, so separate drags add up. Once it is 1 this block is skipped, and
  // the stage action starts only once.
  if (progress < 1.0f && Input::GetMouseButton(0) && camera) {
    RaycastHit hit;
    if (!Physics::Raycast(camera->ScreenPointToRay(Input::mousePosition()), hit)) {
      // A drag must begin on this object but may continue over any collider; a ray that hits
      // nothing ends it.
      dragging = false;
    } else if (dragging) {
      dragVector = hit.point - transform()->position();
      // Only the y part is kept: its sign gives the direction of the turn from the grab point.
      axis = Vector3(0.0f, Vector3::Cross(grabVector, dragVector).y, 0.0f);
      spinSpeed = Vector3::Angle(grabVector, dragVector) * speedFactor;
      if (progress > kDoneProgress) {
        progress = 1.0f;
        if (scene) scene->StartStageAction();
      } else {
        // Closes a share of the remaining gap each drag frame. At 60 frames a second the share is
        // 0.05, so 0.9 passes 0.965 after 21 frames and the next one completes the stage.
        progress = Mathf::Lerp(progress, 1.0f, Time::deltaTime() * kProgressRate);
      }
    } else if (hit.collider() && hit.collider()->gameObject() == gameObject()) {
      grabVector = hit.point - transform()->position();
      dragging = true;
    }
  }
  if (Input::GetMouseButtonUp(0)) dragging = false;
  if (spinSpeed > 0.0f) {
    transform()->Rotate(axis, Time::deltaTime() * spinSpeed * (progress >= 1.0f ? 2.0f : 1.0f));
    // Progress is also the friction: at 0.9 the speed loses a tenth each frame, while at 1 it
    // loses nothing and the object keeps turning at the doubled rate. The cut-off ends a decay
    // that would otherwise trail on.
    spinSpeed = spinSpeed > kStopSpeed ? spinSpeed * progress : 0.0f;
  }
}

}  // namespace trackway
