#pragma once
// A 3-D text: its text, colour, font and font size. It is drawn by the MeshRenderer on its object, whose
// material carries the font's glyph texture.
#include <string>

#include "platform/core/component.h"
#include "platform/core/fields.h"
#include "platform/math/color.h"
#include "platform/ui/font.h"

namespace trackway {

class TextMesh : public Component {
  TRACKWAY_COMPONENT(TextMesh, Component)

 public:
  const std::string& text() const { return text_; }
  void setText(std::string text) { text_ = std::move(text); }
  Color color() const { return color_; }
  void setColor(const Color& c) { color_ = c; }
  Font* font() const { return font_.get(); }
  void setFont(Font* font) { font_ = font; }
  int fontSize() const { return fontSize_; }
  void setFontSize(int size) { fontSize_ = size; }

  void Reflect(Fields& f) override {
    Super::Reflect(f);
    f("text", text_);
    f("color", color_);
    f("font", font_);
    f("fontSize", fontSize_);
  }

 private:
  std::string text_;
  Color color_ = Color(1, 1, 1, 1);
  Ref<Font> font_;
  int fontSize_ = 0;
};

}  // namespace trackway
