#pragma once
// The memory of engine objects (game objects, components, assets) and of their handle slots. Blocks come
// from size classes of 16-byte steps; each class carves them from 64 KiB chunks, in address order while a
// chunk is fresh, so objects made together lie together and a walk over them in creation order goes through
// memory in order. A freed block goes back to its chunk's own free list (no search, no merging of
// neighbours), and a chunk whose last block goes is given back to the system, but for one kept per class so
// that a class that empties and fills again does not ask the system each time. Blocks larger than the
// largest class come from the global allocator.
//
// Any thread may allocate and free (handles are copied and dropped on worker threads); a short lock
// guards the classes.
#include <cstddef>
#include <new>

namespace trackway::object_pool {

// The largest block a size class serves; larger ones go to the global allocator.
inline constexpr size_t kLargestPooled = 512;

void* Allocate(size_t bytes);
// bytes: the size given to Allocate for this block.
void Deallocate(void* block, size_t bytes) noexcept;

struct Usage {
  size_t liveBlocks = 0;  // pooled blocks handed out and not freed
  size_t chunks = 0;      // chunks held, in use or kept empty
};
Usage usage();

// An allocator of the pool, for the control blocks of shared handles (std::allocate_shared).
template <class T>
struct Allocator {
  using value_type = T;
  Allocator() = default;
  template <class U>
  Allocator(const Allocator<U>&) {}
  T* allocate(size_t n) { return static_cast<T*>(Allocate(n * sizeof(T))); }
  void deallocate(T* p, size_t n) noexcept { Deallocate(p, n * sizeof(T)); }
  template <class U>
  bool operator==(const Allocator<U>&) const {
    return true;
  }
};

}  // namespace trackway::object_pool
