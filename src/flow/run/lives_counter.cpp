#include "flow/run/lives_counter.h"

#include <algorithm>
#include <exception>
#include <limits>

#include "flow/flow_config.h"
#include "flow/run/game_state.h"
#include "flow/run/run_stats.h"
#include "flow/screens/game_flow_manager.h"
#include "platform/core/debug.h"
#include "platform/core/fields.h"
#include "progress/analytics_events.h"
#include "progress/progress_config.h"

namespace trackway {

void LivesCounter::Reflect(Fields& f) {
  Super::Reflect(f);
  f("ContinuesPerRun", continuesPerRun_);
}

void LivesCounter::Awake() {
  SetInstance(this);
  minimumLives_ = kDefaultLives;
  lives_ = kDefaultLives;
  try {
    if (GameState::SaveExists(flow_config::kLivesKey)) lives_ = GameState::Load<int>(flow_config::kLivesKey);
  } catch (const std::exception& e) {
    // The saved value stays on disk untouched until the next life gained or lost.
    Debug::LogError("Lives: the saved lives could not be read ({}); {} are used", e.what(), kDefaultLives);
    lives_ = kDefaultLives;
  }
  continuesLeft_ = continuesPerRun_;
  lives_ = std::max(lives_, minimumLives_);
}

void LivesCounter::SaveLives() const {
  // A save that fails (an unwritable file) must not stop what called it half-way, such as a crash that
  // has wrecked the craft: the count goes on in memory and the next change tries the save again.
  try {
    GameState::Save<int>(lives_, flow_config::kLivesKey);
  } catch (const std::exception& e) {
    Debug::LogError("Lives: the lives could not be saved ({}); {} are kept in memory", e.what(), lives_);
  }
}

void LivesCounter::AddLife(bool up) {
  if (up) {
    if (lives_ < std::numeric_limits<int>::max()) ++lives_;
  } else if (lives_ >= 0) {
    --lives_;
  }
  SaveLives();
}

void LivesCounter::Refill() {
  lives_ = std::max(lives_, minimumLives_);
  continuesLeft_ = continuesPerRun_;
}

void LivesCounter::SetMinimum(int minimum, bool setLives) {
  minimumLives_ = minimum;
  if (setLives) lives_ = minimum;
  lives_ = std::max(lives_, minimumLives_);
  continuesLeft_ = continuesPerRun_;
}

void LivesCounter::SetContinues(int n) {
  continuesLeft_ = n;
  continuesPerRun_ = n;
}

void LivesCounter::UseContinue(bool refill, bool flag) {
  AnalyticsEvents::SendContinueUsed(flag);
  if (continuesLeft_ >= 1) --continuesLeft_;
  lives_ = refill ? minimumLives_ : 1;
}

void LivesCounter::ResetLives() {
  lives_ = kDefaultLives;
  SaveLives();
}

}  // namespace trackway
