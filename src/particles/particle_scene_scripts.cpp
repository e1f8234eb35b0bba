/*
 * Applies scene-level actions to particle systems and takes back the ones that change single
 * particles. The two range scripts act on slots in Start, note in applied_ that they did so, and
 * undo it in OnDisable by walking their ranges again. The other two build a list in Start, pooled
 * effect copies or mesh sources, and later pick from it by a wrapped index.
 */
#include "particles/particle_scene_scripts.h"

#include <algorithm>

#include "particles/particle_manager.h"
#include "particles/particle_simulator.h"
#include "platform/core/fields.h"
#include "platform/core/game_object.h"
#include "platform/input/input.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"

namespace trackway {

void ParticleIndexRange::Reflect(Fields& f) {
  f("from", from);
  f("to", to);
}

void ManipulatorRangeScript::Reflect(Fields& f) {
  MonoBehaviour::Reflect(f);
  f("ranges", ranges);
  f("system", system);
  f("index", index);
}

// Looked up afresh at each call, so callers must test for null; a non-null result also means
// system is set, which the callers' lambdas rely on.
ParticleManipulator* ManipulatorRangeScript::Manipulator() const {
  ParticleSimulator* s = system.get();
  return s ? ParticleManager::GetManipulator(index, *s) : nullptr;
}

template <class F>
void ManipulatorRangeScript::ForEachSlot(F&& f) const {
  const ParticleSimulator* s = system.get();
  // Slots are bounded by both the setting and the cache, which can differ in size. With 3 slots,
  // the range [-2, 5) visits 0, 1 and 2; overlapping ranges visit a shared slot more than once.
  const int n = s && s->cache ? std::min(s->particleCount, s->cache->count()) : 0;
  for (const ParticleIndexRange& r : ranges)
    for (int j = std::max(r.from, 0); j < r.to && j < n; ++j) f(j);
}

void ManipulatorParticleRegistration::Start() {
  ParticleManipulator* m = Manipulator();
  if (!m) return;
  ForEachSlot([&](int j) { m->IgnoreParticle(system->systemIndex, j); });
  applied_ = true;
}

void ManipulatorParticleRegistration::OnDisable() {
  ParticleManipulator* m = applied_ ? Manipulator() : nullptr;
  // Cleared even when the manipulator is gone, so a second disable does nothing.
  applied_ = false;
  if (m) ForEachSlot([&](int j) { m->UnignoreParticle(system->systemIndex, j); });
}

void ParticleAttachToManipulator::Start() {
  ParticleManipulator* m = Manipulator();
  if (!m) return;
  ForEachSlot([&](int j) { system->SetParticleTarget(j, *m); });
  applied_ = true;
}

void ParticleAttachToManipulator::OnDisable() {
  // Clearing targets needs only the system, so unlike the registration script this works after the
  // manipulator has gone.
  if (!applied_ || !system) return;
  applied_ = false;
  ForEachSlot([&](int j) { system->ClearParticleTarget(j); });
}

void TapInstantiator::Start() {
  pool.clear();
  if (!prefab) return;
  for (int i = 0; i < poolSize; ++i) {
    GameObject* copy = Object::Instantiate(prefab.get());
    if (!copy) continue;
    pool.emplace_back(copy->GetComponent<ParticleSimulator>());
    copy->SetActive(false);
  }
}

void TapInstantiator::Update() {
  // The empty test also protects the modulo by the pool's size below.
  if (pool.empty() || !Input::GetMouseButtonDown(0)) return;
  Camera* camera = Camera::main();
  if (!camera) return;
  RaycastHit hit;
  if (!Physics::Raycast(camera->ScreenPointToRay(Input::mousePosition()), hit)) return;
  nextIndex = ParticleManager::WrapIndex(nextIndex, static_cast<int>(pool.size()));
  if (ParticleSimulator* s = pool[static_cast<size_t>(nextIndex)].get()) {
    s->transform()->setPosition(hit.point);
    s->SetEmit(true);
  }
  // Moves on even if the entry was null, so one lost copy does not block the rest; in a pool of
  // 10, index 9 is followed by 0.
  nextIndex = (nextIndex + 1) % static_cast<int>(pool.size());
}

void TapInstantiator::Reflect(Fields& f) {
  Super::Reflect(f);
  f("prefab", prefab);
  f("poolSize", poolSize);
}

void MeshSourceSwitcher::Start() {
  meshSources.clear();
  // A null object still gets an entry, which keeps the indices of meshSources equal to those of
  // sourceObjects.
  for (const Ref<Transform>& t : sourceObjects)
    meshSources.push_back(ParticleManager::CreateMeshSource(t ? t->gameObject() : nullptr));
  SetMeshSource(0);
}

void MeshSourceSwitcher::SetMeshSource(int index) {
  const int k = ParticleManager::WrapIndex(index, static_cast<int>(meshSources.size()));
  if (k < 0 || !targetSystem) return;
  targetSystem->meshSource = meshSources[static_cast<size_t>(k)];
}

void MeshSourceSwitcher::Reflect(Fields& f) {
  Super::Reflect(f);
  f("targetSystem", targetSystem);
  f("sourceObjects", sourceObjects);
}

}  // namespace trackway
