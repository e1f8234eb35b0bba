/*
 * Releases prepared objects on a timer or on particle events. The scatter spawner parks inactive
 * copies under the runner, then moves one at a time under the game state, where its RaycastImpact
 * looks for the ground and pins itself. At a reset the released copies destroy themselves and the
 * spawner makes new ones. The effect spawner passes positions from its event handler through a
 * locked inbox to Update, which places the pooled effects in turn.
 */
#include "track/spawners/pooled_spawners.h"

#include <mutex>

#include "flow/craft/craft_controller.h"
#include "flow/run/game_state.h"
#include "flow/run/track_runner.h"
#include "particles/particle_event_settings.h"
#include "particles/particle_manager.h"
#include "particles/particle_simulator.h"
#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/core/fields.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/math/quaternion.h"
#include "platform/math/random.h"
#include "platform/physics/layer_mask.h"
#include "platform/physics/physics.h"
#include "platform/render/particle_system.h"
#include "platform/render/renderer.h"
#include "track/track_config.h"

namespace trackway {

// ---- PooledScatterSpawner ----

void PooledScatterSpawner::Reflect(Fields& f) {
  Super::Reflect(f);
  f("Prefab", Prefab);
  f("Interval", Interval);
  f("PoolSize", PoolSize);
  f("Spacing", Spacing);
  f("Step", Step);
  f("RandomScale", RandomScale);
}

void PooledScatterSpawner::Start() {
  Craft = Object::FindObjectOfType<CraftController>();
  Pool.clear();
  // A negative size would turn into a huge unsigned number in the cast, hence the lower limit of
  // 0.
  Pool.reserve(static_cast<size_t>(std::max(PoolSize, 0)));
  Refill();
}

// Update ignores a timer at or below 0, so enabling the object is what starts the releases again.
void PooledScatterSpawner::OnEnable() { Timer = kFirstRelease; }

void PooledScatterSpawner::Refill() {
  GameObject* prefab = Prefab.get();
  TrackRunner* runner = Craft ? Craft->Runner.get() : nullptr;
  if (!prefab || !runner) return;
  // References to destroyed copies would otherwise count towards PoolSize and leave the pool
  // short.
  std::erase_if(Pool, [](const Ref<GameObject>& c) { return !c; });
  // Tops up from the current count: with 4 of 15 copies left, indices 4 to 14 are made and the
  // waiting ones are untouched.
  for (int i = static_cast<int>(Pool.size()); i < PoolSize; ++i) {
    GameObject* c = Object::Instantiate(prefab);
    c->setName(track_config::PooledCopyName(i));
    Transform* t = c->transform();
    t->SetParent(runner->transform(), false);
    t->setLocalRotation(Quaternion::identity());
    t->setLocalPosition(Vector3::zero());
    if (RandomScale) {
      const float k = Random::Range(0.75f, 1.5f);
      t->setLocalScale(Vector3(k, k, k));
    }
    float x = 0.0f, z = 0.0f;
    if (Spacing != 0.0f) {
      t->setLocalRotation(Quaternion::Euler(0.0f, static_cast<float>(Random::Range(100, 180)), 0.0f));
      // Lays the copies in a slanted line centred on the runner. With 15 copies, a Spacing of 2
      // and a Step of 5, x runs from -14 to 14 and z from 110 to 180.
      x = static_cast<float>(i) * Spacing - Spacing * static_cast<float>(PoolSize / 2);
      z = static_cast<float>(i) * Step + kLineStart;
    } else {
      t->setLocalRotation(Quaternion::Euler(0.0f, static_cast<float>(Random::Range(0, 180)), 0.0f));
      // Without spacing the copies stay on the centre line, at whole distances from 100 to 179.
      z = static_cast<float>(Random::Range(100, 180));
    }
    t->setLocalPosition(Vector3(x, kDepth, z));
    c->SetActive(false);
    Pool.emplace_back(c);
  }
}

void PooledScatterSpawner::Update() {
  GameState* state = GameState::Instance();
  if (state && state->State == GameState::kReady) return;
  if (Timer <= 0.0f) return;
  Timer -= Time::deltaTime();
  if (Timer > 0.0f) return;
  std::erase_if(Pool, [](const Ref<GameObject>& c) { return !c; });
  if (Pool.empty()) return;
  // The size is read before the pop, so releasing the last copy leaves the timer spent and the
  // releases stop. With an Interval of 2 the wait is 1 to 5 seconds.
  if (Pool.size() > 1) Timer = Random::Range(0.5f, 2.5f) * Interval;
  GameObject* c = Pool.back().get();
  Pool.pop_back();
  c->SetActive(true);
  // The world pose is kept, but the copy no longer rides along with the runner.
  if (state) c->transform()->SetParent(state->transform(), true);
  if (auto* impact = c->GetComponent<RaycastImpact>())
    if (trackway::Animator* a = impact->Animator.get()) a->setEnabled(true);
}

void PooledScatterSpawner::ResetState(bool keepProgress) {
  Super::ResetState(keepProgress);
  Refill();
  Timer = kFirstRelease;
  // Update then rests until the object is switched on again, when OnEnable sets the timer anew.
  gameObject()->SetActive(false);
}

// ---- RaycastImpact ----

void RaycastImpact::Reflect(Fields& f) {
  Super::Reflect(f);
  f("Probe", Probe);
  f("Mark", Mark);
  f("ImpactObject", ImpactObject);
  f("Trail", Trail);
  f("Animator", Animator);
  f("Timer", Timer);
}

void RaycastImpact::Start() {
  Mask = LayerMask::GetMask(track_config::kImpactGroundLayerA, track_config::kImpactGroundLayerB);
  // Replaces the reflected Timer value, so the first cast comes about a second after Start.
  Timer = 1.0f;
}

void RaycastImpact::Update() {
  GameObject* probe = Probe.get();
  if (!probe) return;
  if (HasHit) {
    // Written again each frame, so that the probe stays at the pin even if its parent moves.
    probe->transform()->setPosition(PinPosition);
    return;
  }
  Timer -= Time::deltaTime();
  // The timer stays below 0 after a miss, so the cast is repeated each frame until it hits.
  if (Timer < 0.0f) Cast();
}

bool RaycastImpact::Cast() {
  GameObject* probe = Probe.get();
  if (!probe) return false;
  const Vector3 up = probe->transform()->up();
  RaycastHit hit;
  if (!Physics::Raycast(probe->transform()->position(), up, hit, kRayLength, Mask)) return false;
  if (trackway::Animator* a = Animator.get()) {
    a->StopPlayback();
    a->setEnabled(false);
  }
  // Backs off from the hit against the ray, by a depth that shrinks with small copies but does not
  // grow with large ones: a scale of 0.75 gives 2.7, a scale of 1.5 gives 3.6.
  PinPosition = hit.point + up * (-kPinDepth * std::min(1.0f, transform()->localScale().x));
  HasHit = true;
  if (ParticleSystem* trail = Trail.get()) trail->setEnableEmission(false);
  if (Renderer* mark = Mark.get()) {
    // The small lift along the normal keeps the mark from lying in the same plane as the ground.
    mark->transform()->setPosition(hit.point + hit.normal * kMarkLift);
    mark->transform()->setUp(hit.normal);
    mark->setEnabled(true);
  }
  if (GameObject* impact = ImpactObject.get()) impact->SetActive(true);
  return true;
}

void RaycastImpact::ResetState(bool keepProgress) {
  Super::ResetState(keepProgress);
  // An inactive copy is still waiting in the pool and must survive the reset; an active one has
  // been released.
  if (gameObject()->activeSelf()) Object::Destroy(gameObject());
}

// ---- PooledSpawner ----

// The positions the handler hands over, shared by the handler and the component.
struct PooledSpawner::Inbox {
  std::mutex lock;
  std::vector<Vector3> pending;
};

void PooledSpawner::Reflect(Fields& f) {
  Super::Reflect(f);
  f("Source", Source);
  f("Prefab", Prefab);
  f("PoolSize", PoolSize);
}

void PooledSpawner::Start() {
  ParticleSimulator* source = Source.get();
  ParticleEventSettings* settings = source ? ParticleManager::GetEvent(0, *source) : nullptr;
  if (!settings) return;
  settings->sendMode = kSendListeners;
  inbox_ = std::make_shared<Inbox>();
  // The handler captures the shared inbox and not the component, so a call that is still running
  // when the component goes away writes to live memory.
  subscription_ = settings->OnEvent.Subscribe([inbox = inbox_](ParticleData& data) {
    std::lock_guard guard(inbox->lock);
    inbox->pending.push_back(data.position);
  });
  Pool.clear();
  GameObject* prefab = Prefab.get();
  if (!prefab) return;
  for (int i = 0; i < PoolSize; ++i) {
    GameObject* copy = Object::Instantiate(prefab);
    // A copy without a simulator is not pooled, so the pool can hold fewer than PoolSize effects.
    if (auto* effect = copy->GetComponent<ParticleSimulator>()) Pool.emplace_back(effect);
    copy->SetActive(false);
  }
}

std::vector<Vector3> PooledSpawner::Pending() const {
  if (!inbox_) return {};
  std::lock_guard guard(inbox_->lock);
  return inbox_->pending;
}

void PooledSpawner::Update() {
  if (!inbox_) return;
  std::vector<Vector3> taken;
  {
    std::lock_guard guard(inbox_->lock);
    // The swap empties the inbox in one short step, and the effects start outside the lock, so the
    // handler does not wait for them.
    taken.swap(inbox_->pending);
  }
  for (const Vector3& p : taken) Emit(p);
}

void PooledSpawner::Emit(Vector3 position) {
  const int n = static_cast<int>(Pool.size());
  // This test must come first, as the modulo below would divide by zero.
  if (n == 0) return;
  Next = ParticleManager::WrapIndex(Next, n);
  if (ParticleSimulator* e = Pool[static_cast<size_t>(Next)].get()) {
    e->transform()->setPosition(position);
    e->SetEmit(true);
  }
  // Moves on even when the entry was destroyed, so one dead effect does not block the turn; with
  // 10 effects, index 9 is followed by 0.
  Next = (Next + 1) % n;
}

void PooledSpawner::OnDestroy() { subscription_.reset(); }

}  // namespace trackway
