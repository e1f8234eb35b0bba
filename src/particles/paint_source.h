#pragma once
// Points painted onto surfaces, each with a position, a normal and a colour, that a system's particles are
// born on. This holds the point lists; painting is not part of it.
#include <vector>

#include "platform/math/color.h"
#include "platform/math/vector3.h"

namespace trackway {

class PaintSource {
 public:
  std::vector<Vector3> positions;
  std::vector<Vector3> normals;
  std::vector<Color32> colors;

  int pointCount() const { return static_cast<int>(positions.size()); }
  Color32 GetColor(int i) const {
    if (colors.empty()) return Color32{};
    const int n = static_cast<int>(colors.size());
    return colors[static_cast<size_t>(((i % n) + n) % n)];
  }
  PaintSource Clone() const { return *this; }
};

}  // namespace trackway
