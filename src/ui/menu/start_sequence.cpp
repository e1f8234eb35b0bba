/*
 * Three timed screens that lead into the game. StartSequence shows the logo, loads the menu scene
 * beside its own and waits for the managers there before handing over; IntroScreen counts down
 * through its fades and title; MovieScreen waits out a movie and asks for the main menu. The first
 * two choose their exit by TutorialDone: a panel when the tutorial is done, otherwise
 * SelectSceneA(0).
 */
#include "ui/menu/start_sequence.h"

#include "flow/run/game_state.h"
#include "flow/run/level_database.h"
#include "flow/screens/game_flow_manager.h"
#include "platform/core/debug.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/render/renderer.h"
#include "ui/ui_config.h"

namespace trackway {

namespace {

// A mouse button already held counts as soon as skipping is allowed, while the submit button
// counts only at the moment it is pressed.
bool SkipPressed() { return Input::GetMouseButton(0) || Input::GetButtonDown(ui_config::kMenuSubmitButton); }

}  // namespace

bool TutorialDone() { return GameState::SaveExists(ui_config::kTutorialDoneKey); }

// The timer counts up within a step and is set back on entering the logo and leaving steps.
void StartSequence::FixedUpdate() {
  timer += Time::fixedDeltaTime();
  switch (step) {
    case kWaiting:
      if (timer <= kStartWait) return;
      timer = 0.0f;
      step = kLogo;
      if (animator) animator->Play(ui_config::kStartInState);
      if (logoSound) logoSound->Play();
      return;
    case kLogo:
      // The logo ends by itself after kLogoSeconds, or on a skip once kLogoWait has passed.
      if (!(timer > kLogoSeconds || (timer > kLogoWait && SkipPressed()))) return;
      if (logoSound) logoSound->Stop();
      timer = 0.0f;
      step = kLeaving;
      if (TutorialDone()) {
        if (animator) animator->Play(ui_config::kStartOutState);
      } else {
        if (GameFlowManager* flow = GameFlowManager::Instance()) flow->TransitionOut();
        // Starting below zero lengthens the leaving step to kLeaveSeconds plus kFirstRunExtra.
        timer = -kFirstRunExtra;
      }
      return;
    case kLeaving:
      if (timer <= kLeaveSeconds) return;
      step = kLoadingMenu;
      if (disableOnLoad) disableOnLoad->setEnabled(false);
      // Additive loading keeps this scene alive, so this component can go on polling in
      // kLoadingMenu.
      SceneManager::LoadScene(menuScene, LoadSceneMode::Additive);
      menuRequested = true;
      return;
    case kLoadingMenu: {
      GameFlowManager* flow = GameFlowManager::Instance();
      LevelDatabase* levels = LevelDatabase::Instance();
      // The managers may appear some time after the load is requested, so this is tried again each
      // fixed step until both exist and the flow reports its panel.
      if (!menuRequested || !flow || !levels || !flow->HasPanel5()) return;
      step = kDone;
      if (TutorialDone())
        flow->SwitchPanelNow(GameFlowManager::kIntroPanel, true);
      else
        levels->SelectSceneA(0);
      // Destroyed only after the handover, so the sequence stays until there is something to
      // replace it.
      if (sequenceRoot) Object::Destroy(sequenceRoot.get());
      return;
    }
    default: return;
  }
}

void IntroScreen::Awake() {
  panelId = kPanelId;
  if (content) content->SetActive(false);
  Super::Awake();
  if (fadeAnimator)
    if (Renderer* renderer = fadeAnimator->GetComponent<Renderer>()) renderer->setEnabled(true);
  OpenInHomeScene(ui_config::kIntroHomeScene);
  if (!refused() && Application::loadedLevelName() == ui_config::kIntroHomeScene && homeBehaviour)
    homeBehaviour->setEnabled(true);
}

void IntroScreen::OnEnable() {
  if (content) content->SetActive(true);
  ApplyFog();
  // Each enable restarts the sequence from the first wait, whatever step the last run ended in.
  running = true;
  step = kWait;
  stepTimer = kWaitSeconds;
}

void IntroScreen::Update() {
  if (!running) return;
  stepTimer -= Time::deltaTime();
  // Only the title can be skipped, and only once less than kSkippableLeft remains. Zeroing the
  // timer lets the switch below start the fade-out in the same frame.
  if (step == kTitle && stepTimer < kSkippableLeft && SkipPressed()) stepTimer = 0.0f;
  if (stepTimer > 0.0f) return;
  switch (step) {
    case kWait:
      if (fadeAnimator) fadeAnimator->Play(ui_config::kStartInState);
      stepTimer = kFadeInSeconds;
      step = kFadeIn;
      return;
    case kFadeIn:
      if (introAnimator) introAnimator->Play(ui_config::kIntroState);
      if (introSound) introSound->Play();
      stepTimer = kTitleSeconds;
      step = kTitle;
      return;
    case kTitle:
      if (fadeAnimator) fadeAnimator->Play(ui_config::kStartOutState);
      stepTimer = kFadeOutSeconds;
      step = kFadeOut;
      return;
    // Reached when the fade-out has run its time.
    default: Finish(); return;
  }
}

void IntroScreen::Finish() {
  // Cleared first, so Update does nothing more until the next enable.
  running = false;
  step = kFadeIn;
  stepTimer = kWaitSeconds;
  if (introSound) introSound->Stop();
  if (TutorialDone()) {
    if (GameFlowManager* flow = GameFlowManager::Instance())
      flow->SwitchPanelNow(GameFlowManager::kMainMenuPanel, false);
  } else if (LevelDatabase* levels = LevelDatabase::Instance()) {
    levels->SelectSceneA(0);
  }
}

void IntroScreen::Reflect(Fields& f) {
  Super::Reflect(f);
  f("content", content);
  f("introAnimator", introAnimator);
  f("introSound", introSound);
  f("fadeAnimator", fadeAnimator);
  f("homeBehaviour", homeBehaviour);
}

// Notes the first movie with the id and returns its length for the caller to wait. An unknown id
// gives 0; cancelable only changes the log text.
float IntroMoviePlayer::Play(int id, bool cancelable) {
  for (const MovieEntry& movie : movies) {
    if (movie.id != id) continue;
    played.push_back(movie.fileName);
    Debug::Log("Movie: {} ({}, {} s)", movie.fileName, cancelable ? "cancelable" : "not cancelable",
               movie.length);
    return movie.length;
  }
  return 0.0f;
}

void MovieScreen::Awake() {
  panelId = kPanelId;
  Super::Awake();
  OpenInHomeScene(ui_config::kMovieHomeScene);
}

void MovieScreen::OnEnable() {
  ApplyFog();
  const float length = player ? player->Play(movieId, cancelable) : 0.0f;
  // Without a player or a matching movie the length is 0, and the main menu is requested without a
  // wait.
  StartCoroutine(AfterMovie(length));
}

Coroutine MovieScreen::AfterMovie(float seconds) {
  // The movie holds the screen for its length before the menu is asked for.
  if (seconds > 0.0f) co_await WaitForSecondsRealtime{seconds};
  if (GameFlowManager* flow = GameFlowManager::Instance())
    flow->ShowPanel(GameFlowManager::kMainMenuPanel, false);
  gameObject()->SetActive(false);
}

void MovieScreen::Reflect(Fields& f) {
  Super::Reflect(f);
  f("player", player);
  f("movieId", movieId);
  f("cancelable", cancelable);
}

}  // namespace trackway
