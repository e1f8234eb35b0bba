#pragma once
// Keeps the player's progress in step across the player's devices through one JSON document in the cloud
// key-value store: the level records, the level map's pickups, the lifetime statistics, the last played
// level and the item carousel's flags. A push builds and stores the document, a pull asks the store for it,
// and every received document is merged so that no value gets worse, saving what it merged. A saved switch
// of the settings screen turns pushing and pulling off (changes announced by the store are merged all the
// same).
//
// Safeguards: no document is stored before the start-up pull has been answered (a push then is kept and
// made once the answer is merged), so a device never replaces another device's progress with its own local
// copy; an answer that cannot be read (other than an absent document) or merged in full, and a changed
// document that cannot be merged, keep stores waiting until an answer merges in full; a merge skips an entry
// of the wrong kind (logged) and merges the rest; received pickups are kept within a cap and a received last
// level only when it is a short plain name; a document built while the map items are not known carries over
// the pickups last built or received; a document built without the item carousel carries over the items last
// received; kind-5 map item rewards whose secondary carousel is not loaded are kept (saved) and paid when it
// is.
#include <optional>
#include <string>
#include <vector>

#include "platform/core/event.h"
#include "platform/core/mono_behaviour.h"
#include "platform/native/cloud_key_value_store.h"
#include "progress/json_value.h"

namespace trackway {

class SyncedMapItem;

class CloudProgressSync : public MonoBehaviour {
  TRACKWAY_COMPONENT(CloudProgressSync, MonoBehaviour)

 public:
  using MapItemList = std::vector<Ref<SyncedMapItem>>;

  // The component that woke last, or null.
  static CloudProgressSync* Instance() { return instance_.get(); }

  // ---- state ----
  bool AuxFlag = false;
  bool GetAuxFlag() const { return AuxFlag; }
  void SetAuxFlag(bool v) { AuxFlag = v; }
  // The level map's items whose unlocked flags form the pickups member; unknown until the level map hands
  // them over or a pull collects them.
  std::optional<MapItemList> MapItems;
  // The pickups and items members of the last received document, kept until applied (none: not received,
  // or an items member that is not an object).
  std::optional<JsonDictionary> PendingPickups;
  std::optional<JsonDictionary> PendingItems;
  bool Ready = false;
  bool PullRequested = false;

  // True when the settings screen stored the switch with a value other than 1.
  static bool IsSyncDisabled();
  // The document text of local progress.
  std::string BuildPayload();
  // Builds and stores the document unless switched off.
  void Push();
  // Stores a text under the document key (when ready); a refused store is logged.
  void Send(const std::string& text);
  // Asks the store for the document unless switched off.
  void Pull();
  // With on: collects the map items when unknown, stores the document and pulls.
  void SyncNow(bool on);
  // Merges a received document into local progress.
  void ApplyPayload(const std::string& text);
  // Applies the pending item and pickup flags to the carousel and the given map items.
  void ApplyPendingFlags(const MapItemList& items);
  void OnDataReceived(const CloudKeyValueResult& result);
  void OnStoreChanged(const std::vector<CloudKeyValueResult>& results);
  // Writes the four members of a document to the log.
  static void LogDocument(const std::string& text);

  // Whether the start-up pull has been answered (and merged in full); a store asked for before is made when
  // it is.
  bool PullAnswered() const { return pullAnswered_; }
  bool PushPending() const { return pushPending_; }
  // Kind-5 rewards owed to a secondary carousel that is not loaded.
  int OwedCarouselItems() const { return owedCarouselItems_; }

  void Awake() override;
  // Pays owed carousel rewards once the carousel is there.
  void Update() override;

 private:
  // Stores the document now, or once the start-up pull is answered.
  void StoreDocument();
  void CollectMapItems();
  // The pickups member: the map items' flags, or without map items those last built or received.
  JsonDictionary BuildPickups();
  void RememberPickups(const JsonDictionary& pickups, bool merge);
  void PayOwedCarouselItems();
  // Merges a received document; a failure is logged and keeps stores waiting (false).
  bool Merge(const std::string& text);
  // The pickups within the cap (those past it dropped, logged).
  static JsonDictionary CappedPickups(const JsonDictionary& pickups);
  void SetOwed(int owed);

  inline static Ref<CloudProgressSync> instance_;
  EventSubscription storeChanged_;
  std::vector<EventSubscription> dataReceived_;
  bool pullAnswered_ = false;
  bool pushPending_ = false;
  int owedCarouselItems_ = 0;
  // The pickups last built from map items or received, and the items last received.
  JsonDictionary lastPickups_;
  JsonDictionary lastItems_;
};

}  // namespace trackway
