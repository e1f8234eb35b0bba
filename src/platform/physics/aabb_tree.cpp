/*
 * Keeps the boxes in a binary tree whose leaves are the proxies and whose inner nodes bound their
 * two children. Nodes live in one vector and refer to each other by index, with unused slots
 * chained for reuse. Inserting or removing a leaf changes the links locally, then walks to the
 * root rebalancing and refitting. A rebuild discards the inner nodes and builds new ones over the
 * same leaves, so proxy ids stay valid.
 */
#include "platform/physics/aabb_tree.h"

#include <fmt/format.h>

#include <algorithm>
#include <cassert>
#include <utility>

namespace trackway::physics_geometry {

int AabbTree::Allocate() {
  if (freeList_ == kNull) {
    // Growing the vector may move the nodes, so a Node reference must not be held across a call to
    // Allocate; callers keep indices.
    nodes_.emplace_back();
    freeList_ = static_cast<int>(nodes_.size()) - 1;
    N(freeList_).parent = kNull;  // the free list runs through parent
  }
  int id = freeList_;
  freeList_ = N(id).parent;
  N(id) = Node{};
  N(id).height = 0;
  return id;
}

void AabbTree::Free(int node) {
  N(node) = Node{};
  N(node).parent = freeList_;
  // A free node has no children and so looks like a leaf; the height of -1 is what tells the two
  // apart.
  N(node).height = -1;
  freeList_ = node;
}

int AabbTree::CreateProxy(const Aabb& box, void* user) {
  int id = Allocate();
  N(id).box = box.Fattened(margin_);
  N(id).user = user;
  InsertLeaf(id);
  ++proxyCount_;
  ++changesSinceRebuild_;
  return id;
}

void AabbTree::DestroyProxy(int proxy) {
  // Ids out of range, inner nodes and free slots are ignored, so destroying a proxy twice does
  // nothing unless its slot has been reused in between.
  if (proxy < 0 || proxy >= static_cast<int>(nodes_.size()) || !N(proxy).leaf() || N(proxy).height != 0)
    return;
  RemoveLeaf(proxy);
  Free(proxy);
  --proxyCount_;
}

bool AabbTree::MoveProxy(int proxy, const Aabb& box) {
  // The test is against the fattened box, so a small move costs one comparison. The proxy must be
  // a live leaf, as nothing here checks it.
  if (N(proxy).box.Contains(box)) return false;
  RemoveLeaf(proxy);
  N(proxy).box = box.Fattened(margin_);
  InsertLeaf(proxy);
  ++changesSinceRebuild_;
  return true;
}

bool AabbTree::RebuildIfWorthwhile() {
  // Both conditions must hold: with 40 proxies a rebuild waits for 64 changes, with 200 it waits
  // for 100.
  if (changesSinceRebuild_ < 64 || changesSinceRebuild_ * 2 < proxyCount_) return false;
  Rebuild();
  return true;
}

void AabbTree::Rebuild() {
  changesSinceRebuild_ = 0;
  if (root_ == kNull) return;
  std::vector<int>& leaves = rebuildLeaves_;
  leaves.clear();
  leaves.reserve(static_cast<size_t>(proxyCount_));
  // Leaves stay in their slots while inner nodes go to the free list. A tree of n leaves has n - 1
  // inner nodes, so BuildRange finds enough free slots and the vector does not grow.
  for (int i = 0; i < static_cast<int>(nodes_.size()); ++i) {
    if (N(i).height < 0) continue;
    if (N(i).leaf())
      leaves.push_back(i);
    else
      Free(i);
  }
  root_ = BuildRange(leaves, 0, leaves.size());
  N(root_).parent = kNull;
  assert(Validate().empty());
}

int AabbTree::BuildRange(std::vector<int>& leaves, size_t begin, size_t end) {
  // The range must not be empty. From two leaves upward the split at half the count gives both
  // sides at least one, even when all the centres coincide, so the recursion ends.
  if (end - begin == 1) return leaves[begin];
  Aabb centres{N(leaves[begin]).box.min + N(leaves[begin]).box.max,
               N(leaves[begin]).box.min + N(leaves[begin]).box.max};
  for (size_t i = begin + 1; i < end; ++i) {
    Vector3 c = N(leaves[i]).box.min + N(leaves[i]).box.max;  // twice the centre
    centres = {Vector3::Min(centres.min, c), Vector3::Max(centres.max, c)};
  }
  Vector3 extent = centres.max - centres.min;
  // Split along the axis where the centres spread furthest; on a tie x goes before y and y before
  // z.
  int axis = extent.x >= extent.y && extent.x >= extent.z ? 0 : (extent.y >= extent.z ? 1 : 2);
  size_t mid = begin + (end - begin) / 2;
  // A full sort is not needed: it is enough that no centre left of mid lies beyond one to its
  // right. Five leaves split into two and three.
  std::nth_element(leaves.begin() + static_cast<std::ptrdiff_t>(begin),
                   leaves.begin() + static_cast<std::ptrdiff_t>(mid),
                   leaves.begin() + static_cast<std::ptrdiff_t>(end), [&](int a, int b) {
                     return (N(a).box.min + N(a).box.max)[axis] < (N(b).box.min + N(b).box.max)[axis];
                   });
  int left = BuildRange(leaves, begin, mid);
  int right = BuildRange(leaves, mid, end);
  int parent = Allocate();
  N(parent).child1 = left;
  N(parent).child2 = right;
  N(parent).box = Aabb::Union(N(left).box, N(right).box);
  N(parent).height = 1 + std::max(N(left).height, N(right).height);
  N(left).parent = parent;
  N(right).parent = parent;
  return parent;
}

void AabbTree::InsertLeaf(int leaf) {
  if (root_ == kNull) {
    root_ = leaf;
    N(root_).parent = kNull;
    return;
  }
  // Find the best sibling by the surface-area cost of the insertion.
  const Aabb leafBox = N(leaf).box;
  int index = root_;
  while (!N(index).leaf()) {
    int c1 = N(index).child1, c2 = N(index).child2;
    float area = N(index).box.Perimeter();
    float combinedArea = Aabb::Union(N(index).box, leafBox).Perimeter();
    // Pairing the leaf with this node is weighed against going down. With a perimeter of 10 that
    // grows to 12, stopping costs 24 and descending inherits 4. A leaf child whose union measures
    // 8 then costs 12, and an inner child growing from 6 to 9 costs 7, so the walk takes the inner
    // child.
    float cost = 2.0f * combinedArea;
    float inheritance = 2.0f * (combinedArea - area);
    auto descendCost = [&](int c) {
      float unionArea = Aabb::Union(leafBox, N(c).box).Perimeter();
      return (N(c).leaf() ? unionArea : unionArea - N(c).box.Perimeter()) + inheritance;
    };
    float cost1 = descendCost(c1), cost2 = descendCost(c2);
    if (cost < cost1 && cost < cost2) break;
    index = cost1 < cost2 ? c1 : c2;
  }
  int sibling = index;
  int oldParent = N(sibling).parent;
  // The new inner node takes the sibling's place and holds the sibling and the leaf, so one
  // insertion uses one extra node.
  int newParent = Allocate();
  N(newParent).parent = oldParent;
  N(newParent).box = Aabb::Union(leafBox, N(sibling).box);
  N(newParent).height = N(sibling).height + 1;
  N(newParent).child1 = sibling;
  N(newParent).child2 = leaf;
  N(sibling).parent = newParent;
  N(leaf).parent = newParent;
  if (oldParent != kNull) {
    if (N(oldParent).child1 == sibling)
      N(oldParent).child1 = newParent;
    else
      N(oldParent).child2 = newParent;
  } else {
    root_ = newParent;
  }
  // Refit and rebalance on the way up.
  for (index = N(leaf).parent; index != kNull; index = N(index).parent) {
    // Balance may lift a child into this position, so the walk goes on from the index it returns.
    // It compares the children's heights, which the earlier steps have already brought up to date.
    index = Balance(index);
    int c1 = N(index).child1, c2 = N(index).child2;
    assert(N(c1).parent == index && N(c2).parent == index);
    N(index).height = 1 + std::max(N(c1).height, N(c2).height);
    N(index).box = Aabb::Union(N(c1).box, N(c2).box);
  }
  assert(N(root_).parent == kNull);
}

// Unlinks a leaf by putting its sibling in the place of their parent, which is freed. The leaf's
// own slot stays allocated, so MoveProxy can insert it again under the same id; DestroyProxy frees
// it afterwards.
void AabbTree::RemoveLeaf(int leaf) {
  if (leaf == root_) {
    root_ = kNull;
    return;
  }
  int parent = N(leaf).parent;
  int grandParent = N(parent).parent;
  int sibling = N(parent).child1 == leaf ? N(parent).child2 : N(parent).child1;
  if (grandParent != kNull) {
    if (N(grandParent).child1 == parent)
      N(grandParent).child1 = sibling;
    else
      N(grandParent).child2 = sibling;
    N(sibling).parent = grandParent;
    // Free wipes the node's links, so the grandparent and sibling are read before this.
    Free(parent);
    for (int index = grandParent; index != kNull; index = N(index).parent) {
      index = Balance(index);
      int c1 = N(index).child1, c2 = N(index).child2;
      assert(N(c1).parent == index && N(c2).parent == index);
      N(index).box = Aabb::Union(N(c1).box, N(c2).box);
      N(index).height = 1 + std::max(N(c1).height, N(c2).height);
    }
    assert(N(root_).parent == kNull);
  } else {
    // The parent was the root, so no ancestor is left to refit.
    root_ = sibling;
    N(sibling).parent = kNull;
    Free(parent);
  }
  N(leaf).parent = kNull;
}

// A tree rotation when one side is more than one level deeper; returns the new root of the subtree.
int AabbTree::Balance(int iA) {
  Node& A = N(iA);
  // Below height 2 both children are leaves, or one insertion has just deepened one of them, and
  // no rotation is needed.
  if (A.leaf() || A.height < 2) return iA;
  int iB = A.child1, iC = A.child2;
  int balance = N(iC).height - N(iB).height;
  // Puts the raised child where the old subtree root hung. It finds that place through the raised
  // child's parent link, which must therefore be set first.
  auto relink = [&](int oldChild, int newChild) {
    int p = N(newChild).parent;
    if (p == kNull)
      root_ = newChild;
    else if (N(p).child1 == oldChild)
      N(p).child1 = newChild;
    else
      N(p).child2 = newChild;
  };
  if (balance > 1) {  // rotate C up
    int iF = N(iC).child1, iG = N(iC).child2;
    N(iC).child1 = iA;
    N(iC).parent = N(iA).parent;
    N(iA).parent = iC;
    relink(iA, iC);
    // The taller grandchild stays under C and the shorter one goes to A. With B at 0, F at 1 and G
    // at 0, A comes to 1 and C to 2, where the subtree stood at 3 before.
    if (N(iF).height > N(iG).height) {
      N(iC).child2 = iF;
      N(iA).child2 = iG;
      N(iG).parent = iA;
      // A is refitted before C, because C's box and height are computed from A's.
      N(iA).box = Aabb::Union(N(iB).box, N(iG).box);
      N(iC).box = Aabb::Union(N(iA).box, N(iF).box);
      N(iA).height = 1 + std::max(N(iB).height, N(iG).height);
      N(iC).height = 1 + std::max(N(iA).height, N(iF).height);
    } else {
      N(iC).child2 = iG;
      N(iA).child2 = iF;
      N(iF).parent = iA;
      N(iA).box = Aabb::Union(N(iB).box, N(iF).box);
      N(iC).box = Aabb::Union(N(iA).box, N(iG).box);
      N(iA).height = 1 + std::max(N(iB).height, N(iF).height);
      N(iC).height = 1 + std::max(N(iA).height, N(iG).height);
    }
    return iC;
  }
  if (balance < -1) {  // rotate B up
    int iD = N(iB).child1, iE = N(iB).child2;
    N(iB).child1 = iA;
    N(iB).parent = N(iA).parent;
    N(iA).parent = iB;
    relink(iA, iB);
    // The mirror case: B keeps its taller child, and A takes the shorter one in the slot that B
    // left. With C at 1, D at 2 and E at 1, A comes to 2 and B to 3, down from 4.
    if (N(iD).height > N(iE).height) {
      N(iB).child2 = iD;
      N(iA).child1 = iE;
      N(iE).parent = iA;
      N(iA).box = Aabb::Union(N(iC).box, N(iE).box);
      N(iB).box = Aabb::Union(N(iA).box, N(iD).box);
      N(iA).height = 1 + std::max(N(iC).height, N(iE).height);
      N(iB).height = 1 + std::max(N(iA).height, N(iD).height);
    } else {
      N(iB).child2 = iE;
      N(iA).child1 = iD;
      N(iD).parent = iA;
      N(iA).box = Aabb::Union(N(iC).box, N(iD).box);
      N(iB).box = Aabb::Union(N(iA).box, N(iE).box);
      N(iA).height = 1 + std::max(N(iC).height, N(iD).height);
      N(iB).height = 1 + std::max(N(iA).height, N(iE).height);
    }
    return iB;
  }
  return iA;
}

std::string AabbTree::Validate() const {
  const int size = static_cast<int>(nodes_.size());
  if (root_ == kNull) {
    if (proxyCount_ != 0) return fmt::format("empty tree with {} proxies", proxyCount_);
  } else if (root_ < 0 || root_ >= size) {
    return fmt::format("root {} outside the {} nodes", root_, size);
  } else if (N(root_).parent != kNull) {
    return fmt::format("root {} has parent {}", root_, N(root_).parent);
  }
  int leaves = 0, reached = 0;
  // This scratch list is shared by all calls on one tree, so two threads must not validate the
  // same tree at once, although the method is const.
  std::vector<int>& pending = validatePending_;
  pending.clear();
  if (root_ != kNull) pending.push_back(root_);
  while (!pending.empty()) {
    const int i = pending.back();
    pending.pop_back();
    // More visits than there are nodes means some node was reached twice, and stopping here keeps
    // a looped tree from running forever.
    if (++reached > size) return "a cycle among the nodes";
    const Node& n = N(i);
    if (n.height < 0) return fmt::format("node {} is reachable but free", i);
    if (n.leaf()) {
      if (n.child2 != kNull) return fmt::format("leaf {} has a second child", i);
      if (n.height != 0) return fmt::format("leaf {} has height {}", i, n.height);
      ++leaves;
      continue;
    }
    for (int c : {n.child1, n.child2}) {
      if (c < 0 || c >= size) return fmt::format("node {} has child {} outside the nodes", i, c);
      // Checking the link back to the parent also exposes a child that two different nodes claim.
      if (N(c).parent != i) return fmt::format("child {} of node {} names parent {}", c, i, N(c).parent);
      if (!n.box.Encloses(N(c).box)) return fmt::format("the box of node {} does not hold child {}", i, c);
      pending.push_back(c);
    }
    if (n.height != 1 + std::max(N(n.child1).height, N(n.child2).height))
      return fmt::format("node {} has height {}, its children {} and {}", i, n.height, N(n.child1).height,
                         N(n.child2).height);
  }
  if (leaves != proxyCount_) return fmt::format("{} leaves for {} proxies", leaves, proxyCount_);
  int free = 0;
  for (int i = freeList_; i != kNull; i = N(i).parent) {
    if (i < 0 || i >= size) return fmt::format("free node {} outside the nodes", i);
    if (N(i).height != -1) return fmt::format("free node {} has height {}", i, N(i).height);
    if (++free > size) return "a cycle in the free list";
  }
  // Each slot must be in the tree or on the free list. Five leaves make nine reachable nodes, so a
  // vector of twelve needs three free ones; any other sum means a slot was lost.
  if (reached + free != size) return fmt::format("{} reachable and {} free of {} nodes", reached, free, size);
  return {};
}

}  // namespace trackway::physics_geometry
