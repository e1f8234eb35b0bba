#pragma once
// The vertices of an object's mesh as a system's source points, in the object's own space (the system
// places them with the source matrix).
#include "particles/world_object_source.h"

namespace trackway {

class MeshSource : public WorldObjectSource {
 public:
  MeshSource() = default;
  explicit MeshSource(Transform* t) { sourceTransformRef = t; }

  // Set-up from sourceTransformRef: the object, its renderer and mesh filter (on it or a child), the mesh,
  // vertices and normals; sourceInitialized tells whether a mesh was found.
  void Initialize();
  // Re-reads the vertices, and the normals with updateNormals.
  void RefreshMesh();
  MeshSource Clone() const;
};

}  // namespace trackway
