#include "platform/core/object.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/object_pool.h"

namespace trackway {

namespace {
int orphanIds = 0;  // objects made with no engine alive get ids of their own
}

void* Object::operator new(std::size_t bytes) { return object_pool::Allocate(bytes); }

void Object::operator delete(void* p, std::size_t bytes) noexcept { object_pool::Deallocate(p, bytes); }

// The slot and its counts share one pooled block, made next to the slots of the objects made just before.
Object::Object() : slot_(std::allocate_shared<ObjectSlot>(object_pool::Allocator<ObjectSlot>())) {
  slot_->object = this;
  if (Engine* e = Engine::CurrentOrNull())
    instanceId_ = e->RegisterObject(this);
  else
    instanceId_ = --orphanIds;
}

Object::~Object() {
  slot_->object = nullptr;
  if (Engine* e = Engine::CurrentOrNull()) e->UnregisterObject(this);
}

void Object::Destroy(Object* obj, float delay) {
  if (!obj) return;
  if (Engine* e = Engine::CurrentOrNull()) e->ScheduleDestroy(obj, delay);
}

void Object::DestroyImmediate(Object* obj) {
  if (!obj) return;
  if (Engine* e = Engine::CurrentOrNull()) e->DestroyNow(obj);
}

void Object::DontDestroyOnLoad(Object* obj) {
  Engine* e = Engine::CurrentOrNull();
  if (!obj || !e) return;
  GameObject* go = dynamic_cast<GameObject*>(obj);
  if (!go)
    if (auto* c = dynamic_cast<Component*>(obj)) go = c->gameObject();
  if (!go) return;
  // Only a root object can be kept; keeping a child keeps its whole root, as the engine does.
  e->MoveToDontDestroy(go->transform()->root()->gameObject());
}

GameObject* Object::Instantiate(GameObject* original) {
  Engine* e = Engine::CurrentOrNull();
  return e ? e->Instantiate(original, nullptr) : nullptr;
}

GameObject* Object::Instantiate(GameObject* original, Transform* parent, bool worldPositionStays) {
  Engine* e = Engine::CurrentOrNull();
  if (!e || !original) return nullptr;
  GameObject* clone = e->Instantiate(original, nullptr);
  if (clone && parent) clone->transform()->SetParent(parent, worldPositionStays);
  return clone;
}

GameObject* Object::Instantiate(GameObject* original, const Vector3& position, const Quaternion& rotation,
                                Transform* parent) {
  Engine* e = Engine::CurrentOrNull();
  if (!e || !original) return nullptr;
  GameObject* clone = e->Instantiate(original, nullptr);
  if (!clone) return nullptr;
  if (parent) clone->transform()->SetParent(parent, false);
  clone->transform()->SetPositionAndRotation(position, rotation);
  return clone;
}

Object* Object::FindByInstanceID(int id) {
  Engine* e = Engine::CurrentOrNull();
  return e ? e->FindObject(id) : nullptr;
}

}  // namespace trackway
