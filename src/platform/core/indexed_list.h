#pragma once
// Lists of objects that an engine area keeps and visits every frame, and that objects leave in constant
// time: each member holds its place in the list in an index field of its own (-1 while it is in none), and
// a removal moves the last member into the freed place. The order of the others changes, so the areas use
// it for members that do not depend on each other's order.
#include <cstddef>
#include <vector>

namespace trackway::indexed_list {

// Appends the item and records its place in the index field Slot (a pointer to an int member of T).
template <auto Slot, class T>
void Add(std::vector<T*>& list, T* item) {
  item->*Slot = static_cast<int>(list.size());
  list.push_back(item);
}

// Takes the item out; false (and nothing changed) when it is not in the list.
template <auto Slot, class T>
bool Remove(std::vector<T*>& list, T* item) {
  const int index = item->*Slot;
  if (index < 0 || static_cast<size_t>(index) >= list.size() || list[static_cast<size_t>(index)] != item)
    return false;
  T* last = list.back();
  list[static_cast<size_t>(index)] = last;
  last->*Slot = index;
  list.pop_back();
  item->*Slot = -1;
  return true;
}

}  // namespace trackway::indexed_list
