#pragma once
// A mesh whose vertices are a system's source points. This holds the vertices the source was given and
// their count; reading them from a mesh is not part of it.
#include <vector>

#include "platform/math/vector3.h"

namespace trackway {

class MeshSource {
 public:
  std::vector<Vector3> sourceVertices;
  std::vector<Vector3> sourceNormals;
  bool updateNormals = false;

  bool HasObject() const { return false; }
  int vertexCount() const { return static_cast<int>(sourceVertices.size()); }
  void Initialize() {}
  MeshSource Clone() const { return *this; }
};

}  // namespace trackway
