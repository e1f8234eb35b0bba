/*
 * Poses a skinned mesh on the CPU and writes its vertices and normals to another mesh. BakeMesh
 * builds one matrix per bone, has SkinMatrix blend up to four of them for each vertex, and brings
 * the result into the renderer's space. Without a shared mesh the target is cleared.
 */
#include "platform/render/skinned_mesh_renderer.h"

#include "platform/core/fields.h"
#include "platform/core/transform.h"
#include "platform/render/mesh.h"

namespace trackway {

Matrix4x4 SkinnedMeshRenderer::SkinMatrix(const BoneWeight& w, const std::vector<Matrix4x4>& M) {
  Matrix4x4 s = Matrix4x4::zero();
  const int n = static_cast<int>(M.size());
  auto add = [&](int bone, float weight) {
    // The other weights are not rescaled: with weights 0.75 and 0.25 and the second index out of
    // range, the sum is 0.75 of the first matrix.
    if (weight == 0.0f || bone < 0 || bone >= n) return;
    const Matrix4x4& b = M[static_cast<size_t>(bone)];
    for (int k = 0; k < 16; ++k) s[k] += weight * b[k];
  };
  add(w.boneIndex0, w.weight0);
  add(w.boneIndex1, w.weight1);
  add(w.boneIndex2, w.weight2);
  add(w.boneIndex3, w.weight3);
  return s;
}

void SkinnedMeshRenderer::BakeMesh(Mesh& into) const {
  const Mesh* mesh = sharedMesh_.get();
  if (!mesh) {
    into.Clear();
    return;
  }
  std::vector<Vector3> vertices = mesh->vertices();
  std::vector<Vector3> normals = mesh->normals();
  const std::vector<BoneWeight>& weights = mesh->boneWeights();
  const std::vector<Matrix4x4>& bindposes = mesh->bindposes();
  if (!bones_.empty() && weights.size() == vertices.size()) {
    const Transform* own = transform();
    // The scale is one here, so any scale in the bones' world matrices stays in the baked
    // vertices.
    const Matrix4x4 toLocal =
        Matrix4x4::TRS(own->position(), own->rotation(), Vector3::one()).inverse();
    std::vector<Matrix4x4> boneMatrices(bones_.size(), Matrix4x4::zero());
    // A missing bone keeps its zero matrix; a bone without a bind pose uses identity.
    for (size_t b = 0; b < bones_.size(); ++b)
      if (const Transform* t = bones_[b].get())
        boneMatrices[b] = t->localToWorldMatrix() * (b < bindposes.size() ? bindposes[b] : Matrix4x4::identity());
    for (size_t i = 0; i < vertices.size(); ++i) {
      const Matrix4x4 skin = toLocal * SkinMatrix(weights[i], boneMatrices);
      vertices[i] = skin.MultiplyPoint3x4(vertices[i]);
      if (i < normals.size()) normals[i] = skin.MultiplyVector(normals[i]).normalized();
    }
  }
  into.setVertices(std::move(vertices));
  into.setNormals(std::move(normals));
}

void SkinnedMeshRenderer::Reflect(Fields& f) {
  Super::Reflect(f);
  f("sharedMesh", sharedMesh_);
  f("bones", bones_);
  f("rootBone", rootBone_);
}

}  // namespace trackway
