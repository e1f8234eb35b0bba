#pragma once
// The broad phase: a balanced dynamic tree of fattened bounding boxes. Ray queries visit only the branches
// the ray passes through (nearer child first, pruned by the best hit so far), so their cost grows with the
// log of the number of colliders; a proxy whose box still fits its fattened box is not moved.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/physics/geometry.h"

namespace trackway::physics_geometry {

class AabbTree {
 public:
  static constexpr int kNull = -1;

  // The margin added around every box, so that small moves do not restructure the tree.
  explicit AabbTree(float margin = 0.1f) : margin_(margin) {}

  int CreateProxy(const Aabb& box, void* user);
  void DestroyProxy(int proxy);
  // Returns true when the tree changed (the box left its fattened box).
  bool MoveProxy(int proxy, const Aabb& box);
  void* user(int proxy) const { return nodes_[static_cast<size_t>(proxy)].user; }
  const Aabb& fatBox(int proxy) const { return nodes_[static_cast<size_t>(proxy)].box; }
  int proxyCount() const { return proxyCount_; }
  // Rebuilds the whole tree top-down (median splits) when the proxies inserted or moved since the last
  // rebuild are at least half the tree: incremental insertion of a whole level at once leaves a tree whose
  // boxes overlap much more than a built one. Returns whether it rebuilt.
  bool RebuildIfWorthwhile();
  void Rebuild();
  int height() const { return root_ == kNull ? 0 : nodes_[static_cast<size_t>(root_)].height; }
  // Checks the whole structure: parent and child links, heights, every inner box holding its children's,
  // the count of proxies and the free list. Empty when sound, else what is wrong first. Debug builds also
  // check it after every rebuild, and the links and heights on the path of every insertion and removal.
  std::string Validate() const;

  // Calls onLeaf(user, entryDistance) for each proxy whose box the ray meets within the current limit;
  // onLeaf returns the new limit (the distance of the best hit so far, or the old limit to keep going).
  template <class F>
  void RayCast(const RaySegment& ray, F&& onLeaf) const;
  // Calls onLeaf(user) for each proxy whose fattened box overlaps the box.
  template <class F>
  void Query(const Aabb& box, F&& onLeaf) const;

 private:
  struct Node {
    Aabb box;
    void* user = nullptr;
    int parent = kNull;
    int child1 = kNull;
    int child2 = kNull;
    int height = -1;  // leaf 0, free -1
    bool leaf() const { return child1 == kNull; }
  };

  int Allocate();
  void Free(int node);
  void InsertLeaf(int leaf);
  void RemoveLeaf(int leaf);
  int Balance(int a);
  int BuildRange(std::vector<int>& leaves, size_t begin, size_t end);
  Node& N(int i) { return nodes_[static_cast<size_t>(i)]; }
  const Node& N(int i) const { return nodes_[static_cast<size_t>(i)]; }

  std::vector<Node> nodes_;
  int root_ = kNull;
  int freeList_ = kNull;
  int proxyCount_ = 0;
  int changesSinceRebuild_ = 0;
  // The leaves a rebuild sorts, kept so that a rebuild reuses their memory.
  std::vector<int> rebuildLeaves_;
  // The nodes a check has still to visit, kept so that the check after each rebuild in a debug build
  // reuses their memory.
  mutable std::vector<int> validatePending_;
  float margin_;
};

// A stack that lives in place for the usual tree depths and grows on the heap beyond them.
template <class T>
class SmallStack {
 public:
  void push(const T& v) {
    if (size_ < kInline)
      inline_[size_] = v;
    else
      heap_.push_back(v);
    ++size_;
  }
  T pop() {
    --size_;
    if (size_ < kInline) return inline_[size_];
    T v = heap_.back();
    heap_.pop_back();
    return v;
  }
  bool empty() const { return size_ == 0; }

 private:
  static constexpr size_t kInline = 96;
  T inline_[kInline];
  std::vector<T> heap_;
  size_t size_ = 0;
};

template <class F>
void AabbTree::RayCast(const RaySegment& ray, F&& onLeaf) const {
  if (root_ == kNull) return;
  float limit = ray.maxDistance;
  struct Entry {
    int node;
    float entry;
  };
  SmallStack<Entry> stack;
  float entry = 0;
  if (!RayHitsAabb(ray, N(root_).box, limit, entry)) return;
  stack.push({root_, entry});
  while (!stack.empty()) {
    Entry e = stack.pop();
    if (e.entry > limit) continue;
    const Node& node = N(e.node);
    if (node.leaf()) {
      limit = onLeaf(node.user, e.entry);
      continue;
    }
    float t1 = 0, t2 = 0;
    bool h1 = RayHitsAabb(ray, N(node.child1).box, limit, t1);
    bool h2 = RayHitsAabb(ray, N(node.child2).box, limit, t2);
    // The nearer child is pushed last so that it is visited first.
    if (h1 && h2) {
      if (t1 <= t2) {
        stack.push({node.child2, t2});
        stack.push({node.child1, t1});
      } else {
        stack.push({node.child1, t1});
        stack.push({node.child2, t2});
      }
    } else if (h1) {
      stack.push({node.child1, t1});
    } else if (h2) {
      stack.push({node.child2, t2});
    }
  }
}

template <class F>
void AabbTree::Query(const Aabb& box, F&& onLeaf) const {
  if (root_ == kNull) return;
  SmallStack<int> stack;
  stack.push(root_);
  while (!stack.empty()) {
    const Node& node = N(stack.pop());
    if (!node.box.Overlaps(box)) continue;
    if (node.leaf()) {
      onLeaf(node.user);
    } else {
      stack.push(node.child1);
      stack.push(node.child2);
    }
  }
}

}  // namespace trackway::physics_geometry
