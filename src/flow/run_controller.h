#pragma once
// The level's run and HUD controller: the two steering flags that every gameplay component reads, their
// setters (with the swap option) and the game-controller steering, the singleton, the HUD state, the pause
// panel and the hint text element. SetHudState records the state; the HUD switching, the run actions and the
// HUD texts do nothing.
#include "platform/core/mono_behaviour.h"
#include "platform/ui/text.h"
#include "ui/life_icon_row.h"

namespace trackway {

class Fields;

class RunController : public MonoBehaviour {
  TRACKWAY_COMPONENT(RunController, MonoBehaviour)

 public:
  static RunController* Instance() { return instance_.get(); }
  static void SetInstance(RunController* controller) { instance_ = controller; }

  // ---- scene data ----
  Ref<GameObject> PausePanel;
  // The start-hint text element.
  Ref<Text> HintText;
  // The HUD's row of shield icons; hazards take one instead of crashing the craft while any is shown.
  Ref<LifeIconRow> LifeIcons;

  // ---- steering ----
  bool LeftPressed = false;
  bool RightPressed = false;
  bool SwapControls = false;
  float PreviousAxis = 0.0f;

  // The HUD-state codes of HudState.
  enum HudStateCode : int {
    kHudMenu = 1,
    kHudRunning = 2,
    kHudPaused = 3,
    kHudCrashed = 4,
    kHudRunOver = 5,
    kHudOptions = 6,
    kHudContinueOffer = 7,
  };
  int HudState = 0;

  void Reflect(Fields& f) override;

  // Writes v into the left flag, or into the right one when the controls are swapped; only on a change.
  void SetLeftPressed(bool v);
  // Writes v into the right flag, or into the left one when the controls are swapped; only on a change.
  void SetRightPressed(bool v);

  // The per-frame input step: the game-controller steering, in the frames that let it through (not in
  // kHudOptions, not in built-in scene B, only with a controller connected, not while the pause panel shows).
  void ReadInput();
  // The stick on the named horizontal axis sets the flags while it moves outward or rests at full deflection.
  void ControllerSteering();

  void SetHudState(int state) { HudState = state; }
  void RefreshPauseHud() {}
  void SetBonusColour(int n) { (void)n; }
  // The HUD's answer to a collected item: nothing (no HUD animation or texts).
  void OnItemCollected() {}

  void Awake() override;
  void Update() override;

 private:
  inline static Ref<RunController> instance_;
};

}  // namespace trackway
