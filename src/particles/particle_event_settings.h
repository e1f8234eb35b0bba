#pragma once
// One event entry of a system: the particle event it reacts to (birth, death, collision or time), whether it
// hands the particle's record to its handlers, emits a particle into a target system, or both, and where the
// emitted particle's position, velocity and colour come from.
#include "particles/particle_event_handler.h"
#include "platform/core/object.h"
#include "platform/math/color.h"
#include "platform/math/vector3.h"

namespace trackway {

class Fields;
class ParticleSimulator;

// Event types and send modes of an entry.
enum ParticleEventType : int { kEventBirth = 0, kEventDeath = 1, kEventCollision = 2, kEventTime = 3 };
enum ParticleEventSendMode : int { kSendEmit = 0, kSendListeners = 1, kSendBoth = 2 };
// Where an emitted particle's position, velocity and colour come from.
enum ParticleEventPositionMode : int { kEventPositionFixed = 0, kEventPositionParticle = 1, kEventPositionSource = 2 };
enum ParticleEventVelocityMode : int { kEventVelocityFixed = 0, kEventVelocityParticle = 1, kEventVelocityStart = 2 };
enum ParticleEventColorMode : int { kEventColorFixed = 0, kEventColorParticle = 1, kEventColorBirth = 2 };

class ParticleEventSettings {
 public:
  bool enabled = true;
  bool broadcast = false;
  bool targetUsable = false;
  bool hasListeners = false;
  Ref<ParticleSimulator> target;
  int sendMode = kSendEmit;
  int eventType = kEventBirth;
  ParticleEvent OnEvent;
  int positionMode = kEventPositionFixed;
  int velocityMode = kEventVelocityFixed;
  int colorMode = kEventColorFixed;
  Vector3 position;
  Vector3 velocity;
  Color32 color{255, 255, 255, 255};
  float interval = 1.0f;
  float collisionThreshold = 10.0f;
  float velocityMultiplier = 1.0f;
  float timer = 0.0f;
  // Run time: this time entry's timer ran out in the current frame.
  bool timeDue = false;

  // Whether the target can take particles and whether there are handlers (once per frame, main thread).
  void Refresh();
  // Adds the manager's frame step to the timer; true (and the timer back at 0) when the interval is reached.
  bool AdvanceTimer();
  void SetTimer(float value) { timer = value; }
  // Calls the handlers with the record while the entry has listeners; returns how many threw.
  int Raise(ParticleData& data) const;
  // The settings and the shared handler list; not the broadcast switch or the run-time values.
  ParticleEventSettings Clone() const;
  // Whether this entry delivers at all: emitting needs a usable target, listening needs handlers.
  bool CanDeliver() const;
  void Reflect(Fields& f);
};

}  // namespace trackway
