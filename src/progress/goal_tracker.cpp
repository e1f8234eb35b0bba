#include "progress/goal_tracker.h"

#include <fmt/format.h>

#include <exception>
#include <limits>
#include <stdexcept>

#include "flow/flow_config.h"
#include "flow/run/lives_counter.h"
#include "platform/core/debug.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "progress/progress_config.h"
#include "progress/progress_save.h"
#include "ui/menu/panel_base.h"
#include "ui/shop/secondary_item_carousel.h"
#include "ui/text/localized_text_manager.h"

namespace trackway {

namespace config = progress_config::goals;

std::string GoalEntry::KeyOf(int kind) {
  const std::string name = kind >= 0 && kind < static_cast<int>(std::size(config::kKindNames))
                               ? std::string(config::kKindNames[kind])
                               : fmt::format("{}{}", config::kOtherKindName, kind);
  return flow_config::SaveKey(name, config::kKeySuffix);
}

void GoalTracker::Awake() {
  instance_ = this;
  for (size_t i = 0; i < Goals.size(); ++i) {
    GoalEntry& entry = Goals[i];
    if (entry.Id == GoalEntry::kCurrent) CurrentIndex = static_cast<int>(i);
    const std::string key = GoalEntry::KeyOf(entry.Id);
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
  if (SecondaryItemCarousel* carousel = gameObject()->GetComponentInChildren<SecondaryItemCarousel>(true))
    carousel->ApplySelection();
}

void GoalTracker::WriteLabel(GoalEntry& entry) {
  if (!entry.Label) return;
  if (LocalizedTextManager* l10n = LocalizedTextManager::Instance())
    l10n->SetText(entry.Label.get(), entry.TextKey);
  entry.Label->setText(fmt::format(fmt::runtime(config::kLabelFormat), entry.Label->text(), entry.Count));
}

void GoalTracker::WriteLives(GoalEntry& entry) {
  LivesCounter* lives = LivesCounter::Instance();
  if (entry.Label && lives)
    entry.Label->setText(fmt::format(fmt::runtime(config::kNumberFormat), lives->Lives()));
}

void GoalTracker::RefreshLabels() {
  for (GoalEntry& entry : Goals) {
    WriteLabel(entry);
    ApplyReward(entry);
  }
}

void GoalTracker::ApplyReward(GoalEntry& entry) {
  LivesCounter* lives = LivesCounter::Instance();
  switch (entry.Id) {
    case GoalEntry::kLives: WriteLives(entry); break;
    case GoalEntry::kMinimumLives:
      if (lives) lives->SetMinimum(entry.Count, false);
      for (GoalEntry& other : Goals)
        if (other.Id == GoalEntry::kLives) {
          WriteLives(other);
          break;
        }
      break;
    case GoalEntry::kContinues:
      if (lives) lives->SetContinues(entry.Count);
      break;
    default: break;
  }
}

void GoalTracker::Increment(int kind) {
  for (size_t i = 0; i < Goals.size(); ++i) {
    if (Goals[i].Id != kind) continue;
    GoalEntry& entry = Goals[i];
    if (kind == GoalEntry::kLives) {
      if (LivesCounter* lives = LivesCounter::Instance()) lives->AddLife(true);
    } else {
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
  PanelBase* panel = GetComponent<PanelBase>();
  if (IsOpen) {
    gameObject()->SetActive(true);
    if (Panel) Panel->SetActive(true);
    RefreshLabels();
    if (panel) panel->SetVisible(true);
  } else if (panel) {
    panel->SetVisible(false);
  }
  GuardTimer = config::kToggleGuardSeconds;
  if (PanelSound) PanelSound->Play();
  if (PanelAnimator) PanelAnimator->Play(IsOpen ? config::kOpenState : config::kCloseState, -1, 1.0f);
  if (SecondaryItemCarousel* carousel = gameObject()->GetComponentInChildren<SecondaryItemCarousel>(true))
    carousel->RefreshButtons();
}

void GoalTracker::FixedUpdate() {
  if (GuardTimer <= 0.0f) return;
  GuardTimer -= Time::fixedDeltaTime();
  if (Panel) Panel->SetActive(IsOpen);
}

bool GoalTracker::OnMessage(const std::string& name, const std::any& arg) {
  if (name != "TogglePanel") return Super::OnMessage(name, arg);
  TogglePanel();
  return true;
}

}  // namespace trackway
