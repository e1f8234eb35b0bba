#pragma once
// The screens before the first level: the start sequence (the logo, then the menu scene loaded beside it
// and, for a returning player, the intro panel, or the tutorial level on a first run), the intro panel (5),
// a timed title animation ending in the main menu, and the movie panel (10) with its player. Movies are not
// shown: the player records the movie asked for and the screen waits out its length.
#include <string>
#include <vector>

#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/core/coroutine.h"
#include "platform/core/fields.h"
#include "platform/core/mono_behaviour.h"
#include "ui/menu/screen_panel.h"
#include "ui/ui_config.h"

namespace trackway {

// Whether the tutorial was finished once (its key is saved at the end of the tutorial dialogue).
bool TutorialDone();

class StartSequence : public MonoBehaviour {
  TRACKWAY_COMPONENT(StartSequence, MonoBehaviour)

 public:
  // Steps.
  static constexpr int kWaiting = 0;
  static constexpr int kLogo = 1;
  static constexpr int kLeaving = 2;
  static constexpr int kLoadingMenu = 3;
  static constexpr int kDone = 4;
  // Seconds before the logo, the logo's longest showing (input ends it after kLogoWait), the leave, and the
  // extra leave of a first run.
  static constexpr float kStartWait = 1.5f;
  static constexpr float kLogoSeconds = 6.0f;
  static constexpr float kLogoWait = 1.5f;
  static constexpr float kLeaveSeconds = 1.0f;
  static constexpr float kFirstRunExtra = 0.25f;

  Ref<Behaviour> disableOnLoad;
  Ref<GameObject> sequenceRoot;
  Ref<Animator> animator;
  Ref<AudioSource> logoSound;
  // The menu scene loaded beside the logo.
  std::string menuScene = ui_config::kMenuHomeScene;
  float timer = 0.0f;
  int step = kWaiting;
  bool menuRequested = false;

  void FixedUpdate() override;
  void Reflect(Fields& f) override {
    Super::Reflect(f);
    f("disableOnLoad", disableOnLoad);
    f("sequenceRoot", sequenceRoot);
    f("animator", animator);
    f("logoSound", logoSound);
    f("menuScene", menuScene);
  }
};

class IntroScreen : public ScreenPanel {
  TRACKWAY_COMPONENT(IntroScreen, ScreenPanel)

 public:
  static constexpr int kPanelId = 5;
  // Steps, in the order they run: the fade's wait, the fade in, the title (skippable once less than
  // kSkippableLeft is left of it) and the fade out.
  static constexpr int kFadeIn = 0;
  static constexpr int kTitle = 1;
  static constexpr int kFadeOut = 2;
  static constexpr int kWait = 3;
  static constexpr float kWaitSeconds = 1.0f;
  static constexpr float kFadeInSeconds = 0.9f;
  static constexpr float kTitleSeconds = 4.4f;
  static constexpr float kFadeOutSeconds = 1.0f;
  static constexpr float kSkippableLeft = 3.0f;

  Ref<GameObject> content;
  Ref<Animator> introAnimator;
  Ref<AudioSource> introSound;
  Ref<Animator> fadeAnimator;
  // The behaviour the panel enables in its home scene.
  Ref<Behaviour> homeBehaviour;
  float stepTimer = 0.0f;
  bool running = false;
  int step = kFadeIn;

  void Awake() override;
  void OnEnable() override;
  void Update() override;
  void Reflect(Fields& f) override;

 private:
  void Finish();
};

class IntroMoviePlayer : public MonoBehaviour {
  TRACKWAY_COMPONENT(IntroMoviePlayer, MonoBehaviour)

 public:
  struct MovieEntry {
    int id = 0;
    std::string fileName;
    // Seconds the movie runs.
    float length = 0.0f;

    void Reflect(Fields& f) {
      f("id", id);
      f("fileName", fileName);
      f("length", length);
    }
  };

  std::vector<MovieEntry> movies;
  // The movies asked for, in order (a file name each).
  std::vector<std::string> played;

  // Records the first movie of the id (as a cancelable one or not) and returns its length; an id not in the
  // list plays nothing (0 s).
  float Play(int id, bool cancelable);

  void Reflect(Fields& f) override {
    Super::Reflect(f);
    f("movies", movies);
  }
};

class MovieScreen : public ScreenPanel {
  TRACKWAY_COMPONENT(MovieScreen, ScreenPanel)

 public:
  static constexpr int kPanelId = 10;

  Ref<IntroMoviePlayer> player;
  int movieId = 0;
  bool cancelable = false;

  void SetMovie(int id, bool canCancel) {
    movieId = id;
    cancelable = canCancel;
  }

  void Awake() override;
  void OnEnable() override;
  void Reflect(Fields& f) override;

 private:
  Coroutine AfterMovie(float seconds);
};

}  // namespace trackway
