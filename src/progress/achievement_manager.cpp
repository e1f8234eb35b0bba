/*
 * Unlocks achievements by comparing live game values with fixed targets. Awake builds the list
 * from the definition table, restores the saved flags into it and queues EvaluateAll in Checks,
 * which Update runs each frame. EvaluateAll passes every value to UpdateProgress, where a first
 * arrival at the target sets Unlocked, then reports, saves and shows it. Unlocked is the shared
 * state: it stops repeat unlocks, is what gets saved, and decides what SyncWithGameCenter sends
 * again.
 */
#include "progress/achievement_manager.h"

#include "platform/native/game_center.h"
#include "progress/game_center_service.h"
#include "progress/player_progress.h"
#include "progress/progress_config.h"
#include "progress/progress_save.h"
#include "progress/progress_screens.h"
#include "progress/run_facts.h"
#include "progress/save_keys.h"

namespace trackway {

namespace achievements = progress_config::achievements;

namespace {
constexpr float kComplete = 100.0f;
float Value(bool b) { return b ? 1.0f : 0.0f; }
float Value(int i) { return static_cast<float>(i); }
}  // namespace

// Loading, saving and resetting all build their key here, so a change to its form leaves flags
// already saved under the old keys unread.
std::string AchievementManager::FlagKey(const std::string& id) {
  return save_keys::SaveKey(achievements::kKeyWord, id);
}

// The definitions must come before the flags, because LoadUnlockedFlags only fills entries already
// in the list. Clearing Checks first keeps a repeated Awake from evaluating twice a frame.
void AchievementManager::Awake() {
  instance_ = this;
  Checks.clear();
  DefineAchievements();
  LoadUnlockedFlags();
  Checks.push_back([this] { EvaluateAll(); });
  // Started after the service: the service found no manager to connect.
  if (GameCenterService* service = GameCenterService::Instance()) service->ConnectAchievementManager(this);
}

void AchievementManager::Update() {
  // The actions there as the frame's checks begin (one added meanwhile waits for the next frame), each copied
  // before its call so that one that changes the list does not end itself while it runs; an action that
  // holds a pointer or two is copied without an allocation.
  const size_t count = Checks.size();
  for (size_t i = 0; i < count && i < Checks.size(); ++i) {
    const std::function<void()> check = Checks[i];
    check();
  }
}

void AchievementManager::DefineAchievements() {
  Achievements.clear();
  for (const achievements::Definition& d : achievements::kDefinitions) {
    Achievement a;
    // Both ids get the same text, so a lookup by either one finds the same achievement.
    a.Id = a.GameCenterId = std::string(d.id);
    a.TitleKey = std::string(d.titleKey);
    a.DescriptionKey = std::string(d.descriptionKey);
    a.Target = d.target;
    Achievements.push_back(std::move(a));
  }
}

void AchievementManager::LoadUnlockedFlags() {
  for (Achievement& a : Achievements) {
    const std::string key = FlagKey(a.Id);
    // A flag never saved counts as locked, and Load is reached only for a key that exists.
    a.Unlocked = ProgressSave::Exists(key) && ProgressSave::Load<bool>(key);
  }
}

void AchievementManager::EvaluateAll() {
  PlayerProgress* p = PlayerProgress::Instance();
  RunFacts* run = RunFacts::Current();
  if (!p || !run || !run->HasRunStats() || !run->HasLives()) return;  // a source is not there this frame
  // Values pair with kDefinitions by position. The assertion below checks only the count, so two
  // swapped rows would still compile and be measured against each other's targets.
  const float values[] = {
      Value(p->GetTimedPickups()),
      p->GetCompletionPercent(),
      Value(run->HazardHits()),
      p->GetBestDistance(),
      Value(run->Lives()),
      Value(p->GetCleanFinishes()),
      Value(run->GoalFlagA()),
      Value(p->GetContinuesUsed()),
      Value(p->GetItemsCollected()),
      Value(run->GoalFlagB()),
      Value(p->GetSecondGroupReached()),
      Value(p->GetLevelsPast5000()),
      Value(p->GetMarkerReached()),
  };
  static_assert(std::size(values) == std::size(achievements::kDefinitions));
  for (size_t i = 0; i < std::size(values); ++i) UpdateProgress(achievements::kDefinitions[i].id, values[i]);
}

void AchievementManager::UpdateProgress(std::string_view id, float value) {
  Achievement* a = FindById(id);
  if (!a) return;
  a->Progress = value;
  // Progress keeps following the value after an unlock, but nothing past this line runs twice.
  // With a target of 50, 49 returns here and 50 goes on; the negated comparison also turns away
  // NaN.
  if (a->Unlocked || !(value >= a->Target)) return;
  // Set before saving, since SaveUnlockedFlags writes what the list holds.
  a->Unlocked = true;
  ReportAchievement(*a);
  SaveUnlockedFlags();
  if (ProgressScreens* screens = ProgressScreens::Current()) screens->ShowUnlockPopup();
}

void AchievementManager::ReportAchievement(const Achievement& achievement) {
  GameCenterService* service = GameCenterService::Instance();
  if (!service) return;
  service->ReportAchievementProgress(achievement.Id, kComplete, false);
}

void AchievementManager::SaveUnlockedFlags() {
  for (const Achievement& a : Achievements) ProgressSave::Save<bool>(a.Unlocked, FlagKey(a.Id));
}

// Progress sources are untouched, so a value still at its target unlocks again at the next
// evaluation.
void AchievementManager::ResetAll() {
  for (Achievement& a : Achievements) {
    const std::string key = FlagKey(a.Id);
    if (ProgressSave::Exists(key)) ProgressSave::Delete(key);
    a.Progress = 0.0f;
    a.Unlocked = false;
  }
}

void AchievementManager::SyncWithGameCenter(const NativeResult& result) {
  if (!result.succeeded) return;
  // Iterates over a copy, so a report that alters the source list cannot disturb the loop.
  for (const GameCenterAchievement& entry : std::vector(GameCenter::Achievements())) {
    Achievement* a = FindById(entry.id);
    if (a && a->Unlocked && entry.percent < kComplete) ReportAchievement(*a);
  }
}

// The pointer refers into Achievements and is good only until DefineAchievements rebuilds the
// list; an unknown id gives null.
Achievement* AchievementManager::FindById(std::string_view id) {
  for (Achievement& a : Achievements)
    if (a.Id == id) return &a;
  return nullptr;
}

Achievement* AchievementManager::FindByGameCenterId(std::string_view id) {
  for (Achievement& a : Achievements)
    if (a.GameCenterId == id) return &a;
  return nullptr;
}

}  // namespace trackway
