#include <gtest/gtest.h>

#include <filesystem>

#include "flow/run/game_state.h"
#include "flow/run/lives_counter.h"
#include "platform/native/cloud_key_value_store.h"
#include "platform/ui/text_mesh.h"
#include "progress/cloud_progress_sync.h"
#include "progress/goal_tracker.h"
#include "progress/json_codec.h"
#include "progress/player_progress.h"
#include "progress/progress_config.h"
#include "support/game_fixture.h"
#include "ui/map/coin_payment_display.h"
#include "ui/map/price_tag.h"
#include "ui/map/timed_pickup.h"
#include "ui/map/unlockable_map_item.h"
#include "ui/ui_config.h"

namespace trackway::testing {
namespace {

// The statistics, the cloud sync (which the catalogue's start lets pull, so that it may push), the lives, the
// goals, the payment display and the items.
// An item with its price tag at the given position.
std::string Item(int id, const std::string& name, const std::string& position, int price, int kind,
                 const std::string& extraChildren = "") {
  const std::string tag = std::to_string(id + 1), label = std::to_string(id + 2), self = std::to_string(id);
  return R"(,
    {"id": )" +
         self + R"(, "name": ")" + name + R"(", "position": )" + position +
         R"(, "components": [{"type": "UnlockableMapItem", "price": )" + std::to_string(price) +
         R"(, "kind": )" + std::to_string(kind) + R"(}]},
    {"id": )" +
         tag + R"(, "name": ")" + name + R"(Tag", "parent": )" + self + R"(, "position": [0, 2, 0],
     "components": [{"type": "PriceTag", "label": {"ref": )" +
         label + R"(, "type": "TextMesh"}}]},
    {"id": )" +
         label + R"(, "name": ")" + name + R"(Label", "parent": )" + tag +
         R"(, "components": [{"type": "TextMesh", "color": [1, 1, 1, 1]}]})" + extraChildren;
}

std::string ItemScene(const std::string& items) {
  return R"({"objects": [
    {"id": 1, "name": "Progress", "components": [{"type": "PlayerProgress"}, {"type": "CloudProgressSync"},
      {"type": "LivesCounter"},
      {"type": "GoalTracker", "Goals": [{"Id": 0}, {"Id": 1}, {"Id": 2}, {"Id": 3}, {"Id": 5}]}]},
    {"id": 2, "name": "Payment", "components": [{"type": "CoinPaymentDisplay"}]},
    {"id": 3, "name": "Catalogue", "components": [{"type": "LevelDatabase", "Levels": [], "ObjectiveLevels": []}]})" +
         items + "]}";
}

class UnlockableMapItemTest : public GameFixture {
 protected:
  void Load(const std::string& items) {
    CloudKeyValueStore::Instance()->SetFolder(cloud_.path());
    auto err = LoadSceneText(ItemScene(items));
    ASSERT_FALSE(err) << *err;
    RunFrames(2);
  }
  UnlockableMapItem* item(const std::string& name) {
    return GameObject::Find(name)->GetComponent<UnlockableMapItem>();
  }
  CoinPaymentDisplay* payment() { return GameObject::Find("Payment")->GetComponent<CoinPaymentDisplay>(); }
  PlayerProgress* progress() { return PlayerProgress::Instance(); }
  int goal(int kind) { return GoalTracker::Instance()->GetCount(kind); }
  // Pays the coins into the item and runs until the display is idle again.
  void Pay(UnlockableMapItem* target) {
    ASSERT_TRUE(payment()->Open(true, target));
    ASSERT_TRUE(RunUntil([&] { return !payment()->IsBusy(); }, 5.0f));
  }
  // The coins the stored cloud document carries.
  int CloudCoins() {
    std::optional<std::string> text =
        CloudKeyValueStore::Instance()->GetString(std::string(progress_config::cloud::kDocumentKey));
    if (!text) return -1;
    const JsonDictionary doc = JsonCodec::Deserialize(*text).AsDictionary();
    const JsonValue* stats = doc.Find(std::string(progress_config::cloud::kStatisticsMember));
    const JsonValue* coins =
        stats ? stats->AsDictionary().Find(std::string(progress_config::stat_key::kCoins)) : nullptr;
    return coins ? static_cast<int>(coins->AsDouble()) : -1;
  }
  TempDir cloud_;
};

TEST_F(UnlockableMapItemTest, KeysAreInvariantTextAndOnlyWellFormedNearbyKeysMatch) {
  Load(Item(10, "Bench", "[1, 2.25, -3]", 10, 0));
  UnlockableMapItem* bench = item("Bench");
  EXPECT_EQ(bench->saveKey, "mapitem_(1.0, 2.3, -3.0)");
  EXPECT_TRUE(bench->MatchesKey(bench->saveKey));
  struct Case {
    const char* key;
    bool matches;
  };
  for (const Case c :
       {Case{"mapitem_(2.5, 2.0, -3.0)", true}, Case{"mapitem_(3.5, 2.0, -3.0)", false},
        Case{"mapitem", false}, Case{"mapitem_", false}, Case{"mapitem_(1.0, 2.0)", false},
        Case{"mapitem_(1,0, 2,0, -3,0)", false}, Case{"mapitem_(a, b, c)", false},
        Case{"mapitem_(1.0, 2.0, -3.0, 4.0)", false}, Case{"mapitem_(1e999, 2.0, -3.0)", false},
        Case{"", false}, Case{"other_(1.0, 2.0, -3.0)", false}}) {
    EXPECT_EQ(bench->MatchesKey(c.key), c.matches) << c.key;
  }
  // The key of a partly paid price names no item.
  EXPECT_FALSE(bench->MatchesKey(UnlockableMapItem::PaidKeyOf(bench->saveKey)));
}

TEST_F(UnlockableMapItemTest, APartialPaymentIsKeptUnderItsOwnKeyUntilTheUnlock) {
  Load(Item(10, "Statue", "[4, 0, 0]", 50, 0));
  progress()->SetCoins(30);
  Pay(item("Statue"));
  EXPECT_EQ(item("Statue")->price, 20);
  EXPECT_EQ(progress()->GetCoins(), 0);
  EXPECT_FALSE(item("Statue")->unlocked);
  const std::string key = item("Statue")->saveKey;
  EXPECT_FALSE(GameState::SaveExists(key));  // the unlock key keeps its meaning
  EXPECT_TRUE(GameState::SaveExists(UnlockableMapItem::PaidKeyOf(key)));

  // After a restart the price and the balance are as the payment left them.
  RestartEngine();
  Load(Item(10, "Statue", "[4, 0, 0]", 50, 0));
  EXPECT_EQ(item("Statue")->price, 20);
  EXPECT_EQ(item("Statue")->fullPrice, 50);
  EXPECT_EQ(progress()->GetCoins(), 0);
  EXPECT_EQ(GameObject::Find("StatueLabel")->GetComponent<TextMesh>()->text(), "20");

  // Paying the rest unlocks it: the unlock key is saved and the paid key goes.
  progress()->SetCoins(20);
  Pay(item("Statue"));
  EXPECT_TRUE(item("Statue")->unlocked);
  EXPECT_EQ(progress()->GetCoins(), 0);
  EXPECT_TRUE(GameState::SaveExists(key));
  EXPECT_FALSE(GameState::SaveExists(UnlockableMapItem::PaidKeyOf(key)));
  EXPECT_EQ(goal(0), 1);
  // The cloud document went out with the balance after the payment.
  EXPECT_EQ(CloudCoins(), 0);

  item("Statue")->ResetUnlock();
  EXPECT_FALSE(GameState::SaveExists(key));
  EXPECT_EQ(item("Statue")->price, 50);
}

TEST_F(UnlockableMapItemTest, APaymentPushesTheBalanceAfterItAndSavesIt) {
  Load(Item(10, "Bench", "[1, 0, 0]", 10, 0));
  progress()->SetCoins(25);
  Pay(item("Bench"));
  ASSERT_TRUE(item("Bench")->unlocked);
  EXPECT_EQ(progress()->GetCoins(), 15);
  EXPECT_EQ(CloudCoins(), 15);
  RestartEngine();
  Load(Item(10, "Bench", "[1, 0, 0]", 10, 0));
  EXPECT_EQ(progress()->GetCoins(), 15);
  EXPECT_TRUE(item("Bench")->unlocked);
  EXPECT_EQ(goal(0), 1);  // restored from the key, not counted again
}

// A payment whose item cannot be saved (its unlock key in full, its paid key in part) keeps the coins in
// memory and on disk, pushes nothing, logs one error and closes as usual; the item keeps its price.
TEST_F(UnlockableMapItemTest, APaymentWhoseItemCannotBeSavedKeepsTheCoins) {
  struct Case {
    int coins, price;
    bool full;
  };
  for (const Case c : {Case{25, 10, true}, Case{30, 50, false}}) {
    SCOPED_TRACE(c.full ? "paid in full" : "paid in part");
    Load(Item(10, "Bench", "[1, 0, 0]", c.price, 0));
    progress()->SetCoins(c.coins);
    progress()->Save();
    const std::string key = item("Bench")->saveKey;
    const std::string blocked = dataDir() + "/" + (c.full ? key : UnlockableMapItem::PaidKeyOf(key));
    std::filesystem::create_directories(blocked + "/blocked");
    log().Clear();
    Pay(item("Bench"));
    EXPECT_FALSE(item("Bench")->unlocked);
    EXPECT_EQ(item("Bench")->price, c.price);
    EXPECT_EQ(progress()->GetCoins(), c.coins);
    EXPECT_EQ(progress()->GetCoinsSpent(), 0);
    EXPECT_EQ(GameState::Load<int>(std::string(progress_config::stat_key::kCoins)), c.coins);
    EXPECT_EQ(CloudCoins(), -1);
    EXPECT_EQ(goal(0), 0);
    EXPECT_EQ(log().Count(LogType::Error), 1);
    RunFrames(2);  // the frame goes on

    std::filesystem::remove_all(blocked);
    RestartEngine();
    Load(Item(10, "Bench", "[1, 0, 0]", c.price, 0));
    EXPECT_EQ(progress()->GetCoins(), c.coins);
    EXPECT_FALSE(item("Bench")->unlocked);
    EXPECT_EQ(item("Bench")->price, c.price);
    RestartEngine();
  }
}

TEST_F(UnlockableMapItemTest, AnItemUnlockedElsewhereIsNotCharged) {
  Load(Item(10, "Bench", "[1, 0, 0]", 10, 0));
  progress()->SetCoins(40);
  item("Bench")->Unlock(false, true);
  EXPECT_FALSE(payment()->Open(true, item("Bench")));
  item("Bench")->ResetUnlock();
  // Unlocked while the display pays into it (a cloud merge): the display closes without charging.
  ASSERT_TRUE(payment()->Open(true, item("Bench")));
  RunSeconds(0.3f);
  ASSERT_EQ(payment()->phase, CoinPaymentDisplay::kPaying);
  item("Bench")->Unlock(false, true);
  ASSERT_TRUE(RunUntil([&] { return !payment()->IsBusy(); }, 5.0f));
  EXPECT_EQ(progress()->GetCoins(), 40);
}

TEST_F(UnlockableMapItemTest, EachKindUnlocksItsOwnWay) {
  const std::string pickup = R"(,
    {"id": 40, "name": "Pickup", "parent": 30, "components": [{"type": "TimedPickup"}]})";
  Load(Item(10, "Life", "[10, 0, 0]", 10, 1) + Item(20, "Gift", "[20, 0, 0]", 20, 5) +
       Item(30, "Fountain", "[30, 0, 0]", 11, 1, pickup) + Item(50, "Boost", "[40, 0, 0]", 30, 2));
  const int lives = LivesCounter::Instance()->Lives();
  ASSERT_TRUE(item("Life")->Unlock(true, false));
  EXPECT_EQ(LivesCounter::Instance()->Lives(), lives + 1);  // priced 10: one life
  ASSERT_TRUE(item("Fountain")->Unlock(true, false));
  EXPECT_EQ(LivesCounter::Instance()->Lives(), lives + 1);  // priced 11: its pickup starts instead
  EXPECT_TRUE(GameObject::Find("Pickup")->GetComponent<TimedPickup>()->active);
  ASSERT_TRUE(item("Gift")->Unlock(true, false));
  EXPECT_EQ(goal(5), 0);  // a carousel item counts no goal
  ASSERT_TRUE(item("Boost")->Unlock(true, false));
  EXPECT_EQ(goal(2), 1);
  EXPECT_FALSE(item("Boost")->Unlock(true, false));
  EXPECT_EQ(goal(2), 1);
  EXPECT_FALSE(item("Boost")->PriceTagOf()->gameObject()->activeSelf());
}

TEST_F(UnlockableMapItemTest, ThePriceTagWarnsWhileTheCoinsFallShort) {
  Load(Item(10, "Bench", "[1, 0, 0]", 10, 0));
  TextMesh* label = GameObject::Find("BenchLabel")->GetComponent<TextMesh>();
  PriceTag* tag = GameObject::Find("BenchTag")->GetComponent<PriceTag>();
  EXPECT_EQ(label->text(), "10");
  progress()->SetCoins(9);
  RunFrames(1);
  EXPECT_EQ(label->color(), tag->shortColor);
  progress()->SetCoins(10);
  RunFrames(1);
  EXPECT_EQ(label->color(), tag->baseColor);
  EXPECT_FLOAT_EQ(tag->transform()->localScale().x, UnlockableMapItem::kTagScale);
}

}  // namespace
}  // namespace trackway::testing
