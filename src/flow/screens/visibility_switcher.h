#pragma once
// The screen-transition overlay that the flow manager drives while it switches panels: an Animator with an
// idle, a cover and a reveal state, the overlay's renderer and one further behaviour on the overlay object.
// A small mode machine plays the cover or the reveal state for a bounded time of fixed steps and then falls
// back to idle. The timer counts at 0.3 of fixed time and is not reset by the reveal, so a reveal ends once
// 1.4 / 0.3 (about 4.67 s) have passed since the cover began, and a cover alone ends after 10 / 0.3 (about
// 33.3 s).
#include "platform/anim/animator.h"
#include "platform/core/mono_behaviour.h"
#include "platform/render/renderer.h"

namespace trackway {

class Fields;

class VisibilitySwitcher : public MonoBehaviour {
  TRACKWAY_COMPONENT(VisibilitySwitcher, MonoBehaviour)

 public:
  static constexpr int kModeIdle = 0;
  static constexpr int kModeCover = 1;
  static constexpr int kModeReveal = 2;
  // The timer's rate against fixed time, and where the cover and the reveal end.
  static constexpr float kTimerRate = 0.3f;
  static constexpr float kCoverEnd = 10.0f;
  static constexpr float kRevealEnd = 1.4f;

  int Mode = kModeIdle;
  Ref<trackway::Animator> Animator;
  Ref<trackway::Renderer> Renderer;
  float Timer = 0.0f;
  Ref<trackway::Behaviour> Behaviour;

  void Reflect(Fields& f) override;

  // Behaviour = the first other behaviour on the object (not this switcher, its Animator or its Renderer),
  // switched off until a transition runs.
  void Start() override;
  void FixedUpdate() override;

  // Renderer and Behaviour on (before a panel switch) or off (after it).
  void ShowAll();
  void HideAll();
  // The cover: the timer from 0, the behaviour on.
  void SetModeOne();
  // The reveal: the behaviour on; the timer goes on from where it is.
  void SetModeTwo();

 private:
  void EnableBehaviour(bool on);
  void PlayState(const char* state);
};

}  // namespace trackway
