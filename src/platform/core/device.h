#pragma once
// Facts about the device the player runs on, settable so that device-dependent branches stay testable: the
// device generation (codes as the mobile platform reports them). Joystick names come from
// Input::GetJoystickNames().
#include "platform/core/fields.h"
#include "platform/core/mono_behaviour.h"

namespace trackway {

// Device generations by the platform's codes; the ones the game names, others pass through as their code.
enum class DeviceGeneration : int {
  Unknown = 0,
  iPhone4 = 8,
  iPhone4S = 11,
  iPad3Gen = 12,
};

class Device {
 public:
  // Unknown unless a test or an option set one (a desktop player has no generation).
  static DeviceGeneration generation();
  static void SetGeneration(DeviceGeneration generation);
};

// The event system's standalone input module, as far as the game touches it: the switch that forces the
// module to run even without a pointer or a controller moving.
class StandaloneInputModule : public MonoBehaviour {
  TRACKWAY_COMPONENT(StandaloneInputModule, MonoBehaviour)

 public:
  bool forceModuleActive = false;

  void Reflect(Fields& f) override {
    Super::Reflect(f);
    f("forceModuleActive", forceModuleActive);
  }
};

}  // namespace trackway
