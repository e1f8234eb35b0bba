// The timed transition that blends a system's current particles into a saved snapshot's particles: a
// routine on the main thread, a resize job that grows the arrays to the snapshot's count, and a fill job per
// frame that writes the blend. The jobs write only the transition's own engine array and the cache they
// were handed; the routine pushes a frame only after its fill job has signalled.
#include <algorithm>
#include <atomic>
#include <memory>
#include <vector>

#include "particles/particle_manager.h"
#include "particles/particle_simulator.h"
#include "platform/math/mathf.h"

namespace trackway {

namespace {

struct ParticleArrayData {
  std::vector<Vector3> positions;
  int targetCount = 0;
  std::vector<Color32> colors;
  std::vector<float> sizes;
  std::vector<float> rotations;
  int easing = kEasingLinear;
  float startTime = 0.0f;
  float duration = 1.0f;
  int snapshotIndex = 0;
  int count = 0;
  std::shared_ptr<const ParticleCache> savedCache;
  bool withParticles = true;
  Color32 hiddenColor{255, 255, 255, 0};
  // The blend targets: the saved positions (or source positions) and colours, dead slots moved to their
  // source points and made transparent. The holder's saved cache itself is never changed.
  std::vector<Vector3> targetPositions;
  std::vector<Color32> targetColors;
  // The cache and engine array the jobs write; the routine hands them to the system.
  std::shared_ptr<ParticleCache> cache;
  std::vector<ParticleSystem::Particle> particles;
  std::atomic<bool> resizing{false};
  std::atomic<bool> filled{false};
};

template <class T>
void Grow(std::vector<T>& v, int count, int oldCount, bool fromOld) {
  v.resize(static_cast<size_t>(count));
  if (fromOld && oldCount > 0)
    for (int i = oldCount; i < count; ++i) v[static_cast<size_t>(i)] = v[static_cast<size_t>(i % oldCount)];
}

// Grows the copies and the cache to the target count: a new slot starts at the copied position of slot
// i modulo the old count, transparent. Nothing with no slots on either side.
void ArrayResizeJob(ParticleArrayData& d) {
  const int oldCount = static_cast<int>(d.positions.size());
  if (d.targetCount > 0 && oldCount > 0 && d.cache) {
    Grow(d.positions, d.targetCount, oldCount, true);
    Grow(d.colors, d.targetCount, oldCount, true);
    for (int i = oldCount; i < d.targetCount; ++i) d.colors[static_cast<size_t>(i)].a = 0;
    Grow(d.sizes, d.targetCount, oldCount, false);
    Grow(d.rotations, d.targetCount, oldCount, false);
    auto grown = d.cache->Resized(d.targetCount);
    for (int i = oldCount; i < d.targetCount; ++i) {
      grown->positions[i] = d.positions[static_cast<size_t>(i)];
      grown->colors[i] = d.colors[static_cast<size_t>(i)];
      grown->visibility[i] = 1.0f;
    }
    d.cache = std::move(grown);
  }
  d.resizing.store(false, std::memory_order_release);
}

// Writes the blend at time into the cache and the transition's engine array. Nothing with no slots.
void ParticleArrayFillJob(ParticleArrayData& d, float time, bool applyOnMainThread) {
  struct Signal {
    ParticleArrayData& d;
    ~Signal() { d.filled.store(true, std::memory_order_release); }
  } signal{d};
  if (d.count <= 0 || d.targetCount <= 0 || !d.cache || !d.savedCache) return;
  const float t =
      ParticleSimulator::Ease(d.easing, d.duration > 0.0f ? (time - d.startTime) / d.duration : 1.0f);
  const ParticleCache& saved = *d.savedCache;
  ParticleCache& c = *d.cache;
  const int n = std::min(
      {d.count, c.count(), static_cast<int>(d.particles.size()), static_cast<int>(d.positions.size())});
  for (int i = 0; i < n; ++i) {
    const int k = i % d.targetCount;
    const size_t si = static_cast<size_t>(i);
    ParticleSystem::Particle& ep = d.particles[si];
    Color32 colour = d.colors[si];
    if (saved.Has(k, kSlotDead)) {
      colour.a =
          static_cast<std::uint8_t>(Mathf::Clamp(Mathf::RoundToInt(Mathf::Lerp(colour.a, 0.0f, t)), 0, 255));
    } else {
      const Vector3 p = Vector3::Lerp(d.positions[si], d.targetPositions[static_cast<size_t>(k)], t);
      c.positions[i] = p;
      if (!applyOnMainThread) ep.position = p;
      if (saved.Has(k, kSlotHidden))
        colour = c.Has(i, kSlotHidden) ? d.hiddenColor : Color32::Lerp(d.colors[si], d.hiddenColor, t);
      else
        colour = Color32::Lerp(d.colors[si], d.targetColors[static_cast<size_t>(k)], t);
      if (i >= d.targetCount)
        colour.a = static_cast<std::uint8_t>(
            Mathf::Clamp(Mathf::RoundToInt(Mathf::Lerp(d.colors[si].a, 0.0f, t)), 0, 255));
    }
    c.colors[i] = colour;
    ep.startColor = colour;
    c.currentSizes[i] = ep.startSize = Mathf::Lerp(d.sizes[si], saved.currentSizes[k], t);
    c.currentRotations[i] = Mathf::Lerp(d.rotations[si], saved.currentRotations[k], t);
    ep.setRotation(c.currentRotations[i]);
  }
}

}  // namespace

Coroutine ParticleSimulator::ParticleArrayRoutine(int snapshotIndex) {
  if (snapshotIndex < 0 || snapshotIndex >= static_cast<int>(snapshots.size())) co_return;
  const std::shared_ptr<ParticleSnapshot> snapshot = snapshots[static_cast<size_t>(snapshotIndex)];
  const int generation = ++transitionGeneration_;
  auto data = std::make_shared<ParticleArrayData>();
  data->snapshotIndex = snapshotIndex;
  if (busy) {
    // Ask the running transition to stop, and take over once it has ended.
    transitionStopPending = true;
    co_await NextFrame{};
    co_await WaitWhile{[this] { return transitionsRunning_ > 0; }};
  }
  if (transitionGeneration_ != generation) co_return;
  transitionStopPending = false;
  busy = true;
  ++transitionsRunning_;
  struct Running {
    int& count;
    ~Running() { --count; }
  } running{transitionsRunning_};
  // Nothing is copied while a job of this system still runs.
  co_await WaitWhile{[this] { return HasJobInFlight(); }};
  ParticleSimulator* holder = snapshot->holder.get();
  if (!holder || !snapshot->HasUsableCache() || !cache) {
    if (!transitionStopPending) busy = false;
    co_return;
  }
  ParticleArrayData& d = *data;
  d.startTime = ParticleManager::GlobalTime;
  d.duration = snapshotTransitionTime * snapshot->transitionTimeFactor;
  const float holderLifetime = holder->lifetime;
  d.targetCount = holder->particleCount;
  d.withParticles = snapshot->loadMode != kLoadSettings;
  const int startCount = particleCount;
  d.count = startCount;
  const float parkingY = ParticleManager::ParkingPosition.y;
  d.savedCache = holder->savedCache;
  d.easing = snapshot->transitionEasing != kEasingDefault ? snapshot->transitionEasing : transitionEasing + 1;
  d.cache = cache;
  const int copied = std::min(startCount, cache->count());
  d.positions.assign(cache->positions, cache->positions + copied);
  d.colors.assign(cache->colors, cache->colors + copied);
  d.sizes.assign(cache->currentSizes, cache->currentSizes + copied);
  d.rotations.assign(cache->currentRotations, cache->currentRotations + copied);
  d.particles = particles;
  if (d.targetCount > particleCount) {
    d.resizing.store(true, std::memory_order_release);
    ParticleManager::QueueJob([data] { ArrayResizeJob(*data); },
                              [data] { data->resizing.store(false, std::memory_order_release); });
    co_await WaitWhile{[p = data.get()] { return p->resizing.load(std::memory_order_acquire); }};
    if (d.cache->count() == d.targetCount) {
      d.particles.assign(static_cast<size_t>(d.targetCount), Particle{});
      if (ParticleSystem* es = engineSystem.get()) {
        es->Clear(false);
        es->Emit(d.targetCount);
        es->GetParticles(d.particles);
      }
      d.count = d.targetCount;
      cache = d.cache;
    }
  }
  // The blend targets; dead particles on either side fade in or out at their source points.
  const ParticleCache& saved = *d.savedCache;
  const int targets = std::min(d.targetCount, saved.count());
  d.targetPositions.assign(d.withParticles ? saved.positions : saved.sourcePositions,
                           (d.withParticles ? saved.positions : saved.sourcePositions) + targets);
  d.targetColors.assign(saved.colors, saved.colors + targets);
  const auto ended = [parkingY](const ParticleCache& c, int i, float life) {
    return c.positions[i].y == parkingY || life - c.lifetimeCuts[i] <= c.ages[i];
  };
  const int copies = static_cast<int>(d.positions.size());
  for (int j = 0; j < targets && j < copies; ++j) {
    const size_t sj = static_cast<size_t>(j);
    if (ended(saved, j, holderLifetime)) {
      d.targetPositions[sj] = saved.sourcePositions[j];
      d.targetColors[sj].a = 0;
    }
    const int current = startCount > 0 ? j % startCount : 0;
    if (current < d.cache->count() && ended(*d.cache, current, lifetime)) {
      d.positions[sj] = saved.sourcePositions[j];
      d.colors[sj].a = 0;
    }
  }
  while (ParticleManager::GlobalTime < d.startTime + d.duration - 0.001f && busy && !transitionStopPending &&
         snapshotTransition) {
    if (particleCount != startCount) break;
    d.filled.store(false, std::memory_order_release);
    const float now = ParticleManager::GlobalTime;
    const bool mainThreadPositions = applyOnMainThread;
    ParticleManager::QueueJob(
        [data, now, mainThreadPositions] { ParticleArrayFillJob(*data, now, mainThreadPositions); },
        [data] { data->filled.store(true, std::memory_order_release); });
    co_await NextFrame{};
    // The frame is pushed only once its fill has signalled.
    co_await WaitWhile{[p = data.get()] { return !p->filled.load(std::memory_order_acquire); }};
    if (transitionStopPending) break;
    if (applyOnMainThread && d.cache)
      for (int i = 0; i < std::min(d.cache->count(), static_cast<int>(d.particles.size())); ++i)
        d.particles[static_cast<size_t>(i)].position = d.cache->positions[i];
    NoteWorkingArrayEdit();
    particles = d.particles;
    if (ParticleSystem* es = engineSystem.get())
      es->SetParticles(particles, static_cast<int>(particles.size()));
  }
  if (d.targetCount != particleCount && transitionStopPending) {
    // Taken over by a newer transition: back to the system's own count.
    NoteWorkingArrayEdit();
    particles.assign(static_cast<size_t>(particleCount), Particle{});
    if (ParticleSystem* es = engineSystem.get()) {
      es->Clear(false);
      es->Emit(particleCount);
      es->GetParticles(particles);
      es->SetParticles(particles, static_cast<int>(particles.size()));
    }
    if (cache && cache->count() != particleCount) cache = cache->Resized(particleCount);
  }
  lastManagerTime = ParticleManager::GlobalTime;
  restartPending = firstStep = false;
  if (!transitionStopPending) busy = false;
}

}  // namespace trackway
