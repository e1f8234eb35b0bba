#pragma once
// One event entry of a system: which particle event it reacts to and how it is sent. This holds the entry's
// codes; raising and sending events is not part of it.
namespace trackway {

// Event types and send modes of an entry.
enum ParticleEventType : int { kEventBirth = 0, kEventDeath = 1, kEventCollision = 2, kEventTime = 3 };
enum ParticleEventSendMode : int { kSendEmit = 0, kSendListeners = 1, kSendBoth = 2 };

class ParticleEventSettings {
 public:
  int eventType = kEventBirth;
  int sendMode = kSendListeners;
  bool enabled = true;

  ParticleEventSettings Clone() const { return *this; }
};

}  // namespace trackway
