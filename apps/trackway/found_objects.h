#pragma once
// The active objects of one type that a reporter watches after every frame. What a lookup by type finds (and
// everything else the engine counts as structure: components attached or gone, activity, enabled flags) can
// change only with the engine's structure version, so the objects are looked up again only when it moved;
// between lookups the list stays as it was, in the engine's order, and a reporter keeps what it saw of each
// object beside it.
#include <cstdint>
#include <vector>

#include "platform/core/engine.h"

namespace trackway {

template <class T>
class FoundObjects {
 public:
  // Makes the list current. True when it was looked up again (objects may have come, gone or moved places).
  bool Refresh() {
    Engine* e = Engine::CurrentOrNull();
    const uint64_t version = e ? e->structureVersion() : 0;
    if (looked_ && e == engine_ && version == version_) return false;
    looked_ = true;
    engine_ = e;
    version_ = version;
    Object::FindObjectsOfType(objects_);
    return true;
  }
  const std::vector<T*>& objects() const { return objects_; }

 private:
  std::vector<T*> objects_;
  const Engine* engine_ = nullptr;
  uint64_t version_ = 0;
  bool looked_ = false;
};

}  // namespace trackway
