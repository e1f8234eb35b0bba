#pragma once
// A UI text: the text, its font and size.
#include <string>
#include <string_view>

#include "platform/ui/font.h"
#include "platform/ui/graphic.h"

namespace trackway {

class Text : public Graphic {
  TRACKWAY_COMPONENT(Text, Graphic)

 public:
  const std::string& text() const { return text_; }
  void setText(std::string text) { text_ = std::move(text); }
  // The same, copied into the text's own memory (no allocation while it has room).
  void assignText(std::string_view text) { text_.assign(text); }
  Font* font() const { return font_.get(); }
  void setFont(Font* font) { font_ = font; }
  int fontSize() const { return fontSize_; }
  void setFontSize(int size) { fontSize_ = size; }

  void Reflect(Fields& f) override {
    Super::Reflect(f);
    f("text", text_);
    f("font", font_);
    f("fontSize", fontSize_);
  }

 private:
  std::string text_;
  Ref<Font> font_;
  int fontSize_ = 14;
};

}  // namespace trackway
