/*
 * Keeps the list of particle systems and drives them once a frame. Update advances the shared
 * clock, prepares each system that is due and dispatches the calculation; LateUpdate collects
 * finished work and pushes particles to the engine, except for systems attached to a source or
 * following a path, which are pushed in Update. A system with a job in flight is left alone and
 * shows its last finished particles, and edits made meanwhile wait until the job ends. One live
 * `Instance` serves the static calls, which otherwise return null or, for jobs, use an inline
 * pool. The rest creates objects, looks things up by index or id, and forwards to
 * ParticleSimulator.
 */
#include "particles/particle_manager.h"
#include "particles/particle_color.h"

#include <algorithm>
#include <string>

#include "particles/bezier_spline.h"
#include "particles/particle_event_settings.h"
#include "particles/particle_job_teardown.h"
#include "particles/particle_simulator.h"
#include "platform/core/debug.h"
#include "platform/core/engine.h"
#include "platform/core/fields.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/render/camera.h"
#include "platform/render/particle_system.h"
#include "platform/storage/resources.h"

namespace trackway {

namespace {
// Runs the framework's jobs while no manager is live (inline).
WorkerPool& InlinePool() {
  static WorkerPool pool(0);
  return pool;
}
}  // namespace

ParticleManager::ParticleManager() = default;
ParticleManager::~ParticleManager() {
  // Tests `pool_` instead of calling pool(), so a manager that never queued a job does not build a
  // pool just to wait on it.
  if (pool_) pool_->WaitIdle();
}

ParticleRandom& ParticleManager::SharedRandom() {
  static ParticleRandom shared(0);
  return shared;
}

// One special value of `workerThreads` derives the number from the processors and `maxThreads`;
// other values are taken as given within the pool's limits, and zero is allowed.
int ParticleManager::PoolThreads() const {
  if (workerThreads == particle_config::kWorkersFromProcessors)
    return WorkerCount(WorkerPool::ProcessorCount(), std::clamp(maxThreads, 1, particle_config::kMaxThreads));
  return std::clamp(workerThreads, 0, WorkerPool::kMaxThreads);
}

WorkerPool& ParticleManager::pool() {
  // The thread count is read once, when the first job or wait needs the pool. Changing
  // `workerThreads` or `maxThreads` afterwards does not resize it.
  if (!pool_) pool_ = std::make_unique<WorkerPool>(PoolThreads());
  return *pool_;
}

void ParticleManager::WaitForJobs() { pool().WaitIdle(); }

void ParticleManager::Reflect(Fields& f) {
  Super::Reflect(f);
  f("maxPaintPoints", maxPaintPoints);
  f("simulationEnabled", simulationEnabled);
  f("pixelReadMode", pixelReadMode);
  f("parentSystems", parentSystems);
  f("includeTransparentPixels", includeTransparentPixels);
  f("threadMode", threadMode);
  f("skinnedThreadMode", skinnedThreadMode);
  f("turbulenceThreadMode", turbulenceThreadMode);
  f("maxThreads", maxThreads);
  f("workerThreads", workerThreads);
}

void ParticleManager::Awake() { StartCoroutine(StartupRoutine()); }

void ParticleManager::OnDestroy() {
  // The jobs read the live manager: it goes only after they have ended (teardown is the one wait).
  if (pool_) pool_->WaitIdle();
  // A second manager being destroyed must not clear the reference to the live one.
  if (Instance.get() == this) Instance = nullptr;
}

void ParticleManager::Startup() {
  // Set first, so that whatever runs during the rest of the startup already finds this manager.
  Instance = this;
  ParticleJobTeardown::InstallIn(Engine::Current());
  SharedRandom().SetSeed(0);
  ResetGlobalTime();
  // Entries whose system is gone are dropped before the numbering, so indices have no gaps. Of
  // three entries with the middle one empty, the others become 0 and 1 and the counter goes on at
  // 2.
  systems.erase(
      std::remove_if(systems.begin(), systems.end(), [](const Ref<ParticleSimulator>& s) { return !s; }),
      systems.end());
  for (size_t i = 0; i < systems.size(); ++i) systems[i]->systemIndex = static_cast<int>(i);
  SystemCounter = static_cast<int>(systems.size());
  frameCounter = 0;
  dispatchCounter = 0;
  managerReady = true;
  calculateJobIdle = groupJobIdle = skinnedJobIdle = turbulenceJobIdle = true;
  maxThreads = std::clamp(maxThreads, 1, particle_config::kMaxThreads);
  ProcessorCount = WorkerPool::ProcessorCount();
  workerCount = WorkerCount(ProcessorCount, maxThreads);
}

int ParticleManager::WorkerCount(int processors, int maxThreads) {
  // Leaves one processor to the main thread: 8 processors with a limit of 4 give 7, cut to 4, and
  // a single processor still gives 1. The limit must be at least 1, because std::clamp needs
  // ordered bounds; the callers here clamp it beforehand.
  return std::clamp(processors < 2 ? 1 : processors - 1, 1, maxThreads);
}

Coroutine ParticleManager::StartupRoutine() {
  // An empty or own Instance leads straight to Startup. Otherwise this is a surplus manager, which
  // waits a frame, warns, and removes its own object.
  if (Instance && Instance.get() != this) {
    // Tells Update that this manager is already on its way out, so it does not start the routine
    // again if the live one disappears during the wait.
    handOverStarted_ = true;
    co_await NextFrame{};
    Debug::LogWarning(std::string(particle_config::kSecondManager) + gameObject()->name());
    // The loop walks a copy because taking a child off its parent changes the parent's list. The
    // children are released first so that they outlive the object destroyed below.
    std::vector<Transform*> children = transform()->children();
    for (Transform* child : children) child->SetParent(nullptr, true);
    Object::DestroyImmediate(gameObject());
    co_return;
  }
  Startup();
}

void ParticleManager::AdvanceGlobalTime() {
  GlobalTime += Time::deltaTime() * GlobalTimeScale;
  // The delta is measured against the previous total, so a change made to GlobalTime between two
  // calls is part of it. With a frame of 0.02 and a scale of 0.5 the clock moves by 0.01.
  GlobalDeltaTime = GlobalTime - PreviousGlobalTime;
  PreviousGlobalTime = GlobalTime;
}

void ParticleManager::ResetGlobalTime() {
  GlobalDeltaTime = 0.0f;
  GlobalTime = PreviousGlobalTime = Time::timeSinceLevelLoad();
}

bool ParticleManager::IsManagerReady() {
  ParticleManager* m = Instance.get();
  return m && m->managerReady;
}

bool ParticleManager::HasActiveGlobalManipulator() {
  ParticleManager* m = Instance.get();
  if (!m) return false;
  // An enabled manipulator without a transform does not count.
  return std::any_of(m->globalManipulators.begin(), m->globalManipulators.end(),
                     [](const ParticleManipulator& g) { return g.enabled && g.transformSnapshot.transform; });
}

void ParticleManager::QueueTask(WorkerPool::Task& task) {
  JobsThisFrame.fetch_add(1);
  ParticleManager* m = Instance.get();
  // With no live manager the task still runs, on the inline pool, so callers need no check of
  // their own.
  WorkerPool& p = m ? m->pool() : InlinePool();
  p.Queue(task);
}

void ParticleManager::Update() {
  // Jobs queued since the last dispatch (a count change, a schedule) end before the frame begins too.
  if (waitForJobsEachFrame) WaitForJobs();
  // Reset after the wait, so the count covers jobs queued from here on.
  JobsThisFrame.store(0);
  jobList.clear();
  jobList.reserve(systems.size());
  ++frameCounter;
  // Both counters must reach the limit: frames that pass without a dispatch do not end the
  // warm-up.
  warmingUp = frameCounter < WarmUpFrames || dispatchCounter < WarmUpFrames;
  if (Instance.get() != this) {
    // Reached by a manager that is not the live one. It takes over only if there is no live
    // manager and it is not already being removed.
    if (!handOverStarted_ && !Instance) StartCoroutine(StartupRoutine());
    return;
  }
  RefreshListenerFlags();
  AdvanceGlobalTime();
  // Jobs of an earlier frame may still read the global manipulators: they are left as they are until the
  // jobs have ended, and the frame prepares none of the systems they reach.
  const bool earlierJobs = JobsInFlight() > 0;
  const bool globalsHeld = earlierJobs && !globalManipulators.empty();
  if (!globalsHeld)
    for (auto& g : globalManipulators) g.Update();
  if (systems.empty()) return;
  anyToCalculate = anySystemMode1 = anySystemMode2 = anySystemMode3 = false;
  skinnedJobNeeded = turbulenceJobNeeded = false;
  if (threadMode != lastThreadMode) {
    calculateJobIdle = true;
    lastThreadMode = threadMode;
  }
  if (threadMode != kThreadOneForAll) calculateJobIdle = true;
  Camera* camera = Camera::main();
  bool planesThisFrame = false;
  bool pushInUpdate = false;
  for (size_t j = 0; j < systems.size(); ++j) {
    ParticleSimulator* s = systems[j].get();
    if (!s) continue;
    // A job that outlived its frame and has ended since is collected here, as a late update would have:
    // its system's waiting edits land before the frame prepares it.
    if (!s->HasOutstandingWork() && !s->IsCalculating()) {
      // Collecting comes before the edits land, and both before `heldThisFrame_` is worked out,
      // since the edits themselves can queue new work.
      s->CollectFrame();
      if (s->HasDeferredEdits() && !LandDeferredEdits(j)) continue;
    }
    // A system with work in flight is neither prepared, collided nor recalculated this frame; the push
    // shows its last finished particles.
    s->heldThisFrame_ = s->HasOutstandingWork() || s->IsCalculating() || s->HasDeferredEdits();
    if (s->heldThisFrame_) continue;
    if (globalsHeld && HasActiveGlobalManipulator()) {
      s->prepared = false;
      continue;
    }
    // Several of these flags mean that someone else is using the arrays: the prewarm runs under
    // `paused`, and a waiting schedule or cache rebuild will rewrite them. Skipping the system
    // here is what keeps a frame step from overlapping with them.
    const bool due = !s->isSnapshotHolder && s->engineSystem && s->gameObject()->activeInHierarchy() &&
                     s->ready && !s->paused && !s->cacheRebuildPending && !s->scheduleJobPending &&
                     !s->starting && !s->busy && !s->loadingSnapshot &&
                     s->snapshotJobs.load(std::memory_order_acquire) == 0;
    if (!due) {
      s->prepared = false;
      // A paused system can still need the turbulence job, and without anyToCalculate the update
      // would return before Dispatch.
      if (s->paused && s->IsTurbulenceEligible()) turbulenceJobNeeded = anyToCalculate = true;
      continue;
    }
    const int interval = std::max(1, s->frameInterval);
    // With an interval of 3 the system is prepared on frames 0, 3 and 6. On the frames between,
    // only the remaining lifetimes of its particles are refreshed.
    if (Time::frameCount() % interval != 0) {
      if (s->cache && s->cache->count() == static_cast<int>(s->particles.size())) {
        s->NoteWorkingArrayEdit();
        const ParticleCache& c = *s->cache;
        // A birth at 10, a death at 13 and a cut of 0.5 give 2.5, and the result never falls below
        // the system's minimum. The size check above keeps the index valid in both arrays.
        for (int i = 0; i < c.count(); ++i)
          s->particles[static_cast<size_t>(i)].remainingLifetime =
              std::max(c.deathTimes[i] - c.birthTimes[i] - c.lifetimeCuts[i], s->minRemainingLifetime);
      }
      s->prepared = false;
      continue;
    }
    // The planes are computed at most once a frame, when the first culled system needs them, and
    // then shared by the rest.
    if (s->cullByCamera && !planesThisFrame && camera && camera->isActiveAndEnabled()) {
      FrustumPlanes = GeometryUtility::CalculateFrustumPlanes(*camera);
      planesThisFrame = true;
    }
    // LateUpdate passes over attached and path-following systems before its own call for setting
    // changes, so theirs are applied here.
    if ((s->attachToSource || s->followPath) && !s->ApplySettingChanges()) continue;
    s->prepared = ParticleSimulator::PrepareFrame(*s);
    if (s->inView && s->active) {
      anyToCalculate = true;
      if (s->attachToSource || s->followPath) pushInUpdate = true;
      // The list holds positions in `systems`, not system ids.
      if (threadMode == kThreadGroups) jobList.push_back(static_cast<int>(j));
      if (s->source == kSourceSkinnedMesh && s->skinnedReady && !s->skinnedOnMainThread)
        skinnedJobNeeded = true;
      if (s->IsTurbulenceEligible()) turbulenceJobNeeded = true;
      if (s->threadMode == kThreadGroups) anySystemMode3 = true;
      if (s->threadMode == kThreadOneForAll) anySystemMode2 = true;
      if (s->threadMode == kThreadPerSystem) anySystemMode1 = true;
    } else {
      // Clearing the mark keeps a system that is out of view or inactive from being pushed to the
      // engine later in the frame.
      s->prepared = false;
    }
  }
  // The push below is skipped too when no system needs calculating.
  if (!anyToCalculate) return;
  Dispatch();
  // Systems tied to a moving source or path get their particles in the same update that dispatched
  // them. One whose job is still running shows its published particles instead.
  if (pushInUpdate)
    for (auto& ref : systems)
      if (ParticleSimulator* s = ref.get()) {
        if (!(s->attachToSource || s->followPath)) continue;
        if (s->HasOutstandingWork() || s->IsCalculating()) {
          s->PushPublished();
          continue;
        }
        if (s->prepared && !s->busy && !s->loadingSnapshot && s->ready && !s->paused)
          ParticleSimulator::ApplyToEngine(*s);
      }
}

void ParticleManager::LateUpdate() {
  // A manager that is waiting to be removed must not collect or push systems.
  if (Instance.get() != this) return;
  for (size_t j = 0; j < systems.size(); ++j) {
    ParticleSimulator* s = systems[j].get();
    if (!s) continue;
    // The frame's collection point: the edit window of a system whose work has ended closes.
    s->CollectFrame();
    if (s->attachToSource || s->followPath) continue;
    if (s->HasOutstandingWork() || s->IsCalculating()) {
      // The separate push: the last finished particles, while the job writes its own array.
      s->PushPublished();
      continue;
    }
    if (s->HasDeferredEdits()) {
      if (!LandDeferredEdits(j)) continue;
      // Its count change queued the cache rebuild: nothing more of it this frame.
      if (s->HasOutstandingWork()) continue;
    }
    // No step this frame takes the queued edits: the main thread's land now, the others' of earlier frames.
    if (!s->prepared && !s->HasOutstandingWork()) s->commands.Drain(*s, frameCounter, frameCounter + 1);
    // ApplySettingChanges comes first in the condition, so settings are applied even when the
    // system was not prepared and nothing will be pushed.
    if (s->ApplySettingChanges() && s->prepared && !s->busy && !s->loadingSnapshot && s->ready && !s->paused)
      ParticleSimulator::ApplyToEngine(*s);
  }
}

bool ParticleManager::LandDeferredEdits(size_t& j) {
  ParticleSimulator* s = systems[j].get();
  s->ApplyDeferredEdits();
  // Destroyed: its entry has left the list and the systems after it moved up one place, so this index is
  // looked at again (the list may also have become shorter than it).
  if (j >= systems.size() || systems[j].get() != s) {
    // The caller must be a loop that adds one to the index afterwards. At index 0 the unsigned
    // value wraps to its maximum and that addition brings it back to 0.
    --j;
    return false;
  }
  return true;
}

// Tries the cheapest source first: the live instance, then a manager in the scene that has not
// become the instance yet, then the resource, and last an object built in code.
ParticleManager* ParticleManager::FindOrCreate() {
  if (ParticleManager* m = Instance.get()) return m;
  if (ParticleManager* m = Object::FindObjectOfType<ParticleManager>()) return m;
  if (GameObject* go = CreateFromResource(particle_config::kManagerResource))
    if (ParticleManager* m = go->GetComponent<ParticleManager>()) return m;
  GameObject* go = GameObject::Create(particle_config::kManagerObjectName);
  return go->AddComponent<ParticleManager>();
}

GameObject* ParticleManager::CreateFromResource(const std::string& resource) {
  GameObject* prefab = Resources::Load<GameObject>(resource);
  if (!prefab) return nullptr;
  GameObject* go = Object::Instantiate(prefab);
  if (go) go->setName(resource);
  return go;
}

ParticleSimulator* ParticleManager::CreateSystemFromPrefab(const std::string& name) {
  // Fetched before the prefab is instantiated, since its parenting setting is needed below and the
  // new system may look for a manager.
  ParticleManager* manager = FindOrCreate();
  GameObject* go = CreateFromResource(particle_config::kPrefabPathPrefix + name);
  if (!go) return nullptr;
  ParticleSimulator* s = go->GetComponent<ParticleSimulator>();
  if (!s) {
    go->setName(name);
    return nullptr;
  }
  // An object that already has a parent keeps it.
  if (manager->parentSystems && !go->transform()->parent())
    go->transform()->SetParent(manager->transform(), true);
  s->systemIndex = SystemCounter++;
  return s;
}

int ParticleManager::WrapIndex(int index, int count) {
  if (count <= 0) return -1;
  // The remainder in C++ keeps the sign of the index, hence the correction: with 3 entries, -1
  // gives 2 and 4 gives 1. An empty list gives -1, which the lookups below turn into null.
  const int r = index % count;
  return r < 0 ? r + count : r;
}

int ParticleManager::Emit(ParticleSimulator& system) { return system.Emit(); }

int ParticleManager::Emit(ParticleSimulator& system, Vector3 position, Vector3 velocity, Color colour) {
  return system.Emit(position, velocity, ParticleColor32(colour));
}

void ParticleManager::SetEmit(ParticleSimulator& system, bool emit) { system.SetEmit(emit); }

void ParticleManager::RestartSlots(ParticleSimulator& system, bool emit, bool reschedule) {
  ParticleSimulator::QueueSlotRevival(system, emit, reschedule);
}

void ParticleManager::SetParticleCount(ParticleSimulator& system, int count) {
  ParticleSimulator::SetParticleCount(system, count);
}

void ParticleManager::QueueEmissionSchedule(ParticleSimulator& system, float lifetime) {
  ParticleSimulator::QueueEmissionSchedule(system, system.emissionPattern, lifetime);
}

void ParticleManager::ResetParticles(ParticleSimulator& system, Vector3 point) {
  ParticleSimulator::ResetParticles(system, true, point);
}

void ParticleManager::ClearSystem(ParticleSimulator& system) { ParticleSimulator::Clear(system); }

void ParticleManager::FillScatterOffsets(ParticleSimulator& system) {
  system.EditOrQueue([](ParticleSimulator& s) {
    // The edit may run later than this call, so the cache is tested when it runs.
    if (s.cache) s.FillScatterOffsets();
  });
}

ParticleSimulator* ParticleManager::GetSystem(int index) {
  ParticleManager* m = Instance.get();
  if (!m) return nullptr;
  const int k = WrapIndex(index, static_cast<int>(m->systems.size()));
  return k < 0 ? nullptr : m->systems[static_cast<size_t>(k)].get();
}

// Looks in a cached map first and trusts an entry only if the system is still alive and still has
// that index. On a miss the map is rebuilt from the list and asked once more, so an id that does
// not exist costs a full pass on each call.
ParticleSimulator* ParticleManager::GetSystemById(int id) {
  ParticleManager* m = Instance.get();
  if (!m) return nullptr;
  auto live = [m, id]() -> ParticleSimulator* {
    auto it = m->systemIds_.find(id);
    if (it == m->systemIds_.end()) return nullptr;
    ParticleSimulator* s = it->second.get();
    return s && s->systemIndex == id ? s : nullptr;
  };
  if (ParticleSimulator* s = live()) return s;
  m->systemIds_.clear();
  for (auto& ref : m->systems)
    if (ParticleSimulator* s = ref.get()) m->systemIds_.emplace(s->systemIndex, ref);
  return live();
}

ParticleEventSettings* ParticleManager::GetEvent(int index, ParticleSimulator& system) {
  const int k = WrapIndex(index, static_cast<int>(system.events.size()));
  // The pointer leads to the system's own entry, so changes through it affect the system directly.
  return k < 0 ? nullptr : &system.events[static_cast<size_t>(k)];
}

ParticleManipulator* ParticleManager::GetGlobalManipulator(int index) {
  ParticleManager* m = Instance.get();
  if (!m) return nullptr;
  const int k = WrapIndex(index, static_cast<int>(m->globalManipulators.size()));
  return k < 0 ? nullptr : &m->globalManipulators[static_cast<size_t>(k)];
}

ParticleManipulator* ParticleManager::GetManipulator(int index, ParticleSimulator& system) {
  const int k = WrapIndex(index, static_cast<int>(system.manipulators.size()));
  return k < 0 ? nullptr : &system.manipulators[static_cast<size_t>(k)];
}

std::vector<float> ParticleManager::RandomFloats(int count, float min, float max) {
  // A negative count gives an empty list instead of a huge size.
  std::vector<float> out(static_cast<size_t>(std::max(count, 0)));
  // With min 2 and max 6 a draw of 0.25 gives 3. The draws come from the shared generator, so they
  // also move the sequence on for its other users; Startup seeds it again.
  for (float& v : out) v = min + (max - min) * SharedRandom().NextFloat();
  return out;
}

std::vector<Vector3> ParticleManager::RandomVectors(int count, Vector3 min, Vector3 max) {
  std::vector<Vector3> out(static_cast<size_t>(std::max(count, 0)));
  for (Vector3& v : out) v = ParticleSimulator::RandomVector3(SharedRandom(), min, max);
  return out;
}

void ParticleManager::Shuffle(std::vector<int>& values) {
  // Works from the last element down. The signed index matters: an empty list starts at -1 and the
  // loop does not run.
  for (int i = static_cast<int>(values.size()) - 1; i >= 1; --i)
    std::swap(values[static_cast<size_t>(i)], values[static_cast<size_t>(SharedRandom().Next(0, i))]);
}

int ParticleManager::IndexOfLargest(const std::vector<int>& values) {
  if (values.empty()) return 0;
  // The first of equal values wins: {3, 7, 7} gives 1. An empty list gives 0 as well, so a caller
  // has to tell the two cases apart itself.
  return static_cast<int>(std::max_element(values.begin(), values.end()) - values.begin());
}

// Codes run in rows of three: 0 to 2 shift down by the full height, 3 to 5 by half, 6 to 8 not at
// all, and within a row the shift to the left is none, half or full. Code 6 needs no shift and
// falls to the default. A grid of 4 by 2 cells of 0.5 measures 2 by 1, so code 4 gives (-1, -0.5).
Vector3 ParticleManager::AlignmentOffset(int alignment, int width, int height, float cellSize) {
  const float w = static_cast<float>(width) * cellSize, h = static_cast<float>(height) * cellSize;
  switch (alignment) {
    case 0: return Vector3(0.0f, -h, 0.0f);
    case 1: return Vector3(-w / 2.0f, -h, 0.0f);
    case 2: return Vector3(-w, -h, 0.0f);
    case 3: return Vector3(0.0f, -h / 2.0f, 0.0f);
    case 4: return Vector3(-w / 2.0f, -h / 2.0f, 0.0f);
    case 5: return Vector3(-w, -h / 2.0f, 0.0f);
    case 7: return Vector3(-w / 2.0f, 0.0f, 0.0f);
    case 8: return Vector3(-w, 0.0f, 0.0f);
    default: return Vector3::zero();
  }
}

BezierSpline* ParticleManager::CreateSpline() {
  GameObject* go = GameObject::Create(particle_config::kSplineObjectName);
  return go->AddComponent<BezierSpline>();
}

BezierSpline* ParticleManager::AddSpline(ParticleSimulator& system) {
  BezierSpline* spline = CreateSpline();
  spline->Reset();
  // A list holding a single empty entry counts as unused, and its place is filled instead of
  // adding a second one. The name below takes the list's size, so the first spline ends in 1
  // either way.
  if (system.splines.size() == 1 && !system.splines.front())
    system.splines.front() = spline;
  else
    system.splines.emplace_back(spline);
  Transform* t = spline->transform();
  t->SetParent(system.transform(), false);
  t->setLocalPosition(Vector3::zero());
  t->gameObject()->setName(system.gameObject()->name() + particle_config::kChildSeparator +
                           std::to_string(system.splines.size()));
  spline->AddUser(system.transform());
  return spline;
}

Transform* ParticleManager::AddSourceTransform(ParticleSimulator& system) {
  GameObject* go = GameObject::Create(particle_config::kSourceObjectName);
  Transform* t = go->transform();
  // Follows the same rule as the splines: a lone entry without a transform is filled, otherwise a
  // new one is appended.
  if (system.transformSnapshots.size() == 1 && !system.transformSnapshots.front().transform)
    system.transformSnapshots.front().SetTransform(t);
  else
    system.transformSnapshots.emplace_back(t);
  t->SetParent(system.transform(), false);
  t->setLocalPosition(Vector3::zero());
  go->setName(system.gameObject()->name() + particle_config::kChildSeparator +
              std::to_string(system.transformSnapshots.size()));
  return t;
}

ParticleSimulator* ParticleManager::NewSystemObject(const std::string& name, Material* material,
                                                    Vector3 position, Quaternion rotation) {
  // Called for its effect only: a manager has to exist before the new system does.
  FindOrCreate();
  if (ParticleSimulator* s = ParticleSimulator::CreateSystemObject(name, material, position, rotation))
    return s;
  // Without the prefab the same object is built in code.
  GameObject* go = GameObject::Create(name);
  go->AddComponent<ParticleSystem>();
  go->AddComponent<ParticleSystemRenderer>();
  go->AddComponent<ParticleSimulator>();
  return ParticleSimulator::SetUpSystemObject(*go, name, material, position, rotation);
}

ParticleSimulator* ParticleManager::CreateSystem() {
  // The number in the name is the counter's value before the object is created.
  ParticleSimulator* s = NewSystemObject(particle_config::kSystemNamePrefix + std::to_string(SystemCounter),
                                         nullptr, Vector3::zero(), Quaternion::identity());
  ParticleSimulator::InitNewSystem(*s);
  return s;
}

void ParticleManager::DestroySystem(ParticleSimulator& system) { ParticleSimulator::DestroySystem(system); }
void ParticleManager::SetMaterial(ParticleSimulator& system, Material* material) {
  ParticleSimulator::SetMaterial(system, material);
}
void ParticleManager::ApplyStateColors(ParticleSimulator& system, int stateIndex) {
  ParticleSimulator::ApplyStateColors(system, stateIndex);
}
void ParticleManager::SetColor(ParticleSimulator& system, Color colour) {
  ParticleSimulator::SetAllColors(system, colour);
}
void ParticleManager::SetAlpha(ParticleSimulator& system, float alpha) {
  ParticleSimulator::SetAllAlpha(system, alpha);
}
void ParticleManager::SetSize(ParticleSimulator& system, float size) {
  ParticleSimulator::SetAllSizes(system, size);
}
void ParticleManager::Translate(ParticleSimulator& system, Vector3 offset) {
  ParticleSimulator::TranslateAll(system, offset);
}

ParticleManipulator& ParticleManager::CreateManipulator(int type, int layerMask, Transform* transform,
                                                        float size, float strength,
                                                        ParticleSimulator* system) {
  // The system moves ahead of size and strength in the simulator's version, so the two argument
  // lists must not be matched by position.
  return ParticleSimulator::CreateManipulator(type, layerMask, transform, system, size, strength);
}

ParticleManipulator& ParticleManager::CreateManipulator(Transform* transform, ParticleSimulator* system) {
  // The short form attracts on all layers, with size and strength 1.
  return ParticleSimulator::CreateManipulator(kManipulatorAttract, kAllLayers, transform, system, 1.0f, 1.0f);
}

}  // namespace trackway
