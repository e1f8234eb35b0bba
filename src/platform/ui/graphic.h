#pragma once
// The base of visible UI elements: a colour, whether it is drawn (enabled) and whether the pointer can hit
// it. An enabled raycast target on an active object is known to the UI area for pointer hits.
#include "platform/core/fields.h"
#include "platform/core/mono_behaviour.h"
#include "platform/math/color.h"

namespace trackway {

class Canvas;
class RectTransform;

class Graphic : public MonoBehaviour {
  TRACKWAY_COMPONENT(Graphic, MonoBehaviour)

 public:
  Color color() const { return color_; }
  void setColor(const Color& c) { color_ = c; }
  bool raycastTarget = true;

  RectTransform* rectTransform() const;
  Canvas* canvas() const;

  void OnEnable() override;
  void OnDisable() override;
  void Reflect(Fields& f) override;

 private:
  Color color_ = Color(1, 1, 1, 1);
};

}  // namespace trackway
