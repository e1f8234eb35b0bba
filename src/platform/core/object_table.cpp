/*
 * Splits an id into a page number and a slot within that page. Pages are made on first use and
 * dropped when their count reaches zero.
 */
#include "platform/core/object_table.h"

namespace trackway {

void ObjectTable::Add(int id, Object* object) {
  if (id < 1 || !object) return;
  const auto at = static_cast<size_t>(id);
  // With 1024 slots a page, id 2500 is slot 452 of page 2.
  const size_t p = at / kPageSize;
  if (p >= pages_.size()) pages_.resize(p + 1);
  if (!pages_[p]) pages_[p] = std::make_unique<Page>();
  Object*& slot = pages_[p]->slots[at % kPageSize];
  // Replacing the object under an id leaves both counts as they are.
  if (!slot) {
    ++pages_[p]->count;
    ++size_;
  }
  slot = object;
}

void ObjectTable::Remove(int id, const Object* object) {
  if (id < 1) return;
  const auto at = static_cast<size_t>(id);
  const size_t p = at / kPageSize;
  if (p >= pages_.size() || !pages_[p]) return;
  Object*& slot = pages_[p]->slots[at % kPageSize];
  // An id that now holds a different object is left alone.
  if (slot != object) return;
  slot = nullptr;
  --size_;
  if (--pages_[p]->count == 0) pages_[p].reset();
}

Object* ObjectTable::Find(int id) const {
  if (id < 1) return nullptr;
  const auto at = static_cast<size_t>(id);
  const size_t p = at / kPageSize;
  return p < pages_.size() && pages_[p] ? pages_[p]->slots[at % kPageSize] : nullptr;
}

}  // namespace trackway
