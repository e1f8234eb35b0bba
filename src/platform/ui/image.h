#pragma once
// A UI image: a sprite, how it is drawn (imageType: "type" names the component in scene data) and how much
// of it is filled (0..1, for filled images).
#include "platform/math/mathf.h"
#include "platform/ui/graphic.h"
#include "platform/ui/sprite.h"

namespace trackway {

class Image : public Graphic {
  TRACKWAY_COMPONENT(Image, Graphic)

 public:
  static constexpr int kSimple = 0;
  static constexpr int kSliced = 1;
  static constexpr int kTiled = 2;
  static constexpr int kFilled = 3;

  int imageType = kSimple;

  Sprite* sprite() const { return sprite_.get(); }
  void setSprite(Sprite* s) { sprite_ = s; }
  float fillAmount() const { return fillAmount_; }
  // Clamped to 0..1 (NaN reads as 0).
  void setFillAmount(float v) { fillAmount_ = v >= 0.0f ? Mathf::Clamp01(v) : 0.0f; }

  void Reflect(Fields& f) override {
    Super::Reflect(f);
    f("sprite", sprite_);
    f("imageType", imageType);
    f("fillAmount", fillAmount_);
    if (f.reading()) setFillAmount(fillAmount_);
  }

 private:
  Ref<Sprite> sprite_;
  float fillAmount_ = 1.0f;
};

}  // namespace trackway
