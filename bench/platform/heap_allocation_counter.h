#pragma once
// Counts the heap allocations (every operator new of the benchmark program, on any thread) made while a
// counting scope is open, so a benchmark can report allocations per frame.
#include <cstdint>

namespace trackway::bench {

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

}  // namespace trackway::bench
