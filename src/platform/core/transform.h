#pragma once
// Position, rotation and scale of a game object, and its place in the hierarchy.
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/math/matrix4x4.h"
#include "platform/math/quaternion.h"
#include "platform/math/vector3.h"

namespace trackway {

enum class Space { World, Self };

class Transform final : public Component {
  TRACKWAY_COMPONENT(Transform, Component)

 public:
  // Local pose, relative to the parent.
  const Vector3& localPosition() const { return localPosition_; }
  void setLocalPosition(const Vector3& p) {
    localPosition_ = p;
    Changed();
  }
  const Quaternion& localRotation() const { return localRotation_; }
  void setLocalRotation(const Quaternion& q) {
    localRotation_ = q.normalized();
    Changed();
  }
  const Vector3& localScale() const { return localScale_; }
  void setLocalScale(const Vector3& s) {
    localScale_ = s;
    Changed();
  }
  Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
  void setLocalEulerAngles(const Vector3& e) {
    localRotation_ = Quaternion::Euler(e);
    Changed();
  }

  // World pose.
  Vector3 position() const;
  void setPosition(const Vector3& p);
  Quaternion rotation() const;
  void setRotation(const Quaternion& q);
  Vector3 eulerAngles() const { return rotation().eulerAngles(); }
  void setEulerAngles(const Vector3& e) { setRotation(Quaternion::Euler(e)); }
  Vector3 lossyScale() const;
  void SetPositionAndRotation(const Vector3& p, const Quaternion& q);

  Vector3 forward() const { return rotation() * Vector3::forward(); }
  Vector3 right() const { return rotation() * Vector3::right(); }
  Vector3 up() const { return rotation() * Vector3::up(); }
  void setForward(const Vector3& f) { setRotation(Quaternion::LookRotation(f)); }
  void setUp(const Vector3& u) { setRotation(Quaternion::FromToRotation(Vector3::up(), u)); }
  void setRight(const Vector3& r) { setRotation(Quaternion::FromToRotation(Vector3::right(), r)); }

  Matrix4x4 localToWorldMatrix() const;
  Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }
  Vector3 TransformPoint(const Vector3& p) const { return localToWorldMatrix().MultiplyPoint3x4(p); }
  Vector3 InverseTransformPoint(const Vector3& p) const { return worldToLocalMatrix().MultiplyPoint3x4(p); }
  Vector3 TransformDirection(const Vector3& d) const { return rotation() * d; }
  Vector3 InverseTransformDirection(const Vector3& d) const { return Quaternion::Inverse(rotation()) * d; }
  Vector3 TransformVector(const Vector3& v) const { return localToWorldMatrix().MultiplyVector(v); }
  Vector3 InverseTransformVector(const Vector3& v) const { return worldToLocalMatrix().MultiplyVector(v); }

  void Translate(const Vector3& delta, Space space = Space::Self);
  void Translate(const Vector3& delta, const Transform* relativeTo);
  void Rotate(const Vector3& eulers, Space space = Space::Self);
  void Rotate(const Vector3& axis, float angle, Space space = Space::Self);
  void RotateAround(const Vector3& point, const Vector3& axis, float angle);
  void LookAt(const Vector3& worldPosition, const Vector3& worldUp = Vector3::up());
  void LookAt(const Transform* target, const Vector3& worldUp = Vector3::up());

  // Hierarchy.
  Transform* parent() const { return parent_; }
  void setParent(Transform* p) { SetParent(p, true); }
  // worldPositionStays keeps the world pose; otherwise the local pose is kept.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  Transform* root() const;
  int childCount() const { return static_cast<int>(children_.size()); }
  // Null when out of range.
  Transform* GetChild(int index) const;
  const std::vector<Transform*>& children() const { return children_; }
  auto begin() const { return children_.begin(); }
  auto end() const { return children_.end(); }
  // A child by name, or a path of names separated by '/'; null when absent.
  Transform* Find(const std::string& path) const;
  bool IsChildOf(const Transform* other) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  void DetachChildren();

  bool hasChanged = false;

  void Reflect(Fields& f) override;

 private:
  friend class GameObject;
  friend class Engine;
  friend class PhysicsWorld;
  void AttachTo(Transform* parent);  // hierarchy links only
  // Tells the engine's modules that the pose changed (physics refreshes the colliders below). The physics
  // world is the one module that follows poses, and most transforms that move every step (a pickup's
  // spinning visual) hold no collider below them: a transform the world holds as moved already, or whose
  // subtree it saw holding no collider since the last change that can bring one below it, tells nobody and
  // makes no call.
  void Changed() {
    if (physicsMovedIndex_ >= 0 || physicsBareAt_ == physicsHierarchyVersion_.load(std::memory_order_relaxed))
      return;
    TellModulesChanged();
  }
  void TellModulesChanged();
  // Kept by the physics worlds: counts the changes that can put a collider below a transform (a collider
  // counted on its game object, a transform moved to another parent), in any world, so that a subtree seen
  // bare at this count (physicsBareAt_) still is.
  static inline std::atomic<std::uint64_t> physicsHierarchyVersion_{1};

  // In the order a world position and a turn read them: a change of pose also reads the physics world's
  // fields, which follow.
  Transform* parent_ = nullptr;
  Vector3 localPosition_ = Vector3::zero();
  Quaternion localRotation_ = Quaternion::identity();
  // Kept by the physics world: the place of this transform in its list of moved transforms (-1: not in it),
  // the hierarchy count at which this subtree was last seen to hold no collider (0: never) and the
  // number of the last sync that walked this transform's subtree.
  int physicsMovedIndex_ = -1;
  std::uint64_t physicsBareAt_ = 0;
  std::uint64_t physicsWalked_ = 0;
  Vector3 localScale_ = Vector3::one();
  std::vector<Transform*> children_;
};

}  // namespace trackway
