#pragma once
// The base of UI controls that can be selected and used: whether it can be used now (interactable).
#include "platform/core/fields.h"
#include "platform/core/mono_behaviour.h"

namespace trackway {

class Selectable : public MonoBehaviour {
  TRACKWAY_COMPONENT(Selectable, MonoBehaviour)

 public:
  bool interactable() const { return interactable_; }
  void setInteractable(bool v) { interactable_ = v; }
  // Interactable, active and enabled.
  bool IsUsable() const { return interactable_ && isActiveAndEnabled(); }

  void Reflect(Fields& f) override {
    Super::Reflect(f);
    f("interactable", interactable_);
  }

 private:
  bool interactable_ = true;
};

}  // namespace trackway
