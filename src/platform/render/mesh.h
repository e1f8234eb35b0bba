#pragma once
// A mesh as state: vertex positions and per-vertex attributes (normals, two uv sets, tangents, colours,
// bone weights), triangle indices (three per triangle) split into submeshes, bind poses, and its bounds.
// Every per-vertex attribute is either empty or holds one entry per vertex. Meshes shipped as resources are
// content/resources/PATH.mesh.json: {"vertices": [[x, y, z], ...], "triangles": [0, 1, 2, ...], "normals":
// [[x, y, z], ...]}.
#include <string>
#include <vector>

#include "platform/core/fields.h"
#include "platform/core/object.h"
#include "platform/math/bounds.h"
#include "platform/math/color.h"
#include "platform/math/matrix4x4.h"
#include "platform/math/vector2.h"
#include "platform/math/vector3.h"
#include "platform/math/vector4.h"
#include "platform/render/bone_weight.h"

namespace trackway {

// The width of a mesh's triangle indices: 16-bit indices name at most Mesh::kMaxUInt16Vertices vertices.
enum class IndexFormat { UInt16 = 0, UInt32 = 1 };

class Mesh : public Object {
 public:
  static constexpr const char* kTypeName = "Mesh";
  static constexpr size_t kMaxUInt16Vertices = 65536;
  Mesh() = default;
  // A copy of another mesh's data (the engine's instance copies).
  explicit Mesh(const Mesh& source);
  Mesh& operator=(const Mesh&) = delete;

  const std::vector<Vector3>& vertices() const { return vertices_; }
  // New vertices; triangles that name vertices beyond the new count are dropped (with an error logged), and
  // per-vertex attributes of another length are cleared.
  void setVertices(std::vector<Vector3> vertices);

  // Per-vertex attributes. A setter refuses (error logged, old data kept, false returned) a non-empty list
  // whose length is not the vertex count; an empty list clears the attribute.
  const std::vector<Vector3>& normals() const { return normals_; }
  bool setNormals(std::vector<Vector3> normals);
  const std::vector<Vector2>& uv() const { return uv_; }
  bool setUv(std::vector<Vector2> uv);
  const std::vector<Vector2>& uv2() const { return uv2_; }
  bool setUv2(std::vector<Vector2> uv2);
  const std::vector<Vector4>& tangents() const { return tangents_; }
  bool setTangents(std::vector<Vector4> tangents);
  const std::vector<Color32>& colors32() const { return colors32_; }
  bool setColors32(std::vector<Color32> colors);
  const std::vector<BoneWeight>& boneWeights() const { return boneWeights_; }
  bool setBoneWeights(std::vector<BoneWeight> weights);
  // The bind pose of each bone (the inverse of its transform at binding time); any length.
  const std::vector<Matrix4x4>& bindposes() const { return bindposes_; }
  void setBindposes(std::vector<Matrix4x4> bindposes);

  // The triangles of every submesh together, submesh 0 first.
  const std::vector<int>& triangles() const { return triangles_; }
  // Makes the mesh one submesh with these triangles. Refused (error logged, old triangles kept) when the
  // count is not a multiple of three or an index names a vertex that does not exist.
  bool setTriangles(std::vector<int> triangles);
  int subMeshCount() const { return static_cast<int>(submeshes_.size()); }
  // Adds empty submeshes or drops the last ones; a negative count is taken as 0.
  void setSubMeshCount(int count);
  // The triangles of one submesh; empty (with an error logged) for a submesh that does not exist.
  std::vector<int> GetTriangles(int submesh) const;
  // Sets one submesh's triangles under the same checks as setTriangles; refused for a submesh that does not
  // exist.
  bool SetTriangles(std::vector<int> triangles, int submesh);
  // Whether the indices are whole triangles naming vertices below the count (under 16-bit indices, below
  // kMaxUInt16Vertices too); `why` says what is wrong when not.
  static bool ValidTriangles(const std::vector<int>& triangles, size_t vertexCount, IndexFormat format,
                             std::string& why);
  // 32-bit by default; under 16-bit indices, triangles naming a vertex past a 16-bit index are refused, and
  // switching to 16-bit while triangles need 32 is refused (error logged).
  IndexFormat indexFormat() const { return indexFormat_; }
  bool setIndexFormat(IndexFormat format);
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
  std::vector<Vector2> uv_;
  std::vector<Vector2> uv2_;
  std::vector<Vector4> tangents_;
  std::vector<Color32> colors32_;
  std::vector<BoneWeight> boneWeights_;
  std::vector<Matrix4x4> bindposes_;
  std::vector<std::vector<int>> submeshes_{std::vector<int>{}};  // a new mesh has one, empty
  std::vector<int> triangles_;                                   // the submeshes joined

  template <class T>
  bool SetAttribute(std::vector<T>& slot, std::vector<T> values, const char* what);
  void JoinSubmeshes();
  Bounds bounds_;
  unsigned version_ = 0;
  IndexFormat indexFormat_ = IndexFormat::UInt32;
};

}  // namespace trackway
