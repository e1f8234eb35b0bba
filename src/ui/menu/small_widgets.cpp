/*
 * Each of the three components works alone: one switches its image on scene events, one polls the
 * mouse every frame, and one decides about itself only when enabled.
 */
#include "ui/menu/small_widgets.h"

#include "flow/device_settings.h"
#include "platform/input/input.h"

namespace trackway {

void SpriteSwap::Start() {
  image = GetComponent<Image>();
  // Taken once here, so ShowDefault restores this sprite whatever the image is given later.
  defaultSprite = image ? image->sprite() : nullptr;
}

void SpriteSwap::ShowAlternative() {
  if (image) image->setSprite(alternativeSprite.get());
  swapped_ = true;
}

void SpriteSwap::ShowDefault() {
  if (image) image->setSprite(defaultSprite.get());
  swapped_ = false;
}

bool SpriteSwap::OnMessage(const std::string& name, const std::any& arg) {
  if (name == "ShowAlternative")
    ShowAlternative();
  else if (name == "ShowDefault")
    ShowDefault();
  else
    return Super::OnMessage(name, arg);
  return true;
}

void ClickToggleObject::Update() {
  if (Input::GetMouseButtonDown(0) && target) target->SetActive(!target->activeSelf());
}

void TouchOnlyObject::OnEnable() {
  if (hideWithController) {
    DeviceSettings* device = DeviceSettings::Instance();
    // Checked only on enabling, so a controller connected later hides nothing until the next
    // activation.
    if (!device || device->ControllerConnected() || device->AltLayout()) gameObject()->SetActive(false);
  } else if (hideA || hideB) {
    gameObject()->SetActive(false);
  }
}

}  // namespace trackway
