#pragma once
// The skinned vertices of an object's skinned mesh as a system's source points, in world space: the bone
// matrices are read on the main thread (UpdateBones), the vertices skinned from them by UpdateVertices (at
// once) or by a vertex job. A job skins from its own copy of the bone matrices into the back vertex array;
// the main thread swaps that array in as the source points once the job has ended (PublishVertices), so a
// calculation never reads a half-skinned array. A mesh without bones is baked by its renderer instead.
#include <memory>
#include <vector>

#include "particles/matrix_transform_job.h"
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
  // Skins every vertex into worldVertices and makes them the source points now (the calling thread owns the
  // source: the main thread, or the system's own calculation).
  void UpdateVertices();
  // Main thread, when a vertex job is queued: the job's copy of the bone matrices and the bake matrix;
  // false (nothing queued) while an update is already queued or running.
  bool BeginVertexJob();
  // The job: skins from its copies into the back array (worldVertices) and marks it finished.
  void RunVertexUpdate();
  // Main thread or the owning calculation, with no vertex job running: a finished back array becomes the
  // source points (the arrays are swapped, nothing is allocated).
  void PublishVertices();
  bool HasFinishedVertices() const { return backFinished_; }
  // Main thread: the vertices a skinning job of ParticleSources::SkinVerticesInJob finished become the
  // source points (swapped in, nothing allocated); false when none has finished since the last call.
  bool PublishJobVertices();
  // The record of that job, made on first use; a copy of the source starts without one.
  MatrixTransformJob& MatrixJob();
  SkinnedMeshSource Clone() const;

 private:
  struct JobHolder {
    std::shared_ptr<MatrixTransformJob> job;
    JobHolder() = default;
    JobHolder(const JobHolder&) {}
    JobHolder& operator=(const JobHolder&) {
      job.reset();  // a running job keeps its record alive by itself
      return *this;
    }
  };
  JobHolder matrixJob_;
  void SkinInto(std::vector<Vector3>& out, const std::vector<Matrix4x4>& matrices,
                const Matrix4x4& bake) const;
  std::vector<Matrix4x4> jobBoneMatrices_;
  Matrix4x4 jobBakeMatrix_ = Matrix4x4::zero();
  bool backFinished_ = false;
};

}  // namespace trackway
