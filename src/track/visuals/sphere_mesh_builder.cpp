/*
 * Generates the sphere in local arrays and hands them to the target's mesh at the end. Build
 * starts from a fixed table of corners and faces, then replaces the face list once per subdivision
 * while the vertex list only grows. GetEdgeMidpoint adds those vertices and shares them between
 * neighbouring faces through the cache.
 */
#include "track/visuals/sphere_mesh_builder.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/render/mesh.h"
#include "platform/render/renderer.h"

namespace trackway {

namespace {
constexpr float t = SphereMeshBuilder::kGoldenRatio;
// The twelve corners are equally far from the centre, about 1.902 (the root of 1 + t * t), so
// normalizing them in Build keeps the icosahedron regular.
const Vector3 kCorners[12] = {{-1, t, 0},  {1, t, 0},  {-1, -t, 0}, {1, -t, 0}, {0, -1, t},  {0, 1, t},
                              {0, -1, -t}, {0, 1, -t}, {t, 0, -1},  {t, 0, 1},  {-t, 0, -1}, {-t, 0, 1}};
const SphereMeshBuilder::TriangleIndices kFaces[20] = {
    {0, 11, 5},  {0, 5, 1},  {0, 1, 7},  {0, 7, 10}, {0, 10, 11}, {1, 5, 9}, {5, 11, 4},
    {11, 10, 2}, {10, 7, 6}, {7, 1, 8},  {3, 9, 4},  {3, 4, 2},   {3, 2, 6}, {3, 6, 8},
    {3, 8, 9},   {4, 9, 5},  {2, 4, 11}, {6, 2, 10}, {8, 6, 7},   {9, 8, 1}};
}  // namespace

int SphereMeshBuilder::GetEdgeMidpoint(int a, int b, std::vector<Vector3>& vertices, MidpointCache& cache,
                                       float radius) {
  // The smaller index fills the upper 32 bits and the larger the lower, so edges 3-7 and 7-3 share
  // one key. Indices are non-negative ints, so the two halves can't overlap.
  const std::int64_t key = (static_cast<std::int64_t>(std::min(a, b)) << 32) + std::max(a, b);
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  const Vector3 mid = (vertices[static_cast<size_t>(a)] + vertices[static_cast<size_t>(b)]) * 0.5f;
  const int index = static_cast<int>(vertices.size());
  // The straight midpoint of an edge lies inside the sphere, so it is pushed out to the radius.
  // The index was taken before this push and is therefore the new vertex's own.
  vertices.push_back(mid.normalized() * radius);
  cache.emplace(key, index);
  return index;
}

void SphereMeshBuilder::Build(GameObject* target, int subdivisions, bool rendererEnabled, float radius) {
  if (!target) return;
  // At the upper limit of 7 the sphere has 20 * 4^7 = 327680 triangles and 163842 vertices.
  subdivisions = std::clamp(subdivisions, 0, kMaxSubdivisions);
  auto* renderer = target->GetComponent<MeshRenderer>();
  if (!renderer) renderer = target->AddComponent<MeshRenderer>();
  renderer->setEnabled(rendererEnabled);
  auto* filter = target->GetComponent<MeshFilter>();
  if (!filter) filter = target->AddComponent<MeshFilter>();
  Mesh* mesh = filter->mesh();
  if (!mesh) {
    mesh = Engine::Current().KeepAsset(std::make_unique<Mesh>());
    filter->setMesh(mesh);
  }
  // The mesh may hold an earlier sphere, so it is emptied before vertex and index lists of other
  // sizes are set.
  mesh->Clear();

  std::vector<Vector3> vertices;
  for (const Vector3& c : kCorners) vertices.push_back(c.normalized() * radius);
  std::vector<TriangleIndices> faces(std::begin(kFaces), std::end(kFaces));
  // One cache serves all the subdivisions, since vertices are never moved or removed and a stored
  // index stays valid.
  MidpointCache cache;
  for (int s = 0; s < subdivisions; ++s) {
    std::vector<TriangleIndices> next;
    next.reserve(faces.size() * 4);
    for (const TriangleIndices& f : faces) {
      const int a = GetEdgeMidpoint(f.First, f.Second, vertices, cache, radius);
      const int b = GetEdgeMidpoint(f.Second, f.Third, vertices, cache, radius);
      const int c = GetEdgeMidpoint(f.Third, f.First, vertices, cache, radius);
      // Three corner triangles and the middle one replace the face. Each lists its points in the
      // same turning order as the parent, so the facing is kept.
      next.push_back({f.First, a, c});
      next.push_back({f.Second, b, a});
      next.push_back({f.Third, c, b});
      next.push_back({a, b, c});
    }
    faces = std::move(next);
  }
  std::vector<int> triangles;
  triangles.reserve(faces.size() * 3);
  for (const TriangleIndices& f : faces) triangles.insert(triangles.end(), {f.First, f.Second, f.Third});
  std::vector<Vector3> normals;
  normals.reserve(vertices.size());
  // The sphere is centred on the origin, so for a positive radius a vertex's direction is also its
  // outward normal.
  for (const Vector3& v : vertices) normals.push_back(v.normalized());
  // The count is taken before the vertices are moved away, as the index format and the UV list
  // still need it.
  const size_t count = vertices.size();
  // The wider format is set before the triangles, whose indices may be too large for 16 bits: 7
  // subdivisions need indices up to 163841.
  if (count > Mesh::kMaxUInt16Vertices) mesh->setIndexFormat(IndexFormat::UInt32);
  mesh->setVertices(std::move(vertices));
  mesh->setTriangles(std::move(triangles));
  mesh->setUv(std::vector<Vector2>(count, Vector2::zero()));
  mesh->setNormals(std::move(normals));
  mesh->RecalculateBounds();
}

}  // namespace trackway
