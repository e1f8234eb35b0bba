/*
 * Start subscribes to births and deaths and fills the pool with inactive copies of the prefab.
 * From then on a trail passes through three steps: a birth handler queues an entry, LateUpdate
 * copies the queue into pendingBatch, and the next Update joins each copied entry to a pool slot
 * and makes it active. Update also moves and ages the active trails before it hands out new ones,
 * so a new trail loses no time in the frame it appears.
 */
#include "particles/particle_trails.h"

#include <cmath>

#include "particles/particle_config.h"
#include "particles/particle_event_settings.h"
#include "particles/particle_manager.h"
#include "particles/particle_simulator.h"
#include "platform/core/fields.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/math/mathf.h"
#include "platform/render/trail_renderer.h"

namespace trackway {

// What the event handlers share with the component. They capture the shared pointer and not the
// component, so the lists and the lock stay alive as long as a handler does. The two times are
// copies for the same reason: a handler must not read the component's fields.
struct ParticleTrails::Lists {
  mutable std::mutex lock;
  std::vector<TrailEntry> active;
  std::vector<TrailEntry> pending;
  float trailTime = 0.0f;
  float prefabTrailTime = 0.0f;
};

ParticleTrails::ParticleTrails() : lists_(std::make_shared<Lists>()) {}
ParticleTrails::~ParticleTrails() = default;

void ParticleTrails::Reflect(Fields& f) {
  Super::Reflect(f);
  f("system", system);
  f("trailPrefab", trailPrefab);
  f("trailTime", trailTime);
  f("poolSize", poolSize);
}

int ParticleTrails::PoolSizeFor(int particleCount, float lifetime, float trail) {
  // The sum is zero when the lifetime covers the trail, otherwise twice the difference. For 100
  // particles with lifetime 2 and trail 3, v is 2 and extra is 2, which gives 500 slots; with
  // lifetime 1 and trail 0.5 it is 400.
  const int v = Mathf::CeilToInt(std::fabs(lifetime - trail) + (trail - lifetime));
  const int extra = lifetime > 1.0f ? 2 : 3;
  return std::max(particleCount, 0) * (1 + extra + v);
}

void ParticleTrails::Start() {
  ParticleSimulator* s = system.get();
  if (!s) return;
  // Each entry is set up before the next is added (adding may move the entries; their handler lists are
  // shared, so the subscriptions stay).
  ParticleEventSettings& birth = ParticleManager::AddEvent(*s);
  birth.sendMode = kSendListeners;
  birth.eventType = kEventBirth;
  subscriptions_.push_back(birth.OnEvent.Subscribe([lists = lists_](ParticleData& d) {
    std::lock_guard guard(lists->lock);
    TrailEntry e;
    e.particleIndex = d.index;
    // Without a set trail time, the entry lasts for the particle's life plus the prefab's trail
    // time: 3 and 1 give 4 seconds. The countdown starts only once the entry is active.
    e.remainingTime = lists->trailTime > 0.0f ? lists->trailTime : d.lifetime + lists->prefabTrailTime;
    lists->pending.push_back(e);
  }));
  ParticleEventSettings& death = ParticleManager::AddEvent(*s);
  death.sendMode = kSendListeners;
  death.eventType = kEventDeath;
  // Relies on the two entries having been added back to back at the end of the list: with 2
  // entries, death is 1 and birth is 0.
  deathEvent = s->EventEntryCount() - 1;
  birthEvent = deathEvent - 1;
  subscriptions_.push_back(death.OnEvent.Subscribe([lists = lists_](ParticleData& d) {
    std::lock_guard guard(lists->lock);
    // Searched from the newest, because a particle index is used again and an older trail with the
    // same index may still be fading in the list.
    for (auto it = lists->active.rbegin(); it != lists->active.rend(); ++it)
      if (it->particleIndex == d.index && it->remainingTime < kDeathSearchLimit) {
        it->following = false;
        break;
      }
  }));
  GameObject* box = GameObject::Create(particle_config::kTrailContainerName);
  box->transform()->SetParent(transform(), false);
  container = box->transform();
  GameObject* prefab = trailPrefab.get();
  prefabTrail = prefab ? prefab->GetComponent<TrailRenderer>() : nullptr;
  if (prefabTrail) prefabTrailTime = prefabTrail->time;
  // This value only sizes the pool; the handlers work out each entry's time for themselves.
  const float T = trailTime > 0.0f ? trailTime : prefabTrailTime;
  const int size = poolSize > 0 ? poolSize : PoolSizeFor(s->particleCount, s->lifetime, T);
  {
    std::lock_guard guard(lists_->lock);
    lists_->trailTime = trailTime;
    lists_->prefabTrailTime = prefabTrailTime;
  }
  pool.clear();
  if (!prefab) return;
  pool.reserve(static_cast<size_t>(size));
  for (int i = 0; i < size; ++i) {
    GameObject* copy = Object::Instantiate(prefab);
    TrailEntry e;
    e.transform = copy->transform();
    e.trailObject = copy;
    e.trail = copy->GetComponent<TrailRenderer>();
    copy->transform()->SetParent(container.get(), false);
    // A time of zero leaves an idle trail without length; Update gives the prefab's time back when
    // it hands the slot out.
    if (TrailRenderer* t = e.trail.get()) t->time = 0.0f;
    copy->SetActive(false);
    pool.push_back(e);
  }
}

void ParticleTrails::LateUpdate() {
  std::lock_guard guard(lists_->lock);
  // A copy, not a move: the entries stay in the pending list until Update has handed them out and
  // removes them from its front.
  pendingBatch = lists_->pending;
}

void ParticleTrails::Update() {
  ParticleSimulator* s = system.get();
  std::lock_guard guard(lists_->lock);
  auto& active = lists_->active;
  for (size_t k = 0; k < active.size();) {
    TrailEntry& e = active[k];
    // The index is checked against the current array, which may have become smaller since the
    // birth.
    if (e.following && s && e.particleIndex >= 0 && e.particleIndex < static_cast<int>(s->particles.size()))
      if (Transform* t = e.transform.get())
        t->setPosition(s->particles[static_cast<size_t>(e.particleIndex)].position);
    e.remainingTime -= Time::deltaTime();
    if (e.remainingTime > 0.0f) {
      ++k;
      continue;
    }
    e.following = false;
    if (TrailRenderer* t = e.trail.get()) t->time = 0.0f;
    if (GameObject* o = e.trailObject.get()) o->SetActive(false);
    // The next entry slides into place k, so k is not advanced here.
    active.erase(active.begin() + static_cast<std::ptrdiff_t>(k));
  }
  auto& pending = lists_->pending;
  // The batch is the front of the pending list (births only append): it is handed out even when more births
  // came in since the hand-over; those stay pending for the next one.
  if (pendingBatch.empty() || pendingBatch.size() > pending.size() || pool.empty()) return;
  for (const TrailEntry& birth : pendingBatch) {
    // Slots are taken in turn without asking whether their last trail has ended, so the pool has
    // to be large enough for the oldest to finish first.
    const TrailEntry& slot = pool[static_cast<size_t>(poolIndex)];
    poolIndex = (poolIndex + 1) % static_cast<int>(pool.size());
    TrailEntry e = birth;
    e.following = true;
    e.transform = slot.transform;
    e.trailObject = slot.trailObject;
    e.trail = slot.trail;
    if (GameObject* o = e.trailObject.get()) o->SetActive(true);
    if (Transform* t = e.transform.get();
        t && s && s->cache && e.particleIndex >= 0 && e.particleIndex < s->cache->count())
      t->setPosition(s->cache->positions[e.particleIndex]);
    // Set only after the object has been moved, so the trail starts at the particle and does not
    // stretch from where the slot was last used.
    if (TrailRenderer* t = e.trail.get()) t->time = prefabTrailTime;
    active.push_back(e);
  }
  // With 3 entries in the batch and 5 pending, the first 3 go and 2 wait for the next LateUpdate.
  // Clearing the batch keeps it from being handed out twice.
  pending.erase(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(pendingBatch.size()));
  pendingBatch.clear();
}

void ParticleTrails::OnDestroy() { subscriptions_.clear(); }

std::vector<TrailEntry> ParticleTrails::activeTrails() const {
  std::lock_guard guard(lists_->lock);
  return lists_->active;
}

std::vector<TrailEntry> ParticleTrails::pendingTrails() const {
  std::lock_guard guard(lists_->lock);
  return lists_->pending;
}

}  // namespace trackway
