#pragma once
// The craft whose place a report's lines name: looked up until the scene has one, then kept.
#include "flow/craft/craft_controller.h"

namespace trackway {

class WatchedCraft {
 public:
  // Looks the craft up while none is known; false while the scene has none.
  bool Find() {
    if (!craft_) craft_ = Object::FindObjectOfType<CraftController>();
    return static_cast<bool>(craft_);
  }
  // The craft's x this frame; only after a `Find()` that found it.
  float x() const { return craft_->transform()->position().x; }
  CraftController* operator->() const { return craft_.get(); }

 private:
  Ref<CraftController> craft_;
};

}  // namespace trackway
