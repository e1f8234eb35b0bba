#include "progress/cloud_progress_sync.h"

#include <fmt/format.h>

#include <optional>
#include <stdexcept>

#include "platform/core/debug.h"
#include "platform/core/engine.h"
#include "platform/storage/file_system.h"
#include "progress/json_codec.h"
#include "progress/level_progress_record.h"
#include "progress/level_records.h"
#include "progress/player_progress.h"
#include "progress/progress_config.h"
#include "progress/progress_merge.h"
#include "progress/progress_save.h"
#include "progress/progress_screens.h"
#include "progress/save_keys.h"
#include "progress/synced_map_item.h"

namespace trackway {

namespace cloud = progress_config::cloud;
namespace msg = progress_config::msg;

namespace {

std::string S(std::string_view v) { return std::string(v); }

std::string SwitchKey() { return save_keys::SaveKey(cloud::kSwitchKeyPrefix, cloud::kSwitchKeyName); }

const JsonDictionary& RequireDictionary(const JsonDictionary& root, std::string_view member) {
  const JsonValue* value = root.Find(member);
  if (!value) throw JsonConversionError("the cloud document has no '" + S(member) + "' member");
  return value->AsDictionary();
}

// The flag's bool; none for a flag that is no bool, which is skipped with a warning (it unlocks nothing).
std::optional<bool> FlagOf(const JsonValue& entry, const std::string& key) {
  if (entry.isBool()) return entry.AsBool();
  Debug::LogWarning(fmt::format(fmt::runtime(msg::kCloudFlagSkipped), key));
  return std::nullopt;
}

// Why a last level received from another device is refused, or none when it can be taken.
std::optional<std::string> LastLevelRefusal(const JsonValue& last) {
  if (!last.isString()) return fmt::format("it is {}, not a text", ProgressMerge::KindName(last.kind()));
  const std::string& name = last.AsString();
  if (name.size() > cloud::kMaxLastLevelBytes)
    return fmt::format("{} bytes, more than {}", name.size(), cloud::kMaxLastLevelBytes);
  for (const char c : name) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) return std::string("it holds a control character");
    if (c == '/' || c == '\\') return std::string("it holds a path separator");
  }
  return std::nullopt;
}

}  // namespace

void CloudProgressSync::Awake() {
  instance_ = this;
  Ready = true;
  storeChanged_ = CloudKeyValueStore::OnStoreChanged(
      [this](std::vector<CloudKeyValueResult> results) { OnStoreChanged(results); });
  const std::string owedKey = S(cloud::kOwedItemsKey);
  owedCarouselItems_ = ProgressSave::Exists(owedKey) ? ProgressSave::Load<int>(owedKey) : 0;
  const std::string pickupsKey = S(cloud::kPickupsKey);
  if (ProgressSave::Exists(pickupsKey)) {
    const JsonParseResult saved = JsonCodec::TryDeserialize(ProgressSave::Load<std::string>(pickupsKey));
    if (saved.ok() && saved.value.isDictionary()) lastPickups_ = CappedPickups(saved.value.AsDictionary());
  }
}

bool CloudProgressSync::IsSyncDisabled() {
  const std::string key = SwitchKey();
  if (!ProgressSave::Exists(key)) return false;
  return ProgressSave::Load<float>(key) != cloud::kSwitchOn;
}

// ---- building and storing ----

JsonDictionary CloudProgressSync::BuildPickups() {
  if (!MapItems || MapItems->empty()) return lastPickups_;
  JsonDictionary built;
  for (const Ref<SyncedMapItem>& item : *MapItems) {
    if (!item) continue;
    built.Add(item->SyncKey(), item->SyncUnlocked());  // a key twice is a duplicate-key failure
  }
  // The map in hand gives its own items' flags; the pickups of other maps stay as last known.
  JsonDictionary pickups = lastPickups_;
  for (const auto& [key, value] : built) pickups.Set(key, value);
  RememberPickups(pickups, false);
  return pickups;
}

void CloudProgressSync::RememberPickups(const JsonDictionary& pickups, bool merge) {
  JsonDictionary next = merge ? lastPickups_ : JsonDictionary();
  for (const auto& [key, value] : pickups) {
    if (!value.isBool()) continue;
    const JsonValue* known = next.Find(key);
    // Within the cap, the pickups known already come first: a received one past it is not kept.
    if (!known && merge && next.size() >= cloud::kMaxPickups) continue;
    const bool unlocked = value.AsBool() || (merge && known && known->isBool() && known->AsBool());
    next.Set(key, unlocked);
  }
  if (next == lastPickups_ && ProgressSave::Exists(S(cloud::kPickupsKey))) return;
  lastPickups_ = std::move(next);
  ProgressSave::Save<std::string>(JsonCodec::Serialize(JsonValue(lastPickups_)), S(cloud::kPickupsKey));
}

std::string CloudProgressSync::BuildPayload() {
  JsonDictionary root;
  JsonDictionary levels;
  if (LevelRecords* catalogue = LevelRecords::Current()) {
    catalogue->ForEach([&](const std::string& name, const LevelRecords::RecordPtr& record) {
      levels.Add(name, record->ToDictionary());
    });
  }
  root.Add(S(cloud::kLevelsMember), std::move(levels));
  root.Add(S(cloud::kPickupsMember), BuildPickups());
  PlayerProgress* progress = PlayerProgress::Instance();
  if (!progress) throw std::logic_error("the cloud document needs the lifetime statistics");
  root.Add(S(cloud::kStatisticsMember), progress->ToDictionary());
  const std::string lastKey = save_keys::kLastLevelKey;
  std::string last = S(cloud::kDefaultLastLevel);
  // The last level only names where the map opens: one that cannot be read sends the default.
  try {
    if (ProgressSave::Exists(lastKey)) last = ProgressSave::Load<std::string>(lastKey);
  } catch (const std::exception& e) {
    Debug::LogWarning("Cloud sync: the saved last level cannot be read ({}); the document names none",
                      e.what());
  }
  root.Add(lastKey, std::move(last));
  JsonDictionary items;
  ProgressScreens* screens = ProgressScreens::Current();
  if (std::optional<JsonDictionary> carousel = screens ? screens->CarouselItems() : std::nullopt) {
    items = std::move(*carousel);
  } else {
    items = lastItems_;  // not loaded here: the items as last received
  }
  root.Add(S(cloud::kItemsMember), std::move(items));
  return JsonCodec::Serialize(JsonValue(std::move(root)));
}

void CloudProgressSync::Push() {
  if (IsSyncDisabled()) return;
  StoreDocument();
}

void CloudProgressSync::StoreDocument() {
  if (!pullAnswered_) {
    // The store still holds what other devices wrote: merge that first, store after.
    pushPending_ = true;
    return;
  }
  pushPending_ = false;
  Send(BuildPayload());
}

void CloudProgressSync::Send(const std::string& text) {
  if (!Ready) return;
  CloudKeyValueStore* store = CloudKeyValueStore::Instance();
  if (!store) throw std::logic_error("the cloud key-value store is not available");
  const NativeResult result = store->SetString(S(cloud::kDocumentKey), text);
  if (!result.succeeded)
    Debug::LogError("Cloud sync: the progress document was not stored: {}", result.error);
}

// ---- pulling ----

void CloudProgressSync::CollectMapItems() {
  if (MapItems) return;
  ProgressScreens* screens = ProgressScreens::Current();
  MapItems = screens ? screens->FindMapItems() : MapItemList();
}

void CloudProgressSync::Pull() {
  if (IsSyncDisabled()) return;
  CollectMapItems();
  PullRequested = true;
  if (!Ready) return;
  CloudKeyValueStore* store = CloudKeyValueStore::Instance();
  if (!store) throw std::logic_error("the cloud key-value store is not available");
  dataReceived_.push_back(
      store->onDataReceived.Subscribe([this](CloudKeyValueResult result) { OnDataReceived(result); }));
  store->RequestDataForKey(S(cloud::kDocumentKey));
}

void CloudProgressSync::SyncNow(bool on) {
  if (!on) return;
  CollectMapItems();
  StoreDocument();
  Pull();
}

void CloudProgressSync::OnDataReceived(const CloudKeyValueResult& result) {
  if (result.key != cloud::kDocumentKey) return;
  if (!dataReceived_.empty()) dataReceived_.erase(dataReceived_.begin());
  // Only a document that is really absent, or one merged in full, lets a store go: a document that could not
  // be read or merged may hold another device's progress, which the store would replace.
  if (result.error && !result.absent) {
    pullAnswered_ = false;
    Debug::LogError(fmt::format(fmt::runtime(msg::kCloudUnreadable), result.errorText));
    return;
  }
  if (!result.error && result.data && !Merge(*result.data)) return;
  pullAnswered_ = true;
  // A store asked for while the answer was awaited follows the merge.
  if (pushPending_) Push();
}

void CloudProgressSync::OnStoreChanged(const std::vector<CloudKeyValueResult>& results) {
  for (const CloudKeyValueResult& r : results)
    if (r.key == cloud::kDocumentKey && !r.error && r.data) Merge(*r.data);
}

bool CloudProgressSync::Merge(const std::string& text) {
  try {
    ApplyPayload(text);
    return true;
  } catch (const std::exception& e) {
    // What was merged before the failure is kept; stores wait for the next answer that merges in full.
    pullAnswered_ = false;
    Debug::LogError(fmt::format(fmt::runtime(msg::kCloudMergeFailed), e.what()));
    return false;
  }
}

// ---- merging ----

void CloudProgressSync::ApplyPayload(const std::string& text) {
  const JsonValue parsed = JsonCodec::Deserialize(text);
  if (!parsed.isDictionary()) throw JsonConversionError("the cloud document is not an object");
  const JsonDictionary& root = parsed.AsDictionary();
  // The members the merge cannot go without are checked before anything is merged.
  const JsonDictionary& levels = RequireDictionary(root, cloud::kLevelsMember);
  const JsonDictionary& pickups = RequireDictionary(root, cloud::kPickupsMember);
  // A merge saves the records of many levels, the statistics and the rest at one moment: each folder is
  // flushed once for all of them.
  FileSystem::FolderSyncBatch batch;

  if (LevelRecords* catalogue = LevelRecords::Current()) {
    // A level's entry that is no dictionary is skipped; the other levels merge and are saved.
    catalogue->Merge([&](const std::string& name, const LevelRecords::RecordPtr& record) {
      const JsonValue* entry = levels.Find(name);
      if (!entry) return false;
      const JsonDictionary* d = entry->TryGetDictionary();
      if (!d) {
        Debug::LogWarning(
            fmt::format(fmt::runtime(msg::kCloudLevelSkipped), name, ProgressMerge::KindName(entry->kind())));
        return false;
      }
      record->MergeFrom(*d);
      return true;
    });
  }

  ProgressScreens* screens = ProgressScreens::Current();
  if (screens) screens->RefreshPath();

  if (const JsonValue* items = root.Find(cloud::kItemsMember)) {
    if (const JsonDictionary* d = items->TryGetDictionary()) {
      PendingItems = *d;
      // Remembered for documents built without the carousel; an unlocked item stays unlocked.
      for (const auto& [id, flag] : *d) {
        if (!flag.isBool()) continue;
        const JsonValue* known = lastItems_.Find(id);
        const bool unlockedBefore = known && known->isBool() && !known->AsBool();
        lastItems_.Set(id, flag.AsBool() && !unlockedBefore);
      }
    } else {
      PendingItems.reset();
    }
  } else {
    PendingItems = JsonDictionary();
  }

  // Received pickups are kept within the cap, so that the documents built from them stay storable.
  const JsonDictionary received = CappedPickups(pickups);
  PendingPickups = received;
  RememberPickups(received, true);
  if (!received.empty() && screens) {
    if (std::optional<MapItemList> mapItems = screens->CurrentMapItems()) {
      MapItems = std::move(*mapItems);
      ApplyPendingFlags(*MapItems);
    }
  }

  if (const JsonValue* statistics = root.Find(cloud::kStatisticsMember)) {
    if (const JsonDictionary* entries = statistics->TryGetDictionary()) {
      if (PlayerProgress* progress = PlayerProgress::Instance()) progress->MergeFrom(*entries);
    } else {
      Debug::LogWarning(fmt::format(fmt::runtime(msg::kCloudStatisticsSkipped),
                                    ProgressMerge::KindName(statistics->kind())));
    }
  }

  const std::string lastKey = save_keys::kLastLevelKey;
  if (const JsonValue* last = root.Find(lastKey)) {
    if (const std::optional<std::string> refusal = LastLevelRefusal(*last)) {
      Debug::LogWarning(fmt::format(fmt::runtime(msg::kCloudLastLevelRefused), *refusal));
    } else {
      const std::string& name = last->AsString();
      // A device that has played no level sends the default text: it replaces no name.
      if (!name.empty() && name != cloud::kDefaultLastLevel) ProgressSave::Save<std::string>(name, lastKey);
    }
  }
}

JsonDictionary CloudProgressSync::CappedPickups(const JsonDictionary& pickups) {
  if (pickups.size() <= cloud::kMaxPickups) return pickups;
  JsonDictionary kept;
  for (const auto& [key, value] : pickups) {
    if (kept.size() == cloud::kMaxPickups) break;
    kept.Add(key, value);
  }
  Debug::LogWarning(
      fmt::format(fmt::runtime(msg::kCloudPickupsDropped), pickups.size() - kept.size(), cloud::kMaxPickups));
  return kept;
}

void CloudProgressSync::ApplyPendingFlags(const MapItemList& items) {
  MapItems = items;

  ProgressScreens* screens = ProgressScreens::Current();
  if (PendingItems && !PendingItems->empty() && screens) {
    // An item received as bought (false: not locked) is unlocked in the carousel.
    const bool carousel = screens->UnlockCarouselItems([&](const std::string& id) {
      const JsonValue* flag = PendingItems->Find(id);
      return flag && FlagOf(*flag, id) == false;
    });
    if (carousel) PendingItems->Clear();
  }

  if (items.empty() || !PendingPickups || PendingPickups->empty()) return;
  int carouselItems = 0;
  for (const Ref<SyncedMapItem>& item : items) {
    if (!item) continue;
    for (const auto& [key, flag] : *PendingPickups) {
      if (!item->MatchesSyncKey(key) || FlagOf(flag, key) != true) continue;
      if (item->UnlockFromSync() && item->IsCarouselReward()) ++carouselItems;
    }
  }
  if (carouselItems > 0) {
    SetOwed(owedCarouselItems_ + carouselItems);
    PayOwedCarouselItems();
  }
  PendingPickups->Clear();
}

// ---- owed carousel items ----

void CloudProgressSync::SetOwed(int owed) {
  if (owed == owedCarouselItems_) return;
  owedCarouselItems_ = owed;
  ProgressSave::Save<int>(owed, S(cloud::kOwedItemsKey));
}

void CloudProgressSync::PayOwedCarouselItems() {
  if (owedCarouselItems_ <= 0) return;
  ProgressScreens* screens = ProgressScreens::Current();
  if (!screens || !screens->HasSecondaryCarousel()) return;
  const int owed = owedCarouselItems_;
  SetOwed(0);
  screens->UnlockSecondaryItems(owed);
}

void CloudProgressSync::Update() { PayOwedCarouselItems(); }

// ---- log ----

void CloudProgressSync::LogDocument(const std::string& text) {
  const JsonValue parsed = JsonCodec::Deserialize(text);
  if (!parsed.isDictionary()) throw JsonConversionError("the cloud document is not an object");
  const JsonDictionary& root = parsed.AsDictionary();
  auto member = [&](std::string_view key) {
    const JsonValue* v = root.Find(key);
    return v ? JsonCodec::Serialize(*v) : std::string("null");
  };
  Debug::Log(S(cloud::kLogLevels) + member(cloud::kLevelsMember));
  Debug::Log(S(cloud::kLogPickups) + member(cloud::kPickupsMember));
  Debug::Log(S(cloud::kLogStatistics) + member(cloud::kStatisticsMember));
  Debug::Log(S(cloud::kLogItems) + member(cloud::kItemsMember));
}

}  // namespace trackway
