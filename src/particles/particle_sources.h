#pragma once
// Making and reading a system's sources: mesh and skinned-mesh sources set up from an object, the vertices
// and normals they give, the skinning job of a skinned source, and a system's paint and projection sources.
#include <vector>

#include "particles/mesh_source.h"
#include "particles/skinned_mesh_source.h"
#include "platform/math/vector3.h"

namespace trackway {

class PaintSource;
class ParticleSimulator;
class ProjectionSource;
class Transform;

class ParticleSources {
 public:
  // A mesh source set up from the object (logged, and left unset, without a mesh filter).
  static MeshSource CreateMeshSource(Transform* transform);
  static SkinnedMeshSource CreateSkinnedMeshSource(Transform* transform, float vertexStep = 1.0f);
  static std::vector<Vector3> GetMeshVertices(MeshSource& source);
  static void GetWorldVertices(std::vector<Vector3>& result, const MeshSource& source);
  static std::vector<Vector3> GetMeshNormals(const MeshSource& source);
  // Queues a job that skins a fresh copy of the mesh's vertices with the bones as they are now (without
  // bones: places the renderer's last bake by its matrix); the source takes the finished copy as its vertices
  // at the next call (main thread).
  static void SkinVerticesInJob(SkinnedMeshSource& source, bool updateNormals);
  static PaintSource& CreatePaintSource(ParticleSimulator& system);
  static ProjectionSource& CreateProjectionSource(ParticleSimulator& system);
};

}  // namespace trackway
