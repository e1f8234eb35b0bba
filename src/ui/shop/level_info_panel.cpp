/*
 * Shows one entry of the level list at a time, the one at levelIndex, and lets the player unlock
 * it, play it or look up its rank. Next and Previous move the index, and Refresh then redraws the
 * panel from the entry, its level definition and that definition's progress record. A purchase
 * sets the record's unlocked flag and switches only the parts that differ between locked and
 * unlocked. Scene events reach these methods by name through OnMessage. Most widget references are
 * tested before use, so a panel without some of them still works.
 */
#include "ui/shop/level_info_panel.h"

#include <fmt/format.h>

#include "flow/run/level_database.h"
#include "flow/screens/scene_transition.h"
#include "progress/cloud_progress_sync.h"
#include "progress/game_center_service.h"
#include "ui/hud/tutorial_trigger.h"
#include "ui/map/credit_payment.h"
#include "ui/results/objective_keys.h"
#include "ui/shop/carousel_base.h"
#include "ui/text/localized_text_manager.h"
#include "ui/ui_config.h"

namespace trackway {

namespace {

std::string Value(int v) { return fmt::format(fmt::runtime(ui_config::kValueFormat), v); }

// Switches the text's parent object, so whatever else sits under that parent appears and goes with
// the text. A null text or one without a parent is skipped.
void SetParentActive(Text* text, bool active) {
  Transform* parent = text ? text->transform()->parent() : nullptr;
  if (parent) parent->gameObject()->SetActive(active);
}

}  // namespace

// The pointer leads into the levels vector, so it holds only until that vector changes. A negative
// index, one past the end or an empty list gives null.
const LevelInfoPanel::Entry* LevelInfoPanel::Current() const {
  return levelIndex >= 0 && levelIndex < static_cast<int>(levels.size())
             ? &levels[static_cast<size_t>(levelIndex)]
             : nullptr;
}

// A definition made here is not stored by the panel: two calls for a name the database lacks give
// two separate objects, each with its own record.
std::shared_ptr<LevelDefinition> LevelInfoPanel::LevelOf(const Entry& entry) const {
  LevelDatabase* database = LevelDatabase::Instance();
  if (auto found = database ? database->FindLevel(entry.levelName) : nullptr) return found;
  auto made = std::make_shared<LevelDefinition>();
  made->Name = entry.levelName;
  made->Record = LevelDatabase::NewProgressRecord(*made, false);
  return made;
}

void LevelInfoPanel::Awake() {
  // The entries are read as const, so a negative price stays in the list and Locked meets the same
  // value later.
  for (const Entry& entry : levels) RefuseNegativePrice(entry.price, entry.levelName);
}

// Price 0 is open whatever the record says. Any other price needs a record with Unlocked set, so a
// level priced 500 with no record counts as locked.
bool LevelInfoPanel::Locked(const Entry& entry, const LevelDefinition& level) const {
  // A refused (negative) price keeps the level locked: it is neither free nor for sale.
  return entry.price != 0 && !(level.Record && level.Record->Unlocked);
}

// With three entries last is 2: index 0 leaves only next usable, index 1 both, index 2 only
// previous. With a single entry, or none, index 0 turns both off.
void LevelInfoPanel::UpdateArrows() {
  const int last = static_cast<int>(levels.size()) - 1;
  // EnableButton is called only for a button that is off, so redrawing does not enable one that is
  // already on.
  auto enableIfNeeded = [](Selectable* button) {
    if (button && !button->interactable()) CarouselBase::EnableButton(button);
  };
  if (levelIndex <= 0) {
    if (previousButton) previousButton->setInteractable(false);
    if (last > 0)
      enableIfNeeded(nextButton.get());
    else if (nextButton)
      nextButton->setInteractable(false);
    return;
  }
  if (levelIndex >= last) {
    if (nextButton) nextButton->setInteractable(false);
  } else {
    enableIfNeeded(nextButton.get());
  }
  enableIfNeeded(previousButton.get());
}

void LevelInfoPanel::Refresh() {
  // Comes before the entry check, so the arrows are also set when there is no entry to show.
  UpdateArrows();
  const Entry* entry = Current();
  if (!entry) return;
  const std::shared_ptr<LevelDefinition> level = LevelOf(*entry);
  const LevelProgressRecord* record = level->Record.get();
  if (targetText) targetText->setText(Value(LevelDatabase::Target(level.get())));
  // Stages are stored from 0 and shown from 1: a stored 2 appears as 3, and a missing record as 1.
  if (stageText)
    stageText->setText(fmt::format(fmt::runtime(ui_config::kStageFormat), (record ? record->Stage : 0) + 1));
  if (levelImage) levelImage->setSprite(entry->sprite.get());
  const ObjectiveKey key = ObjectiveKeyOf(level->Kind);
  // The objective kind decides which best value is read, and it is rounded down, so 12.9 shows as
  // 12. Without a record, or with a kind that uses neither value, 0 stays.
  int best = 0;
  if (record && key.best == ObjectiveKey::kBestCount) best = Mathf::FloorToInt(record->BestCount);
  if (record && key.best == ObjectiveKey::kBestDistance) best = Mathf::FloorToInt(record->BestDistance);
  if (nameText) nameText->setText(entry->levelName);
  if (LocalizedTextManager* texts = LocalizedTextManager::Instance(); texts && bestLabel)
    texts->SetText(bestLabel.get(), key.labelKey);
  if (bestText) bestText->setText(Value(best));
  // The locked branch returns before RefreshRank, so no rank is asked for; ShowUnlocked(false)
  // hides the rank's parent anyway.
  if (Locked(*entry, *level)) {
    if (stateAnimator) stateAnimator->Play(ui_config::kInfoLockedState, -1, 0.0f);
    if (playObject) playObject->SetActive(false);
    if (priceLabel) priceLabel->Show(true, entry->price);
    ShowUnlocked(false);
    return;
  }
  RefreshRank();
  if (stateAnimator) stateAnimator->Play(ui_config::kInfoUnlockedState, -1, 0.0f);
  if (playObject) playObject->SetActive(true);
  if (priceLabel) priceLabel->Show(false, 0);
  ShowUnlocked(true);
}

// Covers the locked marker, the buy button and the figures' parents. The price label, play object
// and animator state are left to the callers, which must set them to match.
void LevelInfoPanel::ShowUnlocked(bool unlocked) {
  if (lockedObject) lockedObject->SetActive(!unlocked);
  if (buyButton) buyButton->setInteractable(!unlocked);
  SetParentActive(rankText.get(), unlocked);
  SetParentActive(bestText.get(), unlocked);
  SetParentActive(targetText.get(), unlocked);
}

void LevelInfoPanel::RefreshRank() {
  const Entry* entry = Current();
  GameCenterService* service = GameCenterService::Instance();
  // A missing service or entry counts as rank 0, and a rank below 1 is shown as the placeholder.
  const int rank = service && entry ? service->GetPlayerRank(entry->levelName) : 0;
  if (rankText)
    rankText->setText(rank > 0 ? fmt::format(fmt::runtime(ui_config::kRankFormat), rank)
                               : std::string(ui_config::kRankPlaceholder));
}

void LevelInfoPanel::Next() {
  // At the last entry the index stays where it is, but the redraw and the sound still happen.
  if (levelIndex < static_cast<int>(levels.size()) - 1) ++levelIndex;
  Refresh();
  if (moveSound) moveSound->Play();
}

void LevelInfoPanel::Previous() {
  // Stops at index 0 in the same way as Next stops at the end.
  if (levelIndex > 0) --levelIndex;
  Refresh();
  if (moveSound) moveSound->Play();
}

void LevelInfoPanel::Buy() {
  const Entry* entry = Current();
  if (!entry) return;
  const std::shared_ptr<LevelDefinition> level = LevelOf(*entry);
  if (!Locked(*entry, *level)) return;
  // Handed to BuyWithCredits as the step that grants the level. It captures the locals by
  // reference, so it must run before Buy returns.
  const auto unlock = [&] {
    // Set before saving because the record itself is what gets saved. If the save throws, the flag
    // is taken back and the exception passed on, so memory does not show an unlock that failed to
    // save.
    level->Record->Unlocked = true;
    try {
      if (LevelDatabase* database = LevelDatabase::Instance())
        database->SaveObjectiveRecord(entry->levelName, level->Record);
    } catch (...) {
      level->Record->Unlocked = false;
      throw;
    }
  };
  if (!BuyWithCredits(entry->price, entry->levelName, notEnoughCreditsHint.get(), unlock)) return;
  // The view is switched by hand because Refresh would play the plain unlocked state instead of
  // the one for a fresh unlock.
  if (priceLabel) priceLabel->Show(false, 0);
  ShowUnlocked(true);
  if (playObject) playObject->SetActive(true);
  if (stateAnimator) stateAnimator->Play(ui_config::kInfoUnlockNowState, -1, 0.0f);
  // Comes last, when the unlock is already in the record.
  if (CloudProgressSync* cloud = CloudProgressSync::Instance()) cloud->Push();
}

void LevelInfoPanel::Play() {
  LevelDatabase* database = LevelDatabase::Instance();
  SceneTransition* transition = SceneTransition::Instance();
  const Entry* entry = Current();
  // A request during a load or an active transition is dropped, so a second press does not start
  // another load. The sound comes after this check and is not heard for a dropped request.
  if (!database || !entry || database->IsLoading() || (transition && transition->IsActive)) return;
  if (playSound) playSound->Play();
  database->LoadLevelByName(entry->levelName);
}

void LevelInfoPanel::ShowLeaderboard() {
  const Entry* entry = Current();
  if (GameCenterService* service = GameCenterService::Instance(); service && entry)
    service->ShowLeaderboard(entry->levelName);
  // Runs for its set time whether or not there was a service to ask.
  spinner_.Start(*this, kSpinnerSeconds);
}

// The spinner wait is started on this component, so it is ended when the component is disabled.
void LevelInfoPanel::OnDisable() { spinner_.Cancel(); }

bool LevelInfoPanel::OnMessage(const std::string& name, const std::any& arg) {
  if (name == "Next")
    Next();
  else if (name == "Previous")
    Previous();
  else if (name == "Buy")
    Buy();
  else if (name == "Play")
    Play();
  else if (name == "ShowLeaderboard")
    ShowLeaderboard();
  else if (name == "Refresh")
    Refresh();
  else
    return Super::OnMessage(name, arg);
  return true;
}

void LevelInfoPanel::Reflect(Fields& f) {
  Super::Reflect(f);
  f("levels", levels);
  f("nameText", nameText);
  f("rankText", rankText);
  f("bestText", bestText);
  f("targetText", targetText);
  f("stageText", stageText);
  f("bestLabel", bestLabel);
  f("levelImage", levelImage);
  f("lockedObject", lockedObject);
  f("buyButton", buyButton);
  f("priceLabel", priceLabel);
  f("playObject", playObject);
  f("playSound", playSound);
  f("stateAnimator", stateAnimator);
  f("notEnoughCreditsHint", notEnoughCreditsHint);
  f("moveSound", moveSound);
  f("previousButton", previousButton);
  f("nextButton", nextButton);
  f("levelIndex", levelIndex);
}

}  // namespace trackway
