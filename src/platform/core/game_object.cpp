/*
 * Builds game objects, attaches their components, keeps their activity flags current, and delivers
 * messages and lookups across the hierarchy. The scene owns each object and the object owns its
 * components, so the raw pointers handed out here own nothing. Changes to structure, tag or
 * activity are written to the object first and reported to the engine afterwards. Creating an
 * object or adding a component by type name needs a current engine, while most other calls skip
 * the engine step when there is none.
 */
#include "platform/core/game_object.h"

#include "platform/core/engine.h"
#include "platform/core/hierarchy.h"
#include "platform/core/mono_behaviour.h"
#include "platform/core/scene.h"

namespace trackway {

GameObject::GameObject() = default;
GameObject::~GameObject() = default;

// With no scene given, the object goes to the active scene, or to the engine's don't-destroy scene
// when none is active.
GameObject* GameObject::Create(const std::string& name, Scene* scene) {
  Engine& e = Engine::Current();
  if (!scene) scene = e.activeScene();
  if (!scene) scene = e.dontDestroyScene();
  // The constructor is private, so std::make_unique could not reach it.
  auto go = std::unique_ptr<GameObject>(new GameObject());
  go->setName(name);
  go->scene_ = scene;
  // The transform is wired by hand because Attach refuses a Transform. It becomes the first entry
  // in components_.
  auto t = std::make_unique<Transform>();
  t->setName(name);
  t->gameObject_ = go.get();
  t->transform_ = t.get();
  go->transform_ = t.get();
  go->components_.push_back(std::move(t));
  GameObject* raw = go.get();
  scene->objects_.push_back(std::move(go));
  e.index_.Add(raw->transform_);
  e.StructureChanged();
  return raw;
}

// Recomputes the stored flags downwards from this object. The parent's flag must already be right,
// as it is read and not recomputed. A parent is settled before its children are pushed: if this
// object has activeSelf false, it becomes false, and a child with activeSelf true gets true &&
// false = false.
void GameObject::RefreshActivity() {
  std::vector<GameObject*> stack{this};
  while (!stack.empty()) {
    GameObject* go = stack.back();
    stack.pop_back();
    const Transform* parent = go->transform_->parent();
    go->activeInHierarchy_ = go->activeSelf_ && (!parent || parent->gameObject()->activeInHierarchy_);
    for (Transform* c : go->transform_->children()) stack.push_back(c->gameObject());
  }
  // Reported once, after the whole subtree is consistent.
  if (Engine* e = Engine::CurrentOrNull()) e->StructureChanged();
}

void GameObject::setTag(std::string tag) {
  tag_ = std::move(tag);
  if (Engine* e = Engine::CurrentOrNull()) e->StructureChanged();
}

bool GameObject::isAsset() const {
  Engine* e = Engine::CurrentOrNull();
  return e && scene_ == e->assetScene();
}

// Under an inactive parent only activeSelf_ changes: activeInHierarchy is false before and after,
// so ActivationChanged is not called. Assets update their flags but are never reported as
// activated or deactivated.
void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  bool wasActive = activeInHierarchy();
  activeSelf_ = active;
  RefreshActivity();
  bool nowActive = activeInHierarchy();
  if (wasActive != nowActive && !isAsset())
    if (Engine* e = Engine::CurrentOrNull()) e->ActivationChanged(this, nowActive);
}

Component* GameObject::Attach(std::unique_ptr<Component> component) {
  if (!component) return nullptr;
  // A second Transform is destroyed with the argument, and the caller gets the existing one back.
  if (dynamic_cast<Transform*>(component.get())) {
    Debug::LogError("{}: a game object has exactly one Transform", name());
    return transform_;
  }
  // The back pointers and name are set before the engine is told, so its callbacks see a component
  // that is already in place.
  component->gameObject_ = this;
  component->transform_ = transform_;
  component->setName(name());
  Component* raw = component.get();
  components_.push_back(std::move(component));
  if (Engine* e = Engine::CurrentOrNull()) {
    e->index_.Add(raw);
    e->StructureChanged();
    e->ComponentAttached(raw);
    e->OnComponentAdded(raw);
  }
  return raw;
}

// The first factory registered under a name stays; later calls for that name do nothing.
void GameObject::RegisterType(const char* name, std::unique_ptr<Component> (*factory)()) {
  Engine* e = Engine::CurrentOrNull();
  if (e && !e->components().Contains(name)) e->components().Register(name, factory);
}

Component* GameObject::AddComponent(const std::string& typeName) {
  Engine& e = Engine::Current();
  auto c = e.components().Create(typeName);
  if (!c) {
    Debug::LogError("AddComponent: unknown component type \"{}\"", typeName);
    return nullptr;
  }
  return Attach(std::move(c));
}

// Compares the exact type name, so a base class name does not find a derived component, unlike the
// template version, which uses dynamic_cast.
Component* GameObject::GetComponent(const std::string& typeName) const {
  for (const auto& c : components_)
    if (typeName == c->typeName()) return c.get();
  return nullptr;
}

// Includes this object's own components. Without includeInactive, an inactive object cuts off its
// whole subtree, and an inactive start yields nothing.
void GameObject::CollectInChildren(std::vector<Component*>& out, bool includeInactive) const {
  WalkHierarchy(transform_->gameObject(), [&](GameObject* go) {
    if (!includeInactive && !go->activeInHierarchy()) return false;
    for (const auto& c : go->components_) out.push_back(c.get());
    return true;
  });
}

bool GameObject::SendMessage(const std::string& message, const std::any& arg, SendMessageOptions options) {
  bool handled = false;
  Engine* e = Engine::CurrentOrNull();
  // Index loop: a receiver may add components.
  for (size_t i = 0; i < components_.size(); ++i) {
    // Read from components_ again on each pass, because a receiver that adds components can make
    // the vector reallocate.
    auto* b = MonoBehaviour::Of(components_[i].get());
    if (!b || b->destroyPending()) continue;
    // Stays false if the call ends before OnMessage returns a result.
    bool h = false;
    if (e)
      e->SafeCall(b, message.c_str(), [&] { h = b->OnMessage(message, arg); });
    else
      h = b->OnMessage(message, arg);
    handled = handled || h;
  }
  if (!handled && options == SendMessageOptions::RequireReceiver)
    Debug::LogError("SendMessage {} has no receiver on {}", message, name());
  return handled;
}

void GameObject::BroadcastMessage(const std::string& message, const std::any& arg,
                                  SendMessageOptions options) {
  bool any = false;
  // Targets are gathered before the first message goes out, so a receiver that changes the
  // hierarchy does not alter who is visited.
  std::vector<GameObject*> targets;
  WalkHierarchy(this, [&](GameObject* go) {
    if (!go->activeInHierarchy()) return false;
    targets.push_back(go);
    return true;
  });
  // SendMessage stands left of || so that it runs for every target; the other way round, the first
  // success would silence the rest. Each call passes DontRequireReceiver, leaving one error at
  // most for the whole broadcast.
  for (GameObject* go : targets)
    any = go->SendMessage(message, arg, SendMessageOptions::DontRequireReceiver) || any;
  if (!any && options == SendMessageOptions::RequireReceiver)
    Debug::LogError("BroadcastMessage {} has no receiver on {}", message, name());
}

// Starts with this object and climbs to the root without stopping at a handler. Inactive ancestors
// receive the message too.
void GameObject::SendMessageUpwards(const std::string& message, const std::any& arg,
                                    SendMessageOptions options) {
  bool any = false;
  for (Transform* t = transform_; t; t = t->parent())
    any = t->gameObject()->SendMessage(message, arg, SendMessageOptions::DontRequireReceiver) || any;
  if (!any && options == SendMessageOptions::RequireReceiver)
    Debug::LogError("SendMessageUpwards {} has no receiver on {}", message, name());
}

GameObject* GameObject::Find(const std::string& name) {
  // A path "a/b" names a child below a root object.
  GameObject* found = nullptr;
  Engine* e = Engine::CurrentOrNull();
  if (!e) return nullptr;
  // For "a/b/c" the root must be named "a", and its transform is then asked for "b/c". If that
  // root has no active match, a later root with the same name is still tried.
  auto slash = name.find('/');
  e->ForEachSceneObject([&](GameObject* go) {
    // The visitor cannot end the iteration, so once there is a match the remaining objects are
    // passed over and the first one wins.
    if (found || go->destroyPending() || !go->activeInHierarchy()) return;
    if (slash == std::string::npos) {
      if (go->name() == name) found = go;
    } else if (!go->transform()->parent() && go->name() == name.substr(0, slash)) {
      if (Transform* t = go->transform()->Find(name.substr(slash + 1));
          t && t->gameObject()->activeInHierarchy())
        found = t->gameObject();
    }
  });
  return found;
}

// Collects every match and returns the first in the engine's visiting order.
GameObject* GameObject::FindWithTag(const std::string& tag) {
  auto all = FindGameObjectsWithTag(tag);
  return all.empty() ? nullptr : all.front();
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(const std::string& tag) {
  std::vector<GameObject*> out;
  Engine* e = Engine::CurrentOrNull();
  if (!e) return out;
  e->ForEachSceneObject([&](GameObject* go) {
    if (!go->destroyPending() && go->activeInHierarchy() && go->tag_ == tag) out.push_back(go);
  });
  return out;
}

}  // namespace trackway
