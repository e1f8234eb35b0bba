/*
 * Gives every listed level a progress record and answers lookups over the main and objective
 * lists. Awake claims the single instance and loads the records, then Start adds the two built-in
 * levels and adopts a level scene that is already open, so Start relies on the lists Awake has
 * prepared. Queries scan the lists in order and hand out the shared entries themselves, so callers
 * and the catalogue see the same record. Changes put the record on its entry first and then write
 * it under a key made from the level's name.
 */
#include "flow/run/level_database.h"

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <exception>
#include <limits>

#include "flow/flow_config.h"
#include "flow/run/game_state.h"
#include "flow/screens/game_flow_manager.h"
#include "platform/core/debug.h"
#include "platform/core/fields.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/math/mathf.h"
#include "progress/cloud_progress_sync.h"
#include "progress/player_progress.h"

namespace trackway {

namespace {

// A level without a record counts as locked. A true result therefore also proves that Record is
// not null, which IsPlayable relies on when it reads BestCount.
bool IsUnlocked(const LevelDefinition& level) { return level.Record && level.Record->Unlocked; }

// The entry of the name in a list, or null.
LevelDatabase::LevelPtr FindIn(const std::vector<LevelDatabase::LevelPtr>& list, const std::string& name) {
  // The first match wins, so of two entries with one name only the earlier can be reached here.
  // Null entries are skipped, so the search does not depend on DropEmptyEntries having run.
  for (const auto& level : list)
    if (level && level->Name == name) return level;
  return nullptr;
}

// Drops entries that the data left empty, so that every entry of a list is a level.
void DropEmptyEntries(std::vector<LevelDatabase::LevelPtr>& list, const char* listName) {
  const auto before = list.size();
  std::erase(list, nullptr);
  if (list.size() != before)
    Debug::LogWarning("Level catalogue: {} empty entries of the {} list are left out", before - list.size(),
                      listName);
}

// Targets are computed in 64 bits and narrowed here. A value out of range sticks to the nearest
// limit instead of wrapping: 3000000000 becomes 2147483647.
int SaturateToInt(int64_t v) {
  return static_cast<int>(
      std::clamp<int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

void LevelDatabase::Reflect(Fields& f) {
  Super::Reflect(f);
  f("Levels", Levels);
  f("ObjectiveLevels", ObjectiveLevels);
}

LevelDatabase::RecordPtr LevelDatabase::NewProgressRecord(const LevelDefinition& level, bool unlocked) {
  auto record = std::make_shared<LevelProgressRecord>();
  record->Unlocked = unlocked;
  record->Flags.assign(5, 0);
  record->Crashes = -1;
  // Stage starts at the level's Value, the same number Target falls back on for a level without a
  // record, so creating a fresh record does not move the target.
  record->Stage = level.Value;
  return record;
}

// Starts from NewProgressRecord and changes Crashes alone, so a default added there reaches both
// lists.
LevelDatabase::RecordPtr LevelDatabase::NewObjectiveRecord(const LevelDefinition& level, bool unlocked) {
  auto record = NewProgressRecord(level, unlocked);
  record->Crashes = 0;
  return record;
}

// The key depends on the name alone. Renaming a level leaves its old record behind under the old
// key, and a name used on both lists would share one saved record.
std::string LevelDatabase::RecordKey(const std::string& levelName) {
  return flow_config::SaveKey(flow_config::kLevelRecordPrefix, levelName);
}

LevelDatabase::CalendarDay LevelDatabase::LocalToday() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  // A failed conversion gives the default CalendarDay, year 1970 and day 1, rather than a
  // half-filled date.
  if (!localtime_r(&now, &local)) return {};
  // tm_year counts from 1900 and tm_yday from 0, so 124 and 31 become year 2024 and day 32, the
  // first of February.
  return {local.tm_year + 1900, local.tm_yday + 1};
}

std::string LevelDatabase::TodayKey(const CalendarDay& day) {
  return flow_config::TodayKey(day.year, day.dayOfYear);
}

// ---- life cycle ----

void LevelDatabase::Awake() {
  if (instance_ && instance_.get() != this) {
    // The catalogue of the first scene stays; this copy goes without touching the records.
    duplicate_ = true;
    // The component is passed here, not its game object. Start and Update test duplicate_, so the
    // copy stays idle if either is still called.
    Object::Destroy(this);
    return;
  }
  instance_ = this;
  // Records are loaded in Awake rather than Start so that they are in place when this object's
  // Start looks up the open scene's level and counts the long distances.
  LoadAll();
  // Kept on its own: a catalogue placed inside a level's root would otherwise keep the whole level.
  transform()->SetParent(nullptr, true);
  Object::DontDestroyOnLoad(gameObject());
}

void LevelDatabase::Start() {
  if (duplicate_) return;
  BuiltinLevelA = std::make_shared<LevelDefinition>();
  BuiltinLevelA->Name = BuiltinLevelA->DisplayName = flow_config::kBuiltinLevelA;
  BuiltinLevelA->Kind = LevelDefinition::kBuiltinKind;
  // The built-in levels get a fresh, unlocked record at every start. It lives in memory only,
  // because SaveLevelRecord turns away names that are off the main list.
  BuiltinLevelA->Record = NewProgressRecord(*BuiltinLevelA, true);
  BuiltinLevelB = std::make_shared<LevelDefinition>();
  BuiltinLevelB->Name = BuiltinLevelB->DisplayName = flow_config::kBuiltinLevelB;
  BuiltinLevelB->Kind = LevelDefinition::kBuiltinKind;
  BuiltinLevelB->MusicTrack = kBuiltinBMusicTrack;
  BuiltinLevelB->Record = NewProgressRecord(*BuiltinLevelB, true);

  // Started in a level or special scene (not the main scene): that level is current.
  GameFlowManager* flow = GameFlowManager::Instance();
  // The flow manager's own scene name takes precedence; the constant serves when no manager
  // exists.
  const std::string mainScene = flow ? flow->SceneNames[0] : std::string(flow_config::kSceneNames[0]);
  Scene* active = SceneManager::GetActiveScene();
  const std::string sceneName = active ? active->name() : std::string();
  if (active && sceneName != mainScene) {
    LevelPtr level;
    // The manager's flags are tested along with the names, so a flagged special scene maps to its
    // built-in level whatever the scene is called. Any other scene is looked up on both lists,
    // which also covers objective levels.
    if ((flow && flow->SceneAActive) || sceneName == BuiltinLevelA->Name)
      level = BuiltinLevelA;
    else if ((flow && flow->SceneBActive) || sceneName == BuiltinLevelB->Name)
      level = BuiltinLevelB;
    else
      level = FindLevel(sceneName);
    // A scene that no level matches leaves the current level unset. No load is started for a
    // match, since the scene is already open.
    if (level) {
      if (flow) flow->SetCurrentLevelName(level->Name);
      SetCurrentLevel(level);
    }
  }

  if (CloudProgressSync* cloud = CloudProgressSync::Instance()) cloud->Pull();
  // Counted after the pull is called, so any record changes Pull makes before it returns are
  // included.
  CountLongDistanceLevels();
}

// ---- loading ----

LevelDatabase::RecordPtr LevelDatabase::LoadRecord(const std::string& levelName) {
  const std::string key = RecordKey(levelName);
  // The existence check is inside the try as well, so a failing lookup ends like an unreadable
  // record: null, and the caller builds a fresh one.
  try {
    if (!GameState::SaveExists(key)) return nullptr;
    return std::make_shared<LevelProgressRecord>(GameState::Load<LevelProgressRecord>(key));
  } catch (const std::exception& e) {
    // The saved file stays as it is; the level starts from a fresh record in memory.
    Debug::LogError(
        "Level catalogue: the saved record of level '{}' could not be read ({}); a new record is used",
        levelName, e.what());
    return nullptr;
  }
}

void LevelDatabase::LoadAll() {
  // Empty entries must go first: the loops below dereference each entry unchecked, and index 0 has
  // to mean the first real level. With null, A, B on the list, A moves to index 0 and starts
  // unlocked.
  DropEmptyEntries(Levels, "main");
  DropEmptyEntries(ObjectiveLevels, "objective");
  for (size_t i = 0; i < Levels.size(); ++i) {
    LevelDefinition& level = *Levels[i];
    level.Record = LoadRecord(level.Name);
    // The index decides the lock only for a new record; a saved one keeps its own Unlocked value.
    if (!level.Record) level.Record = NewProgressRecord(level, i == 0);
  }
  for (size_t i = 0; i < ObjectiveLevels.size(); ++i) {
    LevelDefinition& level = *ObjectiveLevels[i];
    level.Record = LoadRecord(level.Name);
    if (!level.Record) level.Record = NewObjectiveRecord(level, i == 0);
  }
  PrepareObjectiveLevels();
  LoadTodayCounter();
}

// Overrides what the scene data says in these three fields. DistanceLevel follows from Kind alone:
// true for 1 and 3, false for 0 and 2. Running it again gives the same result, so LoadAll and
// ResetProgress can both call it.
void LevelDatabase::PrepareObjectiveLevels() {
  for (const auto& level : ObjectiveLevels) {
    if (!level) continue;
    level->ObjectiveLevel = true;
    level->DistanceLevel = level->Kind == LevelDefinition::kDistanceObjective ||
                           level->Kind == LevelDefinition::kDistanceObjectiveB;
    level->DisplayName = level->Name;
  }
}

// ---- queries ----

LevelDatabase::LevelPtr LevelDatabase::FindLevel(const std::string& name) const {
  if (LevelPtr level = FindIn(Levels, name)) return level;
  return FindIn(ObjectiveLevels, name);
}

LevelDatabase::LevelPtr LevelDatabase::FindObjectiveLevel(const std::string& name) const {
  return FindIn(ObjectiveLevels, name);
}

// On the main list Kind holds the group number. The result is a snapshot: it shares the entries,
// but later additions to Levels do not show in it.
std::vector<LevelDatabase::LevelPtr> LevelDatabase::LevelsOfGroup(int group) const {
  std::vector<LevelPtr> out;
  for (const auto& level : Levels)
    if (level && level->Kind == group) out.push_back(level);
  return out;
}

LevelDatabase::LevelPtr LevelDatabase::FirstLevelOfGroup(int group) const {
  for (const auto& level : Levels)
    if (level && level->Kind == group) return level;
  return nullptr;
}

std::string LevelDatabase::FirstLevelNameOfGroup(int group) const {
  LevelPtr first = FirstLevelOfGroup(group);
  return first ? first->Name : std::string();
}

LevelDatabase::LevelPtr LevelDatabase::FirstLockedLevelOfGroup(int group) const {
  for (const auto& level : Levels)
    if (level && level->Kind == group && !IsUnlocked(*level)) return level;
  return nullptr;
}

// Neighbours are counted within the group, so levels of other groups in between are passed over.
// With A, B, C in groups 0, 1, 0, the level after A in group 0 is C. LevelsOfGroup yields no
// nulls, so the names are read unchecked.
LevelDatabase::LevelPtr LevelDatabase::NextLevelInGroup(const std::string& name, int group) const {
  const std::vector<LevelPtr> levels = LevelsOfGroup(group);
  for (size_t i = 0; i < levels.size(); ++i)
    if (levels[i]->Name == name) return i + 1 < levels.size() ? levels[i + 1] : nullptr;
  return nullptr;
}

LevelDatabase::LevelPtr LevelDatabase::PreviousLevelInGroup(const std::string& name, int group) const {
  const std::vector<LevelPtr> levels = LevelsOfGroup(group);
  // The test i > 0 comes before the subtraction because the index is unsigned and would wrap at 0.
  for (size_t i = 0; i < levels.size(); ++i)
    if (levels[i]->Name == name) return i > 0 ? levels[i - 1] : nullptr;
  return nullptr;
}

bool LevelDatabase::IsPlayable(const std::string& name) const {
  for (size_t i = 0; i < Levels.size(); ++i) {
    if (!Levels[i] || Levels[i]->Name != name) continue;
    if (i == 0) return false;
    // The neighbour is taken from the whole main list, not from the group, so the first level of a
    // group depends on the entry listed before it, which may belong to another group.
    const LevelDefinition* before = Levels[i - 1].get();
    return before && IsUnlocked(*before) && before->Record->BestCount > 0.0f;
  }
  return false;
}

bool LevelDatabase::IsSecondGroupOpen() const {
  const std::vector<LevelPtr> first = LevelsOfGroup(0);
  // The comparison is strict: a best distance of exactly 1000 does not open the group. An empty
  // group 0 or a missing record falls through to the check of group 1.
  if (!first.empty() && first.back()->Record && first.back()->Record->BestDistance > kSecondGroupDistance)
    return true;
  LevelPtr second = FirstLevelOfGroup(1);
  return second && IsUnlocked(*second);
}

LevelDatabase::LevelPtr LevelDatabase::CheapestLockedLevel() const {
  LevelPtr cheapest;
  for (const auto& level : Levels) {
    if (!level || IsUnlocked(*level) || level->UnlockCost <= 0) continue;
    // The strict comparison keeps the earlier level on a tie: costs of 300, 200 and 200 return the
    // second entry.
    if (!cheapest || level->UnlockCost < cheapest->UnlockCost) cheapest = level;
  }
  return cheapest;
}

const std::vector<LevelExtraEntry>* LevelDatabase::LevelExtra(const std::string& name) const {
  LevelPtr level = FindIn(Levels, name);
  // The pointer leads into the catalogue's own entry, so it holds only while that level exists;
  // callers should not keep it past a change of the lists.
  return level ? &level->ExtraEntries : nullptr;
}

int LevelDatabase::Target(const LevelDefinition* level) {
  if (!level) return 0;
  const int64_t s = level->Record ? level->Record->Stage : level->Value;
  // Kind is read as an objective type here, while on the main list it is a group number. The
  // result means something only for objective levels, which is why TargetByName searches that list
  // alone.
  switch (level->Kind) {
    case LevelDefinition::kItemObjective: return SaturateToInt(5 * s + 20);
    case LevelDefinition::kDistanceObjective: {
      // The step per completion shrinks by 50 every four stages, from 450 down to 100.
      const int64_t quarter = Mathf::CeilToInt(0.25f * static_cast<float>(s));
      // The step multiplies the whole stage number. At stage 5 the quarter is 2 and the step 400,
      // giving 5 * 400 + 750 = 2750; from stage 29 on the step stays at 100.
      return SaturateToInt(s * std::max<int64_t>(100, 500 - 50 * quarter) + 750);
    }
    case LevelDefinition::kItemObjectiveB: return SaturateToInt(5 * s + 10);
    case LevelDefinition::kDistanceObjectiveB: return SaturateToInt(250 * s + 250);
    default: return 0;
  }
}

int LevelDatabase::TargetByName(const std::string& name) const {
  return Target(FindObjectiveLevel(name).get());
}

// ---- changes ----

void LevelDatabase::UnlockLevel(const LevelPtr& level) {
  if (!level) return;
  if (!level->Record) level->Record = NewProgressRecord(*level, true);
  level->Record->Unlocked = true;
  // Saving finds the level by name on the main list, so a level off that list is unlocked in
  // memory only.
  SaveLevelRecord(level->Name, level->Record);
}

LevelDatabase::LevelPtr LevelDatabase::UnlockNextLevel(const std::string& name, int group) {
  LevelPtr next = NextLevelInGroup(name, group);
  // An already unlocked level also gives null, so a non-null result means that this very call
  // opened the level.
  if (!next || IsUnlocked(*next)) return nullptr;
  UnlockLevel(next);
  return next;
}

void LevelDatabase::SaveLevelRecord(const std::string& name, const RecordPtr& record) {
  LevelPtr level = FindIn(Levels, name);
  if (!level || !record) {
    // The built-in scenes are off the main list by design and keep no record.
    const bool builtin =
        (BuiltinLevelA && name == BuiltinLevelA->Name) || (BuiltinLevelB && name == BuiltinLevelB->Name);
    if (!builtin)
      Debug::LogWarning("Level catalogue: no record saved for '{}', which is not on the main list", name);
    return;
  }
  // The entry takes the record before the count below, which reads it from the list, and before
  // the write, so memory is up to date even if the write fails.
  level->Record = record;
  if (level->DistanceLevel && !level->ObjectiveLevel) CountLongDistanceLevels();
  GameState::Save<LevelProgressRecord>(*record, RecordKey(name));
}

void LevelDatabase::SaveObjectiveRecord(const std::string& name, const RecordPtr& record) {
  LevelPtr level = FindIn(ObjectiveLevels, name);
  if (!level || !record) {
    Debug::LogWarning("Level catalogue: no record saved for '{}', which is not on the objective list", name);
    return;
  }
  level->Record = record;
  GameState::Save<LevelProgressRecord>(*record, RecordKey(name));
  // The key is worked out at the moment of saving, so after midnight the counter goes under the
  // new day. An empty Today function falls back to the local date.
  GameState::Save<int>(TodayCounter, TodayKey(Today ? Today() : LocalToday()));
}

int LevelDatabase::LoadTodayCounter() {
  // The date is part of the key, so a new day finds no saved value and starts from the default
  // without any explicit reset.
  const std::string key = TodayKey(Today ? Today() : LocalToday());
  int counter = kDefaultTodayCounter;
  try {
    if (GameState::SaveExists(key)) counter = GameState::Load<int>(key);
  } catch (const std::exception& e) {
    Debug::LogError("Level catalogue: today's counter could not be read ({}); {} is used", e.what(), counter);
    counter = kDefaultTodayCounter;
  }
  TodayCounter = counter;
  return counter;
}

void LevelDatabase::ResetProgress() {
  for (size_t i = 0; i < Levels.size(); ++i) {
    if (!Levels[i]) continue;
    LevelDefinition& level = *Levels[i];
    const std::string key = RecordKey(level.Name);
    if (!GameState::SaveExists(key)) continue;
    GameState::SaveDelete(key);
    // The fresh record is a new object held in memory and not written, so a RecordPtr taken
    // earlier still points to the old progress.
    level.Record = NewProgressRecord(level, i == 0);
  }
  for (size_t i = 0; i < ObjectiveLevels.size(); ++i) {
    if (!ObjectiveLevels[i]) continue;
    LevelDefinition& level = *ObjectiveLevels[i];
    const std::string key = RecordKey(level.Name);
    if (!GameState::SaveExists(key)) continue;
    GameState::SaveDelete(key);
    level.Record = NewObjectiveRecord(level, i == 0);
  }
  PrepareObjectiveLevels();
}

void LevelDatabase::CountLongDistanceLevels() const {
  PlayerProgress* progress = PlayerProgress::Instance();
  if (!progress) return;
  // Counted from scratch each time, so repeated calls cannot count a level twice. A distance of
  // exactly 5000 counts.
  int count = 0;
  for (const auto& level : Levels)
    if (level && level->DistanceLevel && !level->ObjectiveLevel && level->Record &&
        level->Record->BestDistance >= kLongDistance)
      ++count;
  progress->SetLevelsPast5000(count);
}

}  // namespace trackway
