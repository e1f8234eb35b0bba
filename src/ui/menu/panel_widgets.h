#pragma once
// One-line components placed on panel objects, wired to buttons and animation events in scene data.
#include "platform/core/fields.h"
#include "platform/core/game_object.h"
#include "platform/core/mono_behaviour.h"

namespace trackway {

// Deactivates its own object ("Deactivate").
class SelfDeactivate : public MonoBehaviour {
  TRACKWAY_COMPONENT(SelfDeactivate, MonoBehaviour)

 public:
  void Deactivate() { gameObject()->SetActive(false); }
  bool OnMessage(const std::string& name, const std::any& arg) override {
    if (name != "Deactivate") return Super::OnMessage(name, arg);
    Deactivate();
    return true;
  }
};

// Deactivates its target ("Deactivate").
class ObjectActivator : public MonoBehaviour {
  TRACKWAY_COMPONENT(ObjectActivator, MonoBehaviour)

 public:
  Ref<GameObject> target;

  void Deactivate() {
    if (target) target->SetActive(false);
  }
  bool OnMessage(const std::string& name, const std::any& arg) override {
    if (name != "Deactivate") return Super::OnMessage(name, arg);
    Deactivate();
    return true;
  }
  void Reflect(Fields& f) override {
    Super::Reflect(f);
    f("target", target);
  }
};

// A marker with no behaviour.
class UiDataComponent : public MonoBehaviour {
  TRACKWAY_COMPONENT(UiDataComponent, MonoBehaviour)
};

}  // namespace trackway
