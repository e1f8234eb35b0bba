#pragma once
// Collisions of a system's particles with planes and with the physics colliders, by a ray along each
// particle's last movement: a hit puts the particle back where it was before the step and bounces it.
// Main thread only (the physics is queried), before the frame's calculation.
#include "platform/math/vector3.h"

namespace trackway {

class Collider;
class Collider2D;
class ParticleSimulator;
class Transform;

class ParticleCollisions {
 public:
  static void ResolveCollisions(ParticleSimulator& system);

 private:
  // Reflects slot i's velocity off normal (with the bounce's random part and loss) and takes the lifetime
  // loss; the velocity before the bounce.
  static Vector3 Bounce(ParticleSimulator& s, int i, Vector3 normal);
  // The collision events of the tracking manipulators whose region holds slot i.
  static void RaiseManipulatorCollisions(ParticleSimulator& s, int i, Collider* collider,
                                         Collider2D* collider2D, Vector3 point, Transform* hitTransform);
};

}  // namespace trackway
