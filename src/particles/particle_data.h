#pragma once
// A copy of one particle slot, handed to event handlers and returned by particle queries. A system reuses
// one record for every event it sends: a handler that keeps what it sees keeps a Clone.
#include "platform/core/object.h"
#include "platform/math/color.h"
#include "platform/math/vector3.h"

namespace trackway {

class Transform;
class Collider;
class Collider2D;

class ParticleData {
 public:
  float size = 0.0f;
  float currentSize = 0.0f;
  float currentRotation = 0.0f;
  float age = 0.0f;
  float lifetime = 0.0f;
  float birthTime = 0.0f;
  float resumeDelay = 0.0f;
  float deathTime = 0.0f;
  bool canEmit = false;
  bool emitted = false;
  float birthOffset = 0.0f;
  Vector3 velocity;
  Vector3 initialVelocity;
  Vector3 initialLocalVelocity;
  Vector3 position;
  Vector3 sourcePosition;
  Vector3 orientedVector;
  Vector3 lastSourcePosition;
  Vector3 lastPosition;
  Vector3 preMovePosition;
  Vector3 sourceMovement;
  Vector3 scatterOffset;
  float initialRotation = 0.0f;
  float rotationSpeed = 0.0f;
  Color32 color;
  Color32 scriptColor;
  Color32 birthColor;
  int gradientIndex = 0;
  bool frozen = false, dead = false, wasDead = false;
  int index = 0;
  int systemIndex = 0;
  bool manipulated = false, colorLocked = false, colorBlended = false, alphaFromGradient = false;
  bool sizeLocked = false, positionLocked = false, killed = false;
  int targetSlot = 0, targetOwner = 0, colorOwner = 0, assignedTransformId = 0;
  bool hidden = false;
  float visibility = 0.0f;
  // Set by the send of a collision, none for other events.
  Ref<Transform> collisionTransform;
  Ref<Collider> collider;
  Ref<Collider2D> collider2D;

  ParticleData Clone() const { return *this; }
};

}  // namespace trackway
