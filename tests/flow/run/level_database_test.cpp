/*
 * Checks how the level catalogue gives levels their progress records, answers questions about
 * groups, unlocks and targets, and stores records through GameState. A test loads a catalogue from
 * JSON, edits records in memory through the shared level pointers, and calls a save or unlock
 * method when the change should reach storage. RestartEngine followed by another Load then shows
 * what storage kept. The current level and the built-in levels are settled when the catalogue
 * starts, so tests that read them run a frame first.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <limits>

#include "flow/flow_config.h"
#include "flow/run/game_state.h"
#include "flow/run/level_database.h"
#include "flow/screens/game_flow_manager.h"
#include "progress/player_progress.h"
#include "support/game_fixture.h"

namespace trackway::testing {
namespace {

// Group 0: a0, a1 and the distance level a2; group 1: b0, b1; objectives: o0 (items), o1 (distance).
constexpr const char* kLevels = R"([
  {"Name": "a0", "DisplayName": "First", "Kind": 0,
   "ExtraEntries": [{"kind": 4, "value": 250}, {"kind": 0, "value": 3}]},
  {"Name": "a1", "Kind": 0, "UnlockCost": 20},
  {"Name": "a2", "Kind": 0, "DistanceLevel": true, "UnlockCost": 10},
  {"Name": "b0", "Kind": 1, "UnlockCost": 10},
  {"Name": "b1", "Kind": 1}])";
// Value seeds the stage of a new record, so o1 begins at stage 3. The display name "x" is there to
// be overruled: the catalogue shows o0 under its Name.
constexpr const char* kDatabaseObjectives = R"([{"Name": "o0", "DisplayName": "x", "Kind": 0},
  {"Name": "o1", "Kind": 1, "Value": 3}])";

// Loads catalogues from JSON and looks at the outcome from two sides, the levels in memory and the
// records in storage.
class LevelDatabaseTest : public GameFixture {
 protected:
  // Returns the current instance, which is not necessarily the catalogue in this JSON: one that
  // survived an earlier load stays the instance. Call RestartEngine first when the new lists must
  // take effect. A scene name matters only to tests of the current level, which is matched against
  // it.
  LevelDatabase* Load(const std::string& levels = kLevels,
                      const std::string& objectives = kDatabaseObjectives,
                      const std::string& sceneName = {}) {
    // Both lists are spliced in as raw JSON, so each argument must be a complete array, "[]" when
    // empty.
    const std::string json = R"({"objects": [{"id": 1, "name": "Catalogue", "components": [
      {"type": "LevelDatabase", "Levels": )" +
                             levels + R"(, "ObjectiveLevels": )" + objectives + "}]}]}";
    auto err = sceneName.empty() ? LoadSceneText(json)
                                 : engine().LoadSceneFromText(json, sceneName + ".scene.json",
                                                              LoadSceneMode::Single, sceneName);
    // The error is dereferenced only on failure, because the macro evaluates the streamed part
    // only then.
    EXPECT_FALSE(err) << *err;
    return LevelDatabase::Instance();
  }
  // Turns null into a printable name, so tables of expected results can hold plain strings and a
  // missing level does not crash the test.
  static std::string Name(const LevelDatabase::LevelPtr& level) { return level ? level->Name : "(null)"; }
  // Asks storage, not the record in memory, and so tells whether something was really written.
  static bool SavedRecord(const std::string& name) {
    return GameState::SaveExists(LevelDatabase::RecordKey(name));
  }
};

TEST_F(LevelDatabaseTest, AFirstStartUnlocksOnlyTheFirstLevelOfEachList) {
  LevelDatabase* db = Load();
  ASSERT_NE(db, nullptr);
  ASSERT_EQ(db->Levels.size(), 5u);
  for (size_t i = 0; i < db->Levels.size(); ++i) {
    const auto& record = db->Levels[i]->Record;
    ASSERT_NE(record, nullptr);
    // The free unlock goes by position in the whole list, not by group: b0 at index 3 stays locked
    // although it opens group 1.
    EXPECT_EQ(record->Unlocked, i == 0) << i;
    EXPECT_EQ(record->Crashes, -1);
    EXPECT_EQ(record->Flags, std::vector<int32_t>(5, 0));
    EXPECT_EQ(record->Stage, 0);
    EXPECT_FALSE(db->Levels[i]->ObjectiveLevel);
  }
  EXPECT_TRUE(db->FindLevel("a2")->DistanceLevel);
  auto o0 = db->FindObjectiveLevel("o0");
  auto o1 = db->FindObjectiveLevel("o1");
  EXPECT_TRUE(o0->Record->Unlocked);
  EXPECT_FALSE(o1->Record->Unlocked);
  // New objective records start at 0 crashes, whereas those of the main list start at -1.
  EXPECT_EQ(o0->Record->Crashes, 0);
  EXPECT_EQ(o1->Record->Stage, 3);  // the level's value
  EXPECT_TRUE(o0->ObjectiveLevel && o1->ObjectiveLevel);
  EXPECT_FALSE(o0->DistanceLevel);
  // The JSON sets no DistanceLevel for o1; its Kind of 1 makes it one.
  EXPECT_TRUE(o1->DistanceLevel);
  EXPECT_EQ(o0->DisplayName, "o0");
  EXPECT_EQ(db->FindLevel("a0")->DisplayName, "First");
  // Loading writes nothing.
  for (const char* n : {"a0", "a1", "o0"}) EXPECT_FALSE(SavedRecord(n)) << n;
}

TEST_F(LevelDatabaseTest, ObjectiveTargetsGrowWithTheStage) {
  struct Case {
    int kind, stage, target;
  };
  constexpr int kItems = LevelDefinition::kItemObjective, kDistance = LevelDefinition::kDistanceObjective;
  constexpr int kItemsB = LevelDefinition::kItemObjectiveB, kDistanceB = LevelDefinition::kDistanceObjectiveB;
  // Neither of these kinds is an objective, so the table expects a target of 0 for them even at
  // stage 5.
  constexpr int kUnknown = 4, kBuiltin = LevelDefinition::kBuiltinKind;
  // The distance rows pair the stages where the rule changes: 4 and 5, 8 and 9, 28 and 29. Up to
  // stage 4 the values fit 750 plus 450 per stage, so stage 4 gives 2550. The target can also
  // drop, from 3950 at stage 8 to 3900 at stage 9 and from 4950 at stage 28 to 3650 at stage 29.
  // The item rows fit 5 more per stage. The last row expects the largest int instead of a wrapped
  // product.
  const Case cases[] = {
      {kDistance, 0, 750},
      {kDistance, 1, 1200},
      {kDistance, 4, 2550},
      {kDistance, 5, 2750},
      {kDistance, 8, 3950},
      {kDistance, 9, 3900},
      {kDistance, 28, 4950},
      {kDistance, 29, 3650},
      {kDistance, 40, 4750},
      {kItems, 0, 20},
      {kItems, 3, 35},
      {kItemsB, 0, 10},
      {kItemsB, 3, 25},
      {kDistanceB, 0, 250},
      {kDistanceB, 2, 750},
      {kUnknown, 5, 0},
      {kBuiltin, 5, 0},
      {kDistanceB, std::numeric_limits<int32_t>::max(), std::numeric_limits<int>::max()},
  };
  LevelDefinition level;
  // The loop writes the stage through this record, so it must exist first. Target reads kind and
  // stage at each call, which lets one level serve all rows.
  level.Record = LevelDatabase::NewProgressRecord(level, true);
  for (const Case& c : cases) {
    level.Kind = c.kind;
    level.Record->Stage = c.stage;
    EXPECT_EQ(LevelDatabase::Target(&level), c.target) << c.kind << " @ " << c.stage;
  }
  EXPECT_EQ(LevelDatabase::Target(nullptr), 0);
  LevelDatabase* db = Load();
  // 750 + 3 * 450 = 2100.
  EXPECT_EQ(db->TargetByName("o1"), 2100);  // a distance objective at stage 3 (the level's value)
  EXPECT_EQ(db->TargetByName("a0"), 0);     // not an objective level
  EXPECT_EQ(db->TargetByName("nowhere"), 0);
}

TEST_F(LevelDatabaseTest, GroupQueriesAndNeighbours) {
  LevelDatabase* db = Load();
  std::vector<std::string> group0;
  for (const auto& l : db->LevelsOfGroup(0)) group0.push_back(l->Name);
  EXPECT_EQ(group0, (std::vector<std::string>{"a0", "a1", "a2"}));
  EXPECT_TRUE(db->LevelsOfGroup(5).empty());
  EXPECT_EQ(Name(db->FirstLevelOfGroup(1)), "b0");
  EXPECT_EQ(db->FirstLevelNameOfGroup(1), "b0");
  EXPECT_EQ(Name(db->FirstLockedLevelOfGroup(0)), "a1");

  struct Case {
    const char* name;
    int group;
    const char* next;
    const char* previous;
  };
  // The ends of a group give null instead of running on into the next group: a2 has no successor
  // although b0 follows it in the list. A level asked for in the wrong group, and an unknown name,
  // have no neighbours at all.
  for (const Case& c : {Case{"a0", 0, "a1", "(null)"}, Case{"a1", 0, "a2", "a0"},
                        Case{"a2", 0, "(null)", "a1"}, Case{"b1", 1, "(null)", "b0"},
                        Case{"a1", 1, "(null)", "(null)"}, Case{"zz", 0, "(null)", "(null)"}}) {
    EXPECT_EQ(Name(db->NextLevelInGroup(c.name, c.group)), c.next) << c.name;
    EXPECT_EQ(Name(db->PreviousLevelInGroup(c.name, c.group)), c.previous) << c.name;
  }

  EXPECT_EQ(Name(db->FindLevel("o1")), "o1");
  EXPECT_EQ(db->FindObjectiveLevel("a0"), nullptr);
  EXPECT_EQ(db->FindLevel("zz"), nullptr);
  const auto* extra = db->LevelExtra("a0");
  ASSERT_NE(extra, nullptr);
  ASSERT_EQ(extra->size(), 2u);
  EXPECT_EQ((*extra)[0].kind, 4);
  EXPECT_EQ((*extra)[0].value, 250.0f);
  // The answer here is null, not an empty list, so callers must test the pointer before using it.
  EXPECT_EQ(db->LevelExtra("o0"), nullptr);

  // The first of the cheapest locked levels; unlocked ones do not count.
  EXPECT_EQ(Name(db->CheapestLockedLevel()), "a2");
  // a2 and b0 both cost 10 and a1 costs 20, so with a2 out of the running the choice falls on b0.
  // The locked b1 gives no cost and is not picked.
  db->FindLevel("a2")->Record->Unlocked = true;
  EXPECT_EQ(Name(db->CheapestLockedLevel()), "b0");
}

TEST_F(LevelDatabaseTest, EmptyGroupsAnswerNullEmptyOrFalse) {
  LevelDatabase* db = Load("[]", "[]");
  EXPECT_EQ(db->FirstLevelOfGroup(0), nullptr);
  EXPECT_EQ(db->FirstLevelNameOfGroup(0), "");
  EXPECT_EQ(db->FirstLockedLevelOfGroup(0), nullptr);
  EXPECT_EQ(db->CheapestLockedLevel(), nullptr);
  EXPECT_FALSE(db->IsSecondGroupOpen());
  EXPECT_FALSE(db->IsPlayable("a0"));
  EXPECT_EQ(db->NextLevelInGroup("a0", 0), nullptr);
  EXPECT_EQ(db->UnlockNextLevel("a0", 0), nullptr);
  // Nothing to count and no PlayerProgress made by this test: the call only has to return.
  db->CountLongDistanceLevels();

  // Only a first group: the second one is closed whatever the first holds.
  RestartEngine();
  // Without the restart the empty catalogue would remain the instance and this list would be
  // ignored.
  db = Load(R"([{"Name": "a0", "Kind": 0}])", "[]");
  EXPECT_FALSE(db->IsSecondGroupOpen());
  EXPECT_EQ(db->FirstLevelOfGroup(1), nullptr);
  // Only a second group (its first level is locked).
  RestartEngine();
  // z takes index 0 and with it the free unlock, which leaves b0 locked although it is the first
  // level of group 1.
  db = Load(R"([{"Name": "z", "Kind": 2}, {"Name": "b0", "Kind": 1}])", "[]");
  EXPECT_FALSE(db->IsSecondGroupOpen());
  db->FindLevel("b0")->Record->Unlocked = true;
  EXPECT_TRUE(db->IsSecondGroupOpen());
}

TEST_F(LevelDatabaseTest, PlayableLevelsAndTheSecondGroup) {
  LevelDatabase* db = Load();
  EXPECT_FALSE(db->IsPlayable("a0"));  // the first level never is
  EXPECT_FALSE(db->IsPlayable("a1"));  // a0 has no best count yet
  // The answer rests on the level before: a0 is unlocked and now has a best count, so a1 is
  // playable while its own record is still locked.
  db->FindLevel("a0")->Record->BestCount = 3.0f;
  EXPECT_TRUE(db->IsPlayable("a1"));
  EXPECT_FALSE(db->IsPlayable("a2"));  // a1 is locked
  EXPECT_FALSE(db->IsPlayable("o0"));

  auto a2 = db->FindLevel("a2");
  // The limit is exclusive: exactly 1000 on the distance level keeps the second group closed,
  // 1000.5 opens it.
  a2->Record->BestDistance = 1000.0f;
  EXPECT_FALSE(db->IsSecondGroupOpen());
  a2->Record->BestDistance = 1000.5f;
  EXPECT_TRUE(db->IsSecondGroupOpen());
  // Clears the distance, so that the unlocked b0 has to open the group by itself.
  a2->Record->BestDistance = 0.0f;
  db->FindLevel("b0")->Record->Unlocked = true;
  EXPECT_TRUE(db->IsSecondGroupOpen());
}

TEST_F(LevelDatabaseTest, UnlockingSavesOnlyAChange) {
  LevelDatabase* db = Load();
  // The return value reports a change: the level just unlocked, or null if nothing was.
  EXPECT_EQ(Name(db->UnlockNextLevel("a0", 0)), "a1");
  EXPECT_TRUE(db->FindLevel("a1")->Record->Unlocked);
  EXPECT_TRUE(SavedRecord("a1"));

  // The next level is unlocked already: nothing changes and nothing is written.
  GameState::SaveDelete(LevelDatabase::RecordKey("a1"));
  // With the stored record deleted beforehand, a needless write would show up as a new save.
  EXPECT_EQ(db->UnlockNextLevel("a0", 0), nullptr);
  EXPECT_FALSE(SavedRecord("a1"));
  EXPECT_EQ(db->UnlockNextLevel("a2", 0), nullptr);  // the last of its group

  // No save call follows before the restart, so UnlockLevel has to store the record itself.
  db->UnlockLevel(db->FindLevel("b1"));
  RestartEngine();
  db = Load();
  EXPECT_TRUE(db->FindLevel("b1")->Record->Unlocked);
  EXPECT_FALSE(db->FindLevel("a1")->Record->Unlocked);  // its save was removed above
}

TEST_F(LevelDatabaseTest, SavedRecordsComeBackAfterARestart) {
  LevelDatabase* db = Load();
  auto record = LevelDatabase::NewProgressRecord(*db->FindLevel("a1"), true);
  record->BestCount = 7.0f;
  record->BestDistance = 1234.5f;
  record->Crashes = 3;
  db->SaveLevelRecord("a1", record);
  // Compares pointers: the level takes over the record passed in, so later edits through either
  // one reach the same object.
  EXPECT_EQ(db->FindLevel("a1")->Record, record);

  // Each list saves only its own levels.
  db->SaveLevelRecord("o0", record);
  db->SaveObjectiveRecord("a0", record);
  EXPECT_FALSE(SavedRecord("o0"));
  EXPECT_FALSE(SavedRecord("a0"));
  // One warning from each of the two refused calls.
  EXPECT_EQ(log().Count(LogType::Warning, "no record saved"), 2);

  auto objective = LevelDatabase::NewProgressRecord(*db->FindObjectiveLevel("o1"), true);
  // Must differ from 3, the stage a new o1 record would get, or the check after the restart could
  // not tell a loaded record from a fresh one.
  objective->Stage = 6;
  db->SaveObjectiveRecord("o1", objective);

  RestartEngine();
  db = Load();
  const auto& a1 = *db->FindLevel("a1")->Record;
  EXPECT_TRUE(a1.Unlocked);
  EXPECT_EQ(a1.BestCount, 7.0f);
  EXPECT_EQ(a1.BestDistance, 1234.5f);
  EXPECT_EQ(a1.Crashes, 3);
  EXPECT_EQ(db->FindObjectiveLevel("o1")->Record->Stage, 6);
  EXPECT_TRUE(db->FindObjectiveLevel("o1")->Record->Unlocked);
}

TEST_F(LevelDatabaseTest, AnUnreadableRecordGivesANewOneAndStaysOnDisk) {
  // The record key is also the file name in the data folder. The bad bytes have to be there before
  // Load, which is when records are read.
  const std::string file = dataDir() + "/" + LevelDatabase::RecordKey("a0");
  { std::ofstream(file, std::ios::binary) << "garbage"; }
  LevelDatabase* db = Load();
  EXPECT_TRUE(db->FindLevel("a0")->Record->Unlocked);
  EXPECT_EQ(log().Count(LogType::Error, "saved record of level 'a0' could not be read"), 1);
  std::ifstream in(file, std::ios::binary);
  // Reads the raw bytes back, since neither the failed read nor the replacement record may
  // overwrite the file.
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(bytes, "garbage");
}

TEST_F(LevelDatabaseTest, TodaysCounterIsKeptUnderTheDateKey) {
  LevelDatabase* db = Load();
  // Today is a replaceable function, which pins the date so that the storage key is known.
  db->Today = [] { return LevelDatabase::CalendarDay{2024, 100}; };
  EXPECT_EQ(db->LoadTodayCounter(), 99);
  db->SetTodayCounter(4);
  // Saving an objective record also writes the counter under today's key. SetTodayCounter alone
  // changes only memory: after the set to 0 below, loading brings back the stored 4.
  db->SaveObjectiveRecord("o0", db->FindObjectiveLevel("o0")->Record);
  EXPECT_EQ(GameState::Load<int>(flow_config::TodayKey(2024, 100)), 4);
  db->SetTodayCounter(0);
  EXPECT_EQ(db->LoadTodayCounter(), 4);
  EXPECT_EQ(db->TodayCounter, 4);
  // The next day starts again at 99, whatever the day before held.
  db->Today = [] { return LevelDatabase::CalendarDay{2024, 101}; };
  EXPECT_EQ(db->LoadTodayCounter(), 99);
  EXPECT_EQ(db->TodayCounter, 99);
  const auto today = LevelDatabase::LocalToday();
  EXPECT_GE(today.year, 2024);
  // Days count from 1, and a leap year reaches 366.
  EXPECT_TRUE(today.dayOfYear >= 1 && today.dayOfYear <= 366);
}

TEST_F(LevelDatabaseTest, AProgressResetRenewsOnlySavedRecords) {
  LevelDatabase* db = Load();
  auto a0 = db->FindLevel("a0");
  a0->Record->BestCount = 5.0f;
  db->SaveLevelRecord("a0", a0->Record);
  db->UnlockLevel(db->FindLevel("a1"));
  auto b0 = db->FindLevel("b0");
  b0->Record->BestCount = 9.0f;  // never saved
  auto o1 = db->FindObjectiveLevel("o1");
  o1->Record->Stage = 8;
  db->SaveObjectiveRecord("o1", o1->Record);

  // Goes by what storage holds: a0, a1 and o1 have saves and start over, while b0 was changed only
  // in memory and is left alone.
  db->ResetProgress();
  EXPECT_FALSE(SavedRecord("a0"));
  EXPECT_FALSE(SavedRecord("a1"));
  EXPECT_FALSE(SavedRecord("o1"));
  EXPECT_TRUE(db->FindLevel("a0")->Record->Unlocked);  // the first level, fresh
  EXPECT_EQ(db->FindLevel("a0")->Record->BestCount, 0.0f);
  EXPECT_FALSE(db->FindLevel("a1")->Record->Unlocked);
  EXPECT_EQ(db->FindLevel("b0")->Record, b0->Record);  // kept as it was in memory
  EXPECT_EQ(b0->Record->BestCount, 9.0f);
  // Read through the level pointer taken before the reset: the level object stays in place and its
  // record goes back to the stage given by Value.
  EXPECT_EQ(o1->Record->Stage, 3);
  EXPECT_EQ(o1->Record->Crashes, 0);
  EXPECT_FALSE(o1->Record->Unlocked);
  // Both flags belong to the level, not to its record, so a reset must not clear them.
  EXPECT_TRUE(o1->ObjectiveLevel && o1->DistanceLevel);
}

TEST_F(LevelDatabaseTest, LongDistanceLevelsAreCountedForTheLifetimeStatistics) {
  auto* progress = Create("Progress")->AddComponent<PlayerProgress>();
  LevelDatabase* db = Load(R"([{"Name": "d0", "DistanceLevel": true}, {"Name": "d1", "DistanceLevel": true},
                               {"Name": "n0"}])",
                           R"([{"Name": "o1", "Kind": 1}])");
  db->FindLevel("n0")->Record->BestDistance = 9000.0f;           // not a distance level
  db->FindObjectiveLevel("o1")->Record->BestDistance = 9000.0f;  // an objective level
  auto record = LevelDatabase::NewProgressRecord(*db->FindLevel("d0"), true);
  record->BestDistance = 5000.0f;
  db->SaveLevelRecord("d0", record);
  // The save has brought the count up to date without a separate call, and exactly 5000 is enough
  // to count.
  EXPECT_EQ(progress->GetLevelsPast5000(), 1);
  db->FindLevel("d1")->Record->BestDistance = 4999.9f;
  // An edit made directly in a record triggers no count, so it is asked for here; 4999.9 falls
  // short and the result stays at 1.
  db->CountLongDistanceLevels();
  EXPECT_EQ(progress->GetLevelsPast5000(), 1);
  // At start the count is made from the loaded records.
  progress->SetLevelsPast5000(0);
  RestartEngine();
  progress = Create("Progress")->AddComponent<PlayerProgress>();
  Load(R"([{"Name": "d0", "DistanceLevel": true}])", "[]");
  // The catalogue starts in this frame and finds the 5000 saved for d0 before the restart.
  RunFrames(1);
  EXPECT_EQ(progress->GetLevelsPast5000(), 1);
}

TEST_F(LevelDatabaseTest, ASecondCatalogueRemovesItselfAndTheFirstOutlivesSceneLoads) {
  LevelDatabase* first = Load();
  first->FindLevel("a1")->Record->BestCount = 2.0f;
  LevelDatabase* second = nullptr;
  {
    auto err = LoadSceneText(R"({"objects": [{"id": 1, "name": "Catalogue2", "components": [
      {"type": "LevelDatabase", "Levels": [{"Name": "x0"}]}]}]})");
    ASSERT_FALSE(err) << *err;
    second = GameObject::Find("Catalogue2")->GetComponent<LevelDatabase>();
  }
  // Becomes null once the component is destroyed, which a raw pointer would not show.
  Ref<LevelDatabase> secondRef(second);
  EXPECT_EQ(LevelDatabase::Instance(), first);
  // Gives the removal of the second component a frame to take effect.
  RunFrames(1);
  EXPECT_EQ(secondRef, nullptr);
  EXPECT_NE(GameObject::Find("Catalogue2"), nullptr);  // only the component goes
  EXPECT_EQ(LevelDatabase::Instance(), first);
  EXPECT_EQ(first->FindLevel("a1")->Record->BestCount, 2.0f);
  EXPECT_EQ(first->FindLevel("x0"), nullptr);

  auto err =
      engine().LoadSceneFromText(R"({"objects": []})", "next.scene.json", LoadSceneMode::Single, "next");
  ASSERT_FALSE(err) << *err;
  EXPECT_EQ(LevelDatabase::Instance(), first);
  // This object belonged to the scene just replaced and goes with it, unlike the first catalogue.
  EXPECT_EQ(GameObject::Find("Catalogue2"), nullptr);
}

// The built-in scenes are off the main list by design: saving their record is no mistake worth a warning,
// while a name the catalogue does not know still is one.
TEST_F(LevelDatabaseTest, OnlyAnUnknownLevelsRecordIsWarnedAbout) {
  LevelDatabase* db = Load();
  // The built-in levels are read below, and they are available once the catalogue has started.
  RunFrames(1);
  ASSERT_TRUE(db->BuiltinLevelA && db->BuiltinLevelB);
  for (const auto& builtin : {db->BuiltinLevelA, db->BuiltinLevelB})
    db->SaveLevelRecord(builtin->Name, builtin->Record);
  EXPECT_EQ(log().Count(LogType::Warning, "not on the main list"), 0);
  EXPECT_FALSE(SavedRecord(flow_config::kBuiltinLevelA));
  // Passes a valid record, so only the unknown name can cause the warning.
  db->SaveLevelRecord("nowhere", db->BuiltinLevelA->Record);
  EXPECT_EQ(log().Count(LogType::Warning, "not on the main list"), 1);
}

TEST_F(LevelDatabaseTest, StartTakesTheCurrentLevelFromTheActiveScene) {
  struct Case {
    std::string scene;
    const char* current;
  };
  // One scene from each source of a current level: the main list, the objectives and the two
  // built-in levels. A screen scene and an unknown name leave it null.
  const Case cases[] = {{"a1", "a1"},
                        {"o1", "o1"},
                        {flow_config::kBuiltinLevelA, flow_config::kBuiltinLevelA},
                        {flow_config::kBuiltinLevelB, flow_config::kBuiltinLevelB},
                        {flow_config::kSceneNames[0], "(null)"},
                        {"elsewhere", "(null)"}};
  for (const Case& c : cases) {
    // The catalogue outlives scene loads, so each round needs a new engine to see its own scene at
    // start.
    RestartEngine();
    LevelDatabase* db = Load(kLevels, kDatabaseObjectives, c.scene);
    // The screen flow wakes in the loaded scene, before the catalogue starts.
    auto* flow = Create("Flow")->AddComponent<GameFlowManager>();
    RunFrames(1);
    EXPECT_EQ(Name(db->CurrentLevel()), c.current) << c.scene;
    // Wrapping one side in std::string compares the text; two plain literals would compare
    // addresses. Without a current level the flow's name stays empty.
    EXPECT_EQ(flow->CurrentLevelName, c.current == std::string("(null)") ? "" : c.current);
    EXPECT_EQ(flow->SceneAActive, c.scene == flow_config::kBuiltinLevelA);
    // The built-in levels exist whichever scene was loaded, including those that are not levels.
    ASSERT_NE(db->BuiltinLevelA, nullptr);
    EXPECT_EQ(db->BuiltinLevelA->Kind, LevelDefinition::kBuiltinKind);
    EXPECT_TRUE(db->BuiltinLevelA->Record->Unlocked);
    EXPECT_EQ(db->BuiltinLevelB->DisplayName, flow_config::kBuiltinLevelB);
    EXPECT_EQ(db->BuiltinLevelB->MusicTrack, 3);
    EXPECT_EQ(db->BuiltinLevelA->MusicTrack, 0);
  }
}

}  // namespace
}  // namespace trackway::testing
