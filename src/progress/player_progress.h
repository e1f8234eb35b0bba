#pragma once
// The player's 25 lifetime statistics: counters of runs, items, crashes and continues, the two currencies,
// distances, the play time and four flags. One component holds them for the whole game (`Instance`); each
// statistic is stored under a save key of its own, and the same keys name them in the cloud document.
//
// Writers change the values in memory only (a setter neither saves nor notifies). The whole set is stored
// when the application pauses or quits, at the end of every merge, and when the run controller leaves a
// level; the play time of the session so far is counted in at each of these but the merge.
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/core/mono_behaviour.h"
#include "progress/json_value.h"
#include "progress/progress_config.h"

namespace trackway {

class PlayerProgress : public MonoBehaviour {
  TRACKWAY_COMPONENT(PlayerProgress, MonoBehaviour)

 public:
  // The component that woke first and still lives; null before any woke (and once it is destroyed). A copy
  // that wakes while it lives removes itself and never loads or saves.
  static PlayerProgress* Instance();

  // Plain reads and writes of the statistics; callers that count up add with SaturatingAdd, so that no
  // counter wraps at the int maximum.
  int GetRunsStarted() const { return runsStarted_; }
  void SetRunsStarted(int v) { runsStarted_ = v; }
  float GetPlayTime() const { return playTime_; }
  void SetPlayTime(float v) { playTime_ = v; }
  int GetItemsCollected() const { return itemsCollected_; }
  void SetItemsCollected(int v) { itemsCollected_ = v; }
  int GetSpareCountA() const { return spareCountA_; }
  void SetSpareCountA(int v) { spareCountA_ = v; }
  int GetSpareCountB() const { return spareCountB_; }
  void SetSpareCountB(int v) { spareCountB_ = v; }
  float GetCleanFinishItemTotal() const { return cleanFinishItemTotal_; }
  void SetCleanFinishItemTotal(float v) { cleanFinishItemTotal_ = v; }
  int GetRunsFinished() const { return runsFinished_; }
  void SetRunsFinished(int v) { runsFinished_ = v; }
  int GetContinuesUsed() const { return continuesUsed_; }
  void SetContinuesUsed(int v) { continuesUsed_ = v; }
  int GetCrashes() const { return crashes_; }
  void SetCrashes(int v) { crashes_ = v; }
  int GetSpareCountC() const { return spareCountC_; }
  void SetSpareCountC(int v) { spareCountC_ = v; }
  bool GetSpareFlagA() const { return spareFlagA_; }
  void SetSpareFlagA(bool v) { spareFlagA_ = v; }
  int GetCleanFinishes() const { return cleanFinishes_; }
  void SetCleanFinishes(int v) { cleanFinishes_ = v; }
  bool GetSpareFlagB() const { return spareFlagB_; }
  void SetSpareFlagB(bool v) { spareFlagB_ = v; }
  int GetCoins() const { return coins_; }
  void SetCoins(int v) { coins_ = v; }
  int GetCoinsSpent() const { return coinsSpent_; }
  void SetCoinsSpent(int v) { coinsSpent_ = v; }
  int GetTimedPickups() const { return timedPickups_; }
  void SetTimedPickups(int v) { timedPickups_ = v; }
  float GetCompletionPercent() const { return completionPercent_; }
  void SetCompletionPercent(float v) { completionPercent_ = v; }
  float GetBestDistance() const { return bestDistance_; }
  void SetBestDistance(float v) { bestDistance_ = v; }
  int GetCredits() const { return credits_; }
  void SetCredits(int v) { credits_ = v; }
  int GetSpareCountD() const { return spareCountD_; }
  void SetSpareCountD(int v) { spareCountD_ = v; }
  int GetDistanceRunsStarted() const { return distanceRunsStarted_; }
  void SetDistanceRunsStarted(int v) { distanceRunsStarted_ = v; }
  float GetTotalDistance() const { return totalDistance_; }
  void SetTotalDistance(float v) { totalDistance_ = v; }
  bool GetSecondGroupReached() const { return secondGroupReached_; }
  void SetSecondGroupReached(bool v) { secondGroupReached_ = v; }
  int GetLevelsPast5000() const { return levelsPast5000_; }
  void SetLevelsPast5000(int v) { levelsPast5000_ = v; }
  bool GetMarkerReached() const { return markerReached_; }
  void SetMarkerReached(bool v) { markerReached_ = v; }

  // ---- the two currencies ----
  // Every change of a balance by an amount goes through Add and Spend; the plain setters stay for a balance
  // set outright (a reset).
  enum Currency {
    kCoins = 0,
    kCredits = 1,
  };
  int Balance(Currency currency) const;
  // Raises the balance by the amount, held at the int maximum; a negative amount lowers it, never below 0.
  void Add(Currency currency, int amount);
  // Takes the amount off the balance when it holds that much; answers whether it did. A negative amount is
  // refused (it would pay the player).
  bool Spend(Currency currency, int amount);
  // A purchase: spends the price (and, in coins, raises the coins spent), saves, then runs `deliver`, which
  // unlocks and saves what was bought. When the spend is refused nothing happens; when the save or the
  // delivery throws, the balance and the coins spent are put back in memory and on disk (a failure of that
  // is logged too) and one error line names `what`. Answers whether the purchase happened; nothing throws.
  bool Purchase(Currency currency, int price, std::string_view what, const std::function<void()>& deliver);

  // Becomes the instance, starts the play-time mark and reads every statistic: a key that is absent gives
  // the statistic's default (coins 5, all others 0 or false). Each key is read on its own, so a stored value
  // that cannot be read keeps its default and is logged while every other statistic still loads.
  void Load();
  // Adds the play time since the last mark, then stores every statistic under its key, except those whose
  // stored value (as loaded or last saved) is the value in memory. Failures of the save storage reach the
  // caller.
  void Save();
  // The engine's pause message: saves when paused, does nothing on resume.
  void OnPause(bool paused);
  // The engine's quit message: saves.
  void OnQuit();
  // Adds the play time since the last mark, then answers the whole seconds of the play time, in milliseconds.
  int64_t GetPlayTimeMs();

  // All 25 statistics by key, as ints, floats and bools. The play time is the one of the last accounting.
  JsonDictionary ToDictionary() const;
  // Merges a received copy: each number keeps the larger value (an absent entry counts as 0, coins as 5) and
  // a true flag stays true; then saves. An entry that cannot be converted is skipped with a warning (its
  // statistic keeps its value) and the others merge.
  void MergeFrom(const JsonDictionary& entries);

  void Awake() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

 private:
  // One statistic of the passes over the whole set: its key, its field and the value of an absent key.
  struct Statistic {
    std::string_view key;
    std::variant<int PlayerProgress::*, float PlayerProgress::*, bool PlayerProgress::*> field;
    int absent = 0;
  };
  // The 25 statistics in the order of every pass (load, save, export, merge).
  static const std::vector<Statistic>& Statistics();
  void AccountPlayTime();
  // Stores the statistics whose values differ from the stored ones (the play time as last accounted).
  void StoreChanged();
  int& BalanceField(Currency currency);

  // Per statistic in pass order: the bits of the value its key holds, when known.
  std::vector<std::optional<uint32_t>> stored_;

  int runsStarted_ = 0;
  float playTime_ = 0;
  int itemsCollected_ = 0;
  int spareCountA_ = 0;
  int spareCountB_ = 0;
  float cleanFinishItemTotal_ = 0;
  int runsFinished_ = 0;
  int continuesUsed_ = 0;
  int crashes_ = 0;
  int spareCountC_ = 0;
  bool spareFlagA_ = false;
  int cleanFinishes_ = 0;
  bool spareFlagB_ = false;
  int coins_ = progress_config::kDefaultCoins;
  int coinsSpent_ = 0;
  int timedPickups_ = 0;
  float completionPercent_ = 0;
  float bestDistance_ = 0;
  int credits_ = 0;
  int spareCountD_ = 0;
  int distanceRunsStarted_ = 0;
  float totalDistance_ = 0;
  bool secondGroupReached_ = false;
  int levelsPast5000_ = 0;
  bool markerReached_ = false;

  // Time::time() at the last play-time accounting; not stored.
  float playTimeMark_ = 0;
  // A second copy that removes itself at Awake.
  bool duplicate_ = false;
};

}  // namespace trackway
