/*
 * Stores each pose relative to the parent and works out world poses by walking up the parent chain
 * on each call, so the cost grows with depth. World setters convert back into the parent's space
 * and end in Changed(), which is how physics learns of a move. The hierarchy is a pair of links,
 * parent_ and children_, which AttachTo changes together. SetParent wraps that step with the cycle
 * check, the kept world pose, the scene move and the activity notice.
 */
#include "platform/core/transform.h"

#include <algorithm>
#include <functional>

#include "platform/core/debug.h"
#include "platform/core/engine.h"
#include "platform/core/fields.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"

namespace trackway {

Matrix4x4 Transform::localToWorldMatrix() const {
  Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
  // The parent's matrix stands on the left, so a point goes through the local pose first and the
  // ancestors' after it.
  return parent_ ? parent_->localToWorldMatrix() * local : local;
}

Vector3 Transform::position() const {
  return parent_ ? parent_->localToWorldMatrix().MultiplyPoint3x4(localPosition_) : localPosition_;
}

void Transform::setPosition(const Vector3& p) {
  localPosition_ = parent_ ? parent_->worldToLocalMatrix().MultiplyPoint3x4(p) : p;
  Changed();
}

Quaternion Transform::rotation() const {
  return parent_ ? (parent_->rotation() * localRotation_).normalized() : localRotation_;
}

void Transform::setRotation(const Quaternion& q) {
  // World rotation is parent * local, so the local one is inverse(parent) * q. Normalizing keeps
  // rounding from building up over repeated turns.
  localRotation_ = parent_ ? (Quaternion::Inverse(parent_->rotation()) * q).normalized() : q.normalized();
  Changed();
}

Vector3 Transform::lossyScale() const {
  Vector3 s = localScale_;
  // Scales multiply axis by axis and rotations are left out: (2,1,1) under (3,1,1) gives (6,1,1).
  // Under a rotated parent with uneven scale this is only an approximation.
  for (const Transform* p = parent_; p; p = p->parent_) s = Vector3::Scale(s, p->localScale_);
  return s;
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
  setPosition(p);
  setRotation(q);
}

// In Self space the delta is rotated but not scaled, so its length is in world units even under a
// scaled parent.
void Transform::Translate(const Vector3& delta, Space space) {
  if (space == Space::World)
    setPosition(position() + delta);
  else
    setPosition(position() + TransformDirection(delta));
}

void Transform::Translate(const Vector3& delta, const Transform* relativeTo) {
  if (relativeTo)
    setPosition(position() + relativeTo->TransformDirection(delta));
  else
    Translate(delta, Space::World);
}

// The side of the product picks the axes: r on the right turns about the transform's own axes, r
// on the left about the world's.
void Transform::Rotate(const Vector3& eulers, Space space) {
  Quaternion r = Quaternion::Euler(eulers);
  if (space == Space::Self)
    setLocalRotation(localRotation_ * r);
  else
    setRotation(r * rotation());
}

void Transform::Rotate(const Vector3& axis, float angle, Space space) {
  if (space == Space::Self)
    setLocalRotation(localRotation_ * Quaternion::AngleAxis(angle, axis));
  else
    setRotation(Quaternion::AngleAxis(angle, axis) * rotation());
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float angle) {
  Quaternion q = Quaternion::AngleAxis(angle, axis);
  // Turns the offset from the point, not the position itself: about the origin, (1,0,0) turned 180
  // degrees around Y lands on (-1,0,0).
  setPosition(point + q * (position() - point));
  setRotation(q * rotation());
}

void Transform::LookAt(const Vector3& worldPosition, const Vector3& worldUp) {
  Vector3 dir = worldPosition - position();
  // Closer than about 1e-6 units there is no usable direction, so the rotation stays as it is.
  if (dir.sqrMagnitude() < 1e-12f) return;
  setRotation(Quaternion::LookRotation(dir, worldUp));
}

void Transform::LookAt(const Transform* target, const Vector3& worldUp) {
  if (target) LookAt(target->position(), worldUp);
}

Transform* Transform::root() const {
  const Transform* t = this;
  while (t->parent_) t = t->parent_;
  return const_cast<Transform*>(t);
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return children_[static_cast<size_t>(index)];
}

Transform* Transform::Find(const std::string& path) const {
  auto slash = path.find('/');
  std::string head = path.substr(0, slash);
  for (Transform* c : children_) {
    if (c->gameObject()->name() != head) continue;
    if (slash == std::string::npos) return c;
    // A failed search below one match goes on to the next sibling of the same name, so "a/b" is
    // found even if only the second "a" holds a "b".
    if (Transform* deeper = c->Find(path.substr(slash + 1))) return deeper;
  }
  return nullptr;
}

bool Transform::IsChildOf(const Transform* other) const {
  // The walk starts at this transform, so it counts as a child of itself. SetParent relies on that
  // to refuse a transform as its own parent.
  for (const Transform* t = this; t; t = t->parent_)
    if (t == other) return true;
  return false;
}

int Transform::GetSiblingIndex() const {
  if (!parent_) {
    auto roots =
        gameObject()->scene() ? gameObject()->scene()->GetRootGameObjects() : std::vector<GameObject*>{};
    for (size_t i = 0; i < roots.size(); ++i)
      if (roots[i] == gameObject()) return static_cast<int>(i);
    return 0;
  }
  auto& sib = parent_->children_;
  return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& sib = parent_->children_;
  sib.erase(std::find(sib.begin(), sib.end(), this));
  // Clamped after the erase, when the list is one shorter: with three siblings, index 3 becomes 2,
  // which is the end. SetAsLastSibling counts on this.
  index = std::clamp(index, 0, static_cast<int>(sib.size()));
  sib.insert(sib.begin() + index, this);
}

void Transform::SetAsLastSibling() {
  if (parent_) SetSiblingIndex(parent_->childCount());
}

void Transform::DetachChildren() {
  // Iterates over a copy, because each SetParent erases from children_.
  auto kids = children_;
  for (Transform* c : kids) c->SetParent(nullptr, true);
}

void Transform::AttachTo(Transform* p) {
  if (parent_) std::erase(parent_->children_, this);
  parent_ = p;
  if (p) p->children_.push_back(this);
  gameObject()->RefreshActivity();
  if (Engine* e = Engine::CurrentOrNull()) e->ParentChanged(this);
  Changed();
}

void Transform::TellModulesChanged() {
  if (Engine* e = Engine::CurrentOrNull()) e->TransformChanged(this);
}

void Transform::SetParent(Transform* p, bool worldPositionStays) {
  if (p == parent_) return;
  if (p && p->IsChildOf(this)) {
    Debug::LogError("SetParent: {} cannot become a child of its own descendant {}", gameObject()->name(),
                    p->gameObject()->name());
    return;
  }
  // The world pose must be read before AttachTo; afterwards the same calls would go through the
  // new parent.
  Vector3 worldPos = position();
  Quaternion worldRot = rotation();
  Vector3 worldScale = lossyScale();
  bool wasActive = gameObject()->activeInHierarchy();
  AttachTo(p);
  if (worldPositionStays) {
    setPosition(worldPos);
    setRotation(worldRot);
    if (p) {
      Vector3 ps = p->lossyScale();
      // Divides the new parent's scale out, so world 6 under a parent of 3 becomes local 2. On an
      // axis where the parent's scale is zero the world value is kept, which avoids dividing by
      // zero.
      auto safe = [](float a, float b) { return b == 0.0f ? a : a / b; };
      localScale_ = Vector3(safe(worldScale.x, ps.x), safe(worldScale.y, ps.y), safe(worldScale.z, ps.z));
    } else {
      localScale_ = worldScale;
    }
  }
  Engine* e = Engine::CurrentOrNull();
  if (!e) return;
  // A child always lives in its parent's scene.
  if (p && p->gameObject()->scene() != gameObject()->scene())
    e->MoveSubtreeToScene(gameObject(), p->gameObject()->scene());
  // Reparenting under an inactive parent (or out of one) changes activity as SetActive does.
  bool nowActive = gameObject()->activeInHierarchy();
  // Compared with the state taken before the move, so a reparenting that leaves activity unchanged
  // sends nothing. Assets are left out.
  if (wasActive != nowActive && !gameObject()->isAsset()) e->ActivationChanged(gameObject(), nowActive);
}

void Transform::Reflect(Fields& f) {
  f("position", localPosition_);
  f("rotation", localRotation_);  // Euler degrees [x, y, z] in data, or a quaternion
  f("scale", localScale_);
  if (f.reading()) {
    // Data may hold a quaternion that is not of unit length, while the setters keep localRotation_
    // normalized.
    localRotation_ = localRotation_.normalized();
    Changed();
  }
}

}  // namespace trackway
