#pragma once
// The skinned vertices of an object's skinned mesh as a system's source points, in world space: the bone
// matrices are read on the main thread (UpdateBones), the vertices skinned from them by UpdateVertices, which
// may run on a worker. A mesh without bones is baked by its renderer instead.
#include <memory>
#include <vector>

#include "particles/world_object_source.h"
#include "platform/math/matrix4x4.h"
#include "platform/render/bone_weight.h"

namespace trackway {

class SkinnedMeshSource : public WorldObjectSource {
 public:
  std::vector<Ref<Transform>> bones;
  std::vector<BoneWeight> boneWeights;
  std::vector<Matrix4x4> bindposes;
  std::vector<Matrix4x4> boneMatrices;
  std::vector<Vector3> worldVertices;
  std::vector<Vector3> localVertices;
  bool vertexUpdateIdle = true;
  std::shared_ptr<Mesh> bakedMesh;
  Matrix4x4 bakeMatrix = Matrix4x4::zero();

  SkinnedMeshSource() = default;
  explicit SkinnedMeshSource(Transform* t) { sourceTransformRef = t; }

  // Set-up from sourceTransformRef: the skinned renderer on it or a child, its mesh, bones, weights and bind
  // poses; then one vertex update.
  void Initialize();
  void RefreshMesh();
  // Main thread: each bone's matrix (its local-to-world times its bind pose), or a bake without bones.
  void UpdateBones();
  // Skins every vertex into worldVertices (the source points); may run on a worker.
  void UpdateVertices();
  void QueueVertexUpdate();
  void RunVertexUpdate();
  SkinnedMeshSource Clone() const;
};

}  // namespace trackway
