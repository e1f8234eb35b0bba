#pragma once
// Facts about the device the player runs on, settable so that device-dependent branches stay testable: the
// device generation (codes as the mobile platform reports them). Joystick names come from
// Input::GetJoystickNames().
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

}  // namespace trackway
