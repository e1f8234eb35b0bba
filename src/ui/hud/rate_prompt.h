#pragma once
// The HUD button that asks players with more than 9 finished runs to rate the game. Unless it is shown all
// the time, it decides once per run-over screen, at random with a chance that grows with the finished runs,
// and hides again when the next run is ready. A tap opens the native rate dialog with five localised texts.
#include "platform/core/event.h"
#include "platform/core/mono_behaviour.h"

namespace trackway {

class RatePrompt : public MonoBehaviour {
  TRACKWAY_COMPONENT(RatePrompt, MonoBehaviour)

 public:
  bool ShowAlways = false;
  Ref<GameObject> RateButton;
  bool ShownThisResult = false;
  bool Disabled = false;

  void Reflect(Fields& f) override;
  void Start() override;
  void Update() override;

  void OnRateButton();
  void OnRateResult(int result);
  // Scene event of the button: "OnRateButton".
  bool OnMessage(const std::string& name, const std::any& arg) override;

  // The chance of showing the button at the run-over screen.
  static float ShowChance(int runsFinished);

 private:
  EventSubscription dialogSub_;
};

}  // namespace trackway
