#pragma once
// Joins several meshes into one: each instance is one submesh of a mesh, taken through a matrix (its
// vertices as points, its normals as directions). The result's index format is 32-bit once it has more
// vertices than a 16-bit index can name, so large merges never wrap their indices.
#include <vector>

#include "platform/core/object.h"
#include "platform/math/matrix4x4.h"

namespace trackway {

class Mesh;

struct CombineInstance {
  Ref<Mesh> mesh;
  int subMeshIndex = 0;
  Matrix4x4 transform = Matrix4x4::identity();
};

// Replaces target's data with the instances joined: one submesh when mergeSubMeshes, else one submesh per
// instance. An instance without a mesh, or naming a submesh the mesh lacks, is skipped with an error logged.
// Normals and uvs are kept when every used instance has them.
void CombineMeshes(Mesh& target, const std::vector<CombineInstance>& instances, bool mergeSubMeshes = true);

}  // namespace trackway
