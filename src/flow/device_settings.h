#pragma once
// The device and quality singleton: fixes the frame rate, holds the quality and layout switches that other
// components consult, turns the switches down on older devices, watches for a game controller and lets the
// menu input module run forced only outside gameplay. Its object (or a child) carries the input module.
#include <vector>

#include "platform/core/mono_behaviour.h"

namespace trackway {

class DeviceSettings : public MonoBehaviour {
  TRACKWAY_COMPONENT(DeviceSettings, MonoBehaviour)

 public:
  static constexpr int kFrameRate = 30;
  static constexpr float kControllerPollSeconds = 3.0f;

  // The device settings that woke last and are still there: a level scene's own settings stand in while the
  // level is loaded, and the menu's are current again once it goes.
  static DeviceSettings* Instance();

  // The switches (targets of scene events; the game itself only reads them).
  bool OptionA() const { return optionA_; }
  void SetOptionA(bool v) { optionA_ = v; }
  bool PickupSurfaceFollow() const { return pickupSurfaceFollow_; }
  void SetPickupSurfaceFollow(bool v) { pickupSurfaceFollow_ = v; }
  bool AnimatedWater() const { return animatedWater_; }
  void SetAnimatedWater(bool v) { animatedWater_ = v; }
  bool LowEndDevice() const { return lowEndDevice_; }
  void SetLowEndDevice(bool v) { lowEndDevice_ = v; }
  bool ImageEffects() const { return imageEffects_; }
  void SetImageEffects(bool v) { imageEffects_ = v; }
  bool PickupAnimation() const { return pickupAnimation_; }
  void SetPickupAnimation(bool v) { pickupAnimation_ = v; }
  bool MaterialAnimation() const { return materialAnimation_; }
  void SetMaterialAnimation(bool v) { materialAnimation_ = v; }
  bool ShortView() const { return shortView_; }
  void SetShortView(bool v) { shortView_ = v; }
  bool AltMaterials() const { return altMaterials_; }
  void SetAltMaterials(bool v) { altMaterials_ = v; }
  bool ControllerConnected() const { return controllerConnected_; }
  void SetControllerConnected(bool v) { controllerConnected_ = v; }
  bool AltLayout() const { return altLayout_; }
  void SetAltLayout(bool v) { altLayout_ = v; }

  float ControllerPollTime = 0.0f;  // seconds since the last controller poll
  bool MenuInputSuspended = false;  // the input module's forcing is switched off

  // Forces the first standalone input module on this object or below to run, or stops forcing it.
  void SuspendMenuInput(bool suspend);

  void Awake() override;
  void Update() override;

 private:
  // Every device settings woken, in order of waking (entries read null once their object is gone).
  inline static std::vector<Ref<DeviceSettings>> woken_;
  bool optionA_ = false;
  bool pickupSurfaceFollow_ = true;
  bool animatedWater_ = true;
  bool lowEndDevice_ = false;
  bool imageEffects_ = true;
  bool pickupAnimation_ = true;
  bool materialAnimation_ = true;
  bool shortView_ = false;
  bool altMaterials_ = false;
  bool controllerConnected_ = false;
  bool altLayout_ = false;
};

}  // namespace trackway
