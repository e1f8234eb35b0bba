/*
 * Keeps the lives text in step with the run and briefly shows each change. Step polls the lives,
 * and Refresh rewrites the texts and arms the state that later steps work off: deltaTimer hides
 * the change again, and returnPending waits for the crash to end. A missing GameState is read as
 * ready.
 */
#include "ui/hud/counter_text.h"

#include <fmt/format.h>

#include "flow/run/game_state.h"
#include "flow/run/lives_counter.h"
#include "platform/anim/animator.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/ui/text.h"
#include "ui/ui_config.h"

namespace trackway {

void CounterText::Reflect(Fields& f) {
  Super::Reflect(f);
  f("animator", animator);
  f("livesText", livesText);
  f("deltaText", deltaText);
}

void CounterText::FixedUpdate() { Step(Time::fixedDeltaTime()); }

void CounterText::Step(float dt) {
  if (LivesCounter* lives = LivesCounter::Instance(); lives && lives->Lives() != shownLives)
    Refresh(lives->Lives());
  GameState* state = GameState::Instance();
  const int gameState = state ? state->State : GameState::kReady;
  // The flag makes the return animation play once, on the first step that finds the run no longer
  // crashed.
  if (returnPending && gameState != GameState::kCrashed) {
    if (animator) animator->Play(ui_config::kLivesReturnState);
    returnPending = false;
  }
  if (deltaTimer > 0.0f) {
    deltaTimer -= dt;
    if (deltaTimer <= 0.0f && deltaText) deltaText->gameObject()->SetActive(false);
  }
}

void CounterText::Refresh(int lives) {
  // The old count is kept for the difference, as shownLives is overwritten next.
  const int old = shownLives;
  shownLives = lives;
  if (livesText) livesText->setText(fmt::format(fmt::runtime(ui_config::kLivesFormat), lives));
  GameState* state = GameState::Instance();
  const int gameState = state ? state->State : GameState::kReady;
  // In other states, such as ready, only the count is updated.
  if (gameState != GameState::kRunning && gameState != GameState::kCrashed) return;
  const int change = lives - old;
  if (deltaText) {
    // Going from 3 to 2 gives -1, which carries its own sign in the plain format; 2 to 3 gives 1
    // and takes the gain format.
    deltaText->setText(fmt::format(
        fmt::runtime(change <= 0 ? ui_config::kLivesFormat : ui_config::kLivesGainFormat), change));
    deltaText->gameObject()->SetActive(true);
  }
  deltaTimer = kDeltaTime;
  if (gameState == GameState::kCrashed) {
    if (animator) animator->Play(ui_config::kLivesLossState);
    returnPending = true;
  }
}

}  // namespace trackway
