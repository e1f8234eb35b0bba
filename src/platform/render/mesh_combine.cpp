/*
 * Builds the joined lists in locals and writes them to target last. One pass filters the instances
 * into parts, a second decides whether normals and uvs survive, and a third appends transformed
 * vertices and shifted indices. Because nothing is read from the instances' meshes after
 * target.Clear(), target may itself be one of them.
 */
#include "platform/render/mesh_combine.h"

#include "platform/core/debug.h"
#include "platform/render/mesh.h"

namespace trackway {

void CombineMeshes(Mesh& target, const std::vector<CombineInstance>& instances, bool mergeSubMeshes) {
  struct Part {
    const Mesh* mesh;
    std::vector<int> triangles;
    const Matrix4x4* matrix;
  };
  std::vector<Part> parts;
  for (const CombineInstance& ci : instances) {
    const Mesh* m = ci.mesh.get();
    if (!m) {
      Debug::LogError("CombineMeshes: an instance has no mesh; skipped");
      continue;
    }
    if (ci.subMeshIndex < 0 || ci.subMeshIndex >= m->subMeshCount()) {
      Debug::LogError("CombineMeshes: mesh {} has no submesh {}; skipped", m->name(), ci.subMeshIndex);
      continue;
    }
    parts.push_back({m, m->GetTriangles(ci.subMeshIndex), &ci.transform});
  }
  bool normals = !parts.empty();
  bool uv = !parts.empty();
  size_t vertexCount = 0;
  for (const Part& p : parts) {
    normals = normals && !p.mesh->normals().empty();
    uv = uv && !p.mesh->uv().empty();
    vertexCount += p.mesh->vertices().size();
  }
  std::vector<Vector3> vertices;
  std::vector<Vector3> outNormals;
  std::vector<Vector2> outUv;
  vertices.reserve(vertexCount);
  std::vector<std::vector<int>> submeshes;
  for (const Part& p : parts) {
    // All vertices of the part's mesh are appended, whichever submesh is used, so one constant
    // shift keeps the indices right: after a part with 4 vertices, index 2 becomes 6.
    const int base = static_cast<int>(vertices.size());
    for (const Vector3& v : p.mesh->vertices()) vertices.push_back(p.matrix->MultiplyPoint3x4(v));
    if (normals)
      for (const Vector3& n : p.mesh->normals())
        outNormals.push_back(p.matrix->MultiplyVector(n).normalized());
    if (uv) outUv.insert(outUv.end(), p.mesh->uv().begin(), p.mesh->uv().end());
    if (submeshes.empty() || !mergeSubMeshes) submeshes.emplace_back();
    for (int index : p.triangles) submeshes.back().push_back(base + index);
  }
  target.Clear();
  // Clear keeps target's index format, so a 16-bit target must be widened before SetTriangles
  // checks the indices. Vertices go in ahead of triangles, normals and uvs, which are checked
  // against their count.
  if (vertices.size() > Mesh::kMaxUInt16Vertices) target.setIndexFormat(IndexFormat::UInt32);
  target.setVertices(std::move(vertices));
  target.setSubMeshCount(static_cast<int>(std::max<size_t>(submeshes.size(), 1)));
  for (size_t i = 0; i < submeshes.size(); ++i)
    target.SetTriangles(std::move(submeshes[i]), static_cast<int>(i));
  if (normals) target.setNormals(std::move(outNormals));
  if (uv) target.setUv(std::move(outUv));
  target.RecalculateBounds();
}

}  // namespace trackway
