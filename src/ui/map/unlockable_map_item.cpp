/*
 * Brings a purchasable map item to its saved state and handles its later unlock and reset.
 * Initialise derives the save key from the world position, reads the saved unlock or partial
 * price, and only then binds the price tag; Unlock and ResetUnlock call it first, so they do not
 * depend on Start having run. A purchase, a cloud sync and the restoring of a save share Unlock,
 * whose two flags and the earlier presence of the save key decide on effect, push and goal count.
 */
#include "ui/map/unlockable_map_item.h"

#include <fmt/format.h>

#include <charconv>
#include <exception>

#include "flow/run/game_state.h"
#include "platform/audio/audio_source.h"
#include "platform/core/debug.h"
#include "platform/core/fields.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/storage/resources.h"
#include "progress/cloud_progress_sync.h"
#include "progress/goal_tracker.h"
#include "ui/hud/tutorial_trigger.h"
#include "ui/map/credit_payment.h"
#include "ui/map/price_tag.h"
#include "ui/map/timed_pickup.h"
#include "ui/shop/item_activator_by_id.h"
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

// The int saved under a key, or the fallback when the saved value cannot be read as one.
int LoadSavedInt(const std::string& key, int fallback) {
  try {
    return GameState::Load<int>(key);
  } catch (const std::exception& e) {
    Debug::LogWarning("map item: the value under {} is not a number ({})", key, e.what());
    return fallback;
  }
}

void SetAllActive(const std::vector<Ref<GameObject>>& objects, bool active) {
  for (const Ref<GameObject>& o : objects)
    if (o) o->SetActive(active);
}

// Detaches the transform, sets its local scale (and rotation), and re-attaches it keeping its world pose.
void Reseat(Transform* t, Transform* parent, float scale, const Quaternion* rotation) {
  // With no parent the local scale is the world scale, so the size comes out the same however the
  // item itself is scaled; set under the parent, it would be multiplied by the parent's scale.
  t->SetParent(nullptr, true);
  t->setLocalScale(Vector3::one() * scale);
  if (rotation) t->setRotation(*rotation);
  t->SetParent(parent, true);
}

}  // namespace

void UnlockableMapItem::Reflect(Fields& f) {
  Super::Reflect(f);
  f("price", price);
  f("kind", kind);
  f("unlockedObjects", unlockedObjects);
  f("lockedObjects", lockedObjects);
  f("titleKey", titleKey);
  f("textKey", textKey);
  f("hint", hint);
  f("tagGate", tagGate);
}

// The text is looked up exactly in the saves, so moving an item or changing the format gives it a
// new key, and Initialise no longer finds progress saved under the old one.
std::string UnlockableMapItem::KeyAt(const Vector3& position) {
  return fmt::format(fmt::runtime(ui_config::kMapItemKeyFormat), position.ToString());
}

std::string UnlockableMapItem::PaidKeyOf(const std::string& key) {
  return fmt::format(fmt::runtime(ui_config::map::kMapItemPaidKeyFormat), key);
}

void UnlockableMapItem::Awake() {
  fullPrice = price;
  saveKey = KeyAt(transform()->position());
  RefuseNegativePrice(price, saveKey);
}

void UnlockableMapItem::Initialise() {
  if (initialised_) return;
  // Set before the work because Unlock, called below for a saved item, calls Initialise again; set
  // at the end, the two would call each other without end.
  initialised_ = true;
  if (!hint) {
    GameObject* prefab = Resources::LoadPrefab(ui_config::map::kMapItemHintPrefab);
    if (GameObject* made = prefab ? Object::Instantiate(prefab, transform(), false) : nullptr) {
      made->transform()->setLocalPosition(Vector3::zero());
      if (auto* trigger = made->GetComponent<TutorialTrigger>())
        trigger->textKey = kind >= 0 && kind < kKindCount ? ui_config::map::kMapItemHintKeys[kind] : "";
      made->SetActive(false);
      hintObject = made;
    }
  }
  fullPrice = price;
  priceTag = GetComponentInChildren<PriceTag>();
  if (priceTag) {
    Reseat(priceTag->transform(), transform(), kTagScale, nullptr);
    priceTag->gate = tagGate;
  }
  activator = GetComponentInChildren<ItemActivatorById>();
  if (activator) {
    const Quaternion turn = Quaternion::Euler(0.0f, kActivatorYaw, 0.0f);
    Reseat(activator->transform(), transform(), kActivatorScale, &turn);
    activator->id = kind;
    activator->gameObject()->SetActive(false);
  }
  saveKey = KeyAt(transform()->position());
  const std::string paidKey = PaidKeyOf(saveKey);
  // The unlock key wins over a partial price, and its presence alone unlocks: an unreadable value
  // still gives price 0 and an unlocked item.
  if (GameState::SaveExists(saveKey)) {
    price = LoadSavedInt(saveKey, 0);
    Unlock(false, false);
  } else if (GameState::SaveExists(paidKey)) {
    // With a full price of 20, a saved 8 stays 8, a saved 25 becomes 20 and a saved -3 becomes 0;
    // an unreadable value falls back to the full price. The inner max keeps the upper bound from
    // dropping below 0, which std::clamp does not allow.
    price = std::clamp(LoadSavedInt(paidKey, fullPrice), 0, std::max(fullPrice, 0));
  }
  if (priceTag) priceTag->Bind(this);
}

bool UnlockableMapItem::Unlock(bool fromUser, bool noPush) {
  // This may itself unlock the item from its save, in which case the test below returns false and
  // nothing is counted twice.
  Initialise();
  if (unlocked) return false;
  // Saved before anything changes: an unlock whose save fails leaves the item locked.
  const bool existed = GameState::SaveExists(saveKey);
  GameState::Save<int>(0, saveKey);
  if (hintObject) hintObject->SetActive(true);
  unlocked = true;
  const std::string paidKey = PaidKeyOf(saveKey);
  try {
    if (GameState::SaveExists(paidKey)) GameState::SaveDelete(paidKey);
  } catch (const std::exception& e) {
    // The unlock is saved; a partial price left behind is not read for an unlocked item.
    Debug::LogWarning("map item: the partial price under {} could not be removed ({})", paidKey, e.what());
  }
  if (priceTag) priceTag->gameObject()->SetActive(false);
  if (fromUser) {
    PlayUnlockEffect();
    if (!noPush)
      if (CloudProgressSync* cloud = CloudProgressSync::Instance()) cloud->Push();
  }
  // A purchase counts, and so does a first unlock from the cloud, where no key existed. Restoring
  // a save has fromUser false and existed true, so loading the map again adds nothing. This relies
  // on existed being read before the save above creates the key.
  const bool count = fromUser || !existed;
  if (count && kind != kLifeKind && kind != kCarouselKind)
    if (GoalTracker* goals = GoalTracker::Instance()) goals->Increment(kind);
  if (kind == kLifeKind) {
    // Judged by fullPrice, since payments may have lowered price: at 25 the pickup is activated,
    // also on a restore, while at exactly 10 the life goal is counted.
    if (fullPrice > kTimedPickupPrice) {
      if (TimedPickup* pickup = GetComponentInChildren<TimedPickup>(true)) pickup->Activate();
    } else if (count) {
      if (GoalTracker* goals = GoalTracker::Instance()) goals->Increment(kLifeKind);
    }
  }
  SetAllActive(unlockedObjects, true);
  if (fromUser)
    for (const Ref<GameObject>& o : unlockedObjects)
      if (AudioSource* sound = o ? o->GetComponent<AudioSource>() : nullptr) sound->Play();
  // Comes second, so an object in both lists ends switched off; ResetUnlock leaves such an object
  // on.
  SetAllActive(lockedObjects, false);
  return true;
}

void UnlockableMapItem::ResetUnlock() {
  Initialise();
  unlocked = false;
  price = fullPrice;
  if (GameState::SaveExists(saveKey)) GameState::SaveDelete(saveKey);
  const std::string paidKey = PaidKeyOf(saveKey);
  if (GameState::SaveExists(paidKey)) GameState::SaveDelete(paidKey);
  if (priceTag) priceTag->gameObject()->SetActive(true);
  SetAllActive(unlockedObjects, false);
  SetAllActive(lockedObjects, true);
}

void UnlockableMapItem::SavePartialPrice() {
  if (unlocked || saveKey.empty()) return;
  GameState::Save<int>(price, PaidKeyOf(saveKey));
}

void UnlockableMapItem::PlayUnlockEffect() {
  if (activator) activator->Play();
}

bool UnlockableMapItem::MatchesKey(const std::string& key) const {
  if (key.size() < 2 || key.find(ui_config::kMapItemKeyMarker) == std::string::npos) return false;
  const size_t first = key.find('_');
  if (first == std::string::npos) return false;
  const size_t second = key.find('_', first + 1);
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
    // A comma must follow the first two numbers and none the third, so "1, 2" and "1, 2, 3, 4" are
    // both refused.
    if ((i < 2) == (comma == std::string::npos)) return false;
    const std::string_view number(inner.data() + start,
                                  (comma == std::string::npos ? inner.size() : comma) - start);
    if (!ParseNumber(number, &xyz[i])) return false;
    start = comma + 1;
  }
  // Compared by distance, not as text, so small rounding differences in the key's numbers still
  // match.
  return Vector3::Distance(Vector3(xyz[0], xyz[1], xyz[2]), transform()->position()) <
         ui_config::kMapItemMatchDistance;
}

bool UnlockableMapItem::OnMessage(const std::string& name, const std::any& arg) {
  if (name != "PlayUnlockEffect") return Super::OnMessage(name, arg);
  PlayUnlockEffect();
  return true;
}

}  // namespace trackway
