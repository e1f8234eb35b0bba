#pragma once
// Splits every triangle of a mesh into four through the midpoints of its edges; a shared edge gets one
// midpoint. The work lists live in one instance per call, so calls on different threads do not meet.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/math/vector3.h"

namespace trackway {

class Mesh;

class MeshDataUtility {
 public:
  static void Subdivide(Mesh& mesh);

 private:
  // The index of the vertex halfway between a and b, made once per edge.
  int GetMidpoint(int a, int b);
  // Both indices in 64 bits, so no two edges share a key at any vertex count.
  static std::uint64_t EdgeKey(int a, int b) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(b)) << 32) | static_cast<std::uint32_t>(a);
  }
  std::vector<Vector3> vertices_;
  std::vector<Vector3> normals_;
  std::vector<int> triangles_;
  std::unordered_map<std::uint64_t, int> midpoints_;
};

}  // namespace trackway
