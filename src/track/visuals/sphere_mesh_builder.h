#pragma once
// Builds an icosphere into an object's mesh: the twelve corners of an icosahedron on a sphere of the radius,
// its twenty faces split into four per subdivision (each edge's midpoint made once and shared by the two
// faces of that edge). The subdivisions are clamped to 0..kMaxSubdivisions, since each one multiplies the
// triangles by four.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/math/vector3.h"

namespace trackway {

class GameObject;

class SphereMeshBuilder {
 public:
  static constexpr int kMaxSubdivisions = 7;
  static constexpr float kGoldenRatio = 1.618034f;

  struct TriangleIndices {
    int First = 0;
    int Second = 0;
    int Third = 0;
  };
  using MidpointCache = std::unordered_map<std::int64_t, int>;

  // The object's mesh renderer (added when missing) is enabled as asked; its mesh filter (added when
  // missing) gets the sphere, in a new mesh when it has none. A null object does nothing.
  static void Build(GameObject* target, int subdivisions, bool rendererEnabled, float radius);
  // The index of the vertex halfway along edge a-b on the sphere, made (and cached) on first use.
  static int GetEdgeMidpoint(int a, int b, std::vector<Vector3>& vertices, MidpointCache& cache,
                             float radius);
};

}  // namespace trackway
