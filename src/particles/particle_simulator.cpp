#include "particles/particle_simulator.h"

#include <algorithm>
#include <string>

#include "particles/bezier_spline.h"
#include "particles/particle_manager.h"
#include "platform/core/debug.h"
#include "platform/core/fields.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/render/particle_system.h"

namespace trackway {

ParticleSimulator::ParticleSimulator() {
  sizeOverLifetimeCurve = AnimationCurve({Keyframe(0.0f, 1.0f), Keyframe(1.0f, 1.0f)});
  pathTimeWarpCurve = AnimationCurve::Constant(0.0f, 1.0f, 1.0f);
}

ParticleSimulator::~ParticleSimulator() {
  // A system torn down with the scene while a job still works on it: the teardown waits for the jobs (the
  // framework's own destroy is deferred instead, see DestroySystem).
  // A handler in another system's job may still fill an entry it added to this one.
  if (HasOutstandingWork() || IsCalculating() || deferredEdits_.HasJobEdits())
    if (ParticleManager* m = ParticleManager::Instance.get()) m->WaitForJobs();
}

bool ParticleSimulator::CanEditNow(bool shared) const {
  ParticleSimulator* step = ParticleCommandQueue::CurrentStep();
  if (step) return step == this;
  if (EditsWait() || !commands.empty()) return false;
  if (shared)
    if (const ParticleManager* m = ParticleManager::Instance.get()) return m->JobsInFlight() == 0;
  return true;
}

bool ParticleSimulator::CacheReadable() const {
  if (ParticleSimulator* step = ParticleCommandQueue::CurrentStep()) return step == this;
  return !EditsWait();
}

std::uint64_t ParticleSimulator::ReadablePublications() const {
  const std::uint64_t count = publication_.Count();
  if (ParticleCommandQueue::CurrentStep() || RunningOwnJob()) return count;
  return EditWindowOpen() ? std::min(count, publication_.AtPrepare()) : count;
}

void ParticleSimulator::EditOrQueue(ParticleCommandQueue::Command edit, bool shared) {
  if (CanEditNow(shared)) {
    NoteWorkingArrayEdit();
    edit(*this);
    return;
  }
  ParticleSimulator* step = ParticleCommandQueue::CurrentStep();
  if (step) {
    commands.Push(step->systemIndex, step->commandSequence_++, step->stepFrame, std::move(edit));
    return;
  }
  // Also taken by a one-off job that edits outside a step: the count is atomic, its order is the main
  // thread's call order.
  static std::atomic<std::uint64_t> mainSequence{0};
  const ParticleManager* m = ParticleManager::Instance.get();
  commands.Push(ParticleCommandQueue::kMainThreadSource, mainSequence.fetch_add(1, std::memory_order_relaxed),
                m ? m->frameCounter.load() : 0, std::move(edit));
}

void ParticleSimulator::RememberAppliedSchedule() {
  appliedLifetime = lifetime;
  appliedEmissionSpread = emissionSpread;
  appliedDistanceOriginParticle = distanceOriginParticle;
  appliedDistanceOrigin = distanceOrigin;
  appliedDistanceOriginPoint = distanceOriginPoint;
  appliedDistanceOriginTransform = distanceOriginTransform;
  appliedEmissionPattern = emissionPattern;
}

void ParticleSimulator::Reflect(Fields& f) {
  Super::Reflect(f);
  ReflectSettings(f);
  f("randomSeed", randomSeed_);
  if (f.reading()) random.SetSeed(randomSeed_);
}

void ParticleSimulator::CreateRandom() { random.SetSeed(randomSeed_); }

bool ParticleSimulator::IsTurbulenceEligible() const {
  return inView && !attachToSource && !followPath && turbulenceStrength > 0.0f &&
         turbulenceType != kTurbulenceNone;
}

void ParticleSimulator::NoteJobFailure(const char* what) {
  if (jobFailures++ == 0)
    Debug::LogError(std::string(particle_config::kJobFailed) + (gameObjectRef ? gameObjectRef->name() : "?") +
                    ": " + what);
}

void ParticleSimulator::SetUpReferences() {
  ParticleManager::FindOrCreate();
  if (!cache) cache = std::make_shared<ParticleCache>(0);
  if (!self) self = this;
  if (!gameObjectRef) {
    gameObjectRef = gameObject();
    transformRef = transform();
    rendererRef = gameObject()->GetComponent<Renderer>();
    engineSystem = gameObject()->GetComponent<ParticleSystem>();
    engineRenderer = gameObject()->GetComponent<ParticleSystemRenderer>();
  }
}

void ParticleSimulator::Awake() {
  if (isSnapshotHolder) return;
  SetUpReferences();
  if (enabled()) {
    for (auto& s : states) s.Initialize();
    if (GameObject* o = meshSource.sourceGameObject.get()) meshSource = CreateMeshSource(o->transform());
    if (GameObject* o = skinnedMeshSource.sourceGameObject.get())
      skinnedMeshSource = CreateSkinnedMeshSource(o->transform(), skinnedMeshSource.vertexStep);
    if (projectionSource && projectionSource->projectionTexture) projectionSource->Initialize();
    for (auto& m : manipulators) m.Update();
  }
  if (ParticleManager* manager = ParticleManager::Instance.get()) {
    const bool known = std::any_of(manager->systems.begin(), manager->systems.end(),
                                   [this](const Ref<ParticleSimulator>& s) { return s.get() == this; });
    if (!known) {
      manager->systems.emplace_back(this);
      // A stable id: positions in the registry shift when systems go, ids never do.
      systemIndex = ParticleManager::SystemCounter++;
    }
    if (!transform()->parent() && manager->parentSystems) transform()->SetParent(manager->transform(), true);
  }
  for (auto& spline : splines)
    if (BezierSpline* s = spline.get()) s->AddUser(transform());
  eventSenders.clear();
}

void ParticleSimulator::OnEnable() {
  if (isSnapshotHolder || loadingSnapshot) return;
  self = this;
  layer = gameObject()->layer();
  ready = starting = cacheRebuildPending = scheduleJobPending = false;
  active = true;
  allDead = false;
  calculated = true;
  inView = true;
  systemTime = lastManagerTime = ParticleManager::GlobalTime;
  stopTime = 0.0f;
  sleeping = false;
  CreateRandom();
  if (ParticleSystem* es = engineSystem.get()) {
    es->setStartSize(0.0f);
    if (es->isPaused() || es->isStopped()) es->Play();
  }
  appliedLifetimeMode = lifetimeMode;
  appliedLifetimeMin = lifetimeMin;
  emitState = emit;
  loopState = loop;
  RememberAppliedSchedule();
  appliedParticleCount = particleCount;
  appliedSource = source;
  emissionFinished = false;
  lastParticle = -1;
  sourceRotation = Quaternion::identity();
  overflowOffsetRotated = Vector3::zero();
  if (!cache || cache->count() != particleCount || static_cast<int>(particles.size()) != particleCount) {
    // No engine array of this count yet: make it; the start-up waits for the cache rebuild it queues.
    SetParticleCount(*this, particleCount);
  } else {
    ResetParticles(*this, true, ParticleManager::ParkingPosition);
  }
  StartCoroutine(StartupRoutine());
}

void ParticleSimulator::OnDisable() { ready = false; }

void ParticleSimulator::OnDestroy() {
  // A destroy by the engine (a scene unload, the object's own destroy) cannot be put off as the framework's
  // is (DestroySystem): the jobs on this system end before the engine clears its handles and frees it.
  if (HasOutstandingWork() || IsCalculating())
    if (ParticleManager* m = ParticleManager::Instance.get()) m->WaitForJobs();
  for (auto& spline : splines)
    if (BezierSpline* s = spline.get()) s->RemoveUser(transform());
  if (ParticleManager* manager = ParticleManager::Instance.get()) {
    auto& list = manager->systems;
    list.erase(std::remove_if(list.begin(), list.end(),
                              [this](const Ref<ParticleSimulator>& s) { return s.get() == this || !s; }),
               list.end());
  }
}

void ParticleSimulator::Restart() {
  if (gameObject()->activeInHierarchy() && gameObject()->activeSelf()) StartCoroutine(ActivationRoutine());
}

Coroutine ParticleSimulator::ActivationRoutine() {
  if (!gameObject()->activeInHierarchy() || loadingSnapshot || !enabled()) co_return;
  while (!ParticleManager::Instance) co_await NextFrame{};
  ParticleManager* manager = ParticleManager::Instance.get();
  if (ParticleManager::HasActiveGlobalManipulator())
    for (const auto& m : manager->globalManipulators)
      if (m.HasSharedState() && (m.layerMask & (1 << (layer & 31))) && manager->threadMode != kThreadInline)
        threadMode = kThreadGroups;
  systemTime = ParticleManager::GlobalTime;
  lastManagerTime = systemTime;
  for (const auto& other : manager->systems)
    if (other && other.get() != this && other->systemIndex == systemIndex) {
      systemIndex = ParticleManager::SystemCounter++;
      break;
    }
  if (!starting) StartCoroutine(StartupRoutine());
}

Coroutine ParticleSimulator::StartupRoutine() {
  if (isSnapshotHolder || starting) co_return;
  // A start snapshot is loaded only when no job was pending as the routine began.
  const bool mayLoadSnapshot = !cacheRebuildPending && !scheduleJobPending;
  co_await WaitUntil{[] { return ParticleManager::IsManagerReady(); }};
  co_await WaitWhile{[this]() -> bool { return cacheRebuildPending; }};
  co_await WaitWhile{[this]() -> bool { return scheduleJobPending; }};
  if (!prewarm && (emissionPattern == kPatternNearestFirst || emissionPattern == kPatternFarthestFirst)) {
    // The distance patterns order births by source points, which a prewarm of no steps lays out first.
    if (ParticleSystem* es = engineSystem.get()) es->Clear();
    if (source == kSourceSkinnedMesh) co_await NextFrame{};
    QueueEmissionSchedule(*this, kPatternBurst, lifetime);
    co_await WaitWhile{[this]() -> bool { return scheduleJobPending; }};
    starting = false;
    StartPrewarm(0, loop ? prewarmTime : 0.0f);
    co_await NextFrame{};
    co_await WaitWhile{[this] { return paused; }};
    RestartEmissionClock(*this);
    ready = true;
    co_return;
  }
  co_await WaitWhile{[this]() -> bool { return cacheRebuildPending || scheduleJobPending; }};
  starting = true;
  if (mayLoadSnapshot && loadSnapshotOnStart && !snapshots.empty()) {
    QueueEmissionSchedule(*this, emissionPattern, lifetime);
    LoadSnapshot(snapshotIndex);
    co_await NextFrame{};
    starting = false;
    ready = true;
    co_return;
  }
  QueueEmissionSchedule(*this, emissionPattern, lifetime);
  co_await WaitWhile{[this]() -> bool { return scheduleJobPending; }};
  co_await NextFrame{};
  started = true;
  active = true;
  allDead = false;
  starting = false;
  stopTime = 0.0f;
  if (prewarm) {
    prewarmSteps = std::clamp(prewarmSteps, 0, particle_config::kMaxPrewarmSteps);
    StartPrewarm(prewarmSteps, prewarmTime);
  }
  co_await WaitWhile{[this] { return paused; }};
  ready = true;
}

void ParticleSimulator::SetEmit(bool on) {
  if (InOwnWork() || CanEditNow(false)) {
    SwitchEmission(on, true);
    return;
  }
  // A job of the system is in flight, or edits wait before this one: the step's fields switch with the
  // queued edits, after those (at the system's next step, or in its late update when no step takes them).
  // The object and the system's own reference are the main thread's, so the caller sees them at once.
  emitSwitchQueued_ = true;
  EditOrQueue([on](ParticleSimulator& s) { s.SwitchEmission(on, false); });
  if (on) {
    if (!self) self = this;
    gameObject()->SetActive(true);
  }
}

void ParticleSimulator::SwitchEmission(bool on, bool activate) {
  emit = on;
  if (on) {
    startTime = systemTime;
    // The push reads the flag while a job runs; a step only runs for a system in view, so inside one it is
    // set already and is not written.
    if (!inView) inView = true;
    active = true;
    allDead = false;
    emissionFinished = false;
    lastParticle = -1;
    if (activate) {
      if (!self) self = this;
      gameObject()->SetActive(true);
    }
    QueueSlotRevival(*this, true, true);
  } else {
    stopTime = systemTime;
    if (clearOnStop) ClearParticles();
  }
  emitState = on;
}

bool ParticleSimulator::EmitSwitchWaits() {
  if (emitSwitchQueued_ && commands.empty()) emitSwitchQueued_ = false;
  return emitSwitchQueued_;
}

void ParticleSimulator::QueueSlotRevival(ParticleSimulator& system, bool emit, bool reschedule) {
  // The flags are the step's too: they change with the revival, apart from a running step.
  system.EditApart([emit, reschedule](ParticleSimulator& s) {
    s.emitState = emit;
    if (!emit) return;
    s.active = true;
    s.allDead = false;
    s.RunOrQueueOwnJob([reschedule](ParticleSimulator& sys) { RunSlotRevival(sys, reschedule); },
                       "slot revival");
  });
}

bool ParticleSimulator::IsLagging() {
  if (paused || busy) return false;
  if (--lagCheckCountdown <= 0) {
    lagCheckCountdown = particle_config::kLagCheckFrames;
    lagging = systemTime > 1.0f && deltaTime > 0.04f;
  }
  return lagging;
}

bool ParticleSimulator::ApplySettingChanges() {
  if (starting || loadingSnapshot || !cache || !self || !gameObject()->activeInHierarchy() || !enabled() ||
      scheduleJobPending || cacheRebuildPending || paused)
    return false;
  if (sleeping && (!inView || !active) && !loop) {
    if (sleepAction == kSleepDeactivate) {
      gameObject()->SetActive(false);
    } else {
      Object::DestroyImmediate(gameObject());
      return false;
    }
  }
  if (source != appliedSource) {
    appliedSource = source;
    return false;
  }
  if (particleCount != appliedParticleCount) {
    SetParticleCount(*this, particleCount);
    calculated = true;
    if (particleCount > 0) StartCoroutine(ActivationRoutine());
    return false;
  }
  // A switch of the emission still waits for the system's next step: these rules look again once it has
  // landed (switching twice would revive the slots twice).
  if ((emit != emitState || loop != loopState) && EmitSwitchWaits()) return false;
  if (emit != emitState) {
    SetEmit(emit);
    return false;
  }
  if (loop != loopState) {
    if (emit && loop) SetEmit(true);
    loopState = loop;
    return false;
  }
  if (sizeMin != appliedSizeMin || sizeMax != appliedSizeMax) SetSizes(*this, sizeMin, sizeMax);
  if (rotationMin != appliedRotationMin || rotationMax != appliedRotationMax)
    SetInitialRotations(*this, rotationMin, rotationMax);
  if (rotationSpeedMin != appliedRotationSpeedMin || rotationSpeedMax != appliedRotationSpeedMax)
    SetRotationSpeeds(*this, rotationSpeedMin, rotationSpeedMax);
  if (initialVelocity &&
      (initialVelocityMin != appliedInitialVelocityMin || initialVelocityMax != appliedInitialVelocityMax ||
       initialVelocityMethod != appliedInitialVelocityMethod)) {
    SetInitialVelocities(*this, initialVelocityMin, initialVelocityMax);
    return false;
  }
  if (initialLocalVelocity && (initialLocalVelocityMin != appliedInitialLocalVelocityMin ||
                               initialLocalVelocityMax != appliedInitialLocalVelocityMax ||
                               initialLocalVelocityMethod != appliedInitialLocalVelocityMethod)) {
    SetInitialLocalVelocities(*this, initialLocalVelocityMin, initialLocalVelocityMax);
    return false;
  }
  if (appliedLifetime == lifetime &&
      (lifetimeMode != kLifetimeFull || appliedLifetimeMode == kLifetimeFull) &&
      appliedDistanceOrigin == distanceOrigin) {
    if (emissionPattern == kPatternNearestFirst || emissionPattern == kPatternFarthestFirst) {
      const bool changed =
          (distanceOrigin == kOriginParticle && distanceOriginParticle != appliedDistanceOriginParticle) ||
          (distanceOrigin == kOriginPoint && distanceOriginPoint != appliedDistanceOriginPoint) ||
          (distanceOrigin == kOriginTransform &&
           distanceOriginTransform.get() != appliedDistanceOriginTransform.get());
      if (changed) {
        Restart();
        return false;
      }
    }
    if (appliedEmissionPattern == emissionPattern && appliedEmissionSpread == emissionSpread) {
      if (lifetimeMode == kLifetimeCutDies &&
          (appliedLifetimeMin != lifetimeMin || appliedLifetime != lifetime ||
           appliedLifetimeMode != kLifetimeCutDies))
        SetLifetimeCuts(*this);
      if (appliedEmissionRate != emissionRate && source != kSourceScript) SetEmissionFlags(*this);
      if (source != kSourceState) return true;
      if (activeState == appliedActiveState) return true;
      const int k = std::clamp(activeState, 0, std::max(0, static_cast<int>(states.size()) - 1));
      if (!states.empty() && particleCount < states[static_cast<size_t>(k)].positionCount)
        SetParticleCount(*this, states[static_cast<size_t>(k)].positionCount);
      appliedActiveState = activeState;
      return true;
    }
  }
  Restart();
  return false;
}

void ParticleSimulator::CopySettingsTo(ParticleSimulator& target) const {
  const ParticleAxisLock keepLock = target.axisLock;
  static_cast<ParticleSettings&>(target) = static_cast<const ParticleSettings&>(*this);
  target.axisLock = keepLock;
  // Value lists copy their elements; the ones whose copies differ from a plain copy take their clones.
  for (size_t i = 0; i < transformSnapshots.size(); ++i)
    target.transformSnapshots[i] = transformSnapshots[i].Clone();
  for (size_t i = 0; i < collisionPlanes.size(); ++i) target.collisionPlanes[i] = collisionPlanes[i].Clone();
  for (size_t i = 0; i < manipulators.size(); ++i) target.manipulators[i] = manipulators[i].Clone();
  for (size_t i = 0; i < states.size(); ++i) target.states[i] = states[i].Clone();
  for (size_t i = 0; i < events.size(); ++i) target.events[i] = events[i].Clone();
  target.meshSource = meshSource.Clone();
  target.skinnedMeshSource = skinnedMeshSource.Clone();
  target.paintSource = paintSource ? std::make_shared<PaintSource>(paintSource->Clone()) : nullptr;
  target.projectionSource =
      projectionSource ? std::make_shared<ProjectionSource>(projectionSource->Clone()) : nullptr;
}

}  // namespace trackway
