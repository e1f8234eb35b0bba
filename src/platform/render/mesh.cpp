/*
 * Holds a mesh's data and checks what comes in: index lists go through ValidTriangles, and
 * per-vertex lists must match the vertex count. submeshes_ is the source for triangles, and
 * triangles_ is a joined copy that JoinSubmeshes rebuilds after an edit. Vertices have to be set
 * first, because the other checks compare with their current count. Successful setters raise
 * version_, so a reader can tell that the data changed.
 */
#include "platform/render/mesh.h"

#include <algorithm>

#include "platform/core/debug.h"

namespace trackway {

bool Mesh::ValidTriangles(const std::vector<int>& triangles, size_t vertexCount, IndexFormat format,
                          std::string& why) {
  // Capping the count lets one comparison serve both formats: with 70000 vertices under 16-bit
  // indices the limit becomes 65536, so index 65535 passes and 65536 fails.
  if (format == IndexFormat::UInt16) vertexCount = std::min(vertexCount, Mesh::kMaxUInt16Vertices);
  if (triangles.size() % 3 != 0) {
    why = fmt::format("{} indices is not a whole number of triangles", triangles.size());
    return false;
  }
  for (size_t i = 0; i < triangles.size(); ++i)
    if (triangles[i] < 0 || static_cast<size_t>(triangles[i]) >= vertexCount) {
      why = fmt::format("index {} names vertex {} of {}{}", i, triangles[i], vertexCount,
                        format == IndexFormat::UInt16 ? " (16-bit indices)" : "");
      return false;
    }
  return true;
}

// Members are listed by hand, so a new data member must be added here too or copies get its
// default. version_ is left out and starts at 0 in the copy.
Mesh::Mesh(const Mesh& source)
    : Object(),
      vertices_(source.vertices_),
      normals_(source.normals_),
      uv_(source.uv_),
      uv2_(source.uv2_),
      tangents_(source.tangents_),
      colors32_(source.colors32_),
      boneWeights_(source.boneWeights_),
      bindposes_(source.bindposes_),
      submeshes_(source.submeshes_),
      triangles_(source.triangles_),
      bounds_(source.bounds_),
      indexFormat_(source.indexFormat_) {
  setName(source.name());
}

void Mesh::setVertices(std::vector<Vector3> vertices) {
  vertices_ = std::move(vertices);
  std::string why;
  bool dropped = false;
  // A submesh with one bad index loses all its triangles: with four new vertices, {0, 1, 2, 2, 3,
  // 4} is emptied because of index 4. why ends up with the reason of the last submesh that failed.
  for (std::vector<int>& sub : submeshes_)
    if (!ValidTriangles(sub, vertices_.size(), indexFormat_, why)) {
      sub.clear();
      dropped = true;
    }
  if (dropped) {
    Debug::LogError(
        "Mesh {}: the new vertices leave triangles without vertices ({}); those triangles are cleared",
        name(), why);
    JoinSubmeshes();
  }
  // Compares with the new count, so it runs after vertices_ is replaced. A list of equal length
  // stays, so normals of the old shape survive until they are set or recalculated.
  auto fit = [&](auto& attribute) {
    if (attribute.size() != vertices_.size()) attribute.clear();
  };
  fit(normals_);
  fit(uv_);
  fit(uv2_);
  fit(tangents_);
  fit(colors32_);
  fit(boneWeights_);
  RecalculateBounds();
  ++version_;
}

// An empty list skips the length check and so clears the slot. On refusal neither the slot nor
// version_ changes.
template <class T>
bool Mesh::SetAttribute(std::vector<T>& slot, std::vector<T> values, const char* what) {
  if (!values.empty() && values.size() != vertices_.size()) {
    Debug::LogError("Mesh {}: {} {} for {} vertices refused", name(), values.size(), what, vertices_.size());
    return false;
  }
  slot = std::move(values);
  ++version_;
  return true;
}

bool Mesh::setNormals(std::vector<Vector3> normals) {
  return SetAttribute(normals_, std::move(normals), "normals");
}
bool Mesh::setUv(std::vector<Vector2> uv) { return SetAttribute(uv_, std::move(uv), "uv"); }
bool Mesh::setUv2(std::vector<Vector2> uv2) { return SetAttribute(uv2_, std::move(uv2), "uv2"); }
bool Mesh::setTangents(std::vector<Vector4> tangents) {
  return SetAttribute(tangents_, std::move(tangents), "tangents");
}
bool Mesh::setColors32(std::vector<Color32> colors) {
  return SetAttribute(colors32_, std::move(colors), "colours");
}
bool Mesh::setBoneWeights(std::vector<BoneWeight> weights) {
  return SetAttribute(boneWeights_, std::move(weights), "bone weights");
}

void Mesh::setBindposes(std::vector<Matrix4x4> bindposes) {
  bindposes_ = std::move(bindposes);
  ++version_;
}

bool Mesh::setTriangles(std::vector<int> triangles) {
  std::string why;
  if (!ValidTriangles(triangles, vertices_.size(), indexFormat_, why)) {
    Debug::LogError("Mesh {}: triangles refused: {}", name(), why);
    return false;
  }
  submeshes_.assign(1, std::move(triangles));
  JoinSubmeshes();
  ++version_;
  return true;
}

bool Mesh::setIndexFormat(IndexFormat format) {
  // Only narrowing needs a check. It looks at the indices rather than the vertex count, so a mesh
  // of 70000 vertices may be 16-bit if no index exceeds 65535.
  if (format == IndexFormat::UInt16) {
    std::string why;
    for (const std::vector<int>& sub : submeshes_)
      if (!ValidTriangles(sub, vertices_.size(), format, why)) {
        Debug::LogError("Mesh {}: 16-bit indices refused: {}", name(), why);
        return false;
      }
  }
  indexFormat_ = format;
  ++version_;
  return true;
}

void Mesh::setSubMeshCount(int count) {
  submeshes_.resize(static_cast<size_t>(std::max(count, 0)));
  JoinSubmeshes();
  ++version_;
}

std::vector<int> Mesh::GetTriangles(int submesh) const {
  if (submesh < 0 || submesh >= subMeshCount()) {
    Debug::LogError("Mesh {}: no submesh {} of {}", name(), submesh, subMeshCount());
    return {};
  }
  return submeshes_[static_cast<size_t>(submesh)];
}

bool Mesh::SetTriangles(std::vector<int> triangles, int submesh) {
  if (submesh < 0 || submesh >= subMeshCount()) {
    Debug::LogError("Mesh {}: triangles refused: no submesh {} of {}", name(), submesh, subMeshCount());
    return false;
  }
  std::string why;
  if (!ValidTriangles(triangles, vertices_.size(), indexFormat_, why)) {
    Debug::LogError("Mesh {}: triangles of submesh {} refused: {}", name(), submesh, why);
    return false;
  }
  submeshes_[static_cast<size_t>(submesh)] = std::move(triangles);
  JoinSubmeshes();
  ++version_;
  return true;
}

// Must follow each edit of submeshes_, or triangles() and RecalculateNormals would work on old
// indices. {0, 1, 2} and {2, 3, 0} join to {0, 1, 2, 2, 3, 0}.
void Mesh::JoinSubmeshes() {
  triangles_.clear();
  for (const std::vector<int>& sub : submeshes_) triangles_.insert(triangles_.end(), sub.begin(), sub.end());
}

void Mesh::RecalculateBounds() {
  if (vertices_.empty()) {
    bounds_ = Bounds();
    return;
  }
  // Starting from a real vertex instead of zero keeps the origin out of the box of a mesh that
  // lies away from it.
  Vector3 mn = vertices_.front(), mx = vertices_.front();
  for (const Vector3& v : vertices_) {
    mn = Vector3::Min(mn, v);
    mx = Vector3::Max(mx, v);
  }
  bounds_.SetMinMax(mn, mx);
}

void Mesh::RecalculateNormals() {
  std::vector<Vector3> n(vertices_.size());
  for (size_t i = 0; i + 2 < triangles_.size(); i += 3) {
    auto a = static_cast<size_t>(triangles_[i]), b = static_cast<size_t>(triangles_[i + 1]),
         c = static_cast<size_t>(triangles_[i + 2]);
    // The cross product's length is twice the triangle's area, so adding it unnormalized gives
    // large faces more weight: a right triangle with legs of 1 adds length 1, one with legs of 2
    // adds length 4.
    Vector3 face = Vector3::Cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
    n[a] += face;
    n[b] += face;
    n[c] += face;
  }
  for (Vector3& v : n) v = v.normalized();
  normals_ = std::move(n);
  ++version_;
}

// Goes back to the single empty submesh of a new mesh but keeps the name and the index format;
// version_ goes on rising instead of starting over.
void Mesh::Clear() {
  vertices_.clear();
  normals_.clear();
  uv_.clear();
  uv2_.clear();
  tangents_.clear();
  colors32_.clear();
  boneWeights_.clear();
  bindposes_.clear();
  submeshes_.assign(1, {});
  triangles_.clear();
  bounds_ = Bounds();
  ++version_;
}

// Everything is read into locals and checked against the vertices just read before Clear runs, so
// a ContentError leaves the mesh as it was.
void Mesh::ReadJson(const Json& doc) {
  if (!doc.is_object()) throw ContentError("a mesh must be an object");
  std::vector<Vector3> vertices;
  std::vector<Vector3> normals;
  std::vector<int> triangles;
  Fields f = Fields::Reader(doc, nullptr);
  f("vertices", vertices);
  f("normals", normals);
  f("triangles", triangles);
  std::string why;
  if (!ValidTriangles(triangles, vertices.size(), indexFormat_, why)) throw ContentError("triangles: " + why);
  if (!normals.empty() && normals.size() != vertices.size())
    throw ContentError(fmt::format("{} normals for {} vertices", normals.size(), vertices.size()));
  Clear();
  vertices_ = std::move(vertices);
  normals_ = std::move(normals);
  submeshes_.assign(1, std::move(triangles));
  JoinSubmeshes();
  RecalculateBounds();
  ++version_;
}

}  // namespace trackway
