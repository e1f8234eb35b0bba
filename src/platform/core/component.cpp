/*
 * Reports component changes to the current engine, if there is one, and makes components by
 * registered name. Code such as the audio system compares the engine's structure version to decide
 * when to check activity again.
 */
#include "platform/core/component.h"

#include "platform/core/component_registry.h"
#include "platform/core/engine.h"
#include "platform/core/fields.h"
#include "platform/core/game_object.h"
#include "platform/core/mono_behaviour.h"

namespace trackway {

Component::~Component() {
  // Components that go with their engine's destroy have left its lists already; this covers any other end.
  if (indexed_ || frameIndex_ >= 0)
    if (Engine* e = Engine::CurrentOrNull()) {
      e->LeaveFrameBehaviours(this);
      if (indexed_) {
        // The derived parts are already destroyed, so the type can no longer be matched; Remove
        // goes by the stored indexBits_ and the id.
        e->index_.Remove(this);
        e->StructureChanged();
      }
    }
}

const std::string& Component::tag() const {
  static const std::string none;
  return gameObject_ ? gameObject_->tag() : none;
}

bool Component::CompareTag(const std::string& tag) const {
  return gameObject_ && gameObject_->CompareTag(tag);
}

void Behaviour::setEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  bool wasActive = isActiveAndEnabled();
  enabled_ = enabled;
  if (Engine* e = Engine::CurrentOrNull()) e->StructureChanged();
  // On an inactive object both readings are false, so enabled_ changes without a
  // HandleEnabledChanged call.
  bool nowActive = isActiveAndEnabled();
  if (wasActive != nowActive) HandleEnabledChanged(nowActive);
}

bool Behaviour::isActiveAndEnabled() const {
  return enabled_ && gameObject() && gameObject()->activeInHierarchy();
}

void Behaviour::Reflect(Fields& f) {
  f("enabled", enabled_);
  // Reading sets enabled_ without setEnabled, so the change is reported here; HandleEnabledChanged
  // is not called.
  if (f.reading())
    if (Engine* e = Engine::CurrentOrNull()) e->StructureChanged();
}

std::unique_ptr<Component> ComponentRegistry::Create(const std::string& name) const {
  auto it = factories_.find(name);
  return it == factories_.end() ? nullptr : it->second();
}

// Sorted by name, since factories_ is a std::map.
std::vector<std::string> ComponentRegistry::names() const {
  std::vector<std::string> out;
  for (const auto& [name, f] : factories_) out.push_back(name);
  return out;
}

}  // namespace trackway
