#include "platform/physics/triangle_bvh.h"

#include <algorithm>
#include <numeric>

namespace trackway::physics_geometry {

namespace {
constexpr int kLeafSize = 4;
}

void TriangleBvh::Clear() {
  triangles_.clear();
  order_.clear();
  nodes_.clear();
  bounds_ = {};
}

void TriangleBvh::Build(std::vector<Triangle> triangles) {
  Clear();
  triangles_ = std::move(triangles);
  if (triangles_.empty()) return;
  order_.resize(triangles_.size());
  std::iota(order_.begin(), order_.end(), 0);
  std::vector<Vector3> centroids(triangles_.size());
  for (size_t i = 0; i < triangles_.size(); ++i)
    centroids[i] = (triangles_[i].a + triangles_[i].b + triangles_[i].c) / 3.0f;
  nodes_.reserve(triangles_.size() * 2 / kLeafSize + 1);
  BuildRange(0, static_cast<int>(order_.size()), centroids);
  bounds_ = nodes_.front().box;
}

int TriangleBvh::BuildRange(int begin, int end, std::vector<Vector3>& centroids) {
  int self = static_cast<int>(nodes_.size());
  nodes_.emplace_back();
  Aabb box = BoundsOf(triangles_[static_cast<size_t>(order_[static_cast<size_t>(begin)])]);
  Aabb centroidBox{centroids[static_cast<size_t>(order_[static_cast<size_t>(begin)])],
                   centroids[static_cast<size_t>(order_[static_cast<size_t>(begin)])]};
  for (int i = begin + 1; i < end; ++i) {
    int t = order_[static_cast<size_t>(i)];
    box = Aabb::Union(box, BoundsOf(triangles_[static_cast<size_t>(t)]));
    const Vector3& c = centroids[static_cast<size_t>(t)];
    centroidBox = {Vector3::Min(centroidBox.min, c), Vector3::Max(centroidBox.max, c)};
  }
  nodes_[static_cast<size_t>(self)].box = box;
  if (end - begin <= kLeafSize) {
    nodes_[static_cast<size_t>(self)].first = begin;
    nodes_[static_cast<size_t>(self)].count = end - begin;
    return self;
  }
  Vector3 extent = centroidBox.max - centroidBox.min;
  int axis = extent.x >= extent.y && extent.x >= extent.z ? 0 : (extent.y >= extent.z ? 1 : 2);
  int mid = begin + (end - begin) / 2;
  std::nth_element(order_.begin() + begin, order_.begin() + mid, order_.begin() + end, [&](int a, int b) {
    return centroids[static_cast<size_t>(a)][axis] < centroids[static_cast<size_t>(b)][axis];
  });
  BuildRange(begin, mid, centroids);  // the left child follows its parent
  int right = BuildRange(mid, end, centroids);
  nodes_[static_cast<size_t>(self)].first = right;
  nodes_[static_cast<size_t>(self)].count = 0;
  return self;
}

}  // namespace trackway::physics_geometry
