// Lifetime statistics: defaults of a first start, saving on pause and quit, loading after a restart, the
// dictionary export and the merge of a received copy.
#include "progress/player_progress.h"

#include <sys/stat.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "flow/run/game_state.h"
#include "progress/json_codec.h"
#include "progress/progress_config.h"
#include "support/game_fixture.h"
#include "support/replace_steps.h"

namespace trackway::testing {
namespace {

namespace stat_key = progress_config::stat_key;

// The 25 keys in the order of every pass over the statistics.
const std::vector<std::string_view> kPassOrder = {
    stat_key::kRunsStarted,
    stat_key::kPlayTime,
    stat_key::kItemsCollected,
    stat_key::kSpareCountA,
    stat_key::kCleanFinishItemTotal,
    stat_key::kRunsFinished,
    stat_key::kSpareCountB,
    stat_key::kContinuesUsed,
    stat_key::kCrashes,
    stat_key::kSpareCountC,
    stat_key::kSpareFlagA,
    stat_key::kCleanFinishes,
    stat_key::kSpareFlagB,
    stat_key::kCoins,
    stat_key::kCoinsSpent,
    stat_key::kTimedPickups,
    stat_key::kCompletionPercent,
    stat_key::kBestDistance,
    stat_key::kCredits,
    stat_key::kSpareCountD,
    stat_key::kDistanceRunsStarted,
    stat_key::kTotalDistance,
    stat_key::kSecondGroupReached,
    stat_key::kLevelsPast5000,
    stat_key::kMarkerReached,
};

std::string K(std::string_view k) { return std::string(k); }

class PlayerProgressTest : public GameFixture {
 protected:
  PlayerProgress* Wake() { return Create("Progress")->AddComponent<PlayerProgress>(); }

  // A distinct value for every statistic, so that two statistics sharing a key or swapped in a pass show.
  static void SetAll(PlayerProgress& p) {
    p.SetRunsStarted(1);
    p.SetPlayTime(2.5f);
    p.SetItemsCollected(3);
    p.SetSpareCountA(4);
    p.SetSpareCountB(5);
    p.SetCleanFinishItemTotal(6.25f);
    p.SetRunsFinished(7);
    p.SetContinuesUsed(8);
    p.SetCrashes(9);
    p.SetSpareCountC(10);
    p.SetSpareFlagA(true);
    p.SetCleanFinishes(12);
    p.SetSpareFlagB(false);
    p.SetCoins(14);
    p.SetCoinsSpent(15);
    p.SetTimedPickups(16);
    p.SetCompletionPercent(17.5f);
    p.SetBestDistance(18.75f);
    p.SetCredits(19);
    p.SetSpareCountD(-20);
    p.SetDistanceRunsStarted(21);
    p.SetTotalDistance(22.125f);
    p.SetSecondGroupReached(true);
    p.SetLevelsPast5000(24);
    p.SetMarkerReached(true);
  }

  bool AnyStored() {
    for (auto k : kPassOrder)
      if (GameState::SaveExists(K(k))) return true;
    return false;
  }
  bool AllStored() {
    for (auto k : kPassOrder)
      if (!GameState::SaveExists(K(k))) return false;
    return true;
  }
  void WriteDataFile(std::string_view name, const std::string& bytes) {
    std::ofstream(dataDir() + "/" + std::string(name), std::ios::binary) << bytes;
  }
  int Errors() { return log().Count(LogType::Error); }
};

TEST_F(PlayerProgressTest, FirstStartGivesTheDefaults) {
  PlayerProgress* p = Wake();
  EXPECT_EQ(PlayerProgress::Instance(), p);
  const JsonDictionary d = p->ToDictionary();
  ASSERT_EQ(d.size(), 25u);
  for (const auto& [k, v] : d) {
    SCOPED_TRACE(k);
    if (k == stat_key::kCoins)
      EXPECT_EQ(v, JsonValue(5));
    else if (v.isBool())
      EXPECT_FALSE(v.AsBool());
    else
      EXPECT_EQ(v.AsDouble(), 0.0);
  }
  EXPECT_FALSE(AnyStored());  // loading writes nothing
  EXPECT_EQ(Errors(), 0);
}

// A second copy (a scene with its own statistics loaded while the first lives) removes itself: the first
// stays the instance, and the copy's stale values are never saved over the first one's.
TEST_F(PlayerProgressTest, ASecondCopyRemovesItselfWithoutSaving) {
  PlayerProgress* first = Wake();
  first->SetCoins(80);
  first->Save();
  PlayerProgress* second = Wake();
  EXPECT_EQ(PlayerProgress::Instance(), first);
  second->OnPause(true);
  second->OnQuit();
  EXPECT_EQ(GameState::Load<int>(K(stat_key::kCoins)), 80);
  RunFrames(1);
  EXPECT_EQ(Object::FindObjectsOfType<PlayerProgress>().size(), 1u);
  EXPECT_EQ(PlayerProgress::Instance(), first);
}

TEST_F(PlayerProgressTest, ExportHasEveryStatisticInPassOrderWithItsType) {
  PlayerProgress* p = Wake();
  SetAll(*p);
  const JsonDictionary d = p->ToDictionary();
  std::vector<std::string_view> keys;
  for (const auto& [k, v] : d) keys.push_back(k);
  EXPECT_EQ(keys, kPassOrder);
  EXPECT_EQ(*d.Find(stat_key::kSpareCountB), JsonValue(5));
  EXPECT_EQ(d.Find(stat_key::kSpareCountD)->kind(), JsonKind::Integer);
  EXPECT_EQ(*d.Find(stat_key::kPlayTime), JsonValue(2.5f));
  EXPECT_EQ(d.Find(stat_key::kTotalDistance)->kind(), JsonKind::Float);
  EXPECT_EQ(*d.Find(stat_key::kSpareFlagA), JsonValue(true));
  EXPECT_EQ(*d.Find(stat_key::kSpareFlagB), JsonValue(false));
}

TEST_F(PlayerProgressTest, PauseSavesResumeDoesNot) {
  PlayerProgress* p = Wake();
  p->SetCoins(40);
  engine().Pause(false);
  EXPECT_FALSE(AnyStored());
  engine().Pause(true);
  EXPECT_TRUE(AllStored());
  EXPECT_EQ(GameState::Load<int>(K(stat_key::kCoins)), 40);
  EXPECT_EQ(GameState::Load<bool>(K(stat_key::kMarkerReached)), false);
  EXPECT_EQ(GameState::Load<float>(K(stat_key::kBestDistance)), 0.0f);
}

TEST_F(PlayerProgressTest, EveryStatisticIsBackAfterQuitAndRestart) {
  PlayerProgress* p = Wake();
  SetAll(*p);
  const JsonDictionary before = p->ToDictionary();  // play time as set: no frame has run
  RestartEngine();                                  // quits, which saves
  PlayerProgress* again = Wake();
  EXPECT_EQ(again->ToDictionary(), before);
  EXPECT_EQ(PlayerProgress::Instance(), again);
}

TEST_F(PlayerProgressTest, OnlyChangedStatisticsAreWrittenAgain) {
  // Each store replaces its file by a new one, so a file that keeps its inode was not written.
  auto inodes = [&] {
    std::vector<std::pair<std::string, uint64_t>> out;
    for (auto k : kPassOrder) {
      struct stat st {};
      const std::string path = dataDir() + "/" + K(k);
      out.emplace_back(K(k), ::stat(path.c_str(), &st) == 0 ? static_cast<uint64_t>(st.st_ino) : 0);
    }
    return out;
  };
  auto changed = [&](const auto& before) {
    std::vector<std::string> keys;
    const auto now = inodes();
    for (size_t i = 0; i < now.size(); ++i)
      if (now[i].second != before[i].second) keys.push_back(now[i].first);
    return keys;
  };
  PlayerProgress* p = Wake();
  p->Save();  // the first save stores every key
  EXPECT_TRUE(AllStored());
  auto before = inodes();
  engine().Quit();
  EXPECT_EQ(changed(before), std::vector<std::string>{});
  p->SetCoins(41);
  RunFrames(3);
  engine().Pause(true);
  EXPECT_EQ(changed(before), (std::vector<std::string>{K(stat_key::kPlayTime), K(stat_key::kCoins)}));
  // After a restart the loaded values count as stored; a quit without changes writes nothing.
  RestartEngine();
  Wake();
  before = inodes();
  engine().Quit();
  EXPECT_EQ(changed(before), std::vector<std::string>{});
  // A stored file that went missing is written again.
  std::filesystem::remove(dataDir() + "/" + K(stat_key::kCrashes));
  PlayerProgress::Instance()->Save();
  EXPECT_TRUE(AllStored());
}

TEST_F(PlayerProgressTest, ASaveFlushesTheFolderOfTheStatisticsOnceAfterTheirFiles) {
  PlayerProgress* p = Wake();
  ReplaceSteps steps;
  p->Save();
  EXPECT_EQ(steps.Of(ReplaceSteps::Step::Rename).size(), kPassOrder.size());
  EXPECT_EQ(steps.Of(ReplaceSteps::Step::FlushFolder),
            std::vector<std::string>{ReplaceSteps::Normal(dataDir())});
  EXPECT_EQ(steps.entries().back().step, ReplaceSteps::Step::FlushFolder);
}

TEST_F(PlayerProgressTest, PlayTimeFollowsTheScaledClock) {
  PlayerProgress* p = Wake();
  RunFrames(60);  // 2 s
  p->Save();
  EXPECT_NEAR(p->GetPlayTime(), 2.0f, 0.05f);
  Time::setTimeScale(0.0f);  // the game's pause
  RunFrames(60);
  p->Save();
  EXPECT_NEAR(p->GetPlayTime(), 2.0f, 0.05f);
  Time::setTimeScale(1.0f);

  // Export does not account: it reports the play time of the last accounting.
  RunFrames(30);
  EXPECT_NEAR(p->ToDictionary().Find(stat_key::kPlayTime)->AsDouble(), 2.0, 0.05);

  p->SetPlayTime(12.9f);
  p->Save();  // the mark is now
  p->SetPlayTime(12.9f);
  EXPECT_EQ(p->GetPlayTimeMs(), 12000);
  p->SetPlayTime(-3.7f);
  EXPECT_EQ(p->GetPlayTimeMs(), -3000);
  p->SetPlayTime(std::numeric_limits<float>::max());
  EXPECT_EQ(p->GetPlayTimeMs(), std::numeric_limits<int64_t>::max());
  p->SetPlayTime(std::nanf(""));
  EXPECT_EQ(p->GetPlayTimeMs(), 0);
}

// One unreadable saved value must not stop the others from loading: before, the load stopped at the damaged
// key, every later statistic kept its initial value, and the next save overwrote their good saved values.
TEST_F(PlayerProgressTest, AnUnreadableKeyKeepsItsDefaultAndTheOthersStillLoad) {
  PlayerProgress* p = Wake();
  SetAll(*p);
  p->SetCoins(40);
  engine().Pause(true);
  const JsonDictionary saved = p->ToDictionary();
  RestartEngine();
  // Damage two statistics: one early in the pass, and the coins (whose default is not 0).
  WriteDataFile(stat_key::kItemsCollected, "not a record image");
  WriteDataFile(stat_key::kCoins,
                std::string("\x7E\x00\x0A\x00\x00\x00\xFF\x56\x08", 9));  // ends inside the header

  p = Wake();
  EXPECT_EQ(p->GetItemsCollected(), 0);
  EXPECT_EQ(p->GetCoins(), 5);
  EXPECT_EQ(log().Count(LogType::Error, stat_key::kItemsCollected), 1);
  EXPECT_EQ(log().Count(LogType::Error, stat_key::kCoins), 1);
  JsonDictionary expected = saved;
  expected.Set(K(stat_key::kItemsCollected), 0);
  expected.Set(K(stat_key::kCoins), 5);
  expected.Set(K(stat_key::kPlayTime), p->GetPlayTime());
  EXPECT_EQ(p->ToDictionary(), expected);

  // The next save repairs the damaged keys with the defaults; every other value survives.
  RestartEngine();
  p = Wake();
  EXPECT_EQ(p->ToDictionary(), expected);
  EXPECT_EQ(log().Count(LogType::Error), 0);
}

TEST_F(PlayerProgressTest, MergeKeepsTheLargerNumberAndATrueFlag) {
  PlayerProgress* p = Wake();
  p->SetCoins(40);
  p->SetCrashes(9);
  p->SetBestDistance(100.0f);
  p->SetTotalDistance(5.0f);
  p->SetSpareFlagA(true);
  p->MergeFrom(JsonDictionary{
      {K(stat_key::kCoins), 25},            // smaller: kept 40
      {K(stat_key::kCrashes), 12},          // larger: taken
      {K(stat_key::kBestDistance), 99.5},   // smaller double: kept
      {K(stat_key::kTotalDistance), 7.25},  // larger double: taken
      {K(stat_key::kSpareFlagA), false},    // a true flag stays true
      {K(stat_key::kSpareFlagB), true},     // a false flag takes the entry
      {K(stat_key::kRunsStarted), 2.5},     // a double for an int rounds half to even
      {K(stat_key::kRunsFinished), 3.5},
      {K(stat_key::kItemsCollected), " 12 "},  // a text is read as a number
      {K(stat_key::kCompletionPercent), "1.5e1"},
      {K(stat_key::kContinuesUsed), true},        // a bool counts 1
      {K(stat_key::kTimedPickups), JsonValue()},  // null counts 0
      {K(stat_key::kCredits), std::int64_t{2147483647}},
  });
  EXPECT_EQ(p->GetCoins(), 40);
  EXPECT_EQ(p->GetCrashes(), 12);
  EXPECT_EQ(p->GetBestDistance(), 100.0f);
  EXPECT_EQ(p->GetTotalDistance(), 7.25f);
  EXPECT_TRUE(p->GetSpareFlagA());
  EXPECT_TRUE(p->GetSpareFlagB());
  EXPECT_EQ(p->GetRunsStarted(), 2);
  EXPECT_EQ(p->GetRunsFinished(), 4);
  EXPECT_EQ(p->GetItemsCollected(), 12);
  EXPECT_EQ(p->GetCompletionPercent(), 15.0f);
  EXPECT_EQ(p->GetContinuesUsed(), 1);
  EXPECT_EQ(p->GetTimedPickups(), 0);
  EXPECT_EQ(p->GetCredits(), 2147483647);
  // The merge saves.
  EXPECT_EQ(GameState::Load<int>(K(stat_key::kCrashes)), 12);
}

// A merge comes moments after the start (the cloud's answer): it stores what it raised and nothing else,
// and the play time of the session so far is counted in by the next save.
TEST_F(PlayerProgressTest, AMergeStoresWhatItRaisedAndLeavesThePlayTimeToTheNextSave) {
  PlayerProgress* p = Wake();
  p->Save();
  RunFrames(30);  // 1 s
  ReplaceSteps steps;
  p->MergeFrom(JsonDictionary{{K(stat_key::kCrashes), 3}});
  EXPECT_EQ(steps.Of(ReplaceSteps::Step::Rename),
            std::vector<std::string>{ReplaceSteps::Normal(dataDir() + "/" + K(stat_key::kCrashes))});
  EXPECT_EQ(GameState::Load<int>(K(stat_key::kCrashes)), 3);
  p->Save();
  EXPECT_NEAR(GameState::Load<float>(K(stat_key::kPlayTime)), 1.0f, 0.05f);
}

TEST_F(PlayerProgressTest, MergingAnEmptyDictionaryRaisesCoinsAndNegativesAndSaves) {
  PlayerProgress* p = Wake();
  SetAll(*p);
  p->SetCoins(2);
  p->SetSpareCountD(-20);
  p->SetCompletionPercent(-1.0f);
  p->SetMarkerReached(false);
  JsonDictionary expected = p->ToDictionary();
  p->MergeFrom(JsonDictionary{});
  expected.Set(K(stat_key::kCoins), 5);
  expected.Set(K(stat_key::kSpareCountD), 0);
  expected.Set(K(stat_key::kCompletionPercent), 0.0f);
  EXPECT_EQ(p->ToDictionary(), expected);
  EXPECT_TRUE(AllStored());
}

// A received document goes through the JSON text: floats come back as doubles, ints as 64-bit integers.
TEST_F(PlayerProgressTest, ExportSurvivesTheJsonTextIntoAFreshStart) {
  PlayerProgress* p = Wake();
  SetAll(*p);
  p->SetBestDistance(0.1f);  // shortest digits, read back as a double, narrowed to the same float
  p->SetCompletionPercent(10000000.0f);
  p->SetSpareCountD(20);  // a fresh start's 0 would win against a negative value
  const std::string text = JsonCodec::Serialize(p->ToDictionary());
  const JsonDictionary exported = p->ToDictionary();
  RestartEngine();
  for (auto k : kPassOrder) GameState::SaveDelete(K(k));  // a fresh device
  PlayerProgress* fresh = Wake();
  const JsonParseResult received = JsonCodec::TryDeserialize(text);
  ASSERT_TRUE(received.ok()) << received.error;
  fresh->MergeFrom(received.value.AsDictionary());
  EXPECT_EQ(fresh->ToDictionary(), exported);
}

// Numbers from a received document never overflow a field: an entry that is not finite or does not fit its
// field's type is ignored (the field keeps its value) and the merge goes on. An entry of the wrong kind is
// skipped with a warning: its statistic keeps its value, the others merge and the merge saves.
TEST_F(PlayerProgressTest, OutOfRangeAndUnconvertibleEntries) {
  struct Case {
    const char* what;
    std::string_view key;
    JsonValue entry;
  };
  const Case refused[] = {
      {"text that is no number", stat_key::kCrashes, "12abc"},
      {"fraction text for an int", stat_key::kCrashes, "2.5"},
      {"empty text", stat_key::kBestDistance, ""},
      {"list", stat_key::kBestDistance, JsonList{1}},
      {"dictionary", stat_key::kCrashes, JsonDictionary{}},
      {"number for a flag", stat_key::kSecondGroupReached, 1},
      {"null for a flag", stat_key::kSecondGroupReached, JsonValue()},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(c.what);
    RestartEngine();
    for (auto k : kPassOrder) GameState::SaveDelete(K(k));
    PlayerProgress* p = Wake();
    p->SetCrashes(4);
    p->SetBestDistance(12.5f);
    // Runs started comes first in the pass, before the refused entry; the marker comes last.
    JsonDictionary d{{K(stat_key::kRunsStarted), 3}, {K(stat_key::kMarkerReached), true}};
    d.Set(K(c.key), c.entry);
    p->MergeFrom(d);
    EXPECT_EQ(p->GetRunsStarted(), 3);
    EXPECT_TRUE(p->GetMarkerReached());
    EXPECT_EQ(p->GetCrashes(), 4);
    EXPECT_EQ(p->GetBestDistance(), 12.5f);
    EXPECT_FALSE(p->GetSecondGroupReached());
    EXPECT_EQ(log().Count(LogType::Warning, c.key), 1);
    EXPECT_TRUE(AllStored());
  }

  const Case ignored[] = {
      {"int beyond 32 bits", stat_key::kCrashes, std::int64_t{3000000000}},
      {"double beyond 32 bits", stat_key::kCrashes, 1e10},
      {"negative beyond 32 bits", stat_key::kCrashes, -1e300},
      {"unsigned beyond 64 bits", stat_key::kCrashes, std::numeric_limits<std::uint64_t>::max()},
      {"infinity for an int", stat_key::kCrashes, std::numeric_limits<double>::infinity()},
      {"NaN for an int", stat_key::kCrashes, std::nan("")},
      {"text beyond 32 bits", stat_key::kCrashes, "99999999999"},
      {"double beyond the float range", stat_key::kBestDistance, 1e300},
      {"infinity for a float", stat_key::kTotalDistance, std::numeric_limits<double>::infinity()},
      {"NaN for a float", stat_key::kCompletionPercent, std::nan("")},
      {"text beyond the double range", stat_key::kCleanFinishItemTotal, "1e999"},
      {"negative beyond the float range", stat_key::kPlayTime, -1e300},
  };
  for (const Case& c : ignored) {
    SCOPED_TRACE(c.what);
    RestartEngine();
    for (auto k : kPassOrder) GameState::SaveDelete(K(k));
    PlayerProgress* p = Wake();
    p->SetCrashes(4);
    p->SetBestDistance(12.5f);
    p->SetTotalDistance(7.0f);
    p->SetCompletionPercent(30.0f);
    p->SetCleanFinishItemTotal(2.0f);
    JsonDictionary d{{K(stat_key::kRunsStarted), 3}, {K(stat_key::kMarkerReached), true}};
    d.Set(K(c.key), c.entry);
    p->MergeFrom(d);
    EXPECT_EQ(p->GetRunsStarted(), 3);
    EXPECT_TRUE(p->GetMarkerReached());  // merged past the ignored entry
    EXPECT_EQ(p->GetCrashes(), 4);
    EXPECT_EQ(p->GetBestDistance(), 12.5f);
    EXPECT_EQ(p->GetTotalDistance(), 7.0f);
    EXPECT_EQ(p->GetCompletionPercent(), 30.0f);
    EXPECT_EQ(p->GetCleanFinishItemTotal(), 2.0f);
    EXPECT_TRUE(std::isfinite(p->GetPlayTime()));
    EXPECT_GE(p->GetPlayTime(), 0.0f);
    EXPECT_TRUE(AllStored());
  }
}

// Both currencies change by an amount through Add and Spend alone: a balance stays within 0 and the int
// maximum, and a spend happens only in full.
TEST_F(PlayerProgressTest, AddAndSpendHoldTheBalanceWithinZeroAndTheIntMaximum) {
  constexpr int kMax = std::numeric_limits<int>::max();
  struct Case {
    const char* what;
    int balance;
    int amount;
    int added;   // the balance after Add
    bool spent;  // whether Spend happened
    int afterSpend;
  };
  const Case cases[] = {
      {"ordinary", 60, 50, 110, true, 10},
      {"the whole balance", 50, 50, 100, true, 0},
      {"short by one", 49, 50, 99, false, 49},
      {"at the maximum", kMax, 1, kMax, true, kMax - 1},
      {"far past the maximum", kMax - 5, kMax, kMax, false, kMax - 5},
      {"a negative amount", 10, -50, 0, false, 10},
      {"the int minimum", 10, std::numeric_limits<int>::min(), 0, false, 10},
  };
  PlayerProgress* p = Wake();
  for (PlayerProgress::Currency currency : {PlayerProgress::kCoins, PlayerProgress::kCredits}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (currency == PlayerProgress::kCoins ? " (coins)" : " (credits)"));
      const auto set = [&](int v) { currency == PlayerProgress::kCoins ? p->SetCoins(v) : p->SetCredits(v); };
      set(c.balance);
      p->Add(currency, c.amount);
      EXPECT_EQ(p->Balance(currency), c.added);
      set(c.balance);
      EXPECT_EQ(p->Spend(currency, c.amount), c.spent);
      EXPECT_EQ(p->Balance(currency), c.afterSpend);
    }
  }
  EXPECT_EQ(p->GetCoinsSpent(), 0) << "a spend alone counts nothing as spent";
}

// A purchase whose delivery or balance save fails puts the balance back, in memory and on disk, and reports
// one error line; nothing throws out of it.
TEST_F(PlayerProgressTest, APurchaseThatCannotBeSavedPutsTheBalanceBack) {
  PlayerProgress* p = Wake();
  p->SetCoins(60);
  p->SetCoinsSpent(7);
  p->Save();
  int delivered = 0;
  EXPECT_FALSE(p->Purchase(PlayerProgress::kCoins, 50, "bench", [&] {
    ++delivered;
    throw std::runtime_error("disk full");
  }));
  EXPECT_EQ(delivered, 1);
  EXPECT_EQ(p->GetCoins(), 60);
  EXPECT_EQ(p->GetCoinsSpent(), 7);
  EXPECT_EQ(Errors(), 1);
  EXPECT_EQ(log().Count(LogType::Error, "bench"), 1);
  RestartEngine();
  p = Wake();
  EXPECT_EQ(p->GetCoins(), 60);
  EXPECT_EQ(p->GetCoinsSpent(), 7);

  // The balance's own save fails: nothing is delivered, the memory is as before, and the balance that
  // could not be put back on disk either is logged too.
  p->SetCredits(500);
  std::filesystem::remove(dataDir() + "/" + K(stat_key::kCredits));
  std::filesystem::create_directories(dataDir() + "/" + K(stat_key::kCredits) + "/blocked");
  EXPECT_FALSE(p->Purchase(PlayerProgress::kCredits, 300, "level", [&] { ++delivered; }));
  EXPECT_EQ(delivered, 1);
  EXPECT_EQ(p->GetCredits(), 500);
  EXPECT_EQ(Errors(), 2);

  // A refused spend is no failure: nothing is saved or logged.
  std::filesystem::remove_all(dataDir() + "/" + K(stat_key::kCredits));
  EXPECT_FALSE(p->Purchase(PlayerProgress::kCredits, 501, "level", [&] { ++delivered; }));
  EXPECT_FALSE(p->Purchase(PlayerProgress::kCredits, -50, "level", [&] { ++delivered; }));
  EXPECT_EQ(delivered, 1);
  EXPECT_EQ(Errors(), 2);
  ASSERT_TRUE(p->Purchase(PlayerProgress::kCredits, 300, "level", [&] { ++delivered; }));
  EXPECT_EQ(p->GetCredits(), 200);
  EXPECT_EQ(p->GetCoinsSpent(), 7) << "credits are not coins";
  EXPECT_EQ(GameState::Load<int>(K(stat_key::kCredits)), 200);
}

}  // namespace
}  // namespace trackway::testing
