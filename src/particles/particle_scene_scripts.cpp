#include "particles/particle_scene_scripts.h"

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

namespace {

// Every slot of the ranges that the system has.
template <class F>
void ForEachSlot(const std::vector<ParticleIndexRange>& ranges, const ParticleSimulator& s, F&& f) {
  for (const ParticleIndexRange& r : ranges)
    for (int j = std::max(r.from, 0); j < r.to && j < s.particleCount; ++j) f(j);
}

}  // namespace

void ManipulatorParticleRegistration::Start() {
  ParticleSimulator* s = system.get();
  ParticleManipulator* m = s ? ParticleManager::GetManipulator(index, *s) : nullptr;
  if (!m) return;
  ForEachSlot(ranges, *s, [&](int j) { m->IgnoreParticle(s->systemIndex, j); });
  registered_ = true;
}

void ManipulatorParticleRegistration::OnDisable() {
  ParticleSimulator* s = system.get();
  ParticleManipulator* m = s && registered_ ? ParticleManager::GetManipulator(index, *s) : nullptr;
  registered_ = false;
  if (m) ForEachSlot(ranges, *s, [&](int j) { m->UnignoreParticle(s->systemIndex, j); });
}

void ManipulatorParticleRegistration::Reflect(Fields& f) {
  Super::Reflect(f);
  f("ranges", ranges);
  f("system", system);
  f("index", index);
}

void ParticleAttachToManipulator::Start() {
  ParticleSimulator* s = system.get();
  ParticleManipulator* m = s ? ParticleManager::GetManipulator(index, *s) : nullptr;
  if (!m || !s->cache) return;
  ForEachSlot(ranges, *s, [&](int j) {
    if (j < s->cache->count()) s->SetParticleTarget(j, *m);
  });
  attached_ = true;
}

void ParticleAttachToManipulator::OnDisable() {
  ParticleSimulator* s = system.get();
  if (!s || !attached_ || !s->cache) return;
  attached_ = false;
  ForEachSlot(ranges, *s, [&](int j) {
    if (j < s->cache->count()) s->ClearParticleTarget(j);
  });
}

void ParticleAttachToManipulator::Reflect(Fields& f) {
  Super::Reflect(f);
  f("ranges", ranges);
  f("system", system);
  f("index", index);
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
  nextIndex = (nextIndex + 1) % static_cast<int>(pool.size());
}

void TapInstantiator::Reflect(Fields& f) {
  Super::Reflect(f);
  f("prefab", prefab);
  f("poolSize", poolSize);
}

void MeshSourceSwitcher::Start() {
  meshSources.clear();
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
