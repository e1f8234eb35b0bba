#pragma once
// A line through a list of points, as state: the points, their space and the widths. Nothing is drawn.
#include <vector>

#include "platform/math/vector3.h"
#include "platform/render/renderer.h"

namespace trackway {

class LineRenderer : public Renderer {
  TRACKWAY_COMPONENT(LineRenderer, Renderer)

 public:
  static constexpr int kMaxPositions = 100000;

  bool useWorldSpace = true;
  float startWidth = 1.0f;
  float endWidth = 1.0f;

  int positionCount() const { return static_cast<int>(positions_.size()); }
  // Clamped to 0..kMaxPositions; new points are at the origin.
  void setPositionCount(int count);
  // An index outside the points is ignored (an error in the log), as the engine refuses it.
  void SetPosition(int index, const Vector3& position);
  // The point, or zero for an index outside the points.
  Vector3 GetPosition(int index) const;
  void SetPositions(const std::vector<Vector3>& positions);
  const std::vector<Vector3>& positions() const { return positions_; }

  void Reflect(Fields& f) override;

 private:
  std::vector<Vector3> positions_ = std::vector<Vector3>(2);
};

}  // namespace trackway
