#pragma once
// Component → Behaviour: the parts attached to a game object.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/object.h"

namespace trackway {

class Fields;
class GameObject;
class Transform;

// Declares a component class's registered name and its base, for scene data and the registry:
//   class TrackRunner : public TrackObject { TRACKWAY_COMPONENT(TrackRunner, TrackObject) ... };
#define TRACKWAY_COMPONENT(Type, Base)                        \
 public:                                                      \
  using Super = Base;                                         \
  static constexpr const char* kTypeName = #Type;             \
  const char* typeName() const override { return kTypeName; } \
                                                              \
 private:

class Component : public Object {
 public:
  static constexpr const char* kTypeName = "Component";
  ~Component() override;
  virtual const char* typeName() const { return kTypeName; }

  GameObject* gameObject() const { return gameObject_; }
  Transform* transform() const;
  const std::string& tag() const;
  bool CompareTag(const std::string& tag) const;

  // The fields that scene and prefab data set, declared once: f("Speed", Speed); ...
  // Overrides call Super::Reflect(f) first.
  virtual void Reflect(Fields&) {}

  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;

 private:
  friend class GameObject;
  friend class Engine;
  friend class ComponentIndex;
  GameObject* gameObject_ = nullptr;
  // The engine's lists by type that hold this component (see ComponentIndex).
  uint64_t indexBits_ = 0;
  bool indexed_ = false;
};

class Behaviour : public Component {
 public:
  static constexpr const char* kTypeName = "Behaviour";
  const char* typeName() const override { return kTypeName; }

  bool enabled() const { return enabled_; }
  // Enabling or disabling a behaviour of an active object sends OnEnable or OnDisable.
  void setEnabled(bool enabled);
  bool isActiveAndEnabled() const;

  void Reflect(Fields& f) override;

 protected:
  // Called when the behaviour becomes active and enabled, or stops being so.
  virtual void HandleEnabledChanged(bool /*nowActive*/) {}

 private:
  friend class GameObject;
  friend class Engine;
  bool enabled_ = true;
};

}  // namespace trackway
