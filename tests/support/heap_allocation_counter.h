#pragma once
// Counts the heap allocations (every operator new of the program, on any thread) made while a counting scope
// is open, so a test can require a steady frame to allocate nothing and a benchmark can report allocations
// per frame. The source replaces the global operator new and delete: only the programs that count link it.
#include <cstdint>

namespace trackway {

class HeapAllocationCount {
 public:
  // Counting starts with the scope and stops with it; scopes do not nest.
  HeapAllocationCount();
  ~HeapAllocationCount();
  HeapAllocationCount(const HeapAllocationCount&) = delete;
  HeapAllocationCount& operator=(const HeapAllocationCount&) = delete;

  // Allocations since the scope began.
  std::int64_t count() const;
};

}  // namespace trackway
