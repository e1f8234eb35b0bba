#pragma once
// A static bounding-volume hierarchy over the triangles of a mesh collider, in the mesh's own space, so that
// a ray or a box query tests only the triangles near it.
#include <string>
#include <vector>

#include "platform/physics/aabb_tree.h"
#include "platform/physics/geometry.h"

namespace trackway::physics_geometry {

class TriangleBvh {
 public:
  // Triangles given as vertex positions; the index of a triangle is its place in the list.
  void Build(std::vector<Triangle> triangles);
  void Clear();
  bool empty() const { return triangles_.empty(); }
  size_t size() const { return triangles_.size(); }
  const Triangle& triangle(int i) const { return triangles_[static_cast<size_t>(i)]; }
  // Bounds of every triangle (zero box when empty).
  const Aabb& bounds() const { return bounds_; }
  // Checks the whole structure: every triangle in exactly one leaf, leaf sizes, child links, every box
  // holding its children's or its triangles', and the bounds. Empty when sound, else what is wrong first.
  // Debug builds check it after every build.
  std::string Validate() const;

  // Calls onTriangle(index, limit) for triangles in boxes the ray meets within the limit; it returns the new
  // limit (the distance of the best hit so far).
  template <class F>
  void RayCast(const RaySegment& ray, F&& onTriangle) const;
  template <class F>
  void Query(const Aabb& box, F&& onTriangle) const;

 private:
  struct Node {
    Aabb box;
    int first = 0;  // leaf: first entry of order_; inner: index of the right child (the left one follows)
    int count = 0;  // leaf: number of triangles; inner: 0
  };
  int BuildRange(int begin, int end, std::vector<Vector3>& centroids);

  std::vector<Triangle> triangles_;
  std::vector<int> order_;
  std::vector<Node> nodes_;
  Aabb bounds_;
};

template <class F>
void TriangleBvh::RayCast(const RaySegment& ray, F&& onTriangle) const {
  if (nodes_.empty()) return;
  float limit = ray.maxDistance;
  SmallStack<int> stack;
  stack.push(0);
  while (!stack.empty()) {
    const Node& node = nodes_[static_cast<size_t>(stack.pop())];
    float entry = 0;
    if (!RayHitsAabb(ray, node.box, limit, entry)) continue;
    if (node.count > 0) {
      for (int i = node.first; i < node.first + node.count; ++i)
        limit = onTriangle(order_[static_cast<size_t>(i)], limit);
    } else {
      int self = static_cast<int>(&node - nodes_.data());
      stack.push(node.first);
      stack.push(self + 1);
    }
  }
}

template <class F>
void TriangleBvh::Query(const Aabb& box, F&& onTriangle) const {
  if (nodes_.empty()) return;
  SmallStack<int> stack;
  stack.push(0);
  while (!stack.empty()) {
    int index = stack.pop();
    const Node& node = nodes_[static_cast<size_t>(index)];
    if (!node.box.Overlaps(box)) continue;
    if (node.count > 0) {
      for (int i = node.first; i < node.first + node.count; ++i) onTriangle(order_[static_cast<size_t>(i)]);
    } else {
      stack.push(node.first);
      stack.push(index + 1);
    }
  }
}

}  // namespace trackway::physics_geometry
