/*
 * Ties a map item bought with coins to a save key built from its world position. Awake fixes the
 * full price and the key, which Start and Unlock rely on. Start replays a saved unlock through the
 * same Unlock that a purchase takes, so saving, goal counting and object switching stay in one
 * place. MatchesKey works the other way, reading a position back out of a key.
 */
#include "ui/unlockable_map_item.h"

#include <fmt/format.h>

#include <charconv>

#include "flow/game_state.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "progress/cloud_progress_sync.h"
#include "progress/goal_tracker.h"
#include "ui/ui_config.h"

namespace trackway {

namespace {

// A number of the key, read locale-independently; false when the text is not exactly one number.
bool ParseNumber(std::string_view text, float* out) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  if (text.empty()) return false;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), *out);
  return ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

std::string UnlockableMapItem::KeyAt(const Vector3& position) {
  return fmt::format(fmt::runtime(ui_config::kMapItemKeyFormat), position.ToString());
}

void UnlockableMapItem::Awake() {
  fullPrice = price;
  saveKey = KeyAt(transform()->position());
}

void UnlockableMapItem::Start() {
  if (GameState::SaveExists(saveKey)) {
    price = GameState::Load<int>(saveKey);
    Unlock(false, false);
  }
}

bool UnlockableMapItem::Unlock(bool fromUser, bool noPush) {
  if (unlocked) return false;
  unlocked = true;
  // Read before the save below, which would make it always true. Start's replay finds the key, so
  // it adds nothing to the goals again.
  const bool existed = GameState::SaveExists(saveKey);
  GameState::Save<int>(0, saveKey);
  if (fromUser && !noPush)
    if (CloudProgressSync* cloud = CloudProgressSync::Instance()) cloud->Push();
  const bool count = fromUser || !existed;
  if (kind != kLifeKind && kind != kCarouselKind && count) {
    if (GoalTracker* goals = GoalTracker::Instance()) goals->Increment(kind);
  }
  // Tests the price Awake kept, since price itself can change later, as in Start. A life item of
  // 10 still counts, one of 11 does not.
  if (kind == kLifeKind && fullPrice <= kTimedPickupPrice && count) {
    if (GoalTracker* goals = GoalTracker::Instance()) goals->Increment(kLifeKind);
  }
  for (const Ref<GameObject>& o : unlockedObjects)
    if (o) o->SetActive(true);
  for (const Ref<GameObject>& o : lockedObjects)
    if (o) o->SetActive(false);
  return true;
}

bool UnlockableMapItem::MatchesKey(const std::string& key) const {
  if (key.size() < 2 || key.find(ui_config::kMapItemKeyMarker) == std::string::npos) return false;
  const size_t first = key.find('_');
  if (first == std::string::npos) return false;
  const size_t second = key.find('_', first + 1);
  // For "mapitem_(1.0, 2.0, 3.0)" this is "(1.0, 2.0, 3.0)". For "paid_mapitem_(1.0, 2.0, 3.0)" it
  // is "mapitem", which has no bracket, so that key is refused.
  const std::string part =
      key.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
  if (part.size() < 3 || part.find(ui_config::kMapItemKeyOpen) == std::string::npos ||
      part.find(ui_config::kMapItemKeyClose) == std::string::npos)
    return false;
  const std::string inner = part.substr(1, part.size() - 2);
  if (inner.find(ui_config::kMapItemKeySeparator) == std::string::npos) return false;
  float xyz[3];
  size_t start = 0;
  for (int i = 0; i < 3; ++i) {
    const size_t comma = inner.find(',', start);
    // The first two numbers need a comma after them and the third must have none, so two or four
    // numbers are refused.
    if ((i < 2) == (comma == std::string::npos)) return false;
    const std::string_view number(inner.data() + start,
                                  (comma == std::string::npos ? inner.size() : comma) - start);
    if (!ParseNumber(number, &xyz[i])) return false;
    start = comma + 1;
  }
  return Vector3::Distance(Vector3(xyz[0], xyz[1], xyz[2]), transform()->position()) <
         ui_config::kMapItemMatchDistance;
}

}  // namespace trackway
