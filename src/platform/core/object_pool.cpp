#include "platform/core/object_pool.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <mutex>

#if defined(__SANITIZE_ADDRESS__)
#define TRACKWAY_POOL_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TRACKWAY_POOL_ASAN 1
#endif
#endif
#ifdef TRACKWAY_POOL_ASAN
#include <sanitizer/asan_interface.h>
#endif

namespace trackway::object_pool {

namespace {

constexpr size_t kChunkBytes = 64 * 1024;  // also the chunks' alignment: a block finds its chunk by masking
constexpr size_t kHeaderBytes = 64;
constexpr size_t kStep = 16;
constexpr size_t kClasses = kLargestPooled / kStep;

// Under AddressSanitizer a block is unreachable from the moment it is freed until it is handed out again, so
// a use after free of a pooled object is reported as it would be for the global allocator.
void Poison([[maybe_unused]] const void* p, [[maybe_unused]] size_t bytes) {
#ifdef TRACKWAY_POOL_ASAN
  ASAN_POISON_MEMORY_REGION(p, bytes);
#endif
}
void Unpoison([[maybe_unused]] const void* p, [[maybe_unused]] size_t bytes) {
#ifdef TRACKWAY_POOL_ASAN
  ASAN_UNPOISON_MEMORY_REGION(p, bytes);
#endif
}
bool FreedAlready([[maybe_unused]] const void* p) {
#ifdef TRACKWAY_POOL_ASAN
  return __asan_address_is_poisoned(p) != 0;
#else
  return false;
#endif
}

struct FreeBlock {
  FreeBlock* next;
};

struct Chunk {
  FreeBlock* free = nullptr;  // blocks given back, the last one freed first
  char* fresh = nullptr;      // the first block never handed out since the chunk was (last) empty
  char* end = nullptr;        // the end of the last whole block
  size_t live = 0;
  Chunk* prev = nullptr;  // among its class's chunks that have room
  Chunk* next = nullptr;
  bool listed = false;
  char* begin() { return reinterpret_cast<char*>(this) + kHeaderBytes; }
};
static_assert(sizeof(Chunk) <= kHeaderBytes);

struct SizeClass {
  Chunk* withRoom = nullptr;   // the chunks with a free or fresh block; the head serves first
  Chunk* keptEmpty = nullptr;  // the one empty chunk kept instead of given back
};

class Pool {
 public:
  void* Allocate(size_t k) {
    const size_t blockBytes = (k + 1) * kStep;
    std::lock_guard guard(mutex_);
    SizeClass& sc = classes_[k];
    Chunk* c = sc.withRoom;
    if (!c) {
      c = NewChunk(blockBytes);
      Link(sc, c);
    }
    void* block;
    if (FreeBlock* b = c->free) {
      Unpoison(b, blockBytes);
      c->free = b->next;
      block = b;
    } else {
      block = c->fresh;
      c->fresh += blockBytes;
      Unpoison(block, blockBytes);
    }
    if (c == sc.keptEmpty) sc.keptEmpty = nullptr;
    ++c->live;
    ++usage_.liveBlocks;
    if (!c->free && c->fresh + blockBytes > c->end) Unlink(sc, c);  // full
    return block;
  }

  void Deallocate(void* block, size_t k) {
    const size_t blockBytes = (k + 1) * kStep;
    auto* c = reinterpret_cast<Chunk*>(reinterpret_cast<uintptr_t>(block) & ~uintptr_t{kChunkBytes - 1});
    std::lock_guard guard(mutex_);
    if (FreedAlready(block)) {
      std::fprintf(stderr, "object pool: block %p freed twice\n", block);
      std::abort();
    }
    SizeClass& sc = classes_[k];
    auto* b = static_cast<FreeBlock*>(block);
    b->next = c->free;
    c->free = b;
    Poison(block, blockBytes);
    --c->live;
    --usage_.liveBlocks;
    if (!c->listed) Link(sc, c);
    if (c->live > 0) return;
    if (sc.keptEmpty && sc.keptEmpty != c) {
      Unlink(sc, c);
      std::free(c);
      --usage_.chunks;
      return;
    }
    // The kept chunk hands its blocks out in address order again.
    c->free = nullptr;
    c->fresh = c->begin();
    sc.keptEmpty = c;
  }

  Usage usage() {
    std::lock_guard guard(mutex_);
    return usage_;
  }

 private:
  Chunk* NewChunk(size_t blockBytes) {
    void* memory = std::aligned_alloc(kChunkBytes, kChunkBytes);
    if (!memory) throw std::bad_alloc();
    auto* c = new (memory) Chunk();
    c->fresh = c->begin();
    c->end = c->begin() + (kChunkBytes - kHeaderBytes) / blockBytes * blockBytes;
    Poison(c->begin(), kChunkBytes - kHeaderBytes);
    ++usage_.chunks;
    return c;
  }
  static void Link(SizeClass& sc, Chunk* c) {
    c->prev = nullptr;
    c->next = sc.withRoom;
    if (sc.withRoom) sc.withRoom->prev = c;
    sc.withRoom = c;
    c->listed = true;
  }
  static void Unlink(SizeClass& sc, Chunk* c) {
    if (c->prev)
      c->prev->next = c->next;
    else
      sc.withRoom = c->next;
    if (c->next) c->next->prev = c->prev;
    c->prev = c->next = nullptr;
    c->listed = false;
  }

  std::mutex mutex_;
  SizeClass classes_[kClasses];
  Usage usage_;
};

// Never destroyed: a handle held by a static may be dropped after every static of this file has gone.
Pool& ThePool() {
  static Pool* pool = new Pool();
  return *pool;
}

size_t ClassOf(size_t bytes) { return bytes == 0 ? 0 : (bytes - 1) / kStep; }

}  // namespace

void* Allocate(size_t bytes) {
  if (bytes > kLargestPooled) return ::operator new(bytes);
  return ThePool().Allocate(ClassOf(bytes));
}

void Deallocate(void* block, size_t bytes) noexcept {
  if (!block) return;
  if (bytes > kLargestPooled) {
    ::operator delete(block);
    return;
  }
  ThePool().Deallocate(block, ClassOf(bytes));
}

Usage usage() { return ThePool().usage(); }

}  // namespace trackway::object_pool
