/*
 * Draws one level's marker from the level's saved record and turns presses on it into
 * highlighting, opening, playing or a leaderboard. Setup binds the level and derives its labels,
 * meter and plate, and Refresh repeats it with the stored index and position. Setup raises
 * readyToOpen when a locked distance level can be opened, and the next Select acts on it and
 * clears it. Selecting checks the selected flag first, because the same call highlights a fresh
 * node but starts one already highlighted. The paid total and the unlocking belong to the
 * LevelMapMenu found among the parents.
 */
#include "ui/map/level_map_node.h"

#include <fmt/format.h>

#include <algorithm>

#include "flow/device_settings.h"
#include "flow/run/level_database.h"
#include "flow/run/run_stats.h"
#include "flow/screens/game_flow_manager.h"
#include "flow/screens/scene_transition.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/core/application.h"
#include "platform/core/fields.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/l10n/text_case.h"
#include "platform/math/random.h"
#include "platform/physics/collider.h"
#include "platform/ui/text_mesh.h"
#include "progress/game_center_service.h"
#include "track/scenery/fixed_step_rotator.h"
#include "track/visuals/renderer_blink.h"
#include "ui/hud/tutorial_trigger.h"
#include "ui/map/level_map_menu.h"
#include "ui/results/level_completion.h"
#include "ui/text/localized_text_manager.h"
#include "ui/ui_config.h"

namespace trackway {

namespace cfg = ui_config::map;

namespace {

void SetActive(GameObject* object, bool active) {
  if (object) object->SetActive(active);
}

void SetLocalised(TextMesh* target, const char* key) {
  if (LocalizedTextManager* texts = LocalizedTextManager::Instance(); texts && target)
    texts->SetText(target, key);
}

}  // namespace

void LevelMapNode::Reflect(Fields& f) {
  Super::Reflect(f);
  f("pivot", pivot);
  f("animator", animator);
  f("nameLabel", nameLabel);
  f("bestLabel", bestLabel);
  f("progressMeter", progressMeter);
  f("unlockSound", unlockSound);
  f("selectSound", selectSound);
  f("deselectSound", deselectSound);
  f("playSound", playSound);
  f("decoration", decoration);
  f("awardLabel", awardLabel);
  f("requirementPlate", requirementPlate);
  f("requirementLabel", requirementLabel);
  f("rankBadge", rankBadge);
  f("rankLabel", rankLabel);
  f("unlockEffect", unlockEffect);
  f("leaderboardButton", leaderboardButton);
  f("lockedHint", lockedHint);
}

// A missing level or record counts as locked.
bool LevelMapNode::Unlocked() const { return level && level->Record && level->Record->Unlocked; }

void LevelMapNode::PlayState(const char* state) {
  if (animator) animator->Play(state, -1, 0.0f);
}

void LevelMapNode::SetMeter(float value) {
  meterValue = value;
  if (progressMeter) progressMeter->SetValue(value);
}

std::string LevelMapNode::DisplayNameUpper() const {
  return level ? UpperCase(level->DisplayName, "") : std::string();
}

// Until this has run rankAnimator is not looked up and the rank animations are skipped. The award
// badge is the parent of awardLabel and is hidden here, so ShowAwards has to come later or its
// badge disappears again.
void LevelMapNode::Start() {
  const Quaternion turn = Quaternion::Euler(kPivotPitch, kPivotYaw, 0.0f);
  if (pivot) pivot->setRotation(turn);
  Transform* awardBadge = awardLabel ? awardLabel->transform()->parent() : nullptr;
  if (awardBadge) awardBadge->setRotation(turn);
  if (rankBadge) {
    rankBadge->transform()->setRotation(turn);
    rankAnimator = rankBadge->GetComponent<Animator>();
  }
  if (awardBadge) awardBadge->gameObject()->SetActive(false);
}

void LevelMapNode::OnDisable() {
  SetActive(unlockEffect.get(), false);
  spinner_.Cancel();
}

void LevelMapNode::OnDestroy() { SetActive(decoration.get(), false); }

void LevelMapNode::Setup(const LevelPtr& boundLevel, int pathIndex, float x, float y, float z) {
  index = pathIndex;
  position = Vector3(x, y, z);
  level = boundLevel;
  // Index, position and level are stored before this test, so Refresh can repeat the call; without
  // a record the marker's look stays as it was.
  if (!level || !level->Record) return;
  const LevelProgressRecord& record = *level->Record;
  const bool unlocked = record.Unlocked;
  PlayState(unlocked ? (selected ? cfg::kNodeHighlighted : cfg::kNodeUnlocked) : cfg::kNodeLocked);

  if (Application::isPlaying()) {
    SetLocalised(nameLabel.get(), cfg::kNodeLockedNameKey);
    if (unlocked && nameLabel)
      nameLabel->setText(fmt::format(fmt::runtime(cfg::kNodeNameFormat), DisplayNameUpper()));
    DeviceSettings* device = DeviceSettings::Instance();
    // The chance is rolled anew on each setup, so a refresh may change the decoration of an
    // unlocked level; a locked one has it off. With AltMaterials on, the decoration is left
    // untouched.
    if (!(device && device->AltMaterials()) && decoration)
      decoration->SetActive(unlocked && Random::Range(0.0f, 1.0f) <= cfg::kDecorationChance);
  }

  // An ordinary level ends in this branch: the plate, the requirement and readyToOpen below
  // concern distance levels only.
  if (!level->DistanceLevel) {
    if (record.BestCount > 0.0f) {
      if (bestLabel)
        bestLabel->setText(
            fmt::format(fmt::runtime(cfg::kNodeCountFormat), record.BestCount, record.BestTarget));
      SetMeter(CountFraction(record));
    } else {
      if (bestLabel) bestLabel->setText("");
      SetMeter(0.0f);
    }
    return;
  }

  if (record.BestDistance > 0.0f) {
    if (bestLabel) {
      const std::string distance = fmt::format(fmt::runtime(cfg::kNodeDistanceFormat), record.BestDistance);
      bestLabel->setText(fmt::format(fmt::runtime(cfg::kNodeNameFormat), distance));
    }
    SetMeter(record.BestDistance / cfg::kMeterDistance);
    if (selected) ShowRankBadge();
  } else {
    if (bestLabel) bestLabel->setText("");
    SetMeter(0.0f);
  }
  LevelDatabase* levels = LevelDatabase::Instance();
  const LevelPtr next = levels ? levels->NextLevelInGroup(level->Name, level->Kind) : nullptr;
  GameObject* requirementObject = requirementLabel ? requirementLabel->gameObject() : nullptr;
  if (unlocked) {
    // The last level of a group has no next one, which counts as not locked and hides the plate.
    const bool nextLocked = next && next->Record && !next->Record->Unlocked;
    SetActive(requirementPlate.get(), nextLocked);
    SetActive(requirementObject, false);
    return;
  }
  LevelMapMenu* menu = GetComponentInParent<LevelMapMenu>();
  if (!menu) return;
  const int paid = menu->paidTotal;
  // With a cost of 300 and 120 paid, 180 remain; with 350 paid the result is -50, which also
  // counts as covered.
  remaining = level->UnlockCost - paid;
  const bool playable = levels && levels->IsPlayable(level->Name);
  SetActive(requirementPlate.get(), true);
  if (playable && remaining <= 0) {
    SetLocalised(requirementLabel.get(), cfg::kNodeReadyKey);
    PlayState(cfg::kNodeReady);
    readyToOpen = true;
    return;
  }
  // Covered but not yet playable (the level before it is not done): the paid share, full.
  SetActive(requirementObject, true);
  // The minimum keeps the share from passing the cost: 350 paid toward 300 is shown as 300.
  if (requirementLabel)
    requirementLabel->setText(fmt::format(fmt::runtime(cfg::kNodeRequirementFormat),
                                          std::min(level->UnlockCost, paid), level->UnlockCost));
  if (playable && requirementObject)
    if (Collider* collider = requirementObject->GetComponent<Collider>()) collider->setEnabled(true);
}

void LevelMapNode::ShowRankBadge() {
  UpdateRank();
  SetActive(rankBadge.get(), true);
  if (rankAnimator) rankAnimator->Play(cfg::kRankShow, -1, 0.0f);
}

void LevelMapNode::Select(bool value) {
  const bool distance = level && level->DistanceLevel;
  if (value) {
    if (selected) {
      // A repeated selection: an active leaderboard button comes first, then the hint for a locked
      // ordinary level, and otherwise the level starts. The selected flag stays set on this path.
      if (leaderboardButton && leaderboardButton->activeSelf()) {
        ShowLeaderboard();
      } else if (!distance && !Unlocked()) {
        LevelMapMenu* menu = GetComponentInParent<LevelMapMenu>();
        if (menu && lockedHint) menu->ShowLockedHint(this, lockedHint.get());
      } else {
        Play(true);
      }
      return;
    }
    if (readyToOpen) {
      // The menu opens the group's first locked level, not this node by name. It runs before the
      // highlight below, so a state played during the unlock is replaced by the highlighted one.
      if (LevelMapMenu* menu = GetComponentInParent<LevelMapMenu>()) menu->UnlockFirstLockedLevel();
      SetActive(requirementPlate.get(), true);
      if (unlockEffect) {
        unlockEffect->SetActive(true);
        // Drops a timer still pending from an earlier unlock, which would otherwise cut the new
        // effect short.
        CancelInvoke("LevelMapNode.effect");
        Invoke(
            "LevelMapNode.effect", [this] { SetActive(unlockEffect.get(), false); },
            cfg::kUnlockEffectSeconds);
      }
    }
    if (nameLabel)
      nameLabel->setText(fmt::format(fmt::runtime(cfg::kNodeIndexFormat), index, DisplayNameUpper()));
    PlayState(cfg::kNodeHighlighted);
    if (selectSound) selectSound->Play();
    if (distance) ShowRankBadge();
  } else {
    if (nameLabel) nameLabel->setText(fmt::format(fmt::runtime(cfg::kNodeNameFormat), DisplayNameUpper()));
    PlayState(cfg::kNodeDeselected);
    if (deselectSound) deselectSound->Play();
    if (distance) {
      if (rankAnimator) rankAnimator->Play(cfg::kRankHide, -1, 0.0f);
      if (rankBadge)
        if (auto* rotator = rankBadge->GetComponentInChildren<FixedStepRotator>(true))
          rotator->Step = Vector3::zero();
      SetActive(leaderboardButton.get(), false);
    }
  }
  // Written last, so a Setup triggered by the unlock above still sees the node as unselected and
  // does not show the rank badge early.
  selected = value;
  // Both selecting and deselecting use up the ready state; within this class only another Setup
  // raises it again.
  if (distance) {
    if (requirementLabel) requirementLabel->gameObject()->SetActive(false);
    readyToOpen = false;
  }
}

void LevelMapNode::ShowLeaderboard() {
  if (GameCenterService* service = GameCenterService::Instance(); service && level)
    service->ShowLeaderboard(level->Name);
  if (rankAnimator) rankAnimator->Play(cfg::kRankOpen, -1, 0.0f);
  if (playSound) playSound->Play();
  spinner_.Start(*this, kSpinnerSeconds);
}

// The start animation and sound come first and are not undone when LoadLevel declines.
void LevelMapNode::Play(bool withSound) {
  PlayState(cfg::kNodeStart);
  if (withSound && playSound) playSound->Play();
  LoadLevel();
}

void LevelMapNode::LoadLevel() {
  LevelDatabase* levels = LevelDatabase::Instance();
  // Presses during a load or an active transition are dropped, so a second level cannot be picked
  // on top of the first.
  if (!levels || !level || levels->IsLoading()) return;
  if (SceneTransition* transition = SceneTransition::Instance(); transition && transition->IsActive) return;
  levels->SelectLevel(level->Name);
}

void LevelMapNode::UpdateRank() {
  GameCenterService* service = GameCenterService::Instance();
  // Zero stands for no rank, so a missing service or level gives the placeholder.
  const int rank = service && level ? service->GetPlayerRank(level->Name) : 0;
  if (!rankLabel) return;
  rankLabel->setText(rank > 0 ? fmt::format(fmt::runtime(ui_config::kRankFormat), rank)
                              : std::string(ui_config::kRankPlaceholder));
}

void LevelMapNode::ShowAwards() {
  RunStats* stats = RunStats::Instance();
  GameFlowManager* flow = GameFlowManager::Instance();
  const int count = stats ? stats->ExtraValue() : 0;
  if (count < 1 || !flow || !level || level->Name != flow->CurrentLevelName) return;
  if (awardLabel) {
    awardLabel->setText(fmt::format(fmt::runtime(cfg::kNodeAwardFormat), count));
    if (Transform* badge = awardLabel->transform()->parent()) {
      badge->gameObject()->SetActive(true);
      if (auto* badgeAnimator = badge->GetComponent<Animator>())
        badgeAnimator->Play(cfg::kAwardShow, -1, 0.0f);
    }
  }
  // Resets the node without Select(false), which would play the deselect sound and hide the rank
  // badge. The next selection then highlights it instead of starting the level.
  selected = false;
  if (nameLabel) nameLabel->setText(fmt::format(fmt::runtime(cfg::kNodeNameFormat), DisplayNameUpper()));
  PlayState(cfg::kNodeDeselected);
}

void LevelMapNode::PlayUnlock() {
  PlayState(cfg::kNodeUnlocked);
  if (unlockSound) unlockSound->Play();
}

bool LevelMapNode::OnMessage(const std::string& name, const std::any& arg) {
  if (name == "ShowLeaderboard") {
    ShowLeaderboard();
  } else if (name == "Select") {
    // The pointer form of any_cast gives null instead of throwing when the argument is not a bool,
    // so a message without one selects.
    const bool* value = std::any_cast<bool>(&arg);
    Select(value ? *value : true);
  } else {
    return Super::OnMessage(name, arg);
  }
  return true;
}

}  // namespace trackway
