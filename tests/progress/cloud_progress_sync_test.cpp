// Progress across two devices that share one store folder: pushes, the start-up pull and its merge, changes
// seen from the other device, the sync switch, hostile documents, and the safeguards of the sync (no store
// before the start-up answer, carried-over pickups, owed carousel rewards, saved carousel unlocks).
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "flow/flow_config.h"
#include "flow/run/game_state.h"
#include "flow/run/level_database.h"
#include "platform/native/cloud_key_value_store.h"
#include "progress/cloud_progress_sync.h"
#include "progress/json_codec.h"
#include "progress/player_progress.h"
#include "progress/progress_config.h"
#include "support/game_fixture.h"
#include "support/replace_steps.h"
#include "ui/map/unlockable_map_item.h"
#include "ui/shop/item_carousel.h"
#include "ui/shop/secondary_item_carousel.h"

namespace trackway::testing {
namespace {

namespace cloud = progress_config::cloud;
const std::string kDocKey(cloud::kDocumentKey);
const std::string kLastKey = flow_config::kLastLevelKey;

// A device's scene: statistics and the sync, the level catalogue, the menu with its level map and two map
// items (a plain one and a kind-5 one), the item carousel and, with `secondary`, the secondary carousel.
std::string DeviceScene(bool levelMap, bool secondary) {
  std::string objects = R"(
    {"id": 1, "name": "Progress", "components": [{"type": "PlayerProgress"}, {"type": "CloudProgressSync"}]},
    {"id": 2, "name": "Catalogue", "components": [{"type": "LevelDatabase",
      "Levels": [{"Name": "a0", "Kind": 0}, {"Name": "a1", "Kind": 0, "DistanceLevel": true}],
      "ObjectiveLevels": [{"Name": "o0", "Kind": 0}]}]},
    {"id": 9, "name": "Shop", "components": [{"type": "ItemCarousel", "entries": [
      {"item": {"id": "board_a", "free": true}}, {"item": {"id": "board_b"}}]}]})";
  if (levelMap)
    objects += R"(,
    {"id": 4, "name": "Menu", "components": [{"type": "MenuScreen", "currentMap": {"ref": 5, "type": "LevelMapMenu"}}]},
    {"id": 5, "name": "LevelMap", "components": [{"type": "LevelMapMenu"}]},
    {"id": 6, "name": "Bench", "parent": 5, "position": [1, 0, 0],
     "components": [{"type": "UnlockableMapItem", "price": 10, "kind": 0}]},
    {"id": 7, "name": "Gift", "parent": 5, "position": [5, 0, 0],
     "components": [{"type": "UnlockableMapItem", "price": 20, "kind": 5}]})";
  if (secondary)
    objects += R"(,
    {"id": 12, "name": "Wings", "components": [{"type": "SecondaryItemCarousel", "entries": [
      {"item": {"id": "wing_a"}}, {"item": {"id": "wing_b"}}]}]})";
  return R"({"objects": [)" + objects + "]}";
}

class CloudProgressSyncTest : public GameFixture {
 protected:
  // Starts a device: its own data folder, the shared store folder, its scene; runs until the start-up pull
  // has been answered.
  void StartDevice(const std::string& device, bool levelMap = true, bool secondary = true) {
    UseDataFolder(devices_.file(device));
    store()->SetFolder(shared_.path());
    auto err = LoadSceneText(DeviceScene(levelMap, secondary));
    ASSERT_FALSE(err) << *err;
    RunFrames(2);
  }
  CloudKeyValueStore* store() { return CloudKeyValueStore::Instance(); }
  CloudProgressSync* sync() { return CloudProgressSync::Instance(); }
  PlayerProgress* progress() { return PlayerProgress::Instance(); }
  LevelProgressRecord& record(const std::string& name) {
    return *LevelDatabase::Instance()->FindLevel(name)->Record;
  }
  template <class T>
  T* Get(const std::string& name) {
    GameObject* go = GameObject::Find(name);
    return go ? go->GetComponent<T>() : nullptr;
  }
  // An item of the carousel on the named object ("Shop" or "Wings").
  ItemModelApplier::Entry* Item(const std::string& carousel, size_t index) {
    auto* c = Get<CarouselBase>(carousel);
    return c && index < c->entries.size() ? &c->entries[index].item : nullptr;
  }
  // The document in the shared folder, parsed.
  JsonDictionary StoredDocument() {
    std::optional<std::string> text = store()->GetString(kDocKey);
    EXPECT_TRUE(text);
    return text ? JsonCodec::Deserialize(*text).AsDictionary() : JsonDictionary();
  }
  // Another device writes the document (into the given shared folder, by default the test's).
  void WriteFromOtherDevice(const std::string& text, const std::string& folder = "") {
    CloudKeyValueStore other;
    other.SetFolder(folder.empty() ? shared_.path() : folder);
    ASSERT_TRUE(other.SetString(kDocKey, text).succeeded);
  }
  // The file's bytes; empty for what is no file.
  static std::string FileText(const std::string& path) {
    if (!std::filesystem::is_regular_file(path)) return {};
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  static void SetSwitch(float value) {
    GameState::Save<float>(value, flow_config::SaveKey(cloud::kSwitchKeyPrefix, cloud::kSwitchKeyName));
  }

  TempDir devices_;
  TempDir shared_;
};

TEST_F(CloudProgressSyncTest, TwoDevicesShareProgressThroughOneStoreFolder) {
  // Device A plays: bests, statistics, a map unlock of each kind and a carousel purchase.
  StartDevice("a");
  EXPECT_TRUE(sync()->PullAnswered());
  EXPECT_TRUE(store()->stores.empty());  // nothing was stored before anything changed
  record("a0").BestCount = 12.0f;
  record("a1").BestDistance = 2400.0f;
  LevelDatabase::Instance()->SaveLevelRecord("a0", LevelDatabase::Instance()->FindLevel("a0")->Record);
  progress()->SetRunsFinished(7);
  progress()->SetCoins(40);
  GameState::Save<std::string>("a1", kLastKey);
  ASSERT_TRUE(Get<UnlockableMapItem>("Bench")->Unlock(true, false));
  ASSERT_TRUE(Get<UnlockableMapItem>("Gift")->Unlock(true, false));
  ItemModelApplier::Entry* board = Item("Shop", 1);
  ASSERT_TRUE(board->locked);
  board->locked = false;
  GameState::Save<bool>(false, ItemCarousel::FlagKey(board->id));
  sync()->Push();
  EXPECT_EQ(store()->stores.size(), 3u);  // two unlocks and the purchase

  JsonDictionary doc = StoredDocument();
  EXPECT_EQ(doc.Find(kLastKey)->AsString(), "a1");
  EXPECT_EQ(doc.Find(cloud::kPickupsMember)->AsDictionary().size(), 2u);
  EXPECT_FALSE(doc.Find(cloud::kItemsMember)->AsDictionary().Find("board_b")->AsBool());

  // Device B starts with nothing, pulls and merges.
  StartDevice("b");
  EXPECT_GE(record("a0").BestCount, 12.0f);
  EXPECT_GE(record("a1").BestDistance, 2400.0f);
  EXPECT_EQ(progress()->GetRunsFinished(), 7);
  EXPECT_EQ(progress()->GetCoins(), 40);
  EXPECT_EQ(GameState::Load<std::string>(kLastKey), "a1");
  EXPECT_TRUE(Get<UnlockableMapItem>("Bench")->unlocked);
  EXPECT_TRUE(Get<UnlockableMapItem>("Gift")->unlocked);
  // The kind-5 item paid the secondary carousel's first locked entry, saved as the carousel saves it.
  EXPECT_FALSE(Item("Wings", 0)->locked);
  EXPECT_TRUE(Item("Wings", 1)->locked);
  EXPECT_FALSE(GameState::Load<bool>("wing_a"));
  // The bought item is unlocked here too, and saved under the carousel's key.
  EXPECT_FALSE(Item("Shop", 1)->locked);
  EXPECT_FALSE(GameState::Load<bool>(ItemCarousel::FlagKey("board_b")));
  // What was merged is saved: a restart of B keeps it.
  RestartEngine();
  store()->SetFolder(shared_.path());
  ASSERT_FALSE(LoadSceneText(DeviceScene(true, true)));
  EXPECT_GE(record("a0").BestCount, 12.0f);
  EXPECT_EQ(progress()->GetRunsFinished(), 7);
  EXPECT_FALSE(Item("Shop", 1)->locked);
  RunFrames(2);
  EXPECT_TRUE(Get<UnlockableMapItem>("Gift")->unlocked);
  EXPECT_TRUE(Item("Wings", 1)->locked);  // the reward was not paid twice

  // A writes while B runs: B merges through the external-change event.
  doc = StoredDocument();
  JsonDictionary levels = doc.Find(cloud::kLevelsMember)->AsDictionary();
  JsonDictionary a0 = levels.Find("a0")->AsDictionary();
  a0.Set(std::string(progress_config::record_key::kBestCount), 30.0f);
  levels.Set("a0", a0);
  doc.Set(std::string(cloud::kLevelsMember), levels);
  WriteFromOtherDevice(JsonCodec::Serialize(JsonValue(doc)));
  RunFrames(1);
  EXPECT_EQ(record("a0").BestCount, 30.0f);
  EXPECT_EQ(GameState::Load<LevelProgressRecord>(LevelDatabase::RecordKey("a0")).BestCount, 30.0f);
}

TEST_F(CloudProgressSyncTest, AMergeFlushesTheDataFolderOnceForEverythingItSaves) {
  StartDevice("b");
  WriteFromOtherDevice(
      R"({"levels": {"a0": {"best_count": 40}, "a1": {"best_count": 30}}, "pickups": {},
          "statistics": {"stat_runs_finished": 9}})");
  ReplaceSteps steps;
  RunFrames(1);
  ASSERT_EQ(record("a0").BestCount, 40.0f);
  EXPECT_GE(steps.Of(ReplaceSteps::Step::Rename).size(), 3u);  // two records and a statistic at least
  EXPECT_EQ(steps.Of(ReplaceSteps::Step::FlushFolder),
            std::vector<std::string>{ReplaceSteps::Normal(dataDir())});
}

TEST_F(CloudProgressSyncTest, HostileDocumentsLeaveLocalDataIntact) {
  StartDevice("b");
  record("a0").BestCount = 8.0f;
  LevelDatabase::Instance()->SaveLevelRecord("a0", LevelDatabase::Instance()->FindLevel("a0")->Record);
  progress()->SetCoins(25);
  progress()->Save();
  GameState::Save<std::string>("a1", kLastKey);
  const std::string big(CloudKeyValueStore::kMaxValueBytes + 1, ' ');
  struct Case {
    const char* what;
    std::string text;
  };
  const Case cases[] = {
      {"not JSON", "{\"levels\": "},
      {"null", "null"},
      {"a list", "[1, 2]"},
      {"levels not an object", R"({"levels": 5, "pickups": {}})"},
      {"no pickups", R"({"levels": {}})"},
      {"over-size", "{\"levels\": {}, \"pickups\": {}}" + big},
      {"default last level", R"({"levels": {}, "pickups": {}, "last_level": "none"})"},
      {"empty last level", R"({"levels": {}, "pickups": {}, "last_level": ""})"},
      {"lower values",
       R"({"levels": {"a0": {"best_count": 2}}, "pickups": {}, "statistics": {"stat_coins": 3}})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.text.size() > CloudKeyValueStore::kMaxValueBytes) {
      // The store refuses it with a clear error; a file put there by other means is not read either.
      EXPECT_FALSE(store()->SetString(kDocKey, c.text).succeeded);
      std::ofstream(store()->PathOf(kDocKey), std::ios::binary) << c.text;
    } else {
      WriteFromOtherDevice(c.text);
    }
    RunFrames(1);
    EXPECT_EQ(record("a0").BestCount, 8.0f);
    EXPECT_EQ(GameState::Load<LevelProgressRecord>(LevelDatabase::RecordKey("a0")).BestCount, 8.0f);
    EXPECT_EQ(progress()->GetCoins(), 25);
    EXPECT_EQ(GameState::Load<std::string>(kLastKey), "a1");
  }
}

TEST_F(CloudProgressSyncTest, TheSwitchStopsStoresAndRequestsButNotExternalMerges) {
  StartDevice("a");
  struct Case {
    const char* what;
    std::optional<float> value;
    bool works;
  };
  const Case cases[] = {{"no key", std::nullopt, true}, {"off", 0.0f, false}, {"on", 1.0f, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.value) SetSwitch(*c.value);
    EXPECT_EQ(CloudProgressSync::IsSyncDisabled(), !c.works);
    const size_t stores = store()->stores.size(), requests = store()->requests.size();
    sync()->Push();
    sync()->Pull();
    EXPECT_EQ(store()->stores.size(), stores + (c.works ? 1 : 0));
    EXPECT_EQ(store()->requests.size(), requests + (c.works ? 1 : 0));
    RunFrames(1);
  }
  // Switched off, a change another device made is still merged.
  SetSwitch(0.0f);
  WriteFromOtherDevice(R"({"levels": {"a0": {"best_count": 9}}, "pickups": {}})");
  RunFrames(1);
  EXPECT_EQ(record("a0").BestCount, 9.0f);
}

TEST_F(CloudProgressSyncTest, NothingIsStoredBeforeTheStartUpPullIsAnswered) {
  WriteFromOtherDevice(
      R"({"levels": {"a0": {"best_count": 50}}, "pickups": {}, "statistics": {"stat_runs_finished": 9}})");
  UseDataFolder(devices_.file("late"));
  store()->SetFolder(shared_.path());
  store()->requestDelayFrames = 4;
  ASSERT_FALSE(LoadSceneText(DeviceScene(true, true)));
  RunFrames(1);
  // A finished run pushes while the answer is still on its way: nothing is stored yet.
  record("a0").BestCount = 3.0f;
  sync()->Push();
  EXPECT_TRUE(store()->stores.empty());
  EXPECT_TRUE(sync()->PushPending());
  RunFrames(4);
  // The answer was merged first, then the document stored once, with both devices' progress.
  ASSERT_EQ(store()->stores.size(), 1u);
  const JsonDictionary doc = StoredDocument();
  const JsonDictionary& a0 = doc.Find(cloud::kLevelsMember)->AsDictionary().Find("a0")->AsDictionary();
  EXPECT_EQ(a0.Find(progress_config::record_key::kBestCount)->AsDouble(), 50.0);
  EXPECT_EQ(doc.Find(cloud::kStatisticsMember)
                ->AsDictionary()
                .Find(progress_config::stat_key::kRunsFinished)
                ->AsInt32(),
            9);
  // An absent document answers with the error flag: the push waiting for it follows all the same.
  UseDataFolder(devices_.file("first"));
  TempDir empty;
  store()->SetFolder(empty.path());
  ASSERT_FALSE(LoadSceneText(DeviceScene(true, true)));
  sync()->Push();
  EXPECT_TRUE(store()->stores.empty());
  RunFrames(2);
  EXPECT_EQ(store()->stores.size(), 1u);
}

TEST_F(CloudProgressSyncTest, ADocumentBuiltWithoutMapItemsCarriesThePickupsOver) {
  StartDevice("a");
  ASSERT_TRUE(Get<UnlockableMapItem>("Gift")->Unlock(true, false));
  const std::string giftKey = Get<UnlockableMapItem>("Gift")->saveKey;

  // Device B runs a level scene: no level map, no map items.
  StartDevice("b", false, false);
  ASSERT_TRUE(sync()->MapItems);
  EXPECT_TRUE(sync()->MapItems->empty());
  sync()->Push();
  JsonDictionary pickups = StoredDocument().Find(cloud::kPickupsMember)->AsDictionary();
  ASSERT_TRUE(pickups.Find(giftKey));
  EXPECT_TRUE(pickups.Find(giftKey)->AsBool());
  // Also after a restart, from what was saved.
  RestartEngine();
  store()->SetFolder(shared_.path());
  store()->requestDelayFrames = 1;
  ASSERT_FALSE(LoadSceneText(DeviceScene(false, false)));
  RunFrames(2);
  WriteFromOtherDevice(R"({"levels": {}, "pickups": {}})");  // a device that knows no pickups either
  RunFrames(1);
  sync()->Push();
  pickups = StoredDocument().Find(cloud::kPickupsMember)->AsDictionary();
  ASSERT_TRUE(pickups.Find(giftKey));
  EXPECT_TRUE(pickups.Find(giftKey)->AsBool());
}

TEST_F(CloudProgressSyncTest, SyncNowAfterTheSwitchWasOffSinceTheStartStoresAndPulls) {
  StartDevice("a");
  ASSERT_TRUE(Get<UnlockableMapItem>("Gift")->Unlock(true, false));
  // B starts switched off, in a scene without the level map: no pull collected the map items.
  UseDataFolder(devices_.file("b"));
  store()->SetFolder(shared_.path());
  SetSwitch(0.0f);
  ASSERT_FALSE(LoadSceneText(DeviceScene(false, false)));
  RunFrames(2);
  EXPECT_TRUE(store()->requests.empty());
  EXPECT_FALSE(sync()->MapItems);
  // The settings screen switches it on: the map items are collected, the pull made, the document stored
  // after the answer (with the pickups it brought).
  SetSwitch(1.0f);
  sync()->SyncNow(true);
  ASSERT_TRUE(sync()->MapItems);
  EXPECT_EQ(store()->requests.size(), 1u);
  RunFrames(2);
  EXPECT_EQ(store()->stores.size(), 1u);
  EXPECT_EQ(StoredDocument().Find(cloud::kPickupsMember)->AsDictionary().size(), 2u);
  EXPECT_EQ(log().Count(LogType::Exception), 0);
}

TEST_F(CloudProgressSyncTest, AKindFiveRewardWaitsForItsCarousel) {
  StartDevice("a");
  ASSERT_TRUE(Get<UnlockableMapItem>("Gift")->Unlock(true, false));
  // B's menu has no secondary carousel loaded yet: the reward is owed, and kept over a restart.
  StartDevice("b", true, false);
  EXPECT_TRUE(Get<UnlockableMapItem>("Gift")->unlocked);
  EXPECT_EQ(sync()->OwedCarouselItems(), 1);
  RestartEngine();
  store()->SetFolder(shared_.path());
  ASSERT_FALSE(LoadSceneText(DeviceScene(true, true)));
  RunFrames(1);
  EXPECT_EQ(sync()->OwedCarouselItems(), 0);
  EXPECT_FALSE(Item("Wings", 0)->locked);
  EXPECT_TRUE(Item("Wings", 1)->locked);
  EXPECT_FALSE(GameState::Load<bool>("wing_a"));
  // A pickup for a kind-5 item that is already unlocked pays nothing.
  RunFrames(2);
  EXPECT_TRUE(Item("Wings", 1)->locked);
}

TEST_F(CloudProgressSyncTest, TheDocumentHoldsItsFiveMembersInOrder) {
  StartDevice("a");
  const JsonDictionary doc = JsonCodec::Deserialize(sync()->BuildPayload()).AsDictionary();
  std::vector<std::string> members;
  for (const auto& [key, value] : doc) members.push_back(key);
  EXPECT_EQ(members, (std::vector<std::string>{
                         std::string(cloud::kLevelsMember), std::string(cloud::kPickupsMember),
                         std::string(cloud::kStatisticsMember), kLastKey, std::string(cloud::kItemsMember)}));
  EXPECT_EQ(doc.Find(cloud::kLevelsMember)->AsDictionary().size(), 3u);  // main list, then objective list
  EXPECT_EQ(doc.Find(kLastKey)->AsString(), cloud::kDefaultLastLevel);
  EXPECT_EQ(doc.Find(cloud::kStatisticsMember)->AsDictionary().size(), 25u);
  // The log form: one line per member but the last level.
  log().Clear();
  CloudProgressSync::LogDocument(sync()->BuildPayload());
  ASSERT_EQ(log().entries().size(), 4u);
  EXPECT_TRUE(log().entries()[0].message.starts_with(cloud::kLogLevels));
  EXPECT_TRUE(log().entries()[3].message.starts_with(cloud::kLogItems));
  EXPECT_THROW(CloudProgressSync::LogDocument("[]"), JsonConversionError);
  // An items entry true never locks an unlocked item; false unlocks.
  sync()->PendingItems = JsonDictionary{{"board_a", true}, {"board_b", false}};
  sync()->ApplyPendingFlags({});
  EXPECT_FALSE(Item("Shop", 0)->locked);
  EXPECT_FALSE(Item("Shop", 1)->locked);
  // A pickup flag that is no bool is skipped with a warning and unlocks nothing.
  sync()->PendingPickups = JsonDictionary{{Get<UnlockableMapItem>("Bench")->saveKey, 1}};
  sync()->ApplyPendingFlags({Get<UnlockableMapItem>("Bench")});
  EXPECT_FALSE(Get<UnlockableMapItem>("Bench")->unlocked);
  EXPECT_EQ(log().Count(LogType::Warning, Get<UnlockableMapItem>("Bench")->saveKey), 1);
}

// A document valid but for one entry of the wrong kind merges everything else, and the push that waited
// for it carries what was merged.
TEST_F(CloudProgressSyncTest, AWrongKindEntryIsSkippedAndTheRestMerges) {
  WriteFromOtherDevice(R"({"levels": {"a0": {"best_count": "lots"}, "a1": {"stat_best_distance": 2400},
      "o0": {"best_count": 7}}, "pickups": {}, "statistics": {"stat_runs_finished": 99}})");
  UseDataFolder(devices_.file("b"));
  store()->SetFolder(shared_.path());
  store()->requestDelayFrames = 3;
  ASSERT_FALSE(LoadSceneText(DeviceScene(true, true)));
  RunFrames(1);
  sync()->Push();
  EXPECT_TRUE(store()->stores.empty());
  RunFrames(3);
  EXPECT_EQ(record("a0").BestCount, 0.0f);
  EXPECT_EQ(record("a1").BestDistance, 2400.0f);
  EXPECT_EQ(record("o0").BestCount, 7.0f);
  EXPECT_EQ(progress()->GetRunsFinished(), 99);
  EXPECT_EQ(log().Count(LogType::Warning, progress_config::record_key::kBestCount), 1);
  ASSERT_EQ(store()->stores.size(), 1u);
  EXPECT_EQ(StoredDocument()
                .Find(cloud::kStatisticsMember)
                ->AsDictionary()
                .Find(progress_config::stat_key::kRunsFinished)
                ->AsInt32(),
            99);
}

// A start-up answer that cannot be read, or whose merge fails part-way (a record that cannot be saved),
// keeps the waiting push from replacing the other device's document; the next answer that merges lets it go.
TEST_F(CloudProgressSyncTest, AnAnswerThatCannotBeReadOrMergedKeepsThePushWaiting) {
  const std::string doc =
      R"({"levels": {"a0": {"best_count": 40}}, "pickups": {}, "statistics": {"stat_runs_finished": 99}})";
  struct Case {
    const char* what;
    std::function<void(const std::string& data)> spoil;
  };
  const Case cases[] = {
      {"over-size",
       [&](const std::string&) {
         std::ofstream(store()->PathOf(kDocKey), std::ios::binary)
             << doc << std::string(CloudKeyValueStore::kMaxValueBytes, ' ');
       }},
      {"a folder in its place",
       [&](const std::string&) {
         std::filesystem::remove(store()->PathOf(kDocKey));
         std::filesystem::create_directories(store()->PathOf(kDocKey) + "/blocked");
       }},
      {"a record that cannot be saved",
       [&](const std::string& data) {
         WriteFromOtherDevice(doc, store()->folder());
         std::filesystem::create_directories(data + "/" + LevelDatabase::RecordKey("a0") + "/blocked");
       }},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string data = devices_.file(std::to_string(n)), shared = shared_.file(std::to_string(n));
    ++n;
    std::filesystem::create_directories(shared);
    UseDataFolder(data);
    store()->SetFolder(shared);
    WriteFromOtherDevice(doc, store()->folder());
    c.spoil(data);
    store()->CheckForExternalChanges();  // taken as seen: only the start-up answer brings the document
    const std::string before = FileText(store()->PathOf(kDocKey));
    store()->requestDelayFrames = 2;
    ASSERT_FALSE(LoadSceneText(DeviceScene(true, true)));
    sync()->Push();
    RunFrames(4);
    EXPECT_FALSE(sync()->PullAnswered());
    EXPECT_TRUE(sync()->PushPending());
    EXPECT_TRUE(store()->stores.empty());
    sync()->Push();
    EXPECT_TRUE(store()->stores.empty());
    EXPECT_EQ(FileText(store()->PathOf(kDocKey)), before);
    EXPECT_EQ(log().Count(LogType::Error, "nothing is stored"), 1);
    // The document is mended: the next pull merges it and the push goes.
    std::filesystem::remove_all(store()->PathOf(kDocKey));
    std::filesystem::remove_all(data + "/" + LevelDatabase::RecordKey("a0"));
    WriteFromOtherDevice(doc, store()->folder());
    sync()->Pull();
    RunFrames(3);
    EXPECT_TRUE(sync()->PullAnswered());
    EXPECT_EQ(store()->stores.size(), 1u);
    EXPECT_EQ(progress()->GetRunsFinished(), 99);
  }
}

// Values from another device are checked: a last level only as a short plain name, and the pickups
// within their cap.
TEST_F(CloudProgressSyncTest, ALastLevelIsTakenOnlyAsAShortPlainName) {
  StartDevice("b");
  GameState::Save<std::string>("a1", kLastKey);
  struct Case {
    const char* what;
    JsonValue last;
    std::string kept;
  };
  const std::string longest(cloud::kMaxLastLevelBytes, 'x');
  const Case cases[] = {
      {"a number", 5, "a1"},
      {"a list", JsonList{"a0"}, "a1"},
      {"one byte too long", longest + "x", "a1"},
      {"a slash", "../a0", "a1"},
      {"a backslash", "a\\0", "a1"},
      {"a line break", "a\n0", "a1"},
      {"a level only a newer device knows", "z9", "z9"},
      {"the longest name", longest, longest},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int warnings = log().Count(LogType::Warning, "last level");
    JsonDictionary d{{std::string(cloud::kLevelsMember), JsonDictionary{}},
                     {std::string(cloud::kPickupsMember), JsonDictionary{}}};
    d.Set(kLastKey, c.last);
    WriteFromOtherDevice(JsonCodec::Serialize(JsonValue(d)));
    RunFrames(1);
    EXPECT_EQ(GameState::Load<std::string>(kLastKey), c.kept);
    EXPECT_EQ(log().Count(LogType::Warning, "last level"), warnings + (c.kept == "a1" ? 1 : 0));
    GameState::Save<std::string>("a1", kLastKey);
  }
}

TEST_F(CloudProgressSyncTest, ReceivedPickupsAreKeptWithinTheirCap) {
  StartDevice("b", false, false);
  JsonDictionary pickups;
  for (size_t i = 0; i < cloud::kMaxPickups + 500; ++i)
    pickups.Add(fmt::format("mapitem_({}, 0.0, 0.0)", i), i % 2 == 0);
  JsonDictionary d{{std::string(cloud::kLevelsMember), JsonDictionary{}},
                   {std::string(cloud::kPickupsMember), pickups}};
  WriteFromOtherDevice(JsonCodec::Serialize(JsonValue(d)));
  RunFrames(1);
  EXPECT_EQ(log().Count(LogType::Warning, "dropped"), 1);
  sync()->Push();
  const JsonDictionary built = StoredDocument().Find(cloud::kPickupsMember)->AsDictionary();
  EXPECT_EQ(built.size(), cloud::kMaxPickups);
  EXPECT_TRUE(built.Find("mapitem_(0, 0.0, 0.0)"));
  EXPECT_FALSE(built.Find(fmt::format("mapitem_({}, 0.0, 0.0)", cloud::kMaxPickups)));
  // Also what was saved for a restart.
  RestartEngine();
  store()->SetFolder(shared_.path());
  ASSERT_FALSE(LoadSceneText(DeviceScene(false, false)));
  RunFrames(2);
  sync()->Push();
  EXPECT_EQ(StoredDocument().Find(cloud::kPickupsMember)->AsDictionary().size(), cloud::kMaxPickups);
}

}  // namespace
}  // namespace trackway::testing
