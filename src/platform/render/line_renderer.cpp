/*
 * Keeps a line's point list within kMaxPositions on each path that fills it: resizing, replacing
 * the whole list and reading stored fields. Access to a single point checks its index instead,
 * since it cannot change the count.
 */
#include "platform/render/line_renderer.h"

#include <algorithm>

#include "platform/core/debug.h"
#include "platform/core/fields.h"

namespace trackway {

void LineRenderer::setPositionCount(int count) {
  positions_.resize(static_cast<size_t>(std::clamp(count, 0, kMaxPositions)));
}

void LineRenderer::SetPosition(int index, const Vector3& position) {
  if (index < 0 || index >= positionCount()) {
    Debug::LogError("line renderer {}: no point {} of {}", name(), index, positionCount());
    return;
  }
  positions_[static_cast<size_t>(index)] = position;
}

Vector3 LineRenderer::GetPosition(int index) const {
  if (index < 0 || index >= positionCount()) return Vector3::zero();
  return positions_[static_cast<size_t>(index)];
}

void LineRenderer::SetPositions(const std::vector<Vector3>& positions) {
  positions_.assign(positions.begin(),
                    positions.begin() + std::min<std::ptrdiff_t>(std::ssize(positions), kMaxPositions));
}

void LineRenderer::Reflect(Fields& f) {
  Super::Reflect(f);
  f("useWorldSpace", useWorldSpace);
  f("startWidth", startWidth);
  f("endWidth", endWidth);
  f("positions", positions_);
  // Stored data bypasses setPositionCount, so the cap is applied again after reading; extra points
  // at the end are dropped.
  if (f.reading() && positionCount() > kMaxPositions) positions_.resize(kMaxPositions);
}

}  // namespace trackway
