#include "progress/player_progress.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>
#include <string>
#include <type_traits>

#include "platform/core/debug.h"
#include "platform/core/time.h"
#include "platform/math/mathf.h"
#include "platform/math/saturating.h"
#include "platform/storage/file_system.h"
#include "progress/progress_merge.h"
#include "progress/progress_save.h"

namespace trackway {

namespace {

Ref<PlayerProgress>& InstanceSlot() {
  static Ref<PlayerProgress> slot;
  return slot;
}

template <class... F>
struct Overloaded : F... {
  using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

}  // namespace

PlayerProgress* PlayerProgress::Instance() { return InstanceSlot().get(); }

const std::vector<PlayerProgress::Statistic>& PlayerProgress::Statistics() {
  namespace key = progress_config::stat_key;
  // The declared order, except that the second spare counter comes after the finished runs.
  static const std::vector<Statistic> statistics = {
      {key::kRunsStarted, &PlayerProgress::runsStarted_},
      {key::kPlayTime, &PlayerProgress::playTime_},
      {key::kItemsCollected, &PlayerProgress::itemsCollected_},
      {key::kSpareCountA, &PlayerProgress::spareCountA_},
      {key::kCleanFinishItemTotal, &PlayerProgress::cleanFinishItemTotal_},
      {key::kRunsFinished, &PlayerProgress::runsFinished_},
      {key::kSpareCountB, &PlayerProgress::spareCountB_},
      {key::kContinuesUsed, &PlayerProgress::continuesUsed_},
      {key::kCrashes, &PlayerProgress::crashes_},
      {key::kSpareCountC, &PlayerProgress::spareCountC_},
      {key::kSpareFlagA, &PlayerProgress::spareFlagA_},
      {key::kCleanFinishes, &PlayerProgress::cleanFinishes_},
      {key::kSpareFlagB, &PlayerProgress::spareFlagB_},
      {key::kCoins, &PlayerProgress::coins_, progress_config::kDefaultCoins},
      {key::kCoinsSpent, &PlayerProgress::coinsSpent_},
      {key::kTimedPickups, &PlayerProgress::timedPickups_},
      {key::kCompletionPercent, &PlayerProgress::completionPercent_},
      {key::kBestDistance, &PlayerProgress::bestDistance_},
      {key::kCredits, &PlayerProgress::credits_},
      {key::kSpareCountD, &PlayerProgress::spareCountD_},
      {key::kDistanceRunsStarted, &PlayerProgress::distanceRunsStarted_},
      {key::kTotalDistance, &PlayerProgress::totalDistance_},
      {key::kSecondGroupReached, &PlayerProgress::secondGroupReached_},
      {key::kLevelsPast5000, &PlayerProgress::levelsPast5000_},
      {key::kMarkerReached, &PlayerProgress::markerReached_},
  };
  return statistics;
}

void PlayerProgress::Awake() {
  PlayerProgress* current = Instance();
  if (current && current != this) {
    // One set of statistics for the whole game: a second copy (a scene loaded again) holds values read
    // before the first one's changes were saved, so it goes without loading or saving anything.
    duplicate_ = true;
    Object::Destroy(this);
    return;
  }
  Load();
}

void PlayerProgress::OnApplicationPause(bool paused) { OnPause(paused); }

void PlayerProgress::OnApplicationQuit() { OnQuit(); }

namespace {
// A statistic's value as bits, to tell a changed value from the stored one (a float compared exactly).
template <class T>
uint32_t StoredBits(T value) {
  if constexpr (std::is_same_v<T, float>) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
  } else {
    return static_cast<uint32_t>(value);
  }
}
}  // namespace

void PlayerProgress::Load() {
  InstanceSlot() = this;
  playTimeMark_ = Time::time();
  stored_.assign(Statistics().size(), std::nullopt);
  for (size_t i = 0; i < Statistics().size(); ++i) {
    const Statistic& s = Statistics()[i];
    std::visit(
        [&](auto field) {
          using T = std::remove_reference_t<decltype(this->*field)>;
          const std::string key(s.key);
          T value = static_cast<T>(s.absent);
          // Each key on its own: one unreadable value must not keep the others from loading (and so from
          // being overwritten with defaults at the next save).
          try {
            if (ProgressSave::Exists(key)) {
              value = ProgressSave::Load<T>(key);
              stored_[i] = StoredBits(value);
            }
          } catch (const std::exception& e) {
            value = static_cast<T>(s.absent);
            Debug::LogError(
                fmt::format(fmt::runtime(progress_config::msg::kStatisticLoadFailed), key, e.what()));
          }
          this->*field = value;
        },
        s.field);
  }
}

void PlayerProgress::AccountPlayTime() {
  const float now = Time::time();
  playTime_ += now - playTimeMark_;
  playTimeMark_ = now;
}

void PlayerProgress::Save() {
  if (duplicate_) return;
  AccountPlayTime();
  StoreChanged();
}

void PlayerProgress::StoreChanged() {
  if (duplicate_) return;
  // The statistics' files share one folder: it is flushed once for all of them.
  FileSystem::FolderSyncBatch batch;
  stored_.resize(Statistics().size());
  for (size_t i = 0; i < Statistics().size(); ++i) {
    const Statistic& s = Statistics()[i];
    std::visit(
        [&](auto field) {
          using T = std::remove_reference_t<decltype(this->*field)>;
          const std::string key(s.key);
          // A value that is stored as it stands is not written again (each write costs two disk flushes).
          const uint32_t bits = StoredBits(this->*field);
          if (stored_[i] == bits && ProgressSave::Exists(key)) return;
          stored_[i].reset();
          ProgressSave::Save<T>(this->*field, key);
          stored_[i] = bits;
        },
        s.field);
  }
}

int& PlayerProgress::BalanceField(Currency currency) { return currency == kCredits ? credits_ : coins_; }

int PlayerProgress::Balance(Currency currency) const { return currency == kCredits ? credits_ : coins_; }

void PlayerProgress::Add(Currency currency, int amount) {
  int& balance = BalanceField(currency);
  balance = std::max(SaturatingAdd(balance, amount), 0);
}

bool PlayerProgress::Spend(Currency currency, int amount) {
  int& balance = BalanceField(currency);
  if (amount < 0 || balance < amount) return false;
  balance -= amount;
  return true;
}

bool PlayerProgress::Purchase(Currency currency, int price, std::string_view what,
                              const std::function<void()>& deliver) {
  const int balanceBefore = Balance(currency);
  const int spentBefore = coinsSpent_;
  if (!Spend(currency, price)) return false;
  if (currency == kCoins) coinsSpent_ = SaturatingAdd(coinsSpent_, price);
  try {
    // The balance is on disk before the item, so that a push made by the delivery carries it.
    Save();
    deliver();
    return true;
  } catch (const std::exception& e) {
    BalanceField(currency) = balanceBefore;
    coinsSpent_ = spentBefore;
    Debug::LogError(fmt::format(fmt::runtime(progress_config::msg::kPurchaseFailed), what, e.what()));
    try {
      Save();
    } catch (const std::exception& again) {
      Debug::LogError(fmt::format(fmt::runtime(progress_config::msg::kBalanceRestoreFailed), again.what()));
    }
    return false;
  }
}

void PlayerProgress::OnPause(bool paused) {
  if (paused) Save();
}

void PlayerProgress::OnQuit() { Save(); }

int64_t PlayerProgress::GetPlayTimeMs() {
  AccountPlayTime();
  // Whole seconds first (truncated toward zero), then milliseconds; saturating, as the float may be anything.
  return Mathf::SaturateToInt64(std::trunc(static_cast<double>(playTime_)) * 1000.0);
}

JsonDictionary PlayerProgress::ToDictionary() const {
  JsonDictionary entries;
  for (const Statistic& s : Statistics())
    std::visit([&](auto field) { entries.Add(std::string(s.key), JsonValue(this->*field)); }, s.field);
  return entries;
}

void PlayerProgress::MergeFrom(const JsonDictionary& entries) {
  for (const Statistic& s : Statistics()) {
    std::visit(
        Overloaded{
            [&](int PlayerProgress::*field) {
              ProgressMerge::MaxInt(this->*field, entries, s.key, s.absent);
            },
            [&](float PlayerProgress::*field) { ProgressMerge::MaxFloat(this->*field, entries, s.key); },
            [&](bool PlayerProgress::*field) { ProgressMerge::Flag(this->*field, entries, s.key); },
        },
        s.field);
  }
  // What the merge raised is stored; the play time of this session so far joins the next save (a merge
  // moments after the start would otherwise store the play time for a fraction of a second).
  StoreChanged();
}

}  // namespace trackway
