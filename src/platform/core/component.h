#pragma once
// Component → Behaviour: the parts attached to a game object.
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/object.h"

namespace trackway {

class Fields;
class GameObject;
class MonoBehaviour;
class Transform;

// The per-frame messages a behaviour type answers with code of its own. The engine's frame passes skip a
// behaviour for a message its type leaves to MonoBehaviour's empty one. A message whose declaration cannot
// be seen from outside the type (an override that is not public) counts as answered.
namespace frame_messages {
inline constexpr uint8_t kFixedUpdate = 1;
inline constexpr uint8_t kUpdate = 2;
inline constexpr uint8_t kLateUpdate = 4;
inline constexpr uint8_t kAll = kFixedUpdate | kUpdate | kLateUpdate;

template <class C>
constexpr bool DeclaredInMonoBehaviour(void (C::*)()) {
  return std::is_same_v<C, MonoBehaviour>;
}

template <class T>
constexpr uint8_t Of() {
  uint8_t answered = kAll;
  if constexpr (requires { requires DeclaredInMonoBehaviour(&T::FixedUpdate); })
    answered &= static_cast<uint8_t>(~kFixedUpdate);
  if constexpr (requires { requires DeclaredInMonoBehaviour(&T::Update); })
    answered &= static_cast<uint8_t>(~kUpdate);
  if constexpr (requires { requires DeclaredInMonoBehaviour(&T::LateUpdate); })
    answered &= static_cast<uint8_t>(~kLateUpdate);
  return answered;
}
}  // namespace frame_messages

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
  Transform* transform() const { return transform_; }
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
  friend class ComponentRegistry;
  friend class MonoBehaviour;
  GameObject* gameObject_ = nullptr;
  // The game object's transform, kept here so that the many reads of it do not go through the game object.
  Transform* transform_ = nullptr;
  // The engine's lists by type that hold this component (see ComponentIndex).
  uint64_t indexBits_ = 0;
  // The place of this component in the index's list of every attached component (-1: not in it).
  int attachedAt_ = -1;
  // The place of this behaviour in the engine's list of the frame's behaviours (-1: not in it).
  int frameIndex_ = -1;
  // The frame_messages its type answers, set where the type is made (all, when that is not known).
  uint8_t frameMessages_ = frame_messages::kAll;
  bool indexed_ = false;
  bool monoBehaviour_ = false;  // set by MonoBehaviour's constructor, so telling one needs no cast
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
