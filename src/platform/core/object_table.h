#pragma once
// The engine's live objects by instance id. Ids are handed out rising from 1, so the table is a row of pages
// of slots indexed by id: adding, removing and finding an object cost the same however many objects live,
// a walk goes in id order (creation order), and a page is given back when its last object goes.
#include <array>
#include <cstddef>
#include <memory>
#include <vector>

namespace trackway {

class Object;

class ObjectTable {
 public:
  // Ids below 1 are not kept (objects made with no engine).
  void Add(int id, Object* object);
  // Takes the object out if it holds that id.
  void Remove(int id, const Object* object);
  Object* Find(int id) const;
  size_t size() const { return size_; }

  // Calls f(id, object) for every object, in id order.
  template <class F>
  void ForEach(F&& f) const {
    for (size_t p = 0; p < pages_.size(); ++p) {
      const Page* page = pages_[p].get();
      if (!page) continue;
      for (size_t i = 0; i < kPageSize; ++i)
        if (Object* o = page->slots[i]) f(static_cast<int>(p * kPageSize + i), o);
    }
  }

 private:
  static constexpr size_t kPageSize = 1024;
  struct Page {
    std::array<Object*, kPageSize> slots{};
    size_t count = 0;
  };
  std::vector<std::unique_ptr<Page>> pages_;
  size_t size_ = 0;
};

}  // namespace trackway
