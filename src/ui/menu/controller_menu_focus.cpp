/*
 * Moves the controller's focus between the level path and the items beside it.
 * FindNearestSelectable picks an item and opens its lock display or price tag on the map, Submit
 * acts on it, and LeaveRule or Leave brings the focus back to the node remembered in returnNode.
 * An item has focus while focusedTag or focusedLock is set, one at a time; currentCandidate and
 * returnNode can outlive them until Clear.
 */
#include "ui/menu/controller_menu_focus.h"

#include "flow/run/level_definition.h"
#include "ui/map/level_lock_display.h"
#include "ui/map/level_map_menu.h"
#include "ui/map/level_map_node.h"
#include "ui/map/price_tag.h"
#include "ui/map/timed_pickup.h"
#include "ui/map/unlockable_map_item.h"

namespace trackway {

namespace {

bool IsTimedPickup(const UnlockableMapItem& item) {
  return item.kind == UnlockableMapItem::kLifeKind && item.price > UnlockableMapItem::kTimedPickupPrice;
}

bool PickupShown(const GameObject& go) {
  TimedPickup* pickup = go.GetComponentInChildren<TimedPickup>(true);
  return pickup && pickup->visual && pickup->visual->activeSelf();
}

}  // namespace

LevelMapMenu* ControllerMenuFocus::Map() const {
  if (LevelMapMenu* own = GetComponent<LevelMapMenu>()) return own;
  return GetComponentInParent<LevelMapMenu>();
}

bool ControllerMenuFocus::Counts(const Candidate& candidate, int direction) const {
  GameObject* go = candidate.mapItem.get();
  // The side comes from the candidate's own flag, not from its position: with kUp only those
  // marked above pass, with another direction only the others.
  if (!go || candidate.above != (direction == kUp)) return false;
  if (UnlockableMapItem* item = go->GetComponent<UnlockableMapItem>(); item && IsTimedPickup(*item))
    return PickupShown(*go);
  if (LevelLockDisplay* lock = go->GetComponent<LevelLockDisplay>())
    return lock->shownA && lock->shownA->activeSelf();
  return true;
}

void ControllerMenuFocus::FocusReturnNode() {
  LevelMapMenu* map = Map();
  if (map && returnNode && returnNode->level) map->FocusNode(returnNode->level->Name);
}

bool ControllerMenuFocus::LeaveRule(int direction) {
  if (currentCandidate < 0 || currentCandidate >= static_cast<int>(candidates.size()) || !returnNode)
    return false;
  const bool above = candidates[static_cast<size_t>(currentCandidate)].above;
  // From an item marked above only a push down leaves, from one below only a push up; a push
  // further the same way returns false and keeps the focus.
  if (!((direction == kDown && above) || (direction == kUp && !above))) return false;
  if (LevelMapMenu* map = Map()) {
    map->CloseLockDisplay();
    map->ClosePriceTag();
  }
  FocusReturnNode();
  Clear();
  return true;
}

bool ControllerMenuFocus::FindNearestSelectable(int direction, const Vector3& from) {
  if (IsFocused()) return LeaveRule(direction);
  int best = -1;
  float bestDistance = kFar;
  for (size_t i = 0; i < candidates.size(); ++i) {
    if (!Counts(candidates[i], direction)) continue;
    const float d = Vector3::Distance(candidates[i].mapItem->transform()->position(), from);
    // At distances 30, 12 and 50 the second wins; 50 is beyond the kReach of 47, and of two equal
    // distances the earlier candidate stays.
    if (d < kReach && d < bestDistance) {
      bestDistance = d;
      best = static_cast<int>(i);
    }
  }
  // After Submit has ended a focus, currentCandidate and returnNode are still set, so with nothing
  // in reach a push the other way can still return to the node.
  if (best < 0) return LeaveRule(direction);
  LevelMapMenu* map = Map();
  GameObject* go = candidates[static_cast<size_t>(best)].mapItem.get();
  if (LevelLockDisplay* lock = go->GetComponent<LevelLockDisplay>()) {
    returnNode = map ? map->FocusedNode() : nullptr;
    if (map) map->ToggleLockDisplay(lock);
    focusedTag = nullptr;
    focusedLock = lock;
    isLast = best == static_cast<int>(candidates.size()) - 1;
  } else {
    UnlockableMapItem* item = go->GetComponent<UnlockableMapItem>();
    if (!item) return false;
    if (IsTimedPickup(*item)) {
      TimedPickup* pickup = go->GetComponentInChildren<TimedPickup>(true);
      if (!pickup || !PickupShown(*go)) return false;
      // Collected at once, with no focus taken: returnNode and currentCandidate stay as they were.
      pickup->Collect();
      item->PlayUnlockEffect();
      return true;
    }
    PriceTag* tag = go->GetComponentInChildren<PriceTag>(true);
    if (!tag) return false;
    returnNode = map ? map->FocusedNode() : nullptr;
    if (map) map->SelectPriceTag(tag);
    focusedTag = tag;
    focusedLock = nullptr;
  }
  currentCandidate = best;
  return true;
}

bool ControllerMenuFocus::Submit() {
  LevelMapMenu* map = Map();
  if (focusedLock) {
    if (map) map->ToggleLockDisplay(focusedLock.get());
    FocusReturnNode();
    focusedLock = nullptr;
    return true;
  }
  if (focusedTag) {
    // A purchase that fails keeps the tag focused for another try; the press counts as handled
    // either way.
    if (map && map->BuyWithCoins() && returnNode) {
      FocusReturnNode();
      focusedTag = nullptr;
    }
    return true;
  }
  return false;
}

void ControllerMenuFocus::Leave() {
  LevelMapMenu* map = Map();
  if (IsFocused() && map && returnNode) {
    map->CloseLockDisplay();
    map->ClosePriceTag();
    FocusReturnNode();
  }
  Clear();
}

void ControllerMenuFocus::Clear() {
  isLast = false;
  focusedTag = nullptr;
  focusedLock = nullptr;
  returnNode = nullptr;
  currentCandidate = -1;
}

}  // namespace trackway
