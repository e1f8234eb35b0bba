#pragma once
// A skinned mesh whose skinned vertices are a system's source points. This holds the vertices the source
// was given; skinning them is not part of it.
#include <vector>

#include "platform/math/vector3.h"

namespace trackway {

class SkinnedMeshSource {
 public:
  std::vector<Vector3> sourceVertices;
  std::vector<Vector3> sourceNormals;
  bool updateNormals = false;
  float vertexStep = 1.0f;

  bool HasObject() const { return false; }
  int vertexCount() const { return static_cast<int>(sourceVertices.size()); }
  void Initialize() {}
  void UpdateVertices() {}
  SkinnedMeshSource Clone() const { return *this; }
};

}  // namespace trackway
