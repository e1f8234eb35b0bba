#pragma once
// Colliders of the flat (x-y) physics: a box and a circle on a game object, posed by its transform's
// position, rotation about z and scale. Their depth is the transform's z; 2-D rays pick colliders by a depth
// range. A disabled collider, or one on an inactive object, is never hit.
#include <vector>

#include "platform/core/component.h"
#include "platform/math/vector2.h"

namespace trackway {

class Rigidbody2D;

class Collider2D : public Behaviour {
 public:
  static constexpr const char* kTypeName = "Collider2D";
  const char* typeName() const override { return kTypeName; }

  Collider2D();
  ~Collider2D() override;

  const Vector2& offset() const { return offset_; }
  void setOffset(const Vector2& o) { offset_ = o; }
  bool isTrigger() const { return isTrigger_; }
  void setIsTrigger(bool t) { isTrigger_ = t; }
  // The 2-D rigid body on this object or the nearest ancestor; null when none.
  Rigidbody2D* attachedRigidbody() const;
  // Enabled, on an active object of a scene (not a prefab asset).
  bool Participates() const;
  // The ray from origin along the unit direction against this shape alone: the entry distance and the
  // outward normal there. A ray starting inside does not hit.
  virtual bool Raycast(Vector2 origin, Vector2 direction, float maxDistance, float& distance,
                       Vector2& normal) const = 0;

  void Reflect(Fields& f) override;

  // Every live 2-D collider (rays test the ones that take part).
  static const std::vector<Collider2D*>& All();

 protected:
  // The shape's centre in the world plane, its turn about z (degrees) and the transform's scale in x and y.
  Vector2 WorldCenter() const;
  float WorldAngle() const;
  Vector2 WorldScale() const;

 private:
  Vector2 offset_;
  bool isTrigger_ = false;
  size_t registryIndex_ = 0;
};

class BoxCollider2D : public Collider2D {
  TRACKWAY_COMPONENT(BoxCollider2D, Collider2D)

 public:
  const Vector2& size() const { return size_; }
  void setSize(const Vector2& s) { size_ = s; }
  bool Raycast(Vector2 origin, Vector2 direction, float maxDistance, float& distance,
               Vector2& normal) const override;
  void Reflect(Fields& f) override;

 private:
  Vector2 size_ = Vector2::one();
};

class CircleCollider2D : public Collider2D {
  TRACKWAY_COMPONENT(CircleCollider2D, Collider2D)

 public:
  float radius() const { return radius_; }
  void setRadius(float r) { radius_ = r; }
  bool Raycast(Vector2 origin, Vector2 direction, float maxDistance, float& distance,
               Vector2& normal) const override;
  void Reflect(Fields& f) override;

 private:
  float radius_ = 0.5f;
};

}  // namespace trackway
