#pragma once
// A mesh as state: vertex positions, normals and triangle indices (three per triangle), with its bounds.
// Meshes shipped as resources are content/resources/PATH.mesh.json: {"vertices": [[x, y, z], ...],
// "triangles": [0, 1, 2, ...], "normals": [[x, y, z], ...]}.
#include <string>
#include <vector>

#include "platform/core/fields.h"
#include "platform/core/object.h"
#include "platform/math/bounds.h"
#include "platform/math/vector3.h"

namespace trackway {

class Mesh : public Object {
 public:
  static constexpr const char* kTypeName = "Mesh";
  Mesh() = default;
  // A copy of another mesh's data (the engine's instance copies).
  explicit Mesh(const Mesh& source);
  Mesh& operator=(const Mesh&) = delete;

  const std::vector<Vector3>& vertices() const { return vertices_; }
  // New vertices; triangles that name vertices beyond the new count are dropped (with an error logged).
  void setVertices(std::vector<Vector3> vertices);
  const std::vector<Vector3>& normals() const { return normals_; }
  void setNormals(std::vector<Vector3> normals);
  const std::vector<int>& triangles() const { return triangles_; }
  // Refused (error logged, old triangles kept) when the count is not a multiple of three or an index names a
  // vertex that does not exist.
  bool setTriangles(std::vector<int> triangles);
  int vertexCount() const { return static_cast<int>(vertices_.size()); }
  const Bounds& bounds() const { return bounds_; }
  void RecalculateBounds();
  // Area-weighted vertex normals from the triangles.
  void RecalculateNormals();
  void Clear();
  // Grows with every change of the data.
  unsigned version() const { return version_; }

  // Reads the resource form; throws ContentError naming what is wrong.
  void ReadJson(const Json& doc);

 private:
  std::vector<Vector3> vertices_;
  std::vector<Vector3> normals_;
  std::vector<int> triangles_;
  Bounds bounds_;
  unsigned version_ = 0;
};

}  // namespace trackway
