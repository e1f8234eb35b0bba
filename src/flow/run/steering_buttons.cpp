/*
 * Polls two named input buttons and reports each press and release to the RunController, whose
 * flags TrackRunner checks before it leaves its idle state.
 */
#include "flow/run/steering_buttons.h"

#include "flow/flow_config.h"
#include "flow/run/run_controller.h"
#include "platform/input/input.h"

namespace trackway {

void SteeringButtons::Update() {
  RunController* rc = RunController::Instance();
  // A press or release in a frame without a controller is dropped, not kept.
  if (!rc) return;
  if (Input::GetButtonDown(flow_config::kSteerLeftButton)) rc->SetLeftPressed(true);
  if (Input::GetButtonUp(flow_config::kSteerLeftButton)) rc->SetLeftPressed(false);
  if (Input::GetButtonDown(flow_config::kSteerRightButton)) rc->SetRightPressed(true);
  if (Input::GetButtonUp(flow_config::kSteerRightButton)) rc->SetRightPressed(false);
}

}  // namespace trackway
