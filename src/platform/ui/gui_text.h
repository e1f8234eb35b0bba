#pragma once
// A legacy screen text: its text and the main colour of its material.
#include <string>

#include "platform/core/component.h"
#include "platform/core/fields.h"
#include "platform/math/color.h"

namespace trackway {

class GuiText : public Behaviour {
  TRACKWAY_COMPONENT(GuiText, Behaviour)

 public:
  const std::string& text() const { return text_; }
  void setText(std::string text) { text_ = std::move(text); }
  // The main colour of the text's material.
  Color color() const { return color_; }
  void setColor(const Color& c) { color_ = c; }

  void Reflect(Fields& f) override {
    Super::Reflect(f);
    f("text", text_);
    f("color", color_);
  }

 private:
  std::string text_;
  Color color_ = Color(1, 1, 1, 1);
};

}  // namespace trackway
