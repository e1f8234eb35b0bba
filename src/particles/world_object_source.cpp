/*
 * Binds a source to a scene object and turns its plain or skinned mesh into points. Initialize
 * finds the renderer and mesh and marks the source initialised only when a mesh exists. For a
 * skinned mesh, UpdateBones gathers matrices first, then the vertices are skinned either directly
 * or by a job. The job path runs from BeginVertexJob through RunVertexUpdate to PublishVertices,
 * with vertexUpdateIdle barring a second job and backFinished_ marking a complete result.
 */
#include "particles/world_object_source.h"

#include "particles/mesh_source.h"
#include "particles/particle_manager.h"
#include "particles/skinned_mesh_source.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/render/mesh.h"
#include "platform/render/renderer.h"
#include "platform/render/skinned_mesh_renderer.h"

namespace trackway {

void WorldObjectSource::UpdateMatrix(bool local) {
  const Transform* t = sourceTransformRef.get();
  if (!t) return;
  // The local form keeps only the scale, leaving out position and rotation. If the transform is
  // gone, the previous matrix stays.
  sourceMatrix = local ? Matrix4x4::TRS(Vector3::zero(), Quaternion::identity(), t->localScale())
                       : Matrix4x4::TRS(t->position(), t->rotation(), t->localScale());
}

// Copies references and the normals setting but no vertex or normal arrays, so a clone has to be
// initialised before it has points.
void WorldObjectSource::CopyBindingTo(WorldObjectSource& c) const {
  c.sourceGameObject = sourceGameObject;
  c.sourceTransformRef = sourceTransformRef;
  c.sourceRenderer = sourceRenderer;
  c.sourceMeshFilter = sourceMeshFilter;
  c.sourceMesh = sourceMesh;
  c.updateNormals = updateNormals;
}

void WorldObjectSource::TakeObject() {
  Transform* t = sourceTransformRef.get();
  sourceGameObject = t ? t->gameObject() : nullptr;
  sourceInstanceId = t ? t->gameObject()->GetInstanceID() : 0;
}

void MeshSource::Initialize() {
  TakeObject();
  // Cleared first, so that an early return leaves the source uninitialised even if it was set up
  // before.
  sourceInitialized = false;
  GameObject* go = sourceGameObject.get();
  if (!go) return;
  sourceRenderer = go->GetComponentInChildren<Renderer>(true);
  sourceMeshFilter = go->GetComponentInChildren<MeshFilter>(true);
  sourceMesh = sourceMeshFilter ? sourceMeshFilter->sharedMesh() : nullptr;
  if (!sourceMesh) return;
  sourceVertices = sourceMesh->vertices();
  sourceNormals = sourceMesh->normals();
  sourceInitialized = true;
}

void MeshSource::RefreshMesh() {
  // Follows the filter when it has been given another mesh since the last call.
  if (sourceMeshFilter && sourceMeshFilter->sharedMesh() != sourceMesh.get())
    sourceMesh = sourceMeshFilter->sharedMesh();
  const Mesh* mesh = sourceMesh.get();
  if (!mesh) return;
  sourceVertices = mesh->vertices();
  if (updateNormals) sourceNormals = mesh->normals();
}

MeshSource MeshSource::Clone() const {
  MeshSource c;
  CopyBindingTo(c);
  return c;
}

void SkinnedMeshSource::Initialize() {
  TakeObject();
  sourceInitialized = false;
  GameObject* go = sourceGameObject.get();
  auto* r = go ? go->GetComponentInChildren<SkinnedMeshRenderer>(true) : nullptr;
  sourceRenderer = r;
  sourceMesh = r ? r->sharedMesh() : nullptr;
  const Mesh* mesh = sourceMesh.get();
  if (!mesh) return;
  sourceNormals = mesh->normals();
  worldVertices.assign(static_cast<size_t>(mesh->vertexCount()), Vector3::zero());
  localVertices = mesh->vertices();
  boneWeights = mesh->boneWeights();
  bones = r->bones();
  bindposes = mesh->bindposes();
  boneMatrices.assign(bones.size(), Matrix4x4::zero());
  sourceVertices = worldVertices;
  // Must be set before the two calls below, which do nothing on an uninitialised source. Bones
  // come first because skinning reads their matrices.
  sourceInitialized = true;
  UpdateBones();
  UpdateVertices();
}

void SkinnedMeshSource::RefreshMesh() {
  const Mesh* mesh = sourceMesh.get();
  if (!sourceInitialized || !mesh) return;
  // Without bones the local vertices come from the bake in UpdateBones and must not be replaced by
  // the unposed mesh.
  if (!bones.empty()) localVertices = mesh->vertices();
  if (updateNormals) sourceNormals = mesh->normals();
}

void SkinnedMeshSource::UpdateBones() {
  if (!sourceInitialized) return;
  if (!bones.empty()) {
    // A bone whose transform is gone keeps its last matrix, and a bone without a bind pose uses
    // the identity.
    for (size_t b = 0; b < bones.size() && b < boneMatrices.size(); ++b)
      if (const Transform* t = bones[b].get())
        boneMatrices[b] =
            t->localToWorldMatrix() * (b < bindposes.size() ? bindposes[b] : Matrix4x4::identity());
    return;
  }
  // Initialize stores a SkinnedMeshRenderer in this base-class reference, which is what makes the
  // cast valid.
  auto* r = static_cast<SkinnedMeshRenderer*>(sourceRenderer.get());
  if (!r) return;
  if (!bakedMesh) bakedMesh = std::make_shared<Mesh>();
  r->BakeMesh(*bakedMesh);
  localVertices = bakedMesh->vertices();
  const Transform* t = r->transform();
  bakeMatrix = Matrix4x4::TRS(t->position(), t->rotation(), t->localScale());
}

void SkinnedMeshSource::SkinInto(std::vector<Vector3>& out, const std::vector<Matrix4x4>& matrices,
                                 const Matrix4x4& bake) const {
  out.resize(localVertices.size());
  const bool skinned = !bones.empty() && boneWeights.size() >= localVertices.size();
  for (size_t i = 0; i < localVertices.size(); ++i) {
    // The skin matrix is the vertex's own: two sources skinning at once share nothing.
    const Matrix4x4 m = skinned ? SkinnedMeshRenderer::SkinMatrix(boneWeights[i], matrices) : bake;
    out[i] = m.MultiplyPoint3x4(localVertices[i]);
  }
}

// Copies the result instead of swapping, so both arrays hold the new points. Clearing
// backFinished_ keeps a later PublishVertices from swapping for an earlier job.
void SkinnedMeshSource::UpdateVertices() {
  if (!sourceInitialized) {
    vertexUpdateIdle = true;
    return;
  }
  SkinInto(worldVertices, boneMatrices, bakeMatrix);
  sourceVertices = worldVertices;
  backFinished_ = false;
  vertexUpdateIdle = true;
}

bool SkinnedMeshSource::BeginVertexJob() {
  if (!vertexUpdateIdle || !sourceInitialized) return false;
  vertexUpdateIdle = false;
  // The job reads these copies, so UpdateBones can write new matrices while it runs.
  jobBoneMatrices_ = boneMatrices;  // the same size every frame: no allocation after the first
  jobBakeMatrix_ = bakeMatrix;
  return true;
}

void SkinnedMeshSource::RunVertexUpdate() {
  if (vertexUpdateIdle) return;
  // The destructor frees the slot even if skinning throws; otherwise BeginVertexJob would go on
  // refusing. backFinished_ is set only after a full pass, so a failed one is not published.
  struct Idle {
    SkinnedMeshSource& s;
    ~Idle() { s.vertexUpdateIdle = true; }
  } idle{*this};
  SkinInto(worldVertices, jobBoneMatrices_, jobBakeMatrix_);
  backFinished_ = true;
}

void SkinnedMeshSource::PublishVertices() {
  if (!backFinished_) return;
  // The old source array becomes the buffer that the next update writes.
  sourceVertices.swap(worldVertices);
  backFinished_ = false;
}

bool SkinnedMeshSource::PublishJobVertices() {
  // Without a job record this returns false and creates none.
  return matrixJob_.job && matrixJob_.job->TakeInto(sourceVertices);
}

MatrixTransformJob& SkinnedMeshSource::MatrixJob() {
  if (!matrixJob_.job) matrixJob_.job = std::make_shared<MatrixTransformJob>();
  return *matrixJob_.job;
}

// Takes the binding and vertexStep only; bones, weights and matrices are gathered again by
// Initialize.
SkinnedMeshSource SkinnedMeshSource::Clone() const {
  SkinnedMeshSource c;
  CopyBindingTo(c);
  c.vertexStep = vertexStep;
  return c;
}

}  // namespace trackway
