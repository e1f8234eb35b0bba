/*
 * Turns a list of triangles into a binary tree of boxes held in flat arrays. The triangles keep
 * their places; only order_, a list of their indices, is rearranged, and each leaf names a run of
 * it. BuildRange appends a node before its children, so a left child sits right after its parent
 * and only the right child's index is stored. Validate walks the finished arrays from the root and
 * checks that layout, which the traversals in the header rely on.
 */
#include "platform/physics/triangle_bvh.h"

#include <fmt/format.h>

#include <algorithm>
#include <cassert>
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
  // The size is an estimate, not a bound: ten triangles reserve 10 * 2 / 4 + 1 = 6 nodes, yet
  // halving to 5 and 5, then 2, 3, 2 and 3, makes 7. nodes_ may therefore reallocate during the
  // build.
  nodes_.reserve(triangles_.size() * 2 / kLeafSize + 1);
  BuildRange(0, static_cast<int>(order_.size()), centroids);
  bounds_ = nodes_.front().box;
  assert(Validate().empty());
}

int TriangleBvh::BuildRange(int begin, int end, std::vector<Vector3>& centroids) {
  // Kept as an index, because the recursive calls below grow nodes_ and could leave a reference to
  // this node dangling.
  int self = static_cast<int>(nodes_.size());
  nodes_.emplace_back();
  // Reads the first entry, so the range must not be empty; Build returns early for an empty list
  // and the split never makes an empty half.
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
  // Splitting by count rather than by position leaves both halves non-empty even when the
  // centroids coincide: five entries split into 2 and 3. nth_element only partitions around mid,
  // which is enough since order within a half does not matter.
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

std::string TriangleBvh::Validate() const {
  if (triangles_.empty()) return nodes_.empty() && order_.empty() ? "" : "nodes without triangles";
  if (nodes_.empty()) return "triangles without nodes";
  if (order_.size() != triangles_.size())
    return fmt::format("{} entries for {} triangles", order_.size(), triangles_.size());
  const int size = static_cast<int>(nodes_.size());
  std::vector<int> seen(triangles_.size(), 0);
  int reached = 0;
  std::vector<int> pending{0};
  while (!pending.empty()) {
    const int i = pending.back();
    pending.pop_back();
    // A child shared by two parents is counted again on each visit, so this limit ends the walk
    // even when the links are broken.
    if (++reached > size) return "a cycle among the nodes";
    const Node& n = nodes_[static_cast<size_t>(i)];
    if (n.count > 0) {
      if (n.count > kLeafSize) return fmt::format("leaf {} holds {} triangles", i, n.count);
      if (n.first < 0 || n.first + n.count > static_cast<int>(order_.size()))
        return fmt::format("leaf {} names entries {}..{} outside the list", i, n.first, n.first + n.count);
      for (int k = n.first; k < n.first + n.count; ++k) {
        const int t = order_[static_cast<size_t>(k)];
        if (t < 0 || t >= static_cast<int>(triangles_.size()))
          return fmt::format("leaf {} names triangle {}", i, t);
        if (!n.box.Encloses(BoundsOf(triangles_[static_cast<size_t>(t)])))
          return fmt::format("the box of leaf {} does not hold triangle {}", i, t);
        ++seen[static_cast<size_t>(t)];
      }
      continue;
    }
    if (n.count < 0) return fmt::format("node {} has count {}", i, n.count);
    // An inner node: the left child follows it, the right one comes later.
    for (int c : {i + 1, n.first}) {
      if (c <= i || c >= size) return fmt::format("node {} has child {} outside the nodes after it", i, c);
      if (!n.box.Encloses(nodes_[static_cast<size_t>(c)].box))
        return fmt::format("the box of node {} does not hold child {}", i, c);
      pending.push_back(c);
    }
  }
  if (reached != size) return fmt::format("{} of {} nodes reachable", reached, size);
  for (size_t t = 0; t < seen.size(); ++t)
    if (seen[t] != 1) return fmt::format("triangle {} is in {} leaves", t, seen[t]);
  if (!(bounds_.Encloses(nodes_.front().box) && nodes_.front().box.Encloses(bounds_)))
    return "the bounds differ from the root's box";
  return {};
}

}  // namespace trackway::physics_geometry
