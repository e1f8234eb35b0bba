#pragma once
// The immediate-mode interface pass (buttons, sliders, toggles, labels, boxes drawn in screen rectangles)
// and the scene switches of tool scripts, through a sink. Nothing is drawn here: the default sink answers
// as a screen nobody touches (no click, values unchanged) and switches no scene; tests and tools install a
// sink of their own to press buttons or see the requests.
#include <memory>
#include <string_view>

#include "platform/math/rect.h"

namespace trackway {

class GuiSink {
 public:
  virtual ~GuiSink() = default;
  virtual bool Button(const Rect&, std::string_view) { return false; }
  virtual float HorizontalSlider(const Rect&, float value, float, float) { return value; }
  virtual bool Toggle(const Rect&, bool value, std::string_view) { return value; }
  virtual void Label(const Rect&, std::string_view) {}
  virtual void Box(const Rect&, std::string_view) {}
  // The scenes LoadScene names besides a build index.
  static constexpr int kCurrentScene = -1;
  static constexpr int kNextScene = -2;  // the next in build order, wrapping
  // A scene switch by build order, and a quit.
  virtual void LoadScene(int) {}
  virtual void Quit() {}
};

class GUI {
 public:
  static GuiSink& sink();
  // Null puts the no-op sink back.
  static void SetSink(std::shared_ptr<GuiSink> sink);

  static bool Button(const Rect& r, std::string_view text) { return sink().Button(r, text); }
  static float HorizontalSlider(const Rect& r, float value, float lo, float hi) {
    return sink().HorizontalSlider(r, value, lo, hi);
  }
  static bool Toggle(const Rect& r, bool value, std::string_view text) {
    return sink().Toggle(r, value, text);
  }
  static void Label(const Rect& r, std::string_view text) { sink().Label(r, text); }
  static void Box(const Rect& r, std::string_view text) { sink().Box(r, text); }
};

}  // namespace trackway
