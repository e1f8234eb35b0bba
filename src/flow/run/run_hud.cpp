// The run controller's per-frame HUD texts and run flow, and the level start.
#include <fmt/format.h>

#include "flow/camera/camera_fov_easer.h"
#include "flow/craft/craft_controller.h"
#include "flow/craft/item_model_applier.h"
#include "flow/craft/stunt_picker.h"
#include "flow/flow_config.h"
#include "flow/run/checkpoint_manager.h"
#include "flow/run/game_state.h"
#include "flow/run/level_database.h"
#include "flow/run/lives_counter.h"
#include "flow/run/run_controller.h"
#include "flow/run/run_stats.h"
#include "flow/run/track_runner.h"
#include "flow/screens/game_flow_manager.h"
#include "platform/core/debug.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/l10n/text_case.h"
#include "platform/math/math_format.h"
#include "platform/math/saturating.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "progress/game_center_service.h"
#include "progress/player_progress.h"
#include "track/triggers/fog_blend_zone.h"
#include "track/triggers/fog_settings.h"
#include "ui/hud/hud_widgets.h"
#include "ui/text/localized_text_manager.h"

namespace trackway {

namespace {

std::string Distance(float d) { return FormatFloatFixed(d, flow_config::kDistanceDecimals); }

// fmt::runtime moves the check of the pattern to run time: a pattern that does not fit its
// argument throws here instead of failing the build.
std::string OneValue(const std::string& v) {
  return fmt::format(fmt::runtime(flow_config::kOneValueFormat), v);
}

std::string Pair(int a, int b) { return fmt::format(fmt::runtime(flow_config::kPairFormat), a, b); }

void SetText(const Ref<Text>& text, const std::string& value) {
  if (text) text->setText(value);
}

bool ObjectShown(const Ref<GameObject>& object) { return object && object->activeSelf(); }

// 0 stands for no level, no record or no best yet; both callers treat it as "nothing to beat".
float RecordBestDistance(const LevelDefinition* level) {
  return level && level->Record ? level->Record->BestDistance : 0.0f;
}

}  // namespace

// The choice of texts follows DistanceText's own active flag, which BeginLevel sets, not the level
// kind. The switch after it advances the crash and finish clocks by one step per call, so a second
// call in a frame would run them too fast.
void RunController::UpdateRunHud() {
  if (DistanceText && DistanceText->gameObject()->activeSelf())
    UpdateDistanceHud();
  else
    UpdateObjectiveHud();

  GameState* gs = GameState::Instance();
  if (!gs) return;
  TrackRunner* runner = Craft ? Craft->Runner.get() : nullptr;
  switch (gs->State) {
    case GameState::kReady:
      if (IsDistanceLevel() || IsObjectiveLevel()) Transition(SnapshotRun.get(), 0.05f);
      break;
    case GameState::kCrashed:
      // CrashClock counts up to kCrashWait and the HUD state is set while it is still at or below
      // 0. After the wait, fewer than one life leads to the continue offer; with a life left, or
      // without a LivesCounter, the checkpoint respawn follows.
      if (CrashClock < kCrashWait) {
        if (CrashClock <= 0.0f) SetHudState(kHudCrashed);
        CrashClock += Time::deltaTime();
      } else if (LivesCounter* lives = LivesCounter::Instance(); lives && lives->Lives() < 1) {
        SetHudState(kHudContinueOffer);
      } else if (Checkpoints) {
        Checkpoints->Respawn();
      }
      break;
    case GameState::kRespawning:
      if (ObjectShown(PausePanel)) RefreshPauseHud();
      if (FinishPrompt) FinishPrompt->SetActive(false);
      // The value 1.0 doubles as a mark that the respawn transition has been started, so it is not
      // restarted on every frame of this state. The running state then lowers the clock until it
      // is no longer above 0.
      if (CrashClock != 1.0f) {
        Transition(SnapshotRespawn.get(), 0.25f);
        CrashClock = 1.0f;
        SetHudState(kHudRunning);
      }
      break;
    case GameState::kReserved:
    case GameState::kRunning: {
      if (ObjectShown(PausePanel)) RefreshPauseHud();
      if (ObjectShown(ObjectiveStartPanel)) ObjectiveStartPanel->SetActive(false);
      const float speed = runner ? runner->Speed : 0.0f;
      RunStats* stats = RunStats::Instance();
      // Moving() still holds the value from before this frame's SetMoving below, so the transition
      // starts only when the speed rises from 0. Swapping the two steps would keep it from ever
      // starting here.
      if (stats && !stats->Moving() && speed > 0.0f) Transition(SnapshotRun.get(), 0.05f);
      if (CrashClock > 0.0f) CrashClock -= kCrashClockFall * Time::deltaTime();
      if (stats) stats->SetMoving(speed > 0.0f);
      break;
    }
    case GameState::kRunOver:
      EndSlowTime();
      SetHudState(kHudRunOver);
      if (FinishPrompt) FinishPrompt->SetActive(false);
      break;
    case GameState::kFinished:
      EndSlowTime();
      // The game's unit clock: one fixed step per rendered frame.
      FinishClock += Time::fixedDeltaTime();
      // The return leaves the end test for a later frame, so the run cannot become over in the
      // same frame that brings up the prompt.
      if (FinishClock > kFinishPromptAt && FinishPrompt && !FinishPrompt->activeSelf()) {
        FinishPrompt->SetActive(true);
        return;
      }
      if (FinishClock > kFinishEndAt) gs->SetState(GameState::kRunOver);
      break;
    default: break;
  }
}

// Relies on UpdateRunHud having checked DistanceText. While the distance is not above the stored
// best nothing but that text changes; beyond it BestText follows the distance frame by frame.
void RunController::UpdateDistanceHud() {
  TrackRunner* runner = Craft ? Craft->Runner.get() : nullptr;
  const float d = runner ? runner->TotalDistance : 0.0f;
  DistanceText->setText(Distance(d));
  const float best = RecordBestDistance(Level());
  if (!(d > best)) return;
  // The record message comes once, and only for an earlier best above 1. With a best of 500, the
  // frame that first passes 500 shows the message and milestones start on the next frame; with a
  // best of 0 they start at once.
  if (!RecordShown && best > 1.0f) {
    RecordShown = true;
    if (PopupMessage) {
      Text* label = PopupMessage->Label.get();
      LocalizedTextManager* texts = LocalizedTextManager::Instance();
      if (texts && label) texts->SetText(label, flow_config::kRecordMessageKey);
      PopupMessage->Show(label && texts
                             ? label->text()
                             : UpperCase(LocalizedTextManager::TextFor(flow_config::kRecordMessageKey), ""));
    }
  } else if ((RecordShown || best <= 0.0f) && Milestones) {
    // One milestone is handled per frame. It is erased even when there is no popup to show it, and
    // the loop must end there because erasing invalidates the iterator; others passed in the same
    // frame wait for the next.
    for (auto it = Milestones->begin(); it != Milestones->end(); ++it) {
      if (!it->IsPassed(d)) continue;
      if (PopupMessage)
        PopupMessage->Show(
            fmt::format(fmt::runtime(flow_config::kMilestoneFormat), it->Label, Distance(it->Score)));
      Milestones->erase(it);
      break;
    }
  }
  SetText(BestText, OneValue(Distance(d)));
}

// With 12 items, a target of 40 and a best of 30, an objective level shows the pair 12 and 40 and
// the best 30 alone, while other levels show the best as the pair 30 and 40. A best of 0 empties
// the best text.
void RunController::UpdateObjectiveHud() {
  RunStats* stats = RunStats::Instance();
  if (!stats) return;
  const int c = stats->ItemCount();
  const int best = stats->RoundedBest();
  if (IsObjectiveLevel()) {
    SetText(ObjectiveText, Pair(c, LevelDatabase::Target(Level())));
    SetText(ObjectiveBestText, best > 0 ? OneValue(std::to_string(best)) : std::string());
  } else {
    const int target = stats->DefaultTarget();
    SetText(ObjectiveText, Pair(c, target));
    SetText(ObjectiveBestText, best > 0 ? Pair(best, target) : std::string());
  }
}

void RunController::ShowBestDistance() {
  if (!IsDistanceLevel()) return;
  const float best = RecordBestDistance(Level());
  SetText(BestText, OneValue(best > 0.0f ? Distance(best) : std::string(flow_config::kNoBestPlaceholder)));
}

void RunController::BeginLevel() {
  SetHudState(kHudRunning);
  GameFlowManager* flow = GameFlowManager::Instance();
  const std::string levelName = flow ? flow->CurrentLevelName : std::string();
  if (!SceneA() && !SceneB()) {
    if (Camera* main = Camera::main()) {
      // The runner's countdown reads the easer on the camera: an easer already there is the one that flies.
      auto* easer = main->GetComponent<CameraFovEaser>();
      if (!easer) easer = main->gameObject()->AddComponent<CameraFovEaser>();
      if (levelName == flow_config::kLongIntroLevel)
        easer->SetTarget(5.0f, 1000.0f, 50.0f);
      else
        easer->SetTarget(2.0f, 30.0f, 10.0f);
    }
    // StartCountdown reads the easer's Duration once, at this call, so the easer must already be
    // on the camera and have its target.
    if (Craft && Craft->Runner) Craft->Runner->StartCountdown();
  }

  if (GameObject* root = levelName.empty() ? nullptr : GameObject::Find(levelName)) {
    for (LevelStartBehaviour* b : root->GetComponentsInChildren<LevelStartBehaviour>(true))
      if (!b->enabled()) b->setEnabled(true);
    if (auto* fog = root->GetComponentInChildren<FogSettings>(true)) fog->Apply();
    for (FogBlendZone* zone : root->GetComponentsInChildren<FogBlendZone>(true)) zone->Snapshot();
  }

  const LevelDefinition* level = Level();
  const bool distance = IsDistanceLevel();
  const bool objective = IsObjectiveLevel();
  if (!SceneB()) {
    // UpdateRunHud later reads this active flag to choose between the distance and the objective
    // texts, so it must match the level before the first HUD update.
    if (DistanceText) DistanceText->gameObject()->SetActive(distance);
    if (BestText) BestText->setEnabled(distance);
    if (ObjectiveText)
      if (Transform* parent = ObjectiveText->transform()->parent())
        parent->gameObject()->SetActive(!distance);
    // KindRenderer and KindObject exclude each other: kItemObjectiveB shows the object, and every
    // other case shows the renderer.
    const bool kind2 = objective && level && level->Kind == LevelDefinition::kItemObjectiveB;
    if (KindRenderer) KindRenderer->setEnabled(!kind2);
    if (KindObject) KindObject->SetActive(kind2);
  }
  ShowBestDistance();

  if (PlayerProgress* progress = PlayerProgress::Instance()) {
    progress->SetRunsStarted(SaturatingAdd(progress->GetRunsStarted(), 1));
    if (objective) {
      progress->SetDistanceRunsStarted(SaturatingAdd(progress->GetDistanceRunsStarted(), 1));
      StuntPicker* picker = StuntPicker::Instance();
      if (LifeIcons && picker && picker->SelectedItem) LifeIcons->SetCount(picker->SelectedItem->statB);
    }
  }
  // A level flagged both as distance and as objective counts as an objective here and gets no
  // milestones.
  if (distance && !objective) LoadMilestones();
}

void RunController::LoadMilestones() {
  GameCenterService* service = GameCenterService::Instance();
  GameFlowManager* flow = GameFlowManager::Instance();
  if (!service || !service->IsAuthenticated || !flow) return;
  const LeaderboardEntry* entry = service->GetLeaderboardEntry(flow->CurrentLevelName);
  // An early return leaves Milestones as they were. A rank below 1 gives nothing to compare with,
  // and a single score leaves no rival to pass.
  if (!entry || entry->GetPlayerRank() < 1 || entry->GetScores().size() < 2) return;
  std::vector<ScoreMilestone> list;
  // Keeps the scores ranked ahead of the player: at rank 4, ranks 1 to 3 become milestones. Their
  // order is that of the entry, and UpdateDistanceHud announces the first passed one in that
  // order.
  for (const LeaderboardScore& score : entry->GetScores())
    if (score.Rank < entry->GetPlayerRank()) list.push_back(ScoreMilestone{score.Value, score.PlayerName});
  Milestones = std::move(list);
}

}  // namespace trackway
