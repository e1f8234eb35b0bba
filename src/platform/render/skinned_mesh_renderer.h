#pragma once
// A renderer of a skinned mesh: the mesh, the bones that move it (one per bind pose) and the skinning on the
// CPU. Each vertex follows its four weighted bones: its skin matrix is the weighted sum of the bones'
// local-to-world matrices times their bind poses.
#include <vector>

#include "platform/core/object.h"
#include "platform/math/matrix4x4.h"
#include "platform/render/bone_weight.h"
#include "platform/render/renderer.h"

namespace trackway {

class Transform;

class SkinnedMeshRenderer : public Renderer {
  TRACKWAY_COMPONENT(SkinnedMeshRenderer, Renderer)

 public:
  Mesh* sharedMesh() const { return sharedMesh_.get(); }
  void setSharedMesh(Mesh* m) { sharedMesh_ = m; }
  const std::vector<Ref<Transform>>& bones() const { return bones_; }
  void setBones(std::vector<Ref<Transform>> bones) { bones_ = std::move(bones); }
  Transform* rootBone() const { return rootBone_.get(); }
  void setRootBone(Transform* t) { rootBone_ = t; }

  // The mesh as it is posed now, in the renderer's own space without its scale: skinned by the bones when
  // the mesh has bone weights and the renderer bones, else the mesh's own vertices. Normals follow.
  void BakeMesh(Mesh& into) const;

  void Reflect(Fields& f) override;

  // The weighted sum of the four bone matrices of one vertex (missing bones count as zero).
  static Matrix4x4 SkinMatrix(const BoneWeight& w, const std::vector<Matrix4x4>& boneMatrices);

 private:
  Ref<Mesh> sharedMesh_;
  std::vector<Ref<Transform>> bones_;
  Ref<Transform> rootBone_;
};

}  // namespace trackway
