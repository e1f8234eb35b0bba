/*
 * Keeps a shared list of woken settings objects, whose last live entry is the current one, and
 * resets the switches as each object wakes. Each frame it counts towards the next controller poll
 * and compares the run state with a latch, so that the input module is touched only when gameplay
 * begins or ends.
 */
#include "flow/device_settings.h"

#include "flow/run/game_state.h"
#include "flow/screens/game_flow_manager.h"
#include "platform/core/application.h"
#include "platform/core/device.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/input/standalone_input_module.h"

namespace trackway {

// Trims dead entries from the tail only; one further down stays until it becomes last or the next
// Awake removes it.
DeviceSettings* DeviceSettings::Instance() {
  while (!woken_.empty() && !woken_.back()) woken_.pop_back();
  return woken_.empty() ? nullptr : woken_.back().get();
}

void DeviceSettings::Awake() {
  // Also drops an earlier entry of this same object, so that it stands in the list once and, added
  // last, becomes current.
  std::erase_if(woken_, [this](const Ref<DeviceSettings>& d) { return !d || d.get() == this; });
  woken_.emplace_back(this);
  Application::setTargetFrameRate(kFrameRate);
  optionA_ = false;
  pickupSurfaceFollow_ = true;
  animatedWater_ = true;
  lowEndDevice_ = false;
  imageEffects_ = true;
  pickupAnimation_ = true;
  materialAnimation_ = true;
  shortView_ = false;
  altMaterials_ = false;
  controllerConnected_ = false;
  altLayout_ = false;
  ControllerPollTime = 0.0f;
  MenuInputSuspended = false;
  // The generation is read on mobile only; the other switches keep the values set above.
  if (Application::isMobilePlatform()) {
    DeviceGeneration g = Device::generation();
    if (g == DeviceGeneration::iPhone4 || g == DeviceGeneration::iPhone4S ||
        g == DeviceGeneration::iPad3Gen) {
      pickupSurfaceFollow_ = false;
      animatedWater_ = false;
      lowEndDevice_ = true;
    }
  }
}

void DeviceSettings::Update() {
  ControllerPollTime += Time::deltaTime();
  // The sum must exceed 3 s: with 0.5 s frames the sixth (3.0) does not poll and the seventh (3.5)
  // does. A poll overwrites whatever SetControllerConnected stored.
  if (ControllerPollTime > kControllerPollSeconds) {
    controllerConnected_ = !Input::GetJoystickNames().empty();
    ControllerPollTime = 0.0f;
  }
  GameFlowManager* flow = GameFlowManager::Instance();
  GameState* state = GameState::Instance();
  // A missing flow manager or game state counts as not gameplay, which gives the menu module its
  // forcing back.
  bool gameplay = flow && !flow->NotInGamePanel() && state &&
                  (state->State == GameState::kRunning || state->State == GameState::kReady);
  if (gameplay && !MenuInputSuspended) {
    SuspendMenuInput(true);
    MenuInputSuspended = true;
  } else if (!gameplay && MenuInputSuspended) {
    SuspendMenuInput(false);
    MenuInputSuspended = false;
  }
}

void DeviceSettings::SuspendMenuInput(bool suspend) {
  if (auto* module = GetComponentInChildren<StandaloneInputModule>()) module->forceModuleActive = !suspend;
}

}  // namespace trackway
