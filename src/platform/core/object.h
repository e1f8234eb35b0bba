#pragma once
// Base of every engine object (game objects, components, assets) and the Ref<T> handle that reads null once
// its object is destroyed.
#include <cstddef>
#include <memory>
#include <new>
#include <string>
#include <type_traits>
#include <vector>

namespace trackway {

class Object;
class GameObject;
class Transform;
struct Vector3;
struct Quaternion;

// Shared by an object and every handle to it; the pointer is cleared when the object is destroyed.
struct ObjectSlot {
  Object* object = nullptr;
};

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  // Objects live in the engine's object pool (see object_pool.h); the virtual destructor hands the delete
  // the size of the whole object.
  static void* operator new(std::size_t bytes);
  static void operator delete(void* p, std::size_t bytes) noexcept;
  // Over-aligned types keep the global allocator's alignment.
  static void* operator new(std::size_t bytes, std::align_val_t align) {
    return ::operator new(bytes, align);
  }
  static void operator delete(void* p, std::size_t, std::align_val_t align) noexcept {
    ::operator delete(p, align);
  }

  int GetInstanceID() const { return instanceId_; }
  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  const std::shared_ptr<ObjectSlot>& slot() const { return slot_; }
  // True once Destroy was called on it (it still lives until the end of the frame).
  bool destroyPending() const { return destroyPending_; }

  // Deferred: takes effect at the end of the frame (or after the delay, in scaled seconds).
  static void Destroy(Object* obj, float delay = 0.0f);
  static void DestroyImmediate(Object* obj);
  static void DontDestroyOnLoad(Object* obj);

  // Clones a live object or a prefab asset with its hierarchy; references inside the cloned hierarchy point
  // to the clones, references to objects outside it stay as they are. The clone is placed in the active
  // scene.
  static GameObject* Instantiate(GameObject* original);
  static GameObject* Instantiate(GameObject* original, Transform* parent, bool worldPositionStays = false);
  static GameObject* Instantiate(GameObject* original, const Vector3& position, const Quaternion& rotation,
                                 Transform* parent = nullptr);
  // Clones the component's game object and returns the clone's matching component.
  template <class T>
  requires(!std::is_same_v<T, GameObject>) static T* Instantiate(T* original);

  // Active objects of loaded scenes only, in creation order.
  template <class T>
  static T* FindObjectOfType();
  template <class T>
  static std::vector<T*> FindObjectsOfType();
  // The same into a list the caller keeps (emptied first), whose memory is reused from one lookup to the
  // next.
  template <class T>
  static void FindObjectsOfType(std::vector<T*>& out);

  // Looks up a live object by instance id (null when destroyed).
  static Object* FindByInstanceID(int id);

 private:
  friend class Engine;
  int instanceId_;
  std::string name_;
  std::shared_ptr<ObjectSlot> slot_;
  bool destroyPending_ = false;
};

// A handle to an engine object. It compares equal to null from the moment its object is destroyed.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) : ptr_(p) {
    if (p) slot_ = static_cast<const Object*>(p)->slot();
  }
  template <class U>
  requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}

  T* get() const { return slot_ && slot_->object ? ptr_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  operator T*() const { return get(); }
  void reset() {
    slot_.reset();
    ptr_ = nullptr;
  }

  // Whether both handles were made for the same object, live or not, without reading the object's state. A
  // handle keeps its object's slot, so no other object can take the slot's place while it is held.
  bool SameObject(const Ref& other) const { return slot_ == other.slot_; }

  friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }
  friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
  // A template so that a plain pointer matches exactly (and the reversed form too) without ambiguity.
  template <class U>
  requires std::is_convertible_v<U*, const T*>
  friend bool operator==(const Ref& a, U* b) { return a.get() == b; }

 private:
  std::shared_ptr<ObjectSlot> slot_;
  T* ptr_ = nullptr;
};

}  // namespace trackway
