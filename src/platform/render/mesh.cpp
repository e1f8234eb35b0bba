#include "platform/render/mesh.h"

#include "platform/core/debug.h"

namespace trackway {

namespace {
bool ValidTriangles(const std::vector<int>& triangles, size_t vertexCount, std::string& why) {
  if (triangles.size() % 3 != 0) {
    why = fmt::format("{} indices is not a whole number of triangles", triangles.size());
    return false;
  }
  for (size_t i = 0; i < triangles.size(); ++i)
    if (triangles[i] < 0 || static_cast<size_t>(triangles[i]) >= vertexCount) {
      why = fmt::format("index {} names vertex {} of {}", i, triangles[i], vertexCount);
      return false;
    }
  return true;
}
}  // namespace

Mesh::Mesh(const Mesh& source)
    : Object(),
      vertices_(source.vertices_),
      normals_(source.normals_),
      triangles_(source.triangles_),
      bounds_(source.bounds_) {
  setName(source.name());
}

void Mesh::setVertices(std::vector<Vector3> vertices) {
  vertices_ = std::move(vertices);
  std::string why;
  if (!ValidTriangles(triangles_, vertices_.size(), why)) {
    Debug::LogError(
        "Mesh {}: the new vertices leave triangles without vertices ({}); the triangles are cleared", name(),
        why);
    triangles_.clear();
  }
  RecalculateBounds();
  ++version_;
}

void Mesh::setNormals(std::vector<Vector3> normals) {
  normals_ = std::move(normals);
  ++version_;
}

bool Mesh::setTriangles(std::vector<int> triangles) {
  std::string why;
  if (!ValidTriangles(triangles, vertices_.size(), why)) {
    Debug::LogError("Mesh {}: triangles refused: {}", name(), why);
    return false;
  }
  triangles_ = std::move(triangles);
  ++version_;
  return true;
}

void Mesh::RecalculateBounds() {
  if (vertices_.empty()) {
    bounds_ = Bounds();
    return;
  }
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
    Vector3 face = Vector3::Cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
    n[a] += face;
    n[b] += face;
    n[c] += face;
  }
  for (Vector3& v : n) v = v.normalized();
  normals_ = std::move(n);
  ++version_;
}

void Mesh::Clear() {
  vertices_.clear();
  normals_.clear();
  triangles_.clear();
  bounds_ = Bounds();
  ++version_;
}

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
  if (!ValidTriangles(triangles, vertices.size(), why)) throw ContentError("triangles: " + why);
  if (!normals.empty() && normals.size() != vertices.size())
    throw ContentError(fmt::format("{} normals for {} vertices", normals.size(), vertices.size()));
  vertices_ = std::move(vertices);
  normals_ = std::move(normals);
  triangles_ = std::move(triangles);
  RecalculateBounds();
  ++version_;
}

}  // namespace trackway
