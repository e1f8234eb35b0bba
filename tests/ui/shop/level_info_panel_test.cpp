/*
 * Drives a shop scene with three priced levels through stepping, buying, saving and restarting,
 * and checks what the panel shows against what is stored. Most tests start with Load, which builds
 * the scene, runs one frame and fetches the two panels; they then set credits on PlayerProgress,
 * pick a level and call Buy, Play or Refresh. Results are read back from the widgets, the level
 * records, the saved credits and the pending cloud push. Credits, records and loading state live
 * in singletons that the panel and the tests share, so a value set directly on a record shows only
 * after a Refresh.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "flow/run/game_state.h"
#include "flow/run/level_database.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/date_time.h"
#include "progress/cloud_progress_sync.h"
#include "progress/player_progress.h"
#include "progress/progress_config.h"
#include "support/game_fixture.h"
#include "ui/shop/item_shop_panel.h"
#include "ui/shop/level_info_panel.h"
#include "ui/text/menu_labels.h"
#include "ui/ui_config.h"

namespace trackway::testing {
namespace {

// The shop with its info panel over three objective levels: a free one, one for 200 credits and one for 500.
constexpr const char* kInfoScene = R"({"objects": [
  {"id": 1, "name": "Services", "components": [{"type": "PlayerProgress"}, {"type": "CloudProgressSync"},
    {"type": "LocalizedTextManager"}, {"type": "LevelDatabase", "ObjectiveLevels": [{"Name": "o0", "Kind": 0},
      {"Name": "o1", "Kind": 1}, {"Name": "o2", "Kind": 2}]}]},
  {"id": 2, "name": "Shop", "components": [{"type": "ItemShopPanel", "creditsText": {"ref": 12, "type": "Text"},
    "todayCounterText": {"ref": 13, "type": "Text"}}]},
  {"id": 3, "name": "Info", "parent": 2, "components": [{"type": "LevelInfoPanel",
    "levels": [{"levelName": "o0"}, {"levelName": "o1", "price": 200}, {"levelName": "o2", "price": 500}],
    "nameText": {"ref": 4, "type": "Text"}, "rankText": {"ref": 6, "type": "Text"},
    "lockedObject": {"ref": 7}, "buyButton": {"ref": 8, "type": "Button"}, "playObject": {"ref": 9},
    "priceLabel": {"ref": 10, "type": "CountLabel"}, "moveSound": {"ref": 3, "type": "AudioSource"},
    "previousButton": {"ref": 14, "type": "Button"}, "nextButton": {"ref": 15, "type": "Button"}},
    {"type": "AudioSource", "playOnAwake": false}]},
  {"id": 4, "name": "Name", "parent": 3, "components": [{"type": "Text"}]},
  {"id": 5, "name": "RankRow", "parent": 3},
  {"id": 6, "name": "Rank", "parent": 5, "components": [{"type": "Text"}]},
  {"id": 7, "name": "Lock", "parent": 3},
  {"id": 8, "name": "Buy", "parent": 3, "components": [{"type": "Button"}]},
  {"id": 9, "name": "Play", "parent": 3},
  {"id": 10, "name": "Price", "parent": 3, "components": [{"type": "CountLabel", "valueText": {"ref": 11, "type": "Text"}}]},
  {"id": 11, "name": "PriceText", "parent": 10, "components": [{"type": "Text"}]},
  {"id": 12, "name": "Credits", "parent": 2, "components": [{"type": "Text"}]},
  {"id": 13, "name": "Today", "parent": 2, "components": [{"type": "Text"}]},
  {"id": 14, "name": "Previous", "parent": 3, "components": [{"type": "Button"}]},
  {"id": 15, "name": "Next", "parent": 3, "components": [{"type": "Button"}]}]})";

// The two panel pointers are null until Load fills them, and they belong to the loaded scene, so
// they have to be fetched again after RestartEngine.
class LevelInfoPanelTest : public GameFixture {
 protected:
  // Returns void because ASSERT_FALSE can only be used in a function without a return value. The
  // frame is run before the lookups so that the components have started when a test uses them.
  void Load() {
    auto err = LoadSceneText(kInfoScene);
    ASSERT_FALSE(err) << *err;
    RunFrames(1);
    shop = Object::FindObjectOfType<ItemShopPanel>();
    info = Object::FindObjectOfType<LevelInfoPanel>();
    // The scene gives the AudioSource no clip, so a short one is made here; the first test counts
    // how often it was played.
    info->moveSound->setClip(AudioClip::Create("tick", 4, 1, 8, false));
    shop->SetVisible(true);
  }
  // Dereferences the lookup unchecked, so the name must be one of the scene's levels: o0, o1 or
  // o2. The record is looked up on each call, which keeps it valid after a restart and a second
  // Load.
  LevelProgressRecord& Record(const std::string& name) {
    return *LevelDatabase::Instance()->FindLevel(name)->Record;
  }
  bool Locked() const { return info->lockedObject->activeSelf(); }

  ItemShopPanel* shop = nullptr;
  LevelInfoPanel* info = nullptr;
};

TEST_F(LevelInfoPanelTest, AFreeLevelShowsUnlockedAndTheArrowsStopAtTheEnds) {
  Load();
  // o0 has no price entry in the scene. Locking its record by hand shows that the missing price,
  // not the record, decides for a free level.
  Record("o0").Unlocked = false;
  info->Refresh();
  EXPECT_FALSE(Locked()) << "free whatever its record says";
  EXPECT_TRUE(info->playObject->activeSelf());
  EXPECT_EQ(info->rankText->text(), ui_config::kRankPlaceholder) << "no rank loaded";
  // The panel starts at index 0, so there is nothing before it; two steps then reach index 2, the
  // last of three.
  EXPECT_FALSE(info->previousButton->interactable());
  info->Next();
  info->Next();
  EXPECT_FALSE(info->nextButton->interactable());
  info->Next();  // on the last entry: kept, shown again, and the move still sounds
  EXPECT_EQ(info->levelIndex, 2);
  EXPECT_EQ(info->nameText->text(), "o2");
  EXPECT_EQ(info->moveSound->history().size(), 3u);
  EXPECT_TRUE(Locked());
  EXPECT_EQ(info->priceLabel->valueText->text(), "500");
}

TEST_F(LevelInfoPanelTest, BuyingWithTheExactPriceUnlocksSavesAndPushesAndAnUnlockedLevelIsNotChargedAgain) {
  Load();
  // Exactly the price of o1, the smallest balance that may buy it: 200 - 200 leaves 0.
  PlayerProgress::Instance()->SetCredits(200);
  info->Next();
  ASSERT_TRUE(Locked());
  info->Buy();
  EXPECT_EQ(PlayerProgress::Instance()->GetCredits(), 0);
  EXPECT_EQ(GameState::Load<int>(std::string(progress_config::stat_key::kCredits)), 0)
      << "the balance is saved with the purchase";
  EXPECT_FALSE(Locked());
  EXPECT_TRUE(info->playObject->activeSelf());
  EXPECT_FALSE(info->buyButton->interactable());
  EXPECT_TRUE(Record("o1").Unlocked);
  EXPECT_TRUE(CloudProgressSync::Instance()->PushPending());
  // 300 would cover the price of 200 again, so only the unlocked state can prevent a second charge
  // here.
  PlayerProgress::Instance()->SetCredits(300);
  info->Buy();
  EXPECT_EQ(PlayerProgress::Instance()->GetCredits(), 300) << "already unlocked: no charge";
  info->Next();
  info->Buy();  // 200 short
  EXPECT_EQ(PlayerProgress::Instance()->GetCredits(), 300);
  EXPECT_TRUE(Locked());

  // Restarting discards what is only in memory, so the checks after Load see what was written to
  // disk: o1 bought, o2 refused.
  RestartEngine();  // the record was saved
  Load();
  EXPECT_TRUE(Record("o1").Unlocked);
  EXPECT_FALSE(Record("o2").Unlocked);

  // o1 is unlocked only through the reloaded record, so Play starting a load shows that a saved
  // purchase is enough to play.
  info->levelIndex = 1;
  info->Play();
  EXPECT_TRUE(LevelDatabase::Instance()->IsLoading());
}

// The level's record cannot be saved: the credits are back in memory and on disk, the level stays locked,
// nothing is pushed, and one error line says so.
TEST_F(LevelInfoPanelTest, APurchaseWhoseRecordCannotBeSavedKeepsTheCredits) {
  Load();
  PlayerProgress::Instance()->SetCredits(500);
  info->Next();
  // This is the path where the record of o1 is stored. A directory with an entry inside it is put
  // there, so a file can neither be written to that path nor replace it.
  const std::string record = dataDir() + "/" + LevelDatabase::RecordKey("o1");
  std::filesystem::create_directories(record + "/blocked");
  info->Buy();
  // A purchase that went through would leave 500 - 200 = 300, so 500 shows that the price was
  // given back.
  EXPECT_EQ(PlayerProgress::Instance()->GetCredits(), 500);
  EXPECT_EQ(GameState::Load<int>(std::string(progress_config::stat_key::kCredits)), 500);
  EXPECT_FALSE(Record("o1").Unlocked);
  EXPECT_TRUE(Locked());
  EXPECT_FALSE(CloudProgressSync::Instance()->PushPending());
  EXPECT_EQ(log().Count(LogType::Error), 1);

  // The blocking directory goes before the restart, so the second Load finds no record for o1 and
  // starts it locked.
  std::filesystem::remove_all(record);
  RestartEngine();
  Load();
  EXPECT_EQ(PlayerProgress::Instance()->GetCredits(), 500);
  EXPECT_FALSE(Record("o1").Unlocked);
}

TEST_F(LevelInfoPanelTest, ANegativePriceIsRefusedAtLoadAndTheLevelStaysLocked) {
  std::string scene = kInfoScene;
  // Both the old and the new text are 12 characters long, and only o2 has the price 500. Load
  // cannot be used here because it reads the unchanged scene, so shop stays null in this test.
  scene.replace(scene.find(R"("price": 500)"), 12, R"("price": -50)");
  ASSERT_FALSE(LoadSceneText(scene));
  RunFrames(1);
  info = Object::FindObjectOfType<LevelInfoPanel>();
  EXPECT_EQ(log().Count(LogType::Error, "below zero"), 1);
  // Subtracting a price of -50 would raise the balance from 10 to 60, so an unchanged 10 proves
  // that Buy refused.
  PlayerProgress::Instance()->SetCredits(10);
  info->levelIndex = 2;
  info->Refresh();
  EXPECT_TRUE(Locked());
  info->Buy();
  EXPECT_EQ(PlayerProgress::Instance()->GetCredits(), 10);
  EXPECT_FALSE(Record("o2").Unlocked);
  // Counts errors of every kind: the one from loading is still the only one, so Refresh and Buy
  // added none.
  EXPECT_EQ(log().Count(LogType::Error), 1);
}

TEST_F(LevelInfoPanelTest, AnEmptyLevelListDoesNothing) {
  Load();
  PlayerProgress::Instance()->SetCredits(900);
  // A component added in code has no levels and none of the widget references the scene would give
  // it, so each call has to return before it touches either.
  auto* empty = Create("Empty")->AddComponent<LevelInfoPanel>();
  empty->Refresh();
  empty->Next();
  empty->Previous();
  empty->Buy();
  empty->Play();
  EXPECT_EQ(empty->levelIndex, 0);
  EXPECT_EQ(PlayerProgress::Instance()->GetCredits(), 900);
  EXPECT_FALSE(LevelDatabase::Instance()->IsLoading());
}

TEST_F(LevelInfoPanelTest, TheShopShowsTheBalanceAndSetsTheDaysCounterInTheLastSecondBeforeMidnight) {
  Load();
  PlayerProgress::Instance()->SetCredits(42);
  RunFrames(1);
  EXPECT_EQ(shop->creditsText->text(), "42");
  LevelDatabase::Instance()->SetTodayCounter(3);
  // A day in ticks of 100 nanoseconds: 86,400 seconds times 10,000,000.
  constexpr std::int64_t kDay = 864'000'000'000;
  // The source returns a constant, so the clock stands at 5,000,000 ticks before midnight for the
  // whole 1.1 seconds that are run.
  DateTime::SetSource([] { return 800 * kDay + kDay - 10'000'000 / 2; });  // half a second before midnight
  RunSeconds(1.1f);
  // The source is set through a static call, so the fixed time is taken out again before anything
  // else runs.
  DateTime::SetSource({});
  EXPECT_EQ(LevelDatabase::Instance()->TodayCounter, ItemShopPanel::kFreshDayCounter);

  shop->ResetBalances();
  EXPECT_EQ(PlayerProgress::Instance()->GetCredits(), 0);
}

TEST_F(LevelInfoPanelTest, TheNumberedLabelsMapTheirFlagsInOppositeSensesAndAClosedNoticeStaysClosed) {
  Load();
  GameObject* go = Create("Labels");
  auto* toggle = go->AddComponent<NumberedToggleLabel>();
  auto* mode = go->AddComponent<NumberedModeLabel>();
  toggle->label = Create("T")->AddComponent<Text>();
  mode->label = Create("M")->AddComponent<Text>();
  // The same flag gives different numbers: true ends the toggle's text in 1 and the mode's in 2.
  toggle->SetNumber(true);
  mode->SetNumber(true);
  EXPECT_EQ(toggle->label->text().back(), '1');
  EXPECT_EQ(mode->label->text().back(), '2');

  GameObject* notice = Create("Notice");
  notice->AddComponent<SavedFlagNotice>();
  RunFrames(1);
  EXPECT_TRUE(notice->activeSelf());
  notice->GetComponent<SavedFlagNotice>()->Close();
  // Overwriting the mark with 0 shows that the key's presence hides the notice, not its value. The
  // second notice looks for it when it starts, hence the frame before the check.
  GameState::Save<int>(0, ui_config::kNoticeClosedKey);  // whatever value the mark holds
  GameObject* again = Create("Again");
  again->AddComponent<SavedFlagNotice>();
  RunFrames(1);
  EXPECT_FALSE(again->activeSelf());
}

}  // namespace
}  // namespace trackway::testing
