#pragma once
// One particle against one manipulator: the region test, the tracking and its events, the force types and
// the properties. Runs on the thread that calculates the system and allocates nothing.
#include "platform/math/vector3.h"

namespace trackway {

class ManipulatorProperty;
class ParticleManipulator;
class ParticleSimulator;

class ParticleManipulation {
 public:
  // One particle against one manipulator; M is the manipulator's position in the simulation space.
  static void ApplyManipulators(ParticleSimulator& system, ParticleManipulator& m, int i, bool localSpace,
                                float dt, float age, Vector3 particlePosition, Vector3 manipulatorPosition);
  // One property of a property manipulator; Qs is the squared-distance fall-off.
  static void ApplyManipulator(ParticleSimulator& system, ParticleManipulator& m, ManipulatorProperty& p,
                               int i, bool localSpace, bool inside, float dt, Vector3 P, Vector3 M, float Qs);

 private:
  friend class ParticleSimulator;
  // Raises the death events of the tracking manipulators that held slot i, and stops their tracking.
  static void NotifyManipulatorsOfDeath(ParticleSimulator& s, int i);
  // Raises the birth events of the tracking manipulators whose region holds slot p's source point.
  static void NotifyManipulatorsOfBirth(ParticleSimulator& s, int p);
  // The target point T of slot i for a target property; false when the property gives none.
  static bool PropertyTarget(const ParticleSimulator& system, const ParticleManipulator& m,
                             ManipulatorProperty& p, int i, bool localSpace, Vector3 M, Vector3& T);
  // Slot i taken towards its target point by the property's transition.
  static void FollowTarget(ParticleSimulator& system, ParticleManipulator& m, ManipulatorProperty& p, int i,
                           bool localSpace, float dt, Vector3 M, float f);
};

}  // namespace trackway
