#pragma once
// Per-slot values drawn when a setting is applied, the emission flags and the emission clock of a system.
#include "platform/math/vector3.h"

namespace trackway {

class ParticleSimulator;

class ParticleSetup {
 public:
  static void SetSizes(ParticleSimulator& s, float min, float max);
  static void SetInitialRotations(ParticleSimulator& s, float min, float max);
  static void SetRotationSpeeds(ParticleSimulator& s, float min, float max);
  static void SetInitialVelocities(ParticleSimulator& s, Vector3 min, Vector3 max);
  static void SetInitialLocalVelocities(ParticleSimulator& s, Vector3 min, Vector3 max);
  static void SetLifetimeCuts(ParticleSimulator& s);
  static void SetEmissionFlags(ParticleSimulator& s);
  static void RestartEmissionClock(ParticleSimulator& s);
  static void ResumeEmissionClock(ParticleSimulator& s);
  static void QueueEmissionSchedule(ParticleSimulator& s, int pattern, float lifetime);
  // The jobs of the emission clock. The emission schedule: birth offsets by pattern, then the emission flags
  // and the clock.
  static void RunEmissionSchedule(ParticleSimulator& s, int pattern, float lifetime);
  static void RunSlotRevival(ParticleSimulator& s, bool reschedule);
};

}  // namespace trackway
