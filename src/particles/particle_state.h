#pragma once
// A fixed set of source points (positions, normals and colours) that a system's particles take their places
// and colours from. This holds the point lists and their lookups; building states from images and meshes is
// not part of it.
#include <string>
#include <vector>

#include "platform/math/color.h"
#include "platform/math/vector3.h"

namespace trackway {

class ParticleState {
 public:
  std::string name;
  std::vector<Vector3> positions;
  std::vector<Vector3> normals;
  std::vector<Color32> colors;
  bool initializing = false;

  int particleCount() const { return static_cast<int>(positions.size()); }
  int colorCount() const { return static_cast<int>(colors.size()); }
  // Point i modulo the count; zero for a state without points.
  Vector3 GetPosition(int i) const { return At(positions, i, Vector3::zero()); }
  Vector3 GetNormal(int i) const { return At(normals, i, Vector3::zero()); }
  Vector3 GetLocalNormal(int i) const { return At(normals, i, Vector3::zero()); }
  // Colour i modulo the count; transparent black for a state without colours.
  Color32 GetColor(int i) const { return At(colors, i, Color32{}); }
  void Initialize() { initializing = false; }
  ParticleState Clone() const { return *this; }

 private:
  template <class T>
  static T At(const std::vector<T>& v, int i, T none) {
    if (v.empty()) return none;
    const int n = static_cast<int>(v.size());
    return v[static_cast<size_t>(((i % n) + n) % n)];
  }
};

}  // namespace trackway
