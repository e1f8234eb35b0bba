#pragma once
// Small components placed on menu and HUD objects: an image whose sprite can be swapped, an object toggled by
// any click, and an object shown only while the game is played by touch with the normal layout.
#include "platform/core/fields.h"
#include "platform/core/mono_behaviour.h"
#include "platform/ui/image.h"
#include "platform/ui/sprite.h"

namespace trackway {

class SpriteSwap : public MonoBehaviour {
  TRACKWAY_COMPONENT(SpriteSwap, MonoBehaviour)

 public:
  Ref<Sprite> alternativeSprite;
  Ref<Image> image;
  Ref<Sprite> defaultSprite;

  bool swapped() const { return swapped_; }
  void setSwapped(bool v) { swapped_ = v; }

  // Takes the image on its object and the sprite it shows.
  void Start() override;
  void ShowAlternative();
  void ShowDefault();

  // Scene events: "ShowAlternative", "ShowDefault".
  bool OnMessage(const std::string& name, const std::any& arg) override;
  void Reflect(Fields& f) override {
    Super::Reflect(f);
    f("alternativeSprite", alternativeSprite);
    f("swapped", swapped_);
  }

 private:
  bool swapped_ = false;
};

// Each frame with a press of mouse button 0, its target flips between active and inactive.
class ClickToggleObject : public MonoBehaviour {
  TRACKWAY_COMPONENT(ClickToggleObject, MonoBehaviour)

 public:
  Ref<GameObject> target;

  void Update() override;
  void Reflect(Fields& f) override {
    Super::Reflect(f);
    f("target", target);
  }
};

// When it becomes active: with hideWithController it stays only while the device settings exist and neither
// a controller is connected nor the alternative layout is on; otherwise hideA or hideB hides it.
class TouchOnlyObject : public MonoBehaviour {
  TRACKWAY_COMPONENT(TouchOnlyObject, MonoBehaviour)

 public:
  bool hideWithController = false;
  bool hideA = false;
  bool hideB = false;

  void OnEnable() override;
  void Reflect(Fields& f) override {
    Super::Reflect(f);
    f("hideWithController", hideWithController);
    f("hideA", hideA);
    f("hideB", hideB);
  }
};

}  // namespace trackway
