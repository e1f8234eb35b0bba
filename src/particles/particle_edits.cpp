// Creating systems and the edits that change every particle of a system at once (main thread).
#include "particles/particle_edits.h"

#include <algorithm>

#include "particles/particle_color.h"
#include "particles/particle_manager.h"
#include "particles/particle_simulator.h"
#include "platform/core/game_object.h"
#include "platform/render/material.h"

namespace trackway {

// Returns null both when the resource yields no object and when that object carries no
// ParticleSimulator, so callers must test the result.
ParticleSimulator* ParticleEdits::CreateSystemObject(const std::string& name, Material* material,
                                                     Vector3 position, Quaternion rotation) {
  GameObject* go = ParticleManager::CreateFromResource(particle_config::kSystemResource);
  return go ? SetUpSystemObject(*go, name, material, position, rotation) : nullptr;
}

// Only wires the object up: it fills the component references and places the transform, while
// InitNewSystem builds the particle data and registers the system. Run this one first, because
// InitNewSystem copies transformRef into the projection source.
ParticleSimulator* ParticleEdits::SetUpSystemObject(GameObject& go, const std::string& name,
                                                    Material* material, Vector3 position,
                                                    Quaternion rotation) {
  ParticleSimulator* s = go.GetComponent<ParticleSimulator>();
  if (!s) return nullptr;
  s->gameObjectRef = &go;
  go.setName(name);
  s->engineSystem = go.GetComponent<ParticleSystem>();
  s->rendererRef = go.GetComponent<Renderer>();
  s->engineRenderer = go.GetComponent<ParticleSystemRenderer>();
  s->transformRef = s->sourceTransform = go.transform();
  s->source = kSourceTransform;
  go.transform()->setPosition(position);
  go.transform()->setRotation(rotation);
  ParticleManager* manager = ParticleManager::Instance.get();
  // An object that already has a parent keeps it; only a root object moves under the manager.
  if (manager && manager->parentSystems && !go.transform()->parent())
    go.transform()->SetParent(manager->transform(), true);
  // The given material is a fallback: a renderer that already has a shared material keeps it.
  if (Renderer* r = s->rendererRef.get())
    if (!r->sharedMaterial() && material) r->setSharedMaterial(material);
  return s;
}

void ParticleEdits::InitNewSystem(ParticleSimulator& s) {
  s.cache = std::make_shared<ParticleCache>(0);
  s.paintSource = std::make_shared<PaintSource>();
  s.projectionSource = std::make_shared<ProjectionSource>();
  s.states.clear();
  s.collisionPlanes.clear();
  s.projectionSource->projectorTransform = s.transformRef;
  s.appliedParticleCount = s.particleCount;
  // Both keys hold 1, so size over lifetime starts out flat.
  s.sizeOverLifetimeCurve = AnimationCurve({Keyframe(0.0f, 1.0f), Keyframe(1.0f, 1.0f)});
  ParticleSimulator::SetParticleCount(s, s.particleCount);
  if (ParticleManager* manager = ParticleManager::Instance.get()) {
    // Compares by address, so a repeated call for the same system adds no second entry and uses up
    // no id.
    const bool known = std::any_of(manager->systems.begin(), manager->systems.end(),
                                   [&s](const Ref<ParticleSimulator>& r) { return r.get() == &s; });
    // A system that registered when it woke keeps the id it got then.
    if (!known) {
      manager->systems.emplace_back(&s);
      s.systemIndex = ParticleManager::SystemCounter++;
    }
  }
}

// The index is checked twice because the edit may be queued and run after the states have changed.
// A negative index fails the first check too: cast to size_t, -1 becomes a huge value and at()
// throws.
void ParticleEdits::ApplyStateColors(ParticleSimulator& s, int stateIndex) {
  s.states.at(static_cast<size_t>(stateIndex));  // an index outside the states fails here, at the call
  s.EditOrQueue([stateIndex](ParticleSimulator& sys) {
    if (stateIndex >= static_cast<int>(sys.states.size())) return;
    const ParticleState& state = sys.states[static_cast<size_t>(stateIndex)];
    for (size_t i = 0; i < sys.particles.size(); ++i)
      sys.particles[i].startColor = state.GetColor(static_cast<int>(i));
  });
}

void ParticleEdits::SetAllColors(ParticleSimulator& s, Color colour) {
  const Color32 c = ParticleColor32(colour);
  s.EditOrQueue([c](ParticleSimulator& sys) {
    for (auto& p : sys.particles) p.startColor = c;
  });
}

void ParticleEdits::SetAllAlpha(ParticleSimulator& s, float alpha) {
  const std::uint8_t a = ParticleColorByte(alpha);
  s.EditOrQueue([a](ParticleSimulator& sys) {
    for (auto& p : sys.particles) p.startColor.a = a;
  });
}

// The size goes to the cache as well as to the particle, and the cache may be absent or shorter.
// With 100 particles and 80 cached slots, all 100 get the start size and the first 80 also get a
// cached size.
void ParticleEdits::SetAllSizes(ParticleSimulator& s, float size) {
  s.EditOrQueue([size](ParticleSimulator& sys) {
    for (size_t i = 0; i < sys.particles.size(); ++i) {
      if (sys.cache && static_cast<int>(i) < sys.cache->count()) sys.cache->sizes[i] = size;
      sys.particles[i].startSize = size;
    }
  });
}

// Adds to the current positions, so two calls move the particles twice, unlike the setters above.
void ParticleEdits::TranslateAll(ParticleSimulator& s, Vector3 offset) {
  s.EditOrQueue([offset](ParticleSimulator& sys) {
    for (auto& p : sys.particles) p.position += offset;
  });
}

void ParticleEdits::SetMaterial(ParticleSimulator& s, Material* material) {
  if (Renderer* r = s.rendererRef.get()) r->setSharedMaterial(material);
}

// When nothing waits, the object is destroyed before this returns, so the caller must not touch s
// afterwards.
void ParticleEdits::DestroySystem(ParticleSimulator& s) {
  if (s.EditsWait()) {
    // A job still works on the system: the manager destroys it once the job has ended.
    s.deferredEdits_.Destroy();
    return;
  }
  ParticleSimulator::Clear(s);
  if (GameObject* go = s.gameObjectRef.get()) Object::DestroyImmediate(go);
}

// Maps a time to a place on the gradient: time 1.5 with lifetime 6 reads it at 0.25. A lifetime of
// zero or less reads the end of the gradient instead of dividing by it.
Color32 ParticleEdits::ColorAtTime(const ParticleSimulator& s, float time) {
  return ParticleColor32(s.colorGradient.Evaluate(s.lifetime > 0.0f ? time / s.lifetime : 1.0f));
}

// The colour is worked out at the call, so a queued edit still applies it if the gradient or
// lifetime changes meanwhile.
void ParticleEdits::SetAllColorsAtTime(ParticleSimulator& s, float time) {
  const Color32 c = ColorAtTime(s, time);
  s.EditOrQueue([c](ParticleSimulator& sys) {
    for (int i = 0; i < std::min(sys.particleCount, static_cast<int>(sys.particles.size())); ++i)
      sys.particles[static_cast<size_t>(i)].startColor = c;
    sys.PushOutsideStep();
  });
}

// RunClaimedCalculation opens its StepScope before it drains the queued commands, so an edit
// drained there skips the push and PublishParticles carries its result.
void ParticleSimulator::PushOutsideStep() {
  // Inside a step the particles reach the engine through the step's publication.
  if (!ParticleCommandQueue::CurrentStep()) PushArray();
}

void ParticleEdits::RecolorByAge(ParticleSimulator& s) {
  ParticleSimulator::QueueEmissionSchedule(s, s.emissionPattern, s.lifetime);
  if (s.scheduleJobPending) {
    // A schedule is still to run: recolour once it has laid out the new ages.
    if (!s.recolorPending_) {
      // Set before the coroutine starts, so further calls during the wait share this one recolour.
      s.recolorPending_ = true;
      s.StartCoroutine(s.RecolorAfterSchedule());
    }
    return;
  }
  s.RecolorNow();
}

// Unlike SetAllColorsAtTime, ages, lifetime and gradient are read when the edit runs, so each
// particle gets the colour of its age at that moment.
void ParticleSimulator::RecolorNow() {
  EditOrQueue([](ParticleSimulator& s) {
    // The smallest of the three sizes keeps both the cache and the particle array in range;
    // without a cache nothing is recoloured.
    const int n =
        s.cache ? std::min({s.particleCount, s.cache->count(), static_cast<int>(s.particles.size())}) : 0;
    for (int i = 0; i < n; ++i)
      s.particles[static_cast<size_t>(i)].startColor =
          ParticleColor32(s.colorGradient.Evaluate(s.lifetime > 0.0f ? s.cache->ages[i] / s.lifetime : 1.0f));
    s.PushOutsideStep();
  });
}

Coroutine ParticleSimulator::RecolorAfterSchedule() {
  co_await WaitWhile{[this]() -> bool { return scheduleJobPending; }};
  // Cleared before recolouring, so a later RecolorByAge that finds a schedule pending can start a
  // new wait.
  recolorPending_ = false;
  RecolorNow();
}

// Builds the manipulator locally and returns a reference to the copy stored in the list, so
// changes made through it reach the stored one. A size of 4 gives radius 4 and bounds of size 4 on
// each axis.
ParticleManipulator& ParticleEdits::CreateManipulator(int type, int layerMask, Transform* transform,
                                                      ParticleSimulator* system, float size, float strength) {
  ParticleManipulator m;
  m.type = type;
  m.layerMask = layerMask;
  m.transformSnapshot.SetTransform(transform);
  m.radius = size;
  m.strength = strength;
  m.bounds = Bounds(Vector3::zero(), Vector3(size, size, size));
  // Must come before the push_back, since the list takes a copy of m as it stands.
  m.Update();
  if (system) {
    system->manipulators.push_back(m);
    return system->manipulators.back();
  }
  // Without a system the manipulator goes to the manager's global list, and the manager is created
  // if there is none.
  ParticleManager* manager = ParticleManager::FindOrCreate();
  manager->globalManipulators.push_back(m);
  return manager->globalManipulators.back();
}

}  // namespace trackway
