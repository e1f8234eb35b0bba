/*
 * Holds what one event entry needs to decide whether it delivers, and passes the record on to its
 * handlers. Refresh has to run before the other checks, because Raise and CanDeliver read the
 * flags it stored and not the live target or handler list. A handler added after Refresh is
 * therefore first called after the next one.
 */
#include "particles/particle_color.h"
#include "particles/particle_event_settings.h"

#include "particles/particle_manager.h"
#include "particles/particle_simulator.h"
#include "platform/core/fields.h"
#include "platform/core/game_object.h"

namespace trackway {

void ParticleEventSettings::Refresh() {
  const ParticleSimulator* t = target.get();
  const GameObject* go = t ? t->gameObject() : nullptr;
  // go is null whenever t is, so t->enabled() is reached only with a target.
  targetUsable = go && go->activeSelf() && go->activeInHierarchy() && t->enabled();
  hasListeners = !OnEvent.empty();
}

bool ParticleEventSettings::AdvanceTimer() {
  timer += ParticleManager::GlobalDeltaTime;
  if (timer < interval) return false;
  // The excess is dropped: with an interval of 1.0 and steps of 0.4, the third call reaches 1.2
  // and the timer restarts at 0.
  timer = 0.0f;
  return true;
}

int ParticleEventSettings::Raise(ParticleData& data) const {
  if (!hasListeners) return 0;
  return OnEvent.Invoke(data);
}

bool ParticleEventSettings::CanDeliver() const {
  return sendMode == kSendListeners ? hasListeners : targetUsable;
}

ParticleEventSettings ParticleEventSettings::Clone() const {
  ParticleEventSettings c;
  c.enabled = enabled;
  c.target = target;
  c.eventType = eventType;
  c.sendMode = sendMode;
  c.positionMode = positionMode;
  c.velocityMode = velocityMode;
  c.colorMode = colorMode;
  c.position = position;
  c.velocity = velocity;
  c.color = color;
  c.interval = interval;
  c.collisionThreshold = collisionThreshold;
  c.velocityMultiplier = velocityMultiplier;
  c.OnEvent = OnEvent;
  return c;
}

void ParticleEventSettings::Reflect(Fields& f) {
  f("enabled", enabled);
  f("broadcast", broadcast);
  f("target", target);
  f("sendMode", sendMode);
  f("eventType", eventType);
  f("positionMode", positionMode);
  f("velocityMode", velocityMode);
  f("colorMode", colorMode);
  f("position", position);
  f("velocity", velocity);
  Color c = static_cast<Color>(color);
  f("color", c);
  // The colour is stored back so that a value f writes into c reaches the entry.
  color = ParticleColor32(c);
  f("interval", interval);
  f("collisionThreshold", collisionThreshold);
  f("velocityMultiplier", velocityMultiplier);
}

}  // namespace trackway
