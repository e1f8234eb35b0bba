#pragma once
// A trail behind a moving object, as state: how long its points live, its widths and whether it emits.
// Nothing is drawn and no points are kept.
#include "platform/render/renderer.h"

namespace trackway {

class TrailRenderer : public Renderer {
  TRACKWAY_COMPONENT(TrailRenderer, Renderer)

 public:
  // Seconds a point of the trail lives.
  float time = 5.0f;
  float startWidth = 1.0f;
  float endWidth = 1.0f;
  bool emitting = true;
  // Times Clear was called (the points it would drop).
  int clears = 0;

  void Clear() { ++clears; }
  void Reflect(Fields& f) override;
};

}  // namespace trackway
