#pragma once
// The persistent level catalogue: the main list of levels (groups in order, levels in playing order within a
// group), the objective levels and the two built-in levels of the special scenes. It owns one progress record
// per level, loads them all when it wakes and saves a level's record after each evaluated run and each
// unlock; it answers the level map's group queries, computes the objective targets, keeps the counter of the
// day and holds the current level.
//
// It also chooses and loads levels. A level is a scene of its own, loaded additively, whose content hangs
// under one root object named like the level. The load runs in phases in Update: a wait while the menu
// stays on screen, the background load that waits for the root to appear (then the level is prepared: its
// animators held until the level begins, cameras and audio routed, load-hidden objects hidden, the default
// target counted), and a settling time after which the screen flow switches to the game. A root that has not
// appeared 30 s after the load began is given up (logged once) and the main menu comes back.
//
// One catalogue lives for the whole application; a second copy removes itself when it wakes.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "flow/run/level_definition.h"
#include "platform/core/mono_behaviour.h"
#include "progress/level_progress_record.h"

namespace trackway {

class Fields;

class LevelDatabase : public MonoBehaviour {
  TRACKWAY_COMPONENT(LevelDatabase, MonoBehaviour)

 public:
  using LevelPtr = std::shared_ptr<LevelDefinition>;
  using RecordPtr = std::shared_ptr<LevelProgressRecord>;

  // A calendar day: the year and the day of the year (1..366).
  struct CalendarDay {
    int year = 1970;
    int dayOfYear = 1;
  };

  // The best distance from which a distance level counts as long.
  static constexpr float kLongDistance = 5000.0f;
  // The best distance on the last level of group 0 that opens the second group.
  static constexpr float kSecondGroupDistance = 1000.0f;
  // Today's counter on a day without a saved value.
  static constexpr int kDefaultTodayCounter = 99;
  // The music track of built-in level B.
  static constexpr int kBuiltinBMusicTrack = 3;
  // Load phases (LoadPhase).
  enum LoadPhaseCode : int {
    kLoadIdle = 0,
    kLoadWaiting = 1,   // the menu stays before the load
    kLoadLoading = 2,   // the scene loads; waits for the level's root
    kLoadSettling = 3,  // before the game starts
  };
  // Seconds of the wait before the load, and the least time from the load's start to the game.
  static constexpr float kLoadWait = 1.1f;
  static constexpr float kSettleTime = 1.6f;

  static LevelDatabase* Instance() { return instance_.get(); }

  // ---- fields (scene data: the two lists) ----
  std::vector<LevelPtr> Levels;
  std::vector<LevelPtr> ObjectiveLevels;
  int SceneAArgument = 0;
  int TodayCounter = 0;
  int LoadPhase = 0;
  float LoadTimer = 0.0f;
  LevelPtr BuiltinLevelA;
  LevelPtr BuiltinLevelB;
  // Today's date for the day-bound counter: the local date by default; tests set their own.
  std::function<CalendarDay()> Today = &LocalToday;

  void Reflect(Fields& f) override;

  // The current level, or null when none is chosen.
  LevelPtr CurrentLevel() const { return current_; }
  void SetCurrentLevel(LevelPtr level) { current_ = std::move(level); }
  void SetTodayCounter(int n) { TodayCounter = n; }

  // A new record: unlocked as given, five flags of 0, Crashes -1, Stage the level's value, the rest 0.
  static RecordPtr NewProgressRecord(const LevelDefinition& level, bool unlocked);
  // The saved key of a level's record.
  static std::string RecordKey(const std::string& levelName);
  // The local date of the wall clock.
  static CalendarDay LocalToday();

  // ---- queries ----
  // The main-list level of the name, else the objective level of it, else null.
  LevelPtr FindLevel(const std::string& name) const;
  LevelPtr FindObjectiveLevel(const std::string& name) const;
  // A new list of the main-list levels of the group, in list order.
  std::vector<LevelPtr> LevelsOfGroup(int group) const;
  // Null (or the empty name) for an empty group.
  LevelPtr FirstLevelOfGroup(int group) const;
  std::string FirstLevelNameOfGroup(int group) const;
  // The group's first level whose record is not unlocked, or null.
  LevelPtr FirstLockedLevelOfGroup(int group) const;
  // The level after (before) the named one in the group; null when the name is absent or last (first).
  LevelPtr NextLevelInGroup(const std::string& name, int group) const;
  LevelPtr PreviousLevelInGroup(const std::string& name, int group) const;
  // False for the first main-list level and absent names; else whether the level before it on the main list
  // is unlocked and has a best count above 0.
  bool IsPlayable(const std::string& name) const;
  // The last level of group 0 has a best distance above 1000, else the first level of group 1 is unlocked.
  bool IsSecondGroupOpen() const;
  // Among locked main-list levels with a cost above 0, the first with the smallest cost; null when none.
  LevelPtr CheapestLockedLevel() const;
  // The extra entries of the main-list level of the name, or null.
  const std::vector<LevelExtraEntry>* LevelExtra(const std::string& name) const;
  // The objective target of the level at its record's stage; 0 for other kinds and for no level.
  static int Target(const LevelDefinition* level);
  int TargetByName(const std::string& name) const;

  // ---- changes ----
  void UnlockLevel(const LevelPtr& level);
  // The next level of the group when it exists and was still locked (now unlocked and saved); else null.
  LevelPtr UnlockNextLevel(const std::string& name, int group);
  // The main-list level of the name takes the record and saves it (a name not on the list saves nothing).
  void SaveLevelRecord(const std::string& name, const RecordPtr& record);
  // The same for the objective list; then today's counter is saved under today's key.
  void SaveObjectiveRecord(const std::string& name, const RecordPtr& record);
  // Today's counter from its saved value, or 99 on a day without one.
  int LoadTodayCounter();
  // Deletes the saved records and makes fresh ones; levels whose record was never saved keep theirs.
  void ResetProgress();
  // Tells the lifetime statistics how many main-list distance levels have a best distance of 5000 or more.
  void CountLongDistanceLevels() const;
  // Every level's record: the saved one, else a new one (unlocked only for the first of each list).
  void LoadAll();

  // ---- level selection and loading ----
  // Built-in level A or B, or the main-list level of the name, loaded; the special-scene flags follow the
  // name. Nothing for a name that no list holds.
  void SelectLevel(const std::string& name);
  // Built-in level A with the argument (read by the HUD layout).
  void SelectSceneA(int argument);
  void SelectSceneB();
  // The objective level of the name, loaded (a name not on the list is logged).
  void LoadLevelByName(const std::string& name);
  // Starts the phased load of the level; a load that runs starts again with this level.
  void LoadLevel(const LevelPtr& level);
  // Destroys the current level's root object, when the level is loaded.
  void UnloadCurrentLevel();
  bool IsLoading() const { return LoadPhase != kLoadIdle; }

  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  // The level's root has appeared: the level is made ready for the game.
  void PrepareLevel(GameObject* root);
  // The load is given up: the main menu comes back.
  void AbandonLoad();
  // The saved record of the level, or null when none is saved or it cannot be read (logged).
  static RecordPtr LoadRecord(const std::string& levelName);
  // The objective entries' flags and names, as at load.
  void PrepareObjectiveLevels();
  // A fresh objective record: as a new record, with Crashes 0.
  static RecordPtr NewObjectiveRecord(const LevelDefinition& level, bool unlocked);
  static std::string TodayKey(const CalendarDay& day);
  // Saves one of the load's marks (the last level played, the first level's start): the game goes on
  // without them, so a failure is logged, once per key, and the load goes on.
  template <class T>
  void SaveLoadMark(const T& value, const std::string& key);

  inline static Ref<LevelDatabase> instance_;
  LevelPtr current_;
  // A second copy that removes itself at Awake.
  bool duplicate_ = false;
  // The keys of the load's marks whose save failed and was logged.
  std::vector<std::string> failedMarks_;
};

}  // namespace trackway
