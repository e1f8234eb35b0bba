#pragma once
// The root of a UI: graphics below a canvas are laid out in its rectangle and hit by the pointer while it is
// enabled. A screen-space canvas covers the screen; a world-space one has the size of its `size` field.
#include "platform/core/component.h"
#include "platform/core/fields.h"
#include "platform/math/vector2.h"

namespace trackway {

class Canvas : public Behaviour {
  TRACKWAY_COMPONENT(Canvas, Behaviour)

 public:
  static constexpr int kScreenSpaceOverlay = 0;
  static constexpr int kScreenSpaceCamera = 1;
  static constexpr int kWorldSpace = 2;

  int renderMode = kScreenSpaceOverlay;
  // Canvases of a higher order are drawn over (and hit before) those of a lower one.
  int sortingOrder = 0;
  // The size of a world-space canvas.
  Vector2 size{100.0f, 100.0f};

  // Only screen-space canvases take pointer hits.
  bool screenSpace() const { return renderMode != kWorldSpace; }
  // The canvas's size in pixels: the screen's for a screen-space canvas.
  Vector2 pixelSize() const;

  void Reflect(Fields& f) override {
    Super::Reflect(f);
    f("renderMode", renderMode);
    f("sortingOrder", sortingOrder);
    f("size", size);
  }
};

}  // namespace trackway
