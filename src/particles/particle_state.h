#pragma once
// A fixed set of source points (positions, normals and colours) that a system's particles take their places
// and colours from. This holds the point lists and their lookups; building states from images and meshes is
// not part of it.
#include <string>

#include "particles/source_points.h"

namespace trackway {

class ParticleState : public SourcePoints {
 public:
  std::string name;
  bool initializing = false;

  int particleCount() const { return pointCount(); }
  Vector3 GetLocalNormal(int i) const { return GetNormal(i); }
  void Initialize() { initializing = false; }
  ParticleState Clone() const { return *this; }
};

}  // namespace trackway
