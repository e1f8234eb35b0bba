/*
 * Turns presses of mouse button 0 into calls on a ParticleSimulator. The drivers share one
 * pattern: a `system` reference that may be filled in Start, and an Update that polls the button
 * and does nothing while the reference is empty. The scripts that need a place in the scene cast a
 * ray through PointerHit and act only on a hit, while the others use their own fields. Most work
 * is handed straight to the simulator or ParticleManager, but LineEmitter builds its particles
 * itself inside an edit that the simulator may run later.
 */
#include "particles/particle_input_emitters.h"
#include "particles/particle_color.h"

#include <cmath>
#include <numbers>
#include <string>

#include "particles/particle_config.h"
#include "particles/particle_manager.h"
#include "particles/particle_simulator.h"
#include "platform/core/debug.h"
#include "platform/core/fields.h"
#include "platform/core/game_object.h"
#include "platform/input/input.h"
#include "platform/math/mathf.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"

namespace trackway {

namespace {
// The hit of a ray from the main camera through the mouse, up to 1000 units.
bool PointerHit(RaycastHit& hit) {
  Camera* camera = Camera::main();
  return camera && Physics::Raycast(camera->ScreenPointToRay(Input::mousePosition()), hit,
                                    particle_config::kPointerRayLength);
}
}  // namespace

void ReflectColor32(Fields& f, const char* name, Color32& value) {
  // The value goes to Color and back on each call, so whatever the fields leave in `c` ends up in
  // the caller's colour.
  Color c = static_cast<Color>(value);
  f(name, c);
  value = ParticleColor32(c);
}

void ParticleDriver::Reflect(Fields& f) {
  Super::Reflect(f);
  f("system", system);
}

ParticleSimulator* ParticleDriver::TakeSystem() {
  // An assigned system wins over the one on the own object. A system found here is stored in the
  // field, so later updates need no lookup.
  if (!system) system = GetComponent<ParticleSimulator>();
  return system.get();
}

void ClickParticleEmitter::Reflect(Fields& f) {
  Super::Reflect(f);
  f("velocity", velocity);
  ReflectColor32(f, "color", color);
}

void ClickParticleEmitter::Start() { TakeSystem(); }

void ClickParticleEmitter::Update() {
  ParticleSimulator* s = system.get();
  RaycastHit hit;
  if (s && Input::GetMouseButtonDown(0) && PointerHit(hit)) s->Emit(hit.point, velocity, color);
}

void MouseDownParticleBurst::Reflect(Fields& f) {
  Super::Reflect(f);
  f("count", count);
  f("position", position);
  f("velocityMin", velocityMin);
  f("velocityMax", velocityMax);
  f("color", color);
}

void MouseDownParticleBurst::Start() { TakeSystem(); }

void MouseDownParticleBurst::Update() {
  if (ParticleSimulator* s = system.get(); s && Input::GetMouseButtonDown(0))
    s->EmitBurst(count, position, velocityMin, velocityMax, ParticleColor32(color));
}

void MouseDownParticleTrigger::Update() {
  if (ParticleSimulator* s = system.get(); s && Input::GetMouseButtonDown(0)) s->SetEmit(!s->emit);
}

void MouseHoldParticleFlag::Update() {
  // The flag is written on each update, so a change made to `emit` elsewhere lasts only until the
  // next one.
  if (ParticleSimulator* s = system.get()) s->emit = Input::GetMouseButton(0);
}

void PaintOnClick::Reflect(Fields& f) {
  Super::Reflect(f);
  f("collisionType", collisionType);
  f("color", color);
}

void PaintOnClick::Start() {
  ParticleSimulator* s = TakeSystem();
  if (!s) {
    Debug::LogWarning(std::string(particle_config::kPaintWithoutSystem) + gameObject()->name());
    return;
  }
  s->source = kSourcePaint;
  // An existing paint source is kept, and a missing one is created before the collision type is
  // stored in it.
  if (!s->paintSource) ParticleManager::CreatePaintSource(*s);
  s->paintSource->paintCollisionType = collisionType;
  s->inheritMovement = false;
}

void PaintOnClick::Update() {
  ParticleSimulator* s = system.get();
  RaycastHit hit;
  if (s && Input::GetMouseButtonDown(0) && PointerHit(hit))
    ParticleManager::Paint(*s, hit.collider() ? hit.collider()->transform() : nullptr, ParticleColor32(color),
                           hit.point, hit.normal);
}

void LineEmitter::Reflect(Fields& f) {
  Super::Reflect(f);
  f("start", start);
  f("end", end);
  f("arc", arc);
}

void LineEmitter::Start() { TakeSystem(); }

void LineEmitter::Update() {
  if (system && Input::GetMouseButtonDown(0)) EmitLine();
}

void LineEmitter::EmitLine() {
  ParticleSimulator* s = system.get();
  if (!s || s->particleCount <= 0) return;
  // The line is one edit of the system, kept apart from a step of it that may be running.
  s->EditOrQueue([start = start, end = end, arc = arc](ParticleSimulator& sys) {
    // Start, end and arc were copied at the click, so an edit that lands later still draws the
    // line as it was then.
    sys.source = kSourceScript;
    for (int i = 0; i < sys.particleCount; ++i) {
      // With four particles, t is 0, 0.25, 0.5 and 0.75: the last one stops short of `end`. At 0.5
      // the sine is 1, so that particle sits at the midpoint plus the full arc.
      const float t = static_cast<float>(i) / static_cast<float>(sys.particleCount);
      const Vector3 p =
          Vector3::Lerp(start, end, t) + arc * std::sin(Mathf::Clamp01(t) * std::numbers::pi_v<float>);
      sys.EmitCore(p, Vector3::zero(), Color32(255, 255, 255, 255));
    }
  });
}

}  // namespace trackway
