/*
 * Turns stick movement into the left and right steering flags. Update calls ReadInput, whose
 * checks decide whether ControllerSteering may overwrite both flags; in blocked frames they keep
 * the values last written, including those from the two setters.
 */
#include "flow/run_controller.h"

#include <utility>

#include "flow/device_settings.h"
#include "flow/flow_config.h"
#include "flow/game_flow_manager.h"
#include "platform/core/application.h"
#include "platform/core/fields.h"
#include "platform/core/game_object.h"
#include "platform/input/input.h"

namespace trackway {

void RunController::Reflect(Fields& f) {
  Super::Reflect(f);
  f("PausePanel", PausePanel);
  f("SwapControls", SwapControls);
  f("HintText", HintText);
  f("LifeIcons", LifeIcons);
}

void RunController::Awake() {
  SetInstance(this);
  SetHudState(GameFlowManager::Instance() ? kHudMenu : kHudRunning);
}

void RunController::Update() {
  if (Application::isPlaying()) ReadInput();
}

void RunController::SetLeftPressed(bool v) {
  bool& flag = SwapControls ? RightPressed : LeftPressed;
  if (flag != v) flag = v;
}

void RunController::SetRightPressed(bool v) {
  bool& flag = SwapControls ? LeftPressed : RightPressed;
  if (flag != v) flag = v;
}

void RunController::ReadInput() {
  if (HudState == kHudOptions) return;
  if (GameFlowManager* flow = GameFlowManager::Instance(); flow && flow->SceneBActive) return;
  DeviceSettings* device = DeviceSettings::Instance();
  if (!device || !device->ControllerConnected()) return;
  if (PausePanel && PausePanel->activeSelf()) return;
  ControllerSteering();
}

void RunController::ControllerSteering() {
  const float a = Input::GetAxis(flow_config::kSteerAxis);
  // Movement counts as well as side: going from 0.3 to 0.6 sets right, easing back to 0.5 clears
  // both, and 1.0 held keeps right set because full deflection cannot grow further.
  bool left = a < 0.0f && (a == -1.0f || a < PreviousAxis);
  bool right = a > 0.0f && (a == 1.0f || a > PreviousAxis);
  if (SwapControls) std::swap(left, right);
  LeftPressed = left;
  RightPressed = right;
  // Stored last, since the comparisons above need the previous reading.
  PreviousAxis = a;
}

}  // namespace trackway
