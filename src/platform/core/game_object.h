#pragma once
// A game object: a named, tagged node of a scene holding its transform and components.
#include <any>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/component_registry.h"
#include "platform/core/object.h"
#include "platform/core/object_pool.h"
#include "platform/core/transform.h"

namespace trackway {

class Collider;
class Scene;

enum class SendMessageOptions { RequireReceiver, DontRequireReceiver };

// A game object's components, in the object pool next to the objects made with them.
using ComponentList =
    std::vector<std::unique_ptr<Component>, object_pool::Allocator<std::unique_ptr<Component>>>;

class GameObject final : public Object {
 public:
  static constexpr const char* kTypeName = "GameObject";
  // Makes a new active object at the root of the active scene (or of the given scene).
  static GameObject* Create(const std::string& name = "GameObject", Scene* scene = nullptr);

  Transform* transform() const { return transform_; }
  Scene* scene() const { return scene_; }

  bool activeSelf() const { return activeSelf_; }
  // Kept current as objects activate, deactivate and change parents, so asking costs nothing however deep
  // the object sits.
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  const std::string& tag() const { return tag_; }
  void setTag(std::string tag);
  bool CompareTag(const std::string& tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void setLayer(int layer) { layer_ = layer; }
  // True for prefab assets (loaded resources that are not in any scene).
  bool isAsset() const;

  template <class T>
  T* AddComponent();
  // By registered type name; null (with an error logged) for an unknown name.
  Component* AddComponent(const std::string& typeName);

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
  Component* GetComponent(const std::string& typeName) const;

  const ComponentList& components() const { return components_; }

  // Calls OnMessage(name, arg) on every enabled MonoBehaviour of this object; true if one handled it.
  bool SendMessage(const std::string& name, const std::any& arg = {},
                   SendMessageOptions options = SendMessageOptions::RequireReceiver);
  bool SendMessage(const std::string& name, SendMessageOptions options) {
    return SendMessage(name, {}, options);
  }
  // The same on this object and every active descendant.
  void BroadcastMessage(const std::string& name, const std::any& arg = {},
                        SendMessageOptions options = SendMessageOptions::RequireReceiver);
  void SendMessageUpwards(const std::string& name, const std::any& arg = {},
                          SendMessageOptions options = SendMessageOptions::RequireReceiver);

  // Active objects of loaded scenes.
  static GameObject* Find(const std::string& name);
  static GameObject* FindWithTag(const std::string& tag);
  static std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag);

  ~GameObject() override;

 private:
  friend class Engine;
  friend class Scene;
  friend class Transform;
  friend class PhysicsWorld;
  GameObject();
  Component* Attach(std::unique_ptr<Component> component);
  static void RegisterType(const char* name, std::unique_ptr<Component> (*factory)());
  void CollectInChildren(std::vector<Component*>& out, bool includeInactive) const;
  // Works out activeInHierarchy again for this object and its descendants, from the parent's.
  void RefreshActivity();

  Transform* transform_ = nullptr;
  Scene* scene_ = nullptr;
  // Kept by the physics world: the colliders that sit on this object, in the order they came, so that
  // following a moved subtree marks them without looking at the other components. Declared before the
  // components so that it outlives them (a collider going takes itself out).
  std::vector<Collider*, object_pool::Allocator<Collider*>> physicsColliders_;
  ComponentList components_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool leaving_ = false;  // taken out of its scene's list by the destroy that is ending it
};

// ---- templates ----

template <class T>
T* GameObject::AddComponent() {
  static_assert(std::is_base_of_v<Component, T>);
  // Types added from code are registered on the way, so that their objects can be cloned.
  RegisterType(T::kTypeName, [] { return std::unique_ptr<Component>(ComponentRegistry::Make<T>()); });
  return static_cast<T*>(Attach(ComponentRegistry::Make<T>()));
}

template <class T>
T* GameObject::GetComponent() const {
  for (const auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get())) return t;
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
  std::vector<T*> out;
  for (const auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  return out;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<Component*> all;
  CollectInChildren(all, includeInactive);
  std::vector<T*> out;
  for (Component* c : all)
    if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
  return out;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  auto all = GetComponentsInChildren<T>(includeInactive);
  return all.empty() ? nullptr : all.front();
}

template <class T>
T* GameObject::GetComponentInParent() const {
  for (Transform* t = transform_; t; t = t->parent()) {
    if (!t->gameObject()->activeInHierarchy()) continue;
    if (T* c = t->gameObject()->GetComponent<T>()) return c;
  }
  return nullptr;
}

template <class T>
T* Component::GetComponent() const {
  return gameObject_->GetComponent<T>();
}
template <class T>
std::vector<T*> Component::GetComponents() const {
  return gameObject_->GetComponents<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
  return gameObject_->GetComponentsInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
  return gameObject_->GetComponentInParent<T>();
}

}  // namespace trackway
