/*
 * Most of this code runs once a frame: it measures how far a transform has moved or how far it is
 * from the particle system, then emits particles or writes the system's `emit` or `inView` flag or
 * its object's active state. The distance tests share DistanceTo; when it finds a transform
 * missing, nothing is written and the last state stands. The movement scripts carry lastPosition
 * from Start through each Update.
 */
#include "particles/particle_switches.h"

#include "particles/particle_simulator.h"
#include "platform/core/fields.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"

namespace trackway {

namespace {
// The distance from the target to the system's transform; false without either.
bool DistanceTo(const ParticleSimulator* s, const Transform* target, float& d) {
  const Transform* own = s ? s->transformRef.get() : nullptr;
  if (!own || !target) return false;
  d = Vector3::Distance(target->position(), own->position());
  return true;
}
}  // namespace

void ParticleTargetEmitter::Reflect(Fields& f) {
  Super::Reflect(f);
  f("target", target);
  f("spacing", spacing);
}

void ParticleTargetEmitter::Start() {
  TakeSystem();
  if (!target) target = transform();
  ready = system && target;
  // Starting from the target's own place keeps the first update from drawing a line from the
  // origin.
  if (target) lastPosition = target->position();
}

void ParticleTargetEmitter::Update() {
  ParticleSimulator* s = system.get();
  Transform* t = target.get();
  // A spacing of zero or less would keep the emission loop below from ever reaching its end.
  if (!ready || !s || !t || spacing <= 0.0f) return;
  const Vector3 now = t->position();
  const float d = Vector3::Distance(lastPosition, now);
  if (d < spacing) return;  // short moves add up
  // The old position gets a particle and the new one does not: a move of 1.2 with spacing 0.5
  // emits at 0, 0.5 and 1.0 along the path.
  for (float step = 0.0f; step < d; step += spacing)
    s->Emit(Vector3::Lerp(lastPosition, now, step / d), Vector3::zero(), Color32(255, 255, 255, 255));
  lastPosition = now;
}

void MovementEmitSwitch::Reflect(Fields& f) {
  Super::Reflect(f);
  f("target", target);
}

void MovementEmitSwitch::Start() {
  TakeSystem();
  if (target) lastPosition = target->position();
}

void MovementEmitSwitch::Update() {
  ParticleSimulator* s = system.get();
  Transform* t = target.get();
  if (!s || !t) return;
  const Vector3 now = t->position();
  s->emit = now != lastPosition;
  lastPosition = now;
}

void TargetDistanceDriver::Reflect(Fields& f) {
  Super::Reflect(f);
  f("target", target);
  f("distance", distance);
}

bool TargetDistanceDriver::Within(bool& inside) const {
  float d = 0.0f;
  if (!DistanceTo(system.get(), target.get(), d)) return false;
  inside = d <= distance;
  return true;
}

void ParticleDistanceSwitch::Update() {
  // Within returns true only when it found the system, so the pointer needs no check of its own
  // here.
  if (bool inside = false; Within(inside)) system->emit = inside;
}

void ParticleRangeActivator::Update() {
  if (bool inside = false; Within(inside))
    if (GameObject* go = system->gameObjectRef.get()) go->SetActive(inside);
}

void DistanceSwitch::Reflect(Fields& f) {
  Super::Reflect(f);
  f("viewer", viewer);
  f("maxDistance", maxDistance);
  f("maxAngle", maxAngle);
}

void DistanceSwitch::Start() { TakeSystem(); }

void DistanceSwitch::Update() {
  ParticleSimulator* s = system.get();
  Transform* v = viewer.get();
  float d = 0.0f;
  if (!DistanceTo(s, v, d)) return;
  // The angle is measured to either side of the viewer's forward, so 90 takes in the whole
  // half-space ahead. Unlike Within, a system exactly at the limit counts as outside.
  s->inView =
      d < maxDistance && Vector3::Angle(s->transformRef->position() - v->position(), v->forward()) < maxAngle;
}

}  // namespace trackway
