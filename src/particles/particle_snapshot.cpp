/*
 * Moves a particle system's settings and slot cache to a holder system and back through queued
 * jobs. The calling thread raises the snapshot's flag and the system's snapshotJobs count before
 * it queues, so the work already counts while it waits. The job then looks both systems up again,
 * copies, and lowers count and flag through a claim object. Clone makes the same copy into a new
 * holder directly on the calling thread, with no job, flag or count.
 */
#include "particles/particle_snapshot.h"

#include "particles/particle_manager.h"
#include "particles/particle_simulator.h"
#include "platform/core/game_object.h"
#include "platform/render/renderer.h"

namespace trackway {

namespace {
// Counts a copy job as the system's work in flight from its queueing to its end, whatever way it ends.
struct SnapshotJobClaim {
  // Does not raise the count: Save or Load did so when queueing, and the claim only takes over
  // lowering it.
  explicit SnapshotJobClaim(ParticleSimulator& s, std::atomic<bool>& flag) : system(s), flag(flag) {}
  ~SnapshotJobClaim() {
    // The flag falls before the count, so a thread that acquires the lowered count also sees the
    // flag down and the copy finished.
    flag.store(false, std::memory_order_release);
    system.snapshotJobs.fetch_sub(1, std::memory_order_acq_rel);
  }
  ParticleSimulator& system;
  std::atomic<bool>& flag;
};

Material* HolderMaterial(const ParticleSimulator& holder) {
  Renderer* r = holder.rendererRef.get();
  return r ? r->sharedMaterial() : nullptr;
}
}  // namespace

bool ParticleSnapshot::HasUsableCache() const {
  const ParticleSimulator* h = holder.get();
  // A cache of 500 slots under a particleCount of 1000 is refused.
  return h && h->savedCache && h->savedCache->count() == h->particleCount;
}

void ParticleSnapshot::ApplyMaterialTo(ParticleSimulator& system) const {
  const ParticleSimulator* h = holder.get();
  Material* m = h ? HolderMaterial(*h) : nullptr;
  if (!m) return;
  if (Renderer* r = system.rendererRef.get()) r->setSharedMaterial(m);
}

void ParticleSnapshot::Save(ParticleSimulator& system) {
  ParticleSimulator* h = holder.get();
  if (!h) return;
  isSaving.store(true, std::memory_order_release);
  transform.emplace(system.transformRef.get());
  if (Renderer* to = h->rendererRef.get())
    if (Renderer* from = system.rendererRef.get()) to->setSharedMaterial(from->sharedMaterial());
  system.snapshotJobs.fetch_add(1, std::memory_order_acq_rel);
  Ref<ParticleSimulator> sys(&system), held(h);
  ParticleManager::QueueJob([self = shared_from_this(), sys, held] {
    ParticleSnapshot& snap = *self;
    ParticleSimulator* s = sys.get();
    ParticleSimulator* target = held.get();
    // Without the system there is no count left to lower, so only the flag is cleared.
    if (!s) {
      snap.isSaving.store(false, std::memory_order_release);
      return;
    }
    // Claimed before the holder is tested, so the early return below still lowers flag and count.
    SnapshotJobClaim claim(*s, snap.isSaving);
    if (!target) return;
    s->CopySettingsTo(*target);
    target->savedCache = s->cache ? s->cache->Clone() : std::make_shared<ParticleCache>(0);
  });
}

void ParticleSnapshot::Load(ParticleSimulator& system) {
  ParticleSimulator* h = holder.get();
  if (!h) return;
  isLoading.store(true, std::memory_order_release);
  system.snapshotJobs.fetch_add(1, std::memory_order_acq_rel);
  Ref<ParticleSimulator> sys(&system), held(h);
  // Taken now, so a change of loadMode while the job waits does not alter this load.
  const int mode = loadMode;
  ParticleManager::QueueJob([self = shared_from_this(), sys, held, mode] {
    ParticleSnapshot& snap = *self;
    ParticleSimulator* s = sys.get();
    ParticleSimulator* from = held.get();
    if (!s) {
      snap.isLoading.store(false, std::memory_order_release);
      return;
    }
    SnapshotJobClaim claim(*s, snap.isLoading);
    if (!from) return;
    // Mode 1 copies settings only, mode 2 particles only; 0 or 5, say, passes both tests.
    if (mode != kLoadParticles) from->CopySettingsTo(*s);
    if (mode != kLoadSettings && from->savedCache) {
      // Cloned so the running system writes to its own slots and the saved ones can be loaded
      // again.
      s->cache = from->savedCache->Clone();
      s->PublishFrozenFlags();  // the saved slots may be frozen
    }
  });
  if (applyTransform && transform)
    if (Transform* t = system.transformRef.get()) transform->ApplyTo(*t);
}

std::shared_ptr<ParticleSnapshot> ParticleSnapshot::Clone() const {
  auto copy = std::make_shared<ParticleSnapshot>();
  copy->name = name;
  copy->savedTime = savedTime;
  copy->savedLifetime = savedLifetime;
  copy->savedParticleCount = savedParticleCount;
  copy->loadMode = loadMode;
  copy->applyTransform = applyTransform;
  copy->applyMaterial = applyMaterial;
  copy->materialAfterTransition = materialAfterTransition;
  copy->transitionTimeFactor = transitionTimeFactor;
  copy->transitionEasing = transitionEasing;
  const ParticleSimulator* from = holder.get();
  if (!from) return copy;
  ParticleSimulator* h = ParticleManager::CreateSnapshotHolder();
  from->CopySettingsTo(*h);
  // A null cache stays null here, while Save stores an empty one for a system without a cache.
  h->savedCache = from->savedCache ? from->savedCache->Clone() : nullptr;
  h->savedTime = from->savedTime;
  if (Renderer* r = h->rendererRef.get()) r->setSharedMaterial(HolderMaterial(*from));
  h->gameObject()->setName(name);
  copy->holder = h;
  return copy;
}

}  // namespace trackway
