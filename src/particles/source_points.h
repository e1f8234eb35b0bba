#pragma once
// Lookups of the point lists a source hands to its particles, by slot index modulo the list's length.
#include <vector>

#include "platform/math/color.h"
#include "platform/math/vector3.h"

namespace trackway {

// Entry i modulo the count (a negative i counts from the end); none for an empty list.
template <class T>
T WrapAt(const std::vector<T>& v, int i, T none) {
  if (v.empty()) return none;
  const int n = static_cast<int>(v.size());
  return v[static_cast<size_t>(((i % n) + n) % n)];
}

}  // namespace trackway
