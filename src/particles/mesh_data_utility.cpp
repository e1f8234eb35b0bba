/*
 * Every edge gets its midpoint from GetMidpoint, which appends to the copied vertex and normal
 * lists, and each triangle is rewritten as four. The mesh gets the finished lists only at the end.
 */
#include "particles/mesh_data_utility.h"

#include "platform/render/mesh.h"

namespace trackway {

void MeshDataUtility::Subdivide(Mesh& mesh) {
  MeshDataUtility work;
  work.vertices_ = mesh.vertices();
  work.normals_ = mesh.normals();
  // GetMidpoint reads normals by vertex index, so both lists must have equal length.
  if (work.normals_.size() != work.vertices_.size())
    work.normals_.assign(work.vertices_.size(), Vector3::zero());
  const std::vector<int>& t = mesh.triangles();
  work.triangles_.reserve(t.size() * 4);
  for (size_t i = 0; i + 2 < t.size(); i += 3) {
    const int a = t[i], b = t[i + 1], c = t[i + 2];
    const int ab = work.GetMidpoint(a, b), bc = work.GetMidpoint(b, c), ca = work.GetMidpoint(c, a);
    // Three corner triangles, then the middle one, all keeping the winding: a lone triangle 0, 1,
    // 2 gets midpoints 3, 4, 5 and becomes 0 3 5, 1 4 3, 2 5 4, 3 4 5.
    work.triangles_.insert(work.triangles_.end(), {a, ab, ca, b, bc, ab, c, ca, bc, ab, bc, ca});
  }
  mesh.setVertices(std::move(work.vertices_));
  mesh.setNormals(std::move(work.normals_));
  mesh.setTriangles(std::move(work.triangles_));
}

int MeshDataUtility::GetMidpoint(int a, int b) {
  if (auto it = midpoints_.find(EdgeKey(a, b)); it != midpoints_.end()) return it->second;
  if (auto it = midpoints_.find(EdgeKey(b, a)); it != midpoints_.end()) return it->second;
  const int index = static_cast<int>(vertices_.size());
  // Stored reversed because a neighbour with the same winding walks the shared edge from b to a,
  // so its first lookup hits.
  midpoints_.emplace(EdgeKey(b, a), index);
  const Vector3 va = vertices_[static_cast<size_t>(a)], vb = vertices_[static_cast<size_t>(b)];
  const Vector3 na = normals_[static_cast<size_t>(a)], nb = normals_[static_cast<size_t>(b)];
  vertices_.push_back((va + vb) * 0.5f);
  normals_.push_back((na + nb).normalized());
  return index;
}

}  // namespace trackway
