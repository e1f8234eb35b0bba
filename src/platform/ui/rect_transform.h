#pragma once
// The layout of a UI element inside its parent's rectangle: anchors (fractions of the parent's rectangle),
// the pivot (a fraction of its own), the anchored position (of the pivot from the anchors' reference point)
// and the size beyond the anchors' span. It sits beside the object's Transform and ignores rotation and
// scale. The parent rectangle is that of the nearest parent with a RectTransform; the top one is its
// canvas's (0, 0, its size in pixels).
#include "platform/core/component.h"
#include "platform/core/fields.h"
#include "platform/math/rect.h"
#include "platform/math/vector2.h"

namespace trackway {

class Canvas;

class RectTransform : public Component {
  TRACKWAY_COMPONENT(RectTransform, Component)

 public:
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 anchoredPosition;
  Vector2 sizeDelta{100.0f, 100.0f};
  Vector2 pivot{0.5f, 0.5f};

  // The lower left corner relative to the lower left anchor; setting it keeps the upper right corner.
  Vector2 offsetMin() const;
  void setOffsetMin(const Vector2& v);
  // The upper right corner relative to the upper right anchor; setting it keeps the lower left corner.
  Vector2 offsetMax() const;
  void setOffsetMax(const Vector2& v);

  // The element's rectangle in canvas pixels (0, 0 at the canvas's lower left corner).
  Rect screenRect() const;
  // The canvas this element belongs to (the nearest one at or above its object), or null.
  Canvas* canvas() const;

  void Reflect(Fields& f) override;
};

}  // namespace trackway
