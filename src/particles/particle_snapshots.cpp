// Saving and loading a system's snapshots, and the removal of a particle state.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "particles/particle_manager.h"
#include "particles/particle_simulator.h"
#include "particles/particle_snapshots.h"
#include "platform/core/debug.h"
#include "platform/core/game_object.h"
#include "platform/math/mathf.h"

namespace trackway {

namespace {
// Runs each save and load as a coroutine, with the snapshot list as their shared state.
// SaveSnapshot and LoadSnapshot check their input and start a routine, which waits until
// HasJobInFlight is false before it copies data out of or into the system. A save fills a separate
// holder system and adds the snapshot to the list at its end. A load may play a transition first,
// then matches the particle count, copies, and resets clocks and run flags. Both routines look the
// holder up again after the copy, since it can be gone by then.
std::string Trimmed(const std::string& text) {
  const auto space = [](unsigned char c) { return std::isspace(c) != 0; };
  auto first = std::find_if_not(text.begin(), text.end(), space);
  // base() of the reverse iterator is one past the last non-space, so it serves as the end of the
  // range. For text of spaces alone, first is end() and last is begin(), and the comparison below
  // gives an empty string.
  auto last = std::find_if_not(text.rbegin(), text.rend(), space).base();
  return first < last ? std::string(first, last) : std::string();
}
}  // namespace

// The save and load routines wait on this before they touch the particle arrays, so a new kind of
// background work has to be added here too.
bool ParticleSimulator::HasJobInFlight() const {
  return HasOutstandingWork() || IsCalculating() || !calculated || cacheRebuildPending ||
         scheduleJobPending || prewarmRunning_ || snapshotJobs.load(std::memory_order_acquire) > 0;
}

// Both curves use a quarter period. At t = 0.5 the angle is pi/4, so ease-out gives about 0.71 and
// ease-in about 0.29.
float ParticleSnapshots::Ease(int easing, float t) {
  const float a = t * std::numbers::pi_v<float> / 2.0f;
  if (easing == kEasingOut) return Mathf::Clamp01(std::sin(a));
  if (easing == kEasingIn) return Mathf::Clamp01(1.0f - std::cos(a));
  return t;
}

void ParticleSnapshots::SaveSnapshot() {
  SaveSnapshot(particle_config::kSnapshotNamePrefix + std::to_string(snapshots.size() + 1));
}

void ParticleSnapshots::SaveSnapshot(const std::string& name) {
  ParticleSimulator& s = Owner();
  if (s.isSnapshotHolder) {
    Debug::LogWarning(std::string(particle_config::kSaveOnHolder) + s.gameObject()->name());
    return;
  }
  s.StartCoroutine(s.SnapshotSaveRoutine(name));
}

void ParticleSnapshots::LoadSnapshot(int index) { LoadSnapshot(index, 0); }

void ParticleSnapshots::LoadSnapshot(int index, int fadeCount) {
  ParticleSimulator& s = Owner();
  if (snapshots.empty()) {
    Debug::LogWarning(std::string(particle_config::kNoSnapshots) +
                      (s.gameObjectRef ? s.gameObjectRef->name() : s.gameObject()->name()));
    return;
  }
  // The size passed to WrapIndex is at least 1 here, because the empty list has returned above.
  s.StartCoroutine(s.SnapshotLoadRoutine(
      ParticleManager::WrapIndex(index, static_cast<int>(snapshots.size())), fadeCount));
}

void ParticleSnapshots::LoadSnapshot(const std::string& name) {
  ParticleSimulator& s = Owner();
  if (snapshots.empty()) {
    Debug::LogWarning(std::string(particle_config::kNoSnapshotsNamed) + name +
                      particle_config::kNoSnapshotsNamedEnd +
                      (s.gameObjectRef ? s.gameObjectRef->name() : s.gameObject()->name()));
    return;
  }
  const std::string wanted = Trimmed(name);
  // With duplicate names the oldest snapshot wins; a name without a match starts no routine.
  for (size_t i = 0; i < snapshots.size(); ++i)
    if (snapshots[i]->name == wanted) {
      s.StartCoroutine(s.SnapshotLoadRoutine(static_cast<int>(i), 0));
      return;
    }
}

void ParticleSnapshots::RemoveState(int index) {
  ParticleSimulator& s = Owner();
  const int n = static_cast<int>(s.states.size());
  if (n == 0 || index < 0 || index >= n) {
    Debug::LogWarning(std::string(particle_config::kRemoveStateEmpty) + s.gameObject()->name());
    return;
  }
  // The new active index is one lower, but not below 0. With 4 states and activeState 3, k becomes
  // 2, which is still a valid index once the erase leaves 3 states.
  int k = s.activeState % n;
  k = k <= 0 ? 0 : k - 1;
  s.states[static_cast<size_t>(k)].Initialize();
  s.activeState = k;
  s.states.erase(s.states.begin() + index);
}

void ParticleSnapshots::CopySnapshotsTo(ParticleSimulator& target) const {
  target.snapshots.clear();
  for (const auto& snapshot : snapshots) {
    auto copy = snapshot->Clone();
    if (ParticleSimulator* h = copy->holder.get()) h->transform()->SetParent(target.transform(), false);
    target.snapshots.push_back(std::move(copy));
  }
}

// The cast is unchecked: a ParticleSnapshots may exist only as the base part of a
// ParticleSimulator.
ParticleSimulator& ParticleSnapshots::Owner() { return static_cast<ParticleSimulator&>(*this); }
const ParticleSimulator& ParticleSnapshots::Owner() const {
  return static_cast<const ParticleSimulator&>(*this);
}

// A load of more than settings calls this after its copy, so the loaded values are recorded as the
// applied ones.
void ParticleSimulator::RememberAppliedSettings() {
  RememberAppliedSchedule();
  appliedParticleCount = particleCount;
  appliedEmissionRate = emissionRate;
  appliedSizeMin = sizeMin;
  appliedSizeMax = sizeMax;
  appliedRotationMin = rotationMin;
  appliedRotationMax = rotationMax;
  appliedRotationSpeedMin = rotationSpeedMin;
  appliedRotationSpeedMax = rotationSpeedMax;
  appliedInitialVelocityMin = initialVelocityMin;
  appliedInitialVelocityMax = initialVelocityMax;
  appliedInitialVelocityMethod = initialVelocityMethod;
  appliedInitialLocalVelocityMin = initialLocalVelocityMin;
  appliedInitialLocalVelocityMax = initialLocalVelocityMax;
  appliedInitialLocalVelocityMethod = initialLocalVelocityMethod;
  appliedFadeOrderMode = fadeOrderMode;
  appliedLifetimeMode = lifetimeMode;
  appliedLifetimeMin = lifetimeMin;
  appliedActiveState = activeState;
  appliedSource = source;
  emitState = emit;
  loopState = loop;
}

Coroutine ParticleSimulator::SnapshotSaveRoutine(std::string name) {
  savingSnapshot = true;
  auto snapshot = std::make_shared<ParticleSnapshot>();
  ParticleSimulator* holder = ParticleManager::CreateSnapshotHolder();
  snapshot->holder = holder;
  co_await NextFrame{};
  // No copy while a job of this system runs: the copy would be torn.
  co_await WaitWhile{[this] { return HasJobInFlight(); }};
  snapshot->Save(*this);
  // The raw pointer stays valid during the wait because the coroutine's own shared_ptr keeps the
  // snapshot alive.
  co_await WaitWhile{[snap = snapshot.get()] { return snap->IsSaving(); }};
  holder = snapshot->holder.get();
  if (!holder) {
    savingSnapshot = false;
    co_return;
  }
  holder->transform()->SetParent(transformRef ? transformRef.get() : transform(), false);
  holder->gameObject()->setName(name);
  holder->savedTime = systemTime;
  snapshot->name = name;
  snapshot->savedTime = systemTime;
  snapshot->savedParticleCount = particleCount;
  snapshot->savedLifetime = lifetime;
  snapshot->frameworkVersion = ParticleManager::Version;
  snapshots.push_back(snapshot);
  // The holder only stores data, so it is taken out of the manager's list of systems.
  if (ParticleManager* manager = ParticleManager::Instance.get()) {
    auto& list = manager->systems;
    list.erase(std::remove_if(list.begin(), list.end(),
                              [holder](const Ref<ParticleSimulator>& s) { return s.get() == holder; }),
               list.end());
  }
  savingSnapshot = false;
}

Coroutine ParticleSimulator::SnapshotLoadRoutine(int index, int fadeCount) {
  if (index < 0 || index >= static_cast<int>(snapshots.size())) co_return;
  // A shared_ptr copy, not a reference: the list may change during the waits below, and the
  // snapshot must outlive them.
  const std::shared_ptr<ParticleSnapshot> snapshot = snapshots[static_cast<size_t>(index)];
  if (!snapshot->HasUsableCache()) {
    Debug::LogWarning(std::string(particle_config::kSnapshotCacheMismatch) + snapshot->name);
    co_return;
  }
  // Set when the material goes on before the transition, so that the later step does not apply it
  // a second time.
  bool materialPut = false;
  if (snapshotTransition && snapshotTransitionTime > 0.0f && snapshot->transitionTimeFactor > 0.0f &&
      started && !starting) {
    ParticleSimulator& holder = *snapshot->holder;
    if (snapshot->applyMaterial && !snapshot->materialAfterTransition) {
      snapshot->ApplyMaterialTo(*this);
      materialPut = true;
    }
    if (fadeCount >= 1) {
      ParticleCache& saved = *holder.savedCache;
      fadeCount = std::clamp(fadeCount, 0, holder.particleCount);
      holder.fadeByIndex = true;
      holder.hiddenCount = fadeCount;
      // The order is built straight into the saved cache, which is where the loaded particles come from.
      std::shared_ptr<ParticleCache> own = std::move(holder.cache);
      holder.cache = holder.savedCache;
      holder.BuildFadeOrder();
      holder.cache = std::move(own);
      // The first fadeCount entries of the order are hidden, the rest visible. With 10 slots and
      // fadeCount 3, the slots named by entries 0 to 2 get visibility 0 and the other seven get 1.
      for (int j = 0; j < saved.count(); ++j) {
        const int k = saved.fadeOrder[static_cast<size_t>(j)];
        saved.Set(k, kSlotHidden, j < fadeCount);
        saved.visibility[k] = j >= fadeCount ? 1.0f : 0.0f;
      }
    }
    // This is the number the transition started next will take, so it is worked out before the
    // start. If the counter stood at 4, this load expects 5 and gives up on finding 6 after the
    // wait.
    const int generation = transitionGeneration_ + 1;
    StartCoroutine(ParticleArrayRoutine(index));
    co_await WaitWhile{[this] { return busy; }};
    // A newer transition took over: its own load finishes the change.
    if (transitionGeneration_ != generation) co_return;
  }
  if (loadingSnapshot || busy || transitionStopPending) co_return;
  ParticleSimulator* holder = snapshot->holder.get();
  if (!holder || !snapshot->HasUsableCache()) co_return;
  // Each exit from here on must clear the flag, or the check above would refuse all later loads.
  loadingSnapshot = true;
  const int countBefore = particleCount;
  // The counts must match before the copy. A pending rebuild is waited for both before the change
  // and after it, and the load gives up if the holder is gone or the counts still differ.
  if (countBefore != holder->particleCount) {
    co_await WaitWhile{[this]() -> bool { return cacheRebuildPending; }};
    SetParticleCount(*this, holder->particleCount);
    co_await WaitWhile{[this]() -> bool { return cacheRebuildPending; }};
    holder = snapshot->holder.get();
    if (!holder || particleCount != holder->particleCount) {
      loadingSnapshot = false;
      co_return;
    }
  }
  // No settings or particles replaced under a running job of this system.
  co_await WaitWhile{[this] { return HasJobInFlight(); }};
  if (snapshot->applyMaterial && !materialPut) snapshot->ApplyMaterialTo(*this);
  snapshot->Load(*this);
  co_await WaitWhile{[snap = snapshot.get()] { return snap->IsLoading(); }};
  holder = snapshot->holder.get();
  lastManagerTime = systemTime = ParticleManager::GlobalTime;
  restartPending = firstStep = false;
  if (snapshot->loadMode == kLoadSettings) {
    if (countBefore != particleCount) {
      QueueEmissionSchedule(*this, emissionPattern, lifetime);
      co_await WaitWhile{[this]() -> bool { return scheduleJobPending; }};
    }
  } else if (holder) {
    if (loadSnapshotOnStart && starting) co_await NextFrame{};
    systemTime = holder->savedTime > 0.0f ? holder->savedTime : snapshot->savedTime;
    if (cache && holder->savedCache) {
      NoteWorkingArrayEdit();
      // The shortest of the three arrays sets the limit: with 500, 500 and 480 entries only 480
      // sizes are copied.
      const int n =
          std::min({cache->count(), holder->savedCache->count(), static_cast<int>(particles.size())});
      for (int j = 0; j < n; ++j)
        particles[static_cast<size_t>(j)].startSize = cache->currentSizes[j] =
            holder->savedCache->currentSizes[j];
    }
    lifetime = holder->lifetime;
    RememberAppliedSettings();
    deltaTime = calcDeltaTime = 0.001f;
  }
  active = true;
  allDead = false;
  // Taken again because the waits above may have lasted for frames since the first reading.
  lastManagerTime = ParticleManager::GlobalTime;
  restartPending = firstStep = emissionFinished = false;
  lastParticle = -1;
  loadingSnapshot = false;
  // HasJobInFlight reports work for as long as this is false.
  calculated = true;
  started = true;
}

}  // namespace trackway
