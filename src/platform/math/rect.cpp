/*
 * Adds the inverse-tolerant tests and text form of Rect, where a negative width or height puts the
 * max edge below the min edge.
 */
#include "platform/math/rect.h"

#include "platform/math/math_format.h"

namespace trackway {

namespace {
Rect OrderMinMax(Rect r) {
  if (r.xMin() > r.xMax()) {
    // Saved first because SetXMin overwrites x. For x = 5, width = -3 the edges 5 and 2 become x =
    // 2, width = 3.
    float t = r.xMin();
    r.SetXMin(r.xMax());
    r.SetXMax(t);
  }
  if (r.yMin() > r.yMax()) {
    float t = r.yMin();
    r.SetYMin(r.yMax());
    r.SetYMax(t);
  }
  return r;
}
}  // namespace

bool Rect::Contains(Vector3 p, bool allowInverse) const {
  if (!allowInverse) return Contains(p);
  // On a mirrored axis the origin edge stays inside: x = 5, width = -3 accepts 5 but not 2.
  bool xAxis =
      (width < 0.0f && p.x <= xMin() && p.x > xMax()) || (width >= 0.0f && p.x >= xMin() && p.x < xMax());
  bool yAxis =
      (height < 0.0f && p.y <= yMin() && p.y > yMax()) || (height >= 0.0f && p.y >= yMin() && p.y < yMax());
  return xAxis && yAxis;
}

bool Rect::Overlaps(const Rect& o, bool allowInverse) const {
  if (!allowInverse) return Overlaps(o);
  return OrderMinMax(*this).Overlaps(OrderMinMax(o));
}

std::string Rect::ToString() const {
  return "(x:" + FormatFloatFixed(x, 2) + ", y:" + FormatFloatFixed(y, 2) +
         ", width:" + FormatFloatFixed(width, 2) + ", height:" + FormatFloatFixed(height, 2) + ")";
}

}  // namespace trackway
