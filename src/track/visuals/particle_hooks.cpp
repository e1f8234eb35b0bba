/*
 * Ties components to a particle system's events and manipulators. The hook and the listener each
 * subscribe a handler in Start and drop it in OnDestroy; the handlers capture shared state or
 * copies, not the component itself. The hook's Update publishes its position and radius for the
 * handler to test particles against. The logger subscribes to nothing: it looks its manipulator up
 * each frame and tests the system's particles one by one.
 */
#include "track/visuals/particle_hooks.h"

#include <fmt/format.h>

#include <mutex>

#include "particles/particle_event_settings.h"
#include "particles/particle_input_emitters.h"
#include "particles/particle_manager.h"
#include "particles/particle_simulator.h"
#include "platform/core/debug.h"
#include "platform/core/fields.h"
#include "platform/core/transform.h"
#include "track/track_config.h"

namespace trackway {

// What the hook's handler reads: the published position, the radius and the system, kept alive by the
// handler itself.
struct ParticleHook::Shared {
  // Held for each read or write of position, radius and caught.
  mutable std::mutex lock;
  Vector3 position;
  float radius = 1.0f;
  Ref<ParticleSimulator> system;
  int caught = 0;
};

// Created with the component, so CachedPosition and Caught can be called before Start.
ParticleHook::ParticleHook() : shared_(std::make_shared<Shared>()) {}
ParticleHook::~ParticleHook() = default;

void ParticleHook::Reflect(Fields& f) {
  Super::Reflect(f);
  f("Radius", Radius);
  f("System", System);
}

Vector3 ParticleHook::CachedPosition() const {
  std::lock_guard guard(shared_->lock);
  return shared_->position;
}

int ParticleHook::Caught() const {
  std::lock_guard guard(shared_->lock);
  return shared_->caught;
}

void ParticleHook::Start() {
  Transform = transform();
  {
    std::lock_guard guard(shared_->lock);
    shared_->position = transform()->position();
    shared_->radius = Radius;
    // The system is handed over only here; unlike the radius, a later change to it does not reach
    // the handler.
    shared_->system = System;
  }
  ParticleSimulator* system = System.get();
  Events = system ? ParticleManager::GetEvent(0, *system) : nullptr;
  // Without a system, or an event at index 0, no handler is set and nothing is caught.
  if (!Events) return;
  subscription_ = Events->OnEvent.Subscribe([shared = shared_](ParticleData& data) {
    Vector3 position;
    float radius = 0.0f;
    {
      // Copies the values out under a short lock, so the distance test and the kill run without
      // holding it.
      std::lock_guard guard(shared->lock);
      position = shared->position;
      radius = shared->radius;
    }
    // A particle exactly at the radius is still caught.
    if (Vector3::Distance(data.position, position) > radius) return;
    if (ParticleSimulator* s = shared->system.get()) s->KillParticleQuietly(data.index);
    std::lock_guard guard(shared->lock);
    ++shared->caught;
  });
}

void ParticleHook::Update() {
  if (!Transform) return;
  std::lock_guard guard(shared_->lock);
  shared_->position = Transform->position();
  shared_->radius = Radius;
}

// Ends the subscription; the shared state lasts for as long as something still holds it.
void ParticleHook::OnDestroy() { subscription_.reset(); }

void ParticleEventListener::Reflect(Fields& f) {
  Super::Reflect(f);
  f("Source", Source);
  f("Target", Target);
  f("Count", Count);
  f("VelocityMin", VelocityMin);
  f("VelocityMax", VelocityMax);
  ReflectColor32(f, "Colour", Colour);
}

void ParticleEventListener::Start() {
  ParticleSimulator* source = Source.get();
  ParticleEventSettings* events = source ? ParticleManager::GetEvent(0, *source) : nullptr;
  if (!events) return;
  // The handler keeps copies of the settings: it never reads this component.
  subscription_ =
      events->OnEvent.Subscribe([target = Target, count = Count, colour = Colour, low = VelocityMin,
                                 high = VelocityMax, bursts = bursts_](ParticleData& d) {
        // The target is checked at each event, not once at Start, so an event without a target
        // emits nothing and is not counted.
        if (ParticleSimulator* t = target.get()) {
          t->EmitBurstKeepSource(count, d.sourcePosition, low, high, colour);
          // Relaxed order is enough for a plain tally that publishes no other data.
          bursts->fetch_add(1, std::memory_order_relaxed);
        }
      });
}

void ParticleEventListener::OnDestroy() { subscription_.reset(); }

void ManipulatorProbeLogger::Reflect(Fields& f) {
  Super::Reflect(f);
  f("Index", Index);
  f("System", System);
  f("UseSystem", UseSystem);
}

// Index refers to the system's own manipulators or to the global ones, depending on UseSystem.
// With UseSystem set and no system the result is null; it does not fall back to the global list.
ParticleManipulator* ManipulatorProbeLogger::Lookup() const {
  ParticleSimulator* system = System.get();
  return UseSystem ? (system ? ParticleManager::GetManipulator(Index, *system) : nullptr)
                   : ParticleManager::GetGlobalManipulator(Index);
}

void ManipulatorProbeLogger::Start() { Manipulator = Lookup(); }

void ManipulatorProbeLogger::Update() {
  // Looked up again each frame so that no pointer is kept across changes to the manipulators.
  Manipulator = Lookup();
  ParticleSimulator* system = System.get();
  // Even a global manipulator needs a system here, because it is that system's particles that are
  // tested.
  if (!Manipulator || !system) return;
  const Vector3 centre = Manipulator->transformSnapshot.position;
  // The number logged is the particle's place in the list, and a particle that stays inside is
  // logged again every frame.
  for (size_t i = 0; i < system->particles.size(); ++i)
    if (Manipulator->Contains(system->particles[i].position, centre))
      Debug::Log(fmt::format("{}{}{}", track_config::kProbeLogPrefix, i, track_config::kProbeLogSuffix));
}

}  // namespace trackway
