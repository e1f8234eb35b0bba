/*
 * Runs the level map: Start gathers the items and totals what was paid for them, Open lays out the
 * nodes and focuses the current level, and Update turns a press into a pick. A pick leads to a
 * level node, a price tag or a lock display, and choosing one closes or deselects the others. The
 * camera is steered through shared state: selecting or closing a tag sets targets and timers, and
 * FixedUpdate moves the camera by them. Purchases and unlocks end in RecountItems, which redraws
 * the tags and reports the completion percentage.
 */
#include "ui/map/level_map_menu.h"

#include <fmt/format.h>

#include "flow/audio/audio_manager.h"
#include "flow/device_settings.h"
#include "flow/run/level_database.h"
#include "flow/screens/game_flow_manager.h"
#include "platform/core/fields.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/input/input.h"
#include "platform/l10n/language_manager.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/raycast_hit.h"
#include "platform/render/camera.h"
#include "platform/storage/player_prefs.h"
#include "platform/ui/text.h"
#include "progress/cloud_progress_sync.h"
#include "progress/player_progress.h"
#include "ui/hud/tutorial_trigger.h"
#include "ui/map/level_lock_display.h"
#include "ui/map/level_map_node.h"
#include "ui/map/level_path_builder.h"
#include "ui/map/map_hints.h"
#include "ui/map/map_markers.h"
#include "ui/map/map_scroller.h"
#include "ui/map/price_tag.h"
#include "ui/map/timed_pickup.h"
#include "ui/map/unlock_info_popup.h"
#include "ui/map/unlockable_map_item.h"
#include "ui/results/level_completion.h"
#include "ui/shop/secondary_item_carousel.h"
#include "ui/text/localized_text_manager.h"
#include "ui/ui_config.h"

namespace trackway {

namespace cfg = ui_config::map;

namespace {

int HeldCoins() {
  PlayerProgress* progress = PlayerProgress::Instance();
  return progress ? progress->GetCoins() : 0;
}

// The marker under a price tag (inactive ones included).
GameObject* MarkerOf(PriceTag* tag) {
  auto* marker = tag ? tag->GetComponentInChildren<LevelMapDataComponent>(true) : nullptr;
  return marker ? marker->gameObject() : nullptr;
}

// Leaves the item untouched when it has no tag. The marker is switched separately from the tag, so
// a tag can show without it.
void ShowTag(UnlockableMapItem& item, bool tagShown, bool markerShown) {
  PriceTag* tag = item.PriceTagOf();
  if (!tag) return;
  tag->gameObject()->SetActive(tagShown);
  if (GameObject* marker = MarkerOf(tag)) marker->SetActive(markerShown);
}

}  // namespace

void LevelMapMenu::Reflect(Fields& f) {
  Super::Reflect(f);
  f("viewCamera", viewCamera);
  f("pickCamera", pickCamera);
  f("pickLayers", pickLayers);
  f("infoPopup", infoPopup);
  f("itemCarousel", itemCarousel);
  f("paidLabel", paidLabel);
  f("scroller", scroller);
  f("bigSpendHint", bigSpendHint);
  f("shortOfCoinsHint", shortOfCoinsHint);
  f("cheapItemHint", cheapItemHint);
  f("blocker", blocker);
  f("pathBuilder", pathBuilder);
  f("optionComponent", optionComponent);
}

int LevelMapMenu::Group() const { return pathBuilder ? pathBuilder->group : 0; }

bool LevelMapMenu::IsPointerOverUi() { return MapScroller::IsPointerOverUi(); }

// Without a record a level counts as not complete. Distance levels are judged by best distance
// alone, and the special one by its own threshold; the others need a large enough share of their
// count.
bool LevelMapMenu::IsLevelComplete(const LevelDefinition& level) {
  if (!level.Record) return false;
  const LevelProgressRecord& record = *level.Record;
  if (level.DistanceLevel) {
    if (level.Name == ui_config::kSpecialDistanceLevel)
      return record.BestDistance >= ui_config::kSpecialDistanceThreshold;
    return record.BestDistance / kCompleteDistance > kDistanceShare;
  }
  return CountFraction(record) >= kCompleteShare;
}

void LevelMapMenu::Start() {
  // The resting position is taken before anything moves the camera; FocusCamera offsets from it
  // and FixedUpdate returns to it.
  if (viewCamera) cameraHome = viewCamera->transform()->localPosition();
  items.clear();
  for (UnlockableMapItem* item : GetComponentsInChildren<UnlockableMapItem>()) {
    // Each item knows its price, key and saved state before it is counted or matched.
    item->Initialise();
    items.push_back(item);
  }
  // Pending cloud unlocks are applied after every item is initialised and before the totals below,
  // so that items unlocked by them are counted at full price.
  if (gameObject()->name() == ui_config::kSyncedLevelMapName)
    if (CloudProgressSync* cloud = CloudProgressSync::Instance())
      cloud->ApplyPendingFlags(CloudProgressSync::MapItemList(items.begin(), items.end()));
  unlockedCount = 0;
  paidTotal = 0;
  for (const Ref<UnlockableMapItem>& item : items) {
    if (!item) continue;
    if (item->unlocked) {
      paidTotal += item->fullPrice;
      ++unlockedCount;
    } else {
      // An item with a full price of 100 and 40 left adds 60. The lower bound of zero keeps a
      // price above the full one from reducing the total.
      paidTotal += std::max(item->fullPrice - item->price, 0);
    }
  }
  // Has to follow the totals, since the markers depend on paidTotal.
  RecountItems();
  RefreshPaidLabel();
  DeviceSettings* device = DeviceSettings::Instance();
  if (optionComponent) optionComponent->setEnabled(device && device->OptionA());
  if (pickCamera) pickCamera->setEnabled(false);
  if (LanguageManager::HasInstance())
    languageChanged_ =
        LanguageManager::Instance()->OnChangeLanguage().Subscribe([this] { OnLanguageChanged(); });
}

void LevelMapMenu::OnLanguageChanged() {
  if (pathBuilder) pathBuilder->SetupAllNodes();
  RefreshPaidLabel();
}

void LevelMapMenu::RefreshPaidLabel() {
  if (!paidLabel) return;
  // The manager writes first and the formatted text replaces its result, so the label ends up
  // showing the total as well.
  if (LocalizedTextManager* texts = LocalizedTextManager::Instance())
    texts->SetText(paidLabel.get(), cfg::kPaidLabelKey);
  paidLabel->setText(fmt::format(fmt::runtime(cfg::kPaidLabelFormat),
                                 LocalizedTextManager::TextFor(cfg::kPaidLabelKey), paidTotal));
}

// Hiding the map runs through here too: it switches picking off, but still resets the time scale,
// sets the nodes up and unlocks a level that has become due. Only the focusing needs both flags.
void LevelMapMenu::Open(bool show, bool selectCurrent) {
  if (pickCamera) pickCamera->setEnabled(show);
  Time::setTimeScale(1.0f);
  if (pathBuilder) {
    pathBuilder->SetupAllNodes();
    UnlockNextIfComplete();
  }
  if (show && selectCurrent && pathBuilder) {
    // With no current level yet, the first level of the group stands in. The scroll position is
    // taken over only if that level has a node.
    if (!pathBuilder->currentLevel)
      if (LevelDatabase* levels = LevelDatabase::Instance()) {
        const std::string first = levels->FirstLevelNameOfGroup(pathBuilder->group);
        pathBuilder->currentLevel = levels->FindLevel(first);
        if (LevelMapNode* node = FindNode(first)) pathBuilder->selectedPosition = node->position;
      }
    const LevelPtr& current = pathBuilder->currentLevel;
    if (LevelMapNode* node = current ? FindNode(current->Name) : nullptr) {
      selectedNode = focusedNode = node;
      // An already highlighted node stays so: selecting it again would start its level.
      if (!node->selected) node->Select(true);
      if (scroller) scroller->MoveTo(pathBuilder->selectedPosition, kFocusSeconds);
    }
  }
  GameFlowManager* flow = GameFlowManager::Instance();
  if (flow && !flow->CurrentLevelName.empty() && selectedNode) selectedNode->ShowAwards();
  RefreshPaidLabel();
}

void LevelMapMenu::Back() {
  DeselectNode();
  ClosePriceTag();
  if (scroller) scroller->ReturnToStart(0.0f);
}

void LevelMapMenu::UnlockNextIfComplete() {
  LevelDatabase* levels = LevelDatabase::Instance();
  if (!levels || !pathBuilder) return;
  // The first level of the whole database is the fallback while no level of the group is unlocked.
  // Otherwise the loop leaves the last unlocked one: with the first three unlocked, last is the
  // third.
  LevelPtr last = levels->Levels.empty() ? nullptr : levels->Levels.front();
  for (const LevelPtr& level : levels->LevelsOfGroup(pathBuilder->group))
    if (level && level->Record && level->Record->Unlocked) last = level;
  if (last && levels->NextLevelInGroup(last->Name, pathBuilder->group) && IsLevelComplete(*last)) {
    pathBuilder->UpdateScrollLimit();
    UnlockNextLevel(last);
  }
  // Runs whether or not a level was unlocked, so the tags follow the present balance each time the
  // map opens.
  if (!items.empty()) RecountItems();
}

void LevelMapMenu::UnlockNextLevel(const LevelPtr& level) {
  LevelDatabase* levels = LevelDatabase::Instance();
  if (!levels || !level || !pathBuilder) return;
  const LevelPtr next = levels->NextLevelInGroup(level->Name, pathBuilder->group);
  // A distance level is not unlocked by completing the level before it; the current level and the
  // scroll position then stay as they are.
  if (!next || next->DistanceLevel) return;
  levels->UnlockNextLevel(level->Name, pathBuilder->group);
  pathBuilder->currentLevel = next;
  pathBuilder->SetupAllNodes();
  if (pathBuilder->SelectNode(next) && scroller)
    scroller->MoveTo(pathBuilder->selectedPosition, kFocusSeconds);
}

// Unlocks without asking whether the level before is complete, and unlike UnlockNextLevel it
// accepts a distance level. With no locked level left it does nothing.
void LevelMapMenu::UnlockFirstLockedLevel() {
  LevelDatabase* levels = LevelDatabase::Instance();
  if (!levels || !pathBuilder) return;
  const LevelPtr level = levels->FirstLockedLevelOfGroup(pathBuilder->group);
  if (!level) return;
  levels->UnlockLevel(level);
  pathBuilder->currentLevel = level;
  pathBuilder->SetupAllNodes();
  if (pathBuilder->SelectNode(level)) {
    if (scroller) scroller->MoveTo(pathBuilder->selectedPosition, kFocusSeconds);
    pathBuilder->UpdateScrollLimit();
  }
}

void LevelMapMenu::Update() {
  if (!pickCamera || !pickCamera->enabled() || !Input::GetMouseButtonDown(0) || IsPointerOverUi()) return;
  if ((infoPopup && infoPopup->open) || (blocker && blocker->activeSelf())) return;
  Pick();
}

// Sorts the hit by precedence: a price tag wins over a node, and a node over a lock display, a
// pickup or a hint. The node and the lock display are also looked for among the parents, as the
// ray may hit a child of theirs; the tag and the trigger must sit on the hit object itself. A
// miss, or a hit on nothing known, clears the node selection and closes the lock display.
void LevelMapMenu::Pick() {
  RaycastHit hit;
  const Ray ray = pickCamera->ScreenPointToRay(Input::mousePosition());
  if (!Physics::Raycast(ray, hit, kPickDistance, pickLayers.value) || !hit.transform()) {
    DeselectNode();
    CloseLockDisplay();
    return;
  }
  GameObject* hitObject = hit.transform()->gameObject();
  LevelLockDisplay* lock = hitObject->GetComponentInParent<LevelLockDisplay>();
  PriceTag* tag = hitObject->GetComponent<PriceTag>();
  LevelMapNode* node = hitObject->GetComponentInParent<LevelMapNode>();
  TutorialTrigger* trigger = hitObject->GetComponent<TutorialTrigger>();
  // A disabled trigger counts as absent, so that a press on its node goes on to select the node.
  if (trigger && !trigger->enabled()) trigger = nullptr;
  if (tag) {
    SelectPriceTag(tag);
    return;
  }
  if (!node) {
    if (lock) {
      ToggleLockDisplay(lock);
    } else if (hit.collider() && hit.collider()->CompareTag(cfg::kPickupTag)) {
      if (TimedPickup* pickup = hitObject->GetComponentInParent<TimedPickup>()) pickup->Collect();
      if (UnlockableMapItem* item = hitObject->GetComponentInParent<UnlockableMapItem>())
        item->PlayUnlockEffect();
    } else if (trigger) {
      ShowMapHint(trigger);
    } else {
      DeselectNode();
      CloseLockDisplay();
    }
    return;
  }
  // Tested before the selection below, so the button opens the leaderboard without selecting or
  // starting the level.
  if (hitObject->name() == cfg::kLeaderboardButtonName) {
    node->ShowLeaderboard();
    return;
  }
  if (trigger) {
    ShowLockedHint(node, trigger);
    return;
  }
  if (selectedNode && selectedNode.get() != node) DeselectNode();
  // A second press on the selected node starts its level through Select, so the path builder must
  // hold that level and position beforehand. On a first press this is skipped.
  if (selectedNode.get() == node && pathBuilder) {
    pathBuilder->currentLevel = node->level;
    pathBuilder->selectedPosition = node->position;
  }
  node->Select(true);
  selectedNode = focusedNode = node;
  ClosePriceTag();
  CloseLockDisplay();
}

// Picks the text by what holds the level back: an unmet requirement of a distance level comes
// first, then a distance level before it whose best distance is too short, and otherwise the
// general text. A previous level without a record counts as distance zero.
void LevelMapMenu::ShowLockedHint(LevelMapNode* node, TutorialTrigger* trigger) {
  if (!node || !trigger || !node->level) return;
  LevelDatabase* levels = LevelDatabase::Instance();
  const LevelPtr prev = levels ? levels->PreviousLevelInGroup(node->level->Name, Group()) : nullptr;
  const char* key = cfg::kLockedHintKey;
  if (node->level->DistanceLevel && node->remaining > 0) {
    key = cfg::kLockedHintRequirementKey;
  } else if (prev && prev->DistanceLevel) {
    const float best = prev->Record ? prev->Record->BestDistance : 0.0f;
    if (best < DistanceThreshold(prev->Name)) key = cfg::kLockedHintDistanceKey;
  }
  trigger->textKey = key;
  ShowMapHint(trigger);
}

void LevelMapMenu::SelectPriceTag(PriceTag* tag) {
  if (tag && !tag->selected) {
    // The old tag is released by hand, not through ClosePriceTag, which would also hide the popup
    // and start the camera's return while the new tag is being focused.
    if (selectedTag && selectedTag.get() != tag) {
      selectedTag->timer = PriceTag::kSettleSeconds;
      selectedTag->selected = false;
    }
    selectedTag = tag;
    FocusCamera(tag->transform()->position());
    tag->SetSelected(true);
    if (infoPopup) infoPopup->Show(true, tag->item.get());
  }
  // These run even when the tag was already selected, so that no node or lock display stays active
  // beside it.
  CloseLockDisplay();
  DeselectNode();
}

void LevelMapMenu::ClosePriceTag() {
  if (!selectedTag || !selectedTag->selected) return;
  selectedTag->timer = PriceTag::kSettleSeconds;
  selectedTag->selected = false;
  if (infoPopup) infoPopup->Show(false, nullptr);
  selectedTag = nullptr;
  cameraReturnTimer = kReturnSeconds;
}

// Viewport height runs from 0 to 1 with 0.5 in the middle: a point at 0.75 moves the target up by
// a quarter of kFocusHeight, and a centred one leaves it at home. Only the height changes.
void LevelMapMenu::FocusCamera(const Vector3& point) {
  if (!viewCamera) return;
  const Vector3 v = viewCamera->WorldToViewportPoint(point);
  cameraTarget = cameraHome;
  cameraTarget.y = cameraHome.y + (v.y - 0.5f) * kFocusHeight;
}

// A selected tag takes precedence over both timers, and the hold over the return. After a purchase
// the camera therefore stays on the item until the hold runs out, and only then does the return
// timer set by ClosePriceTag begin to count.
void LevelMapMenu::FixedUpdate() {
  if (!viewCamera) return;
  const float delta = Time::fixedDeltaTime();
  Transform* camera = viewCamera->transform();
  if (selectedTag) {
    camera->setLocalPosition(Vector3::Lerp(camera->localPosition(), cameraTarget, delta * kCameraRate));
  } else if (cameraHoldTimer > 0.0f) {
    cameraHoldTimer -= delta;
  } else if (cameraReturnTimer > 0.0f) {
    cameraReturnTimer -= delta;
    camera->setLocalPosition(Vector3::Lerp(camera->localPosition(), cameraHome, delta * kCameraRate));
    // The interpolation covers just a part of the remaining way each step, so the last step sets
    // the home position exactly.
    if (cameraReturnTimer <= 0.0f) camera->setLocalPosition(cameraHome);
  }
}

// Buys the item of the selected tag for the price it still has. Returns true only when the
// purchase went through; the nodes and the label are refreshed after a refusal as well, but not
// when no item is selected.
bool LevelMapMenu::BuyWithCoins() {
  UnlockableMapItem* item = selectedTag ? selectedTag->item.get() : nullptr;
  if (!item) return false;
  bool bought = false;
  PlayerProgress* progress = PlayerProgress::Instance();
  if (item->unlocked) {
    // Unlocked meanwhile (by a cloud merge while the tag was open): nothing is charged.
    ClosePriceTag();
  } else if (!progress || HeldCoins() < item->price) {
    ShowMapHint(shortOfCoinsHint.get());
  } else {
    // Copied before the purchase, because the price is still needed afterwards for the hints and
    // the total.
    const int price = item->price;
    // The balance is saved before the unlock pushes the cloud document, which then carries the balance after
    // the purchase; an unlock that cannot be saved gives the coins back and pushes nothing.
    bought =
        progress->Purchase(PlayerProgress::kCoins, price, item->saveKey, [&] { item->Unlock(true, false); });
    if (bought) {
      if (!PlayerPrefs::HasKey(cfg::kCheapItemHintKey) && price <= kCheapItemPrice) {
        ShowMapHint(cheapItemHint.get());
        PlayerPrefs::SetInt(cfg::kCheapItemHintKey, 1);
        PlayerPrefs::Save();
      }
      // This purchase is added by hand, since paidTotal takes it in only below. The stored key
      // makes the hint a one-time matter.
      if (!PlayerPrefs::HasKey(cfg::kBigSpendHintKey) && paidTotal + price >= kBigSpendTotal) {
        ShowMapHint(bigSpendHint.get());
        PlayerPrefs::SetInt(cfg::kBigSpendHintKey, 1);
        PlayerPrefs::Save();
      }
      // Adds just the rest that was paid now: if Start counted 60 of 100 for this item, the
      // remaining 40 complete it.
      paidTotal += price;
      item->price = 0;
      // Needs the new total and the item's unlocked state, so it comes after both.
      RecountItems();
      if (item->kind == UnlockableMapItem::kCarouselKind && itemCarousel) itemCarousel->UnlockNext();
      cameraHoldTimer = kHoldAfterPurchase;
      ClosePriceTag();
    }
  }
  if (pathBuilder) pathBuilder->SetupAllNodes();
  RefreshPaidLabel();
  return bought;
}

// Works in two passes: the first shows the tag of each locked item and finds the starter item by
// its price, the second thins the tags out while nothing is unlocked. If several locked items have
// the starter price, the last one counts.
void LevelMapMenu::RecountItems() {
  int unlocked = 0;
  UnlockableMapItem* starter = nullptr;
  for (const Ref<UnlockableMapItem>& item : items) {
    if (!item) continue;
    if (item->unlocked) {
      ++unlocked;
      continue;
    }
    ShowTag(*item, true, paidTotal < kMarkerPaidTotal);
    if (item->price == kStarterPrice) starter = item.get();
  }
  unlockedCount = unlocked;
  // Until the first unlock the coins decide: below kTagsShownCoins only the starter keeps its tag,
  // and the other markers appear only above kMarkersShownCoins.
  if (unlocked == 0 && !items.empty()) {
    const int coins = HeldCoins();
    for (const Ref<UnlockableMapItem>& item : items) {
      if (!item || item.get() == starter) continue;
      if (coins < kTagsShownCoins)
        ShowTag(*item, false, false);
      else
        ShowTag(*item, true, coins > kMarkersShownCoins);
    }
  }
  // With 3 of 12 unlocked the result is 0.25 times kPercent. An empty list gives zero and avoids
  // dividing by its size.
  if (PlayerProgress* progress = PlayerProgress::Instance())
    progress->SetCompletionPercent(
        items.empty() ? 0.0f : static_cast<float>(unlocked) / static_cast<float>(items.size()) * kPercent);
}

void LevelMapMenu::ToggleLockDisplay(LevelLockDisplay* lock) {
  if (!lock) return;
  lock->Toggle();
  // Remembered even when this press closed the gate; a later Close on it returns at once because
  // its open flag is false.
  openLockDisplay = lock;
  ClosePriceTag();
  DeselectNode();
}

void LevelMapMenu::CloseLockDisplay() {
  if (openLockDisplay) openLockDisplay->Close();
}

void LevelMapMenu::DeselectNode() {
  if (selectedNode) selectedNode->Select(false);
  selectedNode = nullptr;
}

LevelMapNode* LevelMapMenu::FindNode(const std::string& levelName) const {
  return pathBuilder ? pathBuilder->FindNode(levelName) : nullptr;
}

void LevelMapMenu::FocusNode(const std::string& levelName) {
  LevelMapNode* node = FindNode(levelName);
  if (!node) return;
  // No check of pathBuilder is needed, as FindNode returns a node only when there is one.
  pathBuilder->selectedPosition = node->position;
  pathBuilder->currentLevel = node->level;
  // Deselecting first matters when the node is the selected one already: selecting a highlighted
  // node again would start its level.
  if (selectedNode) selectedNode->Select(false);
  selectedNode = focusedNode = node;
  node->Select(true);
  if (scroller) scroller->MoveTo(pathBuilder->selectedPosition, kFocusSeconds);
}

void LevelMapMenu::SetMapAudio(bool on) {
  // The manager's listener gives way only to a map audio of the map's own: a map without one keeps the
  // music heard.
  if (!scroller || !scroller->mapAudio) return;
  scroller->mapAudio->setEnabled(on);
  // The two listeners are switched in opposite directions, so that just one of them is meant to be
  // heard.
  if (AudioManager* audio = AudioManager::Instance()) audio->SetListenerEnabled(!on);
}

void LevelMapMenu::ClearReturnFlag() {
  if (GameFlowManager* flow = GameFlowManager::Instance()) flow->SetReturnFlag(false);
}

bool LevelMapMenu::OnMessage(const std::string& name, const std::any& arg) {
  // The pointer is null when the argument is empty or not a bool. Open then takes both of its
  // flags as true, whereas SetMapAudio takes a missing flag as off.
  const bool* flag = std::any_cast<bool>(&arg);
  if (name == "Open")
    Open(flag ? *flag : true, flag ? *flag : true);
  else if (name == "Back")
    Back();
  else if (name == "BuyWithCoins" || name == "BuySelected")
    BuyWithCoins();
  else if (name == "ClosePriceTag")
    ClosePriceTag();
  else if (name == "CloseLockDisplay")
    CloseLockDisplay();
  else if (name == "DeselectNode")
    DeselectNode();
  else if (name == "SetMapAudio")
    SetMapAudio(flag && *flag);
  else if (name == "RestoreMusic")
    RestoreMusic();
  else if (name == "ClearReturnFlag")
    ClearReturnFlag();
  else
    return Super::OnMessage(name, arg);
  return true;
}

}  // namespace trackway
