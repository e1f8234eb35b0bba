/*
 * Keeps the saved counts of the collection goals and turns some of them into values of the current
 * run. Awake reads the counts, Start writes the labels and applies the rewards, and Increment
 * handles one pickup at a time. Rewards go through RunFacts and are skipped when there is no run
 * with lives. TogglePanel flips IsOpen and starts GuardTimer, and FixedUpdate brings the panel
 * object in line while that timer runs.
 */
#include "progress/goal_tracker.h"

#include <fmt/format.h>

#include <exception>
#include <limits>
#include <stdexcept>

#include "platform/core/debug.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "progress/progress_config.h"
#include "progress/progress_save.h"
#include "progress/progress_screens.h"
#include "progress/run_facts.h"
#include "progress/save_keys.h"

namespace trackway {

namespace goals = progress_config::goals;

// Kinds outside the name table get a common name with their number, so each still has its own key.
// Saved counts are found by this key, so changing a name loses them.
std::string GoalEntry::KeyOf(int kind) {
  const std::string name = kind >= 0 && kind < static_cast<int>(std::size(goals::kKindNames))
                               ? std::string(goals::kKindNames[kind])
                               : fmt::format("{}{}", goals::kOtherKindName, kind);
  return save_keys::SaveKey(name, goals::kKeySuffix);
}

void GoalTracker::Awake() {
  instance_ = this;
  for (size_t i = 0; i < Goals.size(); ++i) {
    GoalEntry& entry = Goals[i];
    if (entry.Id == GoalEntry::kCurrent) CurrentIndex = static_cast<int>(i);
    const std::string key = GoalEntry::KeyOf(entry.Id);
    // Set first, so it stands when nothing is saved or the load throws.
    entry.Count = entry.InitialCount;
    // A damaged count keeps its default; the next increment writes it afresh.
    try {
      if (ProgressSave::Exists(key)) entry.Count = ProgressSave::Load<int>(key);
    } catch (const std::exception& e) {
      Debug::LogError(fmt::format(fmt::runtime(progress_config::msg::kGoalCountLoadFailed), key, e.what()));
    }
  }
  if (Panel) Panel->SetActive(false);
}

void GoalTracker::Start() {
  RefreshLabels();
  if (ProgressScreens* screens = ProgressScreens::Current()) screens->ApplyCarouselSelection(*gameObject());
}

void GoalTracker::WriteLabel(GoalEntry& entry) {
  if (!entry.Label) return;
  // Puts the plain text back before the count is added; otherwise the count would be appended to
  // the one written last.
  if (ProgressScreens* screens = ProgressScreens::Current()) screens->Localize(*entry.Label, entry.TextKey);
  entry.Label->setText(fmt::format(fmt::runtime(goals::kLabelFormat), entry.Label->text(), entry.Count));
}

void GoalTracker::WriteLives(GoalEntry& entry) {
  RunFacts* run = RunFacts::Current();
  if (entry.Label && run && run->HasLives())
    entry.Label->setText(fmt::format(fmt::runtime(goals::kNumberFormat), run->Lives()));
}

void GoalTracker::RefreshLabels() {
  for (GoalEntry& entry : Goals) {
    // The label comes first because ApplyReward overwrites the lives label with the run's number
    // of lives.
    WriteLabel(entry);
    ApplyReward(entry);
  }
}

// Sets values and adds nothing, so it can be repeated on each refresh; the life for a pickup is
// added in Increment.
void GoalTracker::ApplyReward(GoalEntry& entry) {
  RunFacts* run = RunFacts::Current();
  const bool lives = run && run->HasLives();
  switch (entry.Id) {
    case GoalEntry::kLives: WriteLives(entry); break;
    case GoalEntry::kMinimumLives:
      if (lives) run->SetMinimumLives(entry.Count, false);
      // The lives label is rewritten after the new minimum is set, so it shows the run's lives as
      // they then are.
      for (GoalEntry& other : Goals)
        if (other.Id == GoalEntry::kLives) {
          WriteLives(other);
          break;
        }
      break;
    case GoalEntry::kContinues:
      if (lives) run->SetContinues(entry.Count);
      break;
    default: break;
  }
}

void GoalTracker::Increment(int kind) {
  for (size_t i = 0; i < Goals.size(); ++i) {
    if (Goals[i].Id != kind) continue;
    GoalEntry& entry = Goals[i];
    // Lives belong to the run: this goal's own count is neither raised nor saved.
    if (kind == GoalEntry::kLives) {
      if (RunFacts* run = RunFacts::Current(); run && run->HasLives()) run->AddLife(true);
    } else {
      // Stops at the largest int, since signed overflow is undefined.
      if (entry.Count < std::numeric_limits<int>::max()) ++entry.Count;
      ProgressSave::Save<int>(entry.Count, GoalEntry::KeyOf(entry.Id));
      WriteLabel(entry);
    }
    ApplyReward(entry);
    return;
  }
}

void GoalTracker::ResetCounts() {
  for (GoalEntry& entry : Goals) {
    entry.Count = entry.InitialCount;
    // Saved rather than deleted, so the next Awake reads the initial count back.
    ProgressSave::Save<int>(entry.Count, GoalEntry::KeyOf(entry.Id));
    WriteLabel(entry);
  }
}

int GoalTracker::GetCurrentGoalCount() const {
  if (CurrentIndex < 0 || CurrentIndex >= static_cast<int>(Goals.size())) return 0;
  return Goals[static_cast<size_t>(CurrentIndex)].Count;
}

int GoalTracker::GetCount(int kind) const {
  for (const GoalEntry& entry : Goals)
    if (entry.Id == kind) return entry.Count;
  throw std::out_of_range(fmt::format("no collection goal of kind {}", kind));
}

void GoalTracker::TogglePanel() {
  if (GuardTimer > 0.0f) return;
  IsOpen = !IsOpen;
  ProgressScreens* screens = ProgressScreens::Current();
  // Opening shows the panel at once. Closing leaves Panel active here, and the next FixedUpdate
  // switches it off.
  if (IsOpen) {
    gameObject()->SetActive(true);
    if (Panel) Panel->SetActive(true);
    RefreshLabels();
    if (screens) screens->SetPanelVisible(*gameObject(), true);
  } else if (screens) {
    screens->SetPanelVisible(*gameObject(), false);
  }
  GuardTimer = goals::kToggleGuardSeconds;
  if (PanelSound) PanelSound->Play();
  if (PanelAnimator) PanelAnimator->Play(IsOpen ? goals::kOpenState : goals::kCloseState, -1, 1.0f);
  if (ProgressScreens* screens = ProgressScreens::Current()) screens->RefreshCarouselButtons(*gameObject());
}

void GoalTracker::FixedUpdate() {
  if (GuardTimer <= 0.0f) return;
  GuardTimer -= Time::fixedDeltaTime();
  // Repeated on each step of the guard time; after that the panel object is left alone.
  if (Panel) Panel->SetActive(IsOpen);
}

bool GoalTracker::OnMessage(const std::string& name, const std::any& arg) {
  if (name != "TogglePanel") return Super::OnMessage(name, arg);
  TogglePanel();
  return true;
}

}  // namespace trackway
