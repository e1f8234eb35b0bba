#pragma once
// The point lists a source hands to its particles (positions, normals, colours), read by slot index modulo
// the list's length.
#include <vector>

#include "platform/math/color.h"
#include "platform/math/vector3.h"

namespace trackway {

// Entry i modulo the count (a negative i counts from the end); none for an empty list.
template <class T>
T WrapAt(const std::vector<T>& v, int i, T none) {
  if (v.empty()) return none;
  const int n = static_cast<int>(v.size());
  return v[static_cast<size_t>(((i % n) + n) % n)];
}

struct SourcePoints {
  std::vector<Vector3> positions;
  std::vector<Vector3> normals;
  std::vector<Color32> colors;

  int pointCount() const { return static_cast<int>(positions.size()); }
  int colorCount() const { return static_cast<int>(colors.size()); }
  Vector3 GetPosition(int i) const { return WrapAt(positions, i, Vector3::zero()); }
  Vector3 GetNormal(int i) const { return WrapAt(normals, i, Vector3::zero()); }
  // Transparent black without colours.
  Color32 GetColor(int i) const { return WrapAt(colors, i, Color32{}); }
};

}  // namespace trackway
