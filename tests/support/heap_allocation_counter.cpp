/*
 * Replaces the global allocation operators with versions on malloc and free that can count. All
 * forms of new defined here go through Allocate, which adds to a shared counter only while a scope
 * has the flag set. The flag and the counter are atomics, because any thread may allocate.
 */
#include "support/heap_allocation_counter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<bool> counting{false};
std::atomic<std::int64_t> allocations{0};

void* Allocate(std::size_t n) {
  if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
  // malloc(0) may return null, so one byte is requested instead and null means failure only.
  if (void* p = std::malloc(n == 0 ? 1 : n)) return p;
  throw std::bad_alloc();
}

void* AllocateNoThrow(std::size_t n) noexcept {
  try {
    return Allocate(n);
  } catch (...) {
    return nullptr;
  }
}

}  // namespace

void* operator new(std::size_t n) { return Allocate(n); }
void* operator new[](std::size_t n) { return Allocate(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return AllocateNoThrow(n); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return AllocateNoThrow(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace trackway {

HeapAllocationCount::HeapAllocationCount() {
  // Cleared before counting is switched on, so a scope starts from zero.
  allocations.store(0, std::memory_order_relaxed);
  counting.store(true, std::memory_order_release);
}

HeapAllocationCount::~HeapAllocationCount() { counting.store(false, std::memory_order_release); }

std::int64_t HeapAllocationCount::count() const { return allocations.load(std::memory_order_acquire); }

}  // namespace trackway
