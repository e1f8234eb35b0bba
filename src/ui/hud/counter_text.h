#pragma once
// The HUD's lives count. A change of the run's lives rewrites the count; while running or crashed the change
// also shows for one second (a loss in the plain form, a gain signed), and a loss while crashed plays the
// loss animation, followed by the return animation once the crash is over. It steps once per fixed step.
#include "platform/core/fields.h"
#include "platform/core/mono_behaviour.h"

namespace trackway {

class Animator;
class Text;

class CounterText : public MonoBehaviour {
  TRACKWAY_COMPONENT(CounterText, MonoBehaviour)

 public:
  static constexpr float kDeltaTime = 1.0f;

  Ref<trackway::Animator> animator;
  Ref<Text> livesText;
  Ref<Text> deltaText;
  int shownLives = 0;
  float deltaTimer = 0.0f;
  bool returnPending = false;

  void Reflect(Fields& f) override;
  void FixedUpdate() override;
  // One step by dt seconds.
  void Step(float dt);

 private:
  void Refresh(int lives);
};

}  // namespace trackway
