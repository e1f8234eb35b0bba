#pragma once
// The active objects of one type that a reporter watches after every frame, each with what the reporter saw
// of it. The list follows `FoundObjects` (looked up again only when the engine's structure moved); what was
// seen of an object is kept by its instance id, which no later object reuses, so it outlasts the object's
// inactive frames and the lookups in between. Between lookups a frame reads and writes the entries only.
#include <unordered_map>
#include <vector>

#include "found_objects.h"

namespace trackway {

template <class T, class Seen>
class WatchedObjects {
 public:
  struct Entry {
    T* object = nullptr;
    int id = 0;
    Seen seen;
    bool firstSeen = false;  // the object was not seen before this lookup
  };

  // Makes the list current; `fresh(object)` gives what is seen of an object the first time it is found. What
  // the entries saw is kept first (an object may be gone by then: its id is kept with it). True when the
  // objects were looked up again.
  template <class Fresh>
  bool Refresh(Fresh&& fresh) {
    if (!found_.Refresh()) return false;
    for (const Entry& e : entries_) seen_[e.id] = e.seen;
    entries_.clear();
    for (T* object : found_.objects()) {
      const int id = object->GetInstanceID();
      auto [it, first] = seen_.try_emplace(id);
      if (first) it->second = fresh(*object);
      entries_.push_back({object, id, it->second, first});
    }
    return true;
  }

  std::vector<Entry>& entries() { return entries_; }

 private:
  FoundObjects<T> found_;
  std::unordered_map<int, Seen> seen_;
  std::vector<Entry> entries_;
};

}  // namespace trackway
