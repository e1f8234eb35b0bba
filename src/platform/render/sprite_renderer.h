#pragma once
// A renderer that draws a sprite tinted by a colour (state only: the colour, the sprite and the enabled flag
// are what others read).
#include "platform/core/fields.h"
#include "platform/math/color.h"
#include "platform/render/renderer.h"
#include "platform/ui/sprite.h"

namespace trackway {

class SpriteRenderer : public Renderer {
  TRACKWAY_COMPONENT(SpriteRenderer, Renderer)

 public:
  const Color& color() const { return color_; }
  void setColor(const Color& c) { color_ = c; }
  Sprite* sprite() const { return sprite_.get(); }
  void setSprite(Sprite* s) { sprite_ = s; }

  void Reflect(Fields& f) override {
    Super::Reflect(f);
    f("color", color_);
    f("sprite", sprite_);
  }

 private:
  Color color_ = Color::white();
  Ref<Sprite> sprite_;
};

}  // namespace trackway
