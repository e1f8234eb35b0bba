// The dispatch of the due systems' calculations by thread mode, the all-systems jobs, the skinning and
// turbulence jobs, and the hand-off between a step and the push: the claim, the published particles and
// the edits deferred while a job is in flight.
#include <algorithm>
#include <array>
#include <cmath>
#include <exception>
#include <span>

#include "particles/particle_command_queue.h"
#include "particles/particle_dispatch_job.h"
#include "particles/particle_manager.h"
#include "particles/particle_simulator.h"
#include "platform/core/game_object.h"

namespace trackway {

namespace {

thread_local bool jobClockSet = false;
thread_local ParticleSimulator* ownJobSystem = nullptr;
thread_local float jobClock = 0.0f;

// Decrements the count of jobs in flight (and ends the system's share of the work) whatever the job did.
struct EndWork {
  ParticleSimulator* system;
  ~EndWork() {
    if (system) system->EndJob();
  }
};

}  // namespace

// ---- the clock of a job ----

float ParticleManager::Now() { return jobClockSet ? jobClock : GlobalTime; }

ParticleManager::ClockScope::ClockScope(float time) : hadOuter_(jobClockSet), outer_(jobClock) {
  jobClockSet = true;
  jobClock = time;
}

ParticleManager::ClockScope::~ClockScope() {
  jobClockSet = hadOuter_;
  jobClock = outer_;
}

// ---- the system's side ----

float ParticleSimulator::QueueingClock() { return ParticleManager::Now(); }

void ParticleSimulator::QueueOwnTask(WorkerPool::Task& task) { ParticleManager::QueueTask(task); }

void ParticleSimulator::RunOwnJob(ParticleSimulator& s, float clock, const char* what, void* body,
                                  void (*call)(void*, ParticleSimulator&)) {
  struct End {
    ParticleSimulator& s;
    const char* what;
    int failures = std::uncaught_exceptions();
    ~End() {
      if (std::uncaught_exceptions() > failures) s.NoteJobFailure(what);
      s.EndJob();
    }
  } end{s, what};
  struct Running {
    ParticleSimulator* outer = ownJobSystem;
    ~Running() { ownJobSystem = outer; }
  } running;
  ownJobSystem = &s;
  // The job may write the working engine array.
  s.NoteWorkingArrayEdit();
  ParticleManager::ClockScope scope(clock);
  call(body, s);
}

ParticleSimulator* ParticleSimulator::RunningOwnJob() { return ownJobSystem; }

bool ParticleSimulator::RunClaimedCalculation(ParticleSimulator& s) {
  if (!s.ClaimCalculation()) return false;
  struct Release {
    ParticleSimulator& s;
    ParticleCommandQueue::StepScope scope;
    ~Release() { s.ReleaseCalculation(); }
  } release{s, ParticleCommandQueue::StepScope(s)};
  ParticleManager::ClockScope clock(s.clockTime);
  s.commands.Drain(s, s.stepFrame);
  CalculateParticles(s);
  s.PublishParticles();
  if (s.stepTurbulenceMode_ == kThreadPerSystem && s.IsTurbulenceEligible())
    if (ParticleManager* m = ParticleManager::Instance.get()) m->QueueTurbulenceJob(s);
  return true;
}

void ParticleSimulator::RunTurbulence(int first, int end) {
  if (!cache) return;
  const int n = std::min({particleCount, cache->count(), end});
  const float scale = velocityScale != 0.0f ? turbulenceScale / velocityScale : turbulenceScale;
  ParticleTurbulence::Run(
      *cache, first, n,
      TurbulencePass(turbulenceType, calcDeltaTime, turbulenceTimeScale, scale, turbulenceStrength));
}

void ParticleSimulator::PublishParticles() {
  std::vector<Particle>& out = publication_.BackArray();
  std::vector<Vector3>& positions = publication_.BackPositions();
  // The step may have filled the back arrays slot by slot already. The same count every frame: both arrays
  // keep their storage.
  if (!stepFilledPublication_ || out.size() != particles.size() || positions.size() != particles.size()) {
    out.assign(particles.begin(), particles.end());
    positions.resize(particles.size());
    for (size_t i = 0; i < particles.size(); ++i) positions[i] = particles[i].position;
  }
  stepFilledPublication_ = false;
  if (publication_.PublishesFrozen() && cache) {
    std::vector<std::uint8_t>& frozen = publication_.BackFrozen();
    const int n = std::min(static_cast<int>(particles.size()), cache->count());
    frozen.resize(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) frozen[static_cast<size_t>(i)] = cache->Has(i, kSlotFrozen) ? 1 : 0;
  }
  publication_.Publish();
}

const std::vector<Vector3>* ParticleSimulator::PublishedPositions() const {
  return publication_.Positions(ReadablePublications());
}

void ParticleSimulator::PushPublished() {
  if (busy || paused || !inView) return;
  if (ParticleSystem* es = engineSystem.get()) publication_.HandOverLast(*es, particles.size());
}

void ParticleSimulator::PushFinishedStep() {
  ParticleSystem* es = engineSystem.get();
  if (!es) return;
  if (!publication_.HandOverStep(*es, particles.size())) PushArray();
}

void ParticleSimulator::ApplyDeferredEdits() {
  if (EditsWait()) return;
  deferredEdits_.Land(
      JobEventEditEnded, [this] { DestroySystem(*this); },
      [this](ParticleDeferredEdits::EntryEdit& edit) { ApplyEventEdit(edit); }, [this] { Clear(*this); },
      [this](int count) { SetParticleCount(*this, count); });
}

// ---- the manager's side ----

std::vector<int> ParticleManager::GroupSizes(int count, int groups) {
  std::vector<int> sizes;
  GroupSizes(count, groups, sizes);
  return sizes;
}

void ParticleManager::GroupSizes(int count, int groups, std::vector<int>& sizes) {
  sizes.clear();
  if (groups <= 0) return;
  const float share = static_cast<float>(count) / static_cast<float>(groups);
  float running = 0.0f;
  int taken = 0;
  for (int g = 0; g < groups; ++g) {
    running += share;
    // std::nearbyint under the default rounding mode sends a half to the even integer.
    const int size =
        Mathf::SaturateToInt(std::nearbyint(static_cast<double>(running - static_cast<float>(taken))));
    sizes.push_back(size);
    taken += size;
  }
}

// ---- the job records ----

bool ParticleManager::PreparedThisFrame(const ParticleSimulator& s) {
  return s.prepared && !s.heldThisFrame_;
}

ParticleJob* ParticleJob::OneOff() {
  auto* job = new ParticleJob();
  job->oneOff_ = true;
  job->TryTake();
  return job;
}

void ParticleJob::Release() {
  if (oneOff_)
    delete this;
  else
    busy_.store(false, std::memory_order_release);
}

void ParticleJob::Run() {
  ParticleManager& m = *manager;
  ParticleSimulator* const one = system;
  const bool barrier = countsForBarrier;
  // However the work ends: the record goes back to its owner first (so the owner finds it free once the
  // system is idle), then the system's work in flight ends, then the job's count.
  struct End {
    ParticleManager& m;
    ParticleSimulator* one;
    bool barrier;
    ~End() {
      if (one) one->EndJob();
      if (barrier) m.TickTurbulenceBarrier();
      m.jobsInFlight_.fetch_sub(1, std::memory_order_release);
    }
  } end{m, one, barrier};
  struct Free {
    ParticleJob& job;
    ~Free() { job.Release(); }
  } free{*this};
  m.RunRecord(*this);
}

ParticleJob& ParticleManager::TakeRecord(ParticleJob& own, int kind, ParticleSimulator* system) {
  ParticleJob* job = own.TryTake() ? &own : ParticleJob::OneOff();
  job->kind = kind;
  job->manager = this;
  job->system = system;
  return *job;
}

ParticleJob& ParticleManager::TakeListRecord(int kind) {
  ParticleJob* job = nullptr;
  for (auto& record : listJobs_)
    if (record->TryTake()) {
      job = record.get();
      break;
    }
  if (!job) {
    // More list jobs in flight at once than ever before: one more record, kept from now on.
    listJobs_.push_back(std::make_unique<ParticleJob>());
    job = listJobs_.back().get();
    job->TryTake();
  }
  job->kind = kind;
  job->manager = this;
  job->system = nullptr;
  job->systems.clear();
  // Room for every registered system: a record's list grows only when the registry does.
  job->systems.reserve(systems.size());
  return *job;
}

void ParticleManager::CountRecord(ParticleJob& job, bool calculation) {
  // Only the calculations of a frame whose turbulence job is armed hold the barrier (the flag is the
  // dispatch's, read only for calculations, which the main thread queues).
  job.countsForBarrier = calculation && barrierArmed_;
  jobsInFlight_.fetch_add(1, std::memory_order_relaxed);
  if (job.countsForBarrier) turbulenceBarrier_.fetch_add(1, std::memory_order_relaxed);
  JobsThisFrame.fetch_add(1);
}

void ParticleManager::QueueRecord(ParticleJob& job, bool calculation) {
  CountRecord(job, calculation);
  // A record is queued only after it was taken, so the pool never finds it waiting already.
  if (!pool().Queue(job)) job.Run();
}

void ParticleManager::RunRecord(ParticleJob& job) {
  ParticleSimulator* const one = job.system;
  std::vector<ParticleSimulator*>& list = job.systems;
  switch (job.kind) {
    case kJobCalculate:
      if (!one->calculated && one->prepared) ParticleSimulator::RunClaimedCalculation(*one);
      break;
    case kJobSkin: one->skinnedMeshSource.RunVertexUpdate(); break;
    case kJobTurbulence: one->RunTurbulence(job.firstSlot, job.endSlot); break;
    case kJobGroup: RunCalculateGroup(job); break;
    case kJobCalculateAll: {
      size_t k = 0;
      // However the job ends (a calculation that throws ends it too), the systems it did not reach end their
      // work in flight and the job is idle, so the next frame queues it again.
      struct EndRest {
        std::atomic<bool>& idle;
        std::vector<ParticleSimulator*>& list;
        size_t& k;
        ~EndRest() {
          for (; k < list.size(); ++k) list[k]->EndJob();
          idle = true;
        }
      } rest{calculateJobIdle, list, k};
      if (calculateJobIdle.load()) break;
      std::lock_guard<std::mutex> lock(calculateLock);
      for (; k < list.size();) {
        ParticleSimulator* s = list[k++];
        EndWork end{s};
        ParticleSimulator::RunClaimedCalculation(*s);
      }
      break;
    }
    case kJobShared: {
      std::lock_guard<std::mutex> lock(groupLock);
      size_t k = 0;
      struct EndRest {
        ParticleManager& m;
        std::vector<ParticleSimulator*>& list;
        size_t& k;
        ~EndRest() {
          for (; k < list.size(); ++k) list[k]->EndJob();
          m.groupJobIdle = true;
        }
      } rest{*this, list, k};
      for (; k < list.size();) {
        ParticleSimulator* s = list[k++];
        EndWork end{s};
        // The claim comes first: a system this job calculates is never calculated by a group as well.
        s->calculated = false;
        if (!ParticleSimulator::RunClaimedCalculation(*s)) s->calculated = true;
      }
      break;
    }
    case kJobSkinAll:
    case kJobTurbulenceAll: {
      std::atomic<bool>& idle = job.kind == kJobSkinAll ? skinnedJobIdle : turbulenceJobIdle;
      size_t k = 0;
      // However the job ends, the systems it did not reach end their work in flight and the job is idle.
      struct EndRest {
        std::vector<ParticleSimulator*>& list;
        std::atomic<bool>& idle;
        size_t& k;
        ~EndRest() {
          for (; k < list.size(); ++k) list[k]->EndJob();
          idle = true;
        }
      } rest{list, idle, k};
      for (; k < list.size();) {
        ParticleSimulator* s = list[k++];
        EndWork end{s};
        if (job.kind == kJobSkinAll)
          s->skinnedMeshSource.RunVertexUpdate();
        else
          s->RunTurbulence();
      }
      break;
    }
    default: break;
  }
}

// ---- queueing ----

void ParticleManager::QueueCalculateJob(ParticleSimulator& s) {
  if (!s.calculated || !s.prepared || s.starting) return;  // its previous calculation has not finished
  s.calculated = false;
  s.BeginFrameJob();
  QueueRecord(TakeRecord(s.calculateJob_, kJobCalculate, &s), true);
}

ParticleGroupFrame& ParticleManager::TakeGroupFrame(size_t count) {
  ParticleGroupFrame* frame = nullptr;
  for (auto& f : groupFrames_)
    if (f->users.load(std::memory_order_acquire) == 0) {
      frame = f.get();
      break;
    }
  if (!frame) {
    // Group jobs of every kept frame are still running: one more frame, kept from now on.
    groupFrames_.push_back(std::make_unique<ParticleGroupFrame>());
    frame = groupFrames_.back().get();
  }
  if (frame->markCapacity < count) {
    frame->markCapacity = std::max(count, systems.size());
    frame->taken = std::make_unique<std::atomic<bool>[]>(frame->markCapacity);
  }
  frame->systems.clear();
  frame->systems.reserve(frame->markCapacity);
  frame->ends.clear();
  return *frame;
}

void ParticleManager::QueueCalculateGroups() {
  const size_t count = jobList.size();
  ParticleGroupFrame& frame = TakeGroupFrame(count);
  size_t next = 0;
  for (const int size : lastGroupSizes_) {
    for (int k = 0; k < size && next < count; ++k, ++next)
      if (ParticleSimulator* s = systems[static_cast<size_t>(jobList[next])].get())
        if (s->calculated && !s->starting && s->threadMode == kThreadInline) {
          s->calculated = false;
          s->BeginFrameJob();
          frame.systems.push_back(s);
        }
    frame.ends.push_back(frame.systems.size());
  }
  // Queueing a record publishes these to its worker.
  for (size_t k = 0; k < frame.systems.size(); ++k) frame.taken[k].store(false, std::memory_order_relaxed);
  int jobs = 0;
  for (size_t g = 0; g < frame.ends.size(); ++g)
    if (frame.ends[g] > frame.Begin(g)) ++jobs;
  // Every job of the frame is counted before the first can end and find the frame free.
  frame.users.store(jobs, std::memory_order_relaxed);
  // The group jobs go to the pool together, so the workers they need are woken at once (a batch holds
  // every group: there are at most workerCount, which is at most particle_config::kMaxThreads). Taken
  // records never wait in the queue already, so the pool takes every one.
  std::array<WorkerPool::Task*, particle_config::kMaxThreads> batch{};
  size_t batched = 0;
  for (size_t g = 0; g < frame.ends.size(); ++g) {
    if (frame.ends[g] == frame.Begin(g)) continue;
    ParticleJob& job = TakeListRecord(kJobGroup);
    job.groupFrame = &frame;
    job.group = g;
    CountRecord(job, true);
    batch[batched++] = &job;
    if (batched == batch.size()) {
      pool().Queue(std::span<WorkerPool::Task* const>(batch.data(), batched));
      batched = 0;
    }
  }
  pool().Queue(std::span<WorkerPool::Task* const>(batch.data(), batched));
}

void ParticleManager::RunCalculateGroup(ParticleJob& job) {
  ParticleGroupFrame& frame = *job.groupFrame;
  const size_t own = job.group;
  // However the run ends: the entries of its own group no job has taken give their hand-off flags back and
  // end their work in flight, then the frame has one user less (the job's last use of it).
  struct Leave {
    ParticleGroupFrame& frame;
    size_t own;
    ~Leave() {
      for (size_t k = frame.Begin(own); k < frame.ends[own]; ++k)
        if (frame.Take(k)) {
          frame.systems[k]->calculated = true;
          frame.systems[k]->EndJob();
        }
      frame.users.fetch_sub(1, std::memory_order_release);
    }
  } leave{frame, own};
  auto calculate = [&](size_t k) {
    if (!frame.Take(k)) return;
    ParticleSimulator* s = frame.systems[k];
    EndWork end{s};
    if (!s->calculated && s->prepared && s->threadMode == kThreadInline && calculateJobIdle.load() &&
        ParticleSimulator::RunClaimedCalculation(*s))
      return;
    // A skipped element gets its hand-off flag back, so it is queued again next frame.
    s->calculated = true;
  };
  for (size_t k = frame.Begin(own); k < frame.ends[own]; ++k) calculate(k);
  const size_t groups = frame.ends.size();
  for (size_t step = 1; step < groups; ++step) {
    const size_t g = (own + step) % groups;
    for (size_t k = frame.ends[g]; k > frame.Begin(g); --k) calculate(k - 1);
  }
}

void ParticleManager::QueueCalculateAllJob() {
  ParticleJob& job = TakeListRecord(kJobCalculateAll);
  for (auto& ref : systems)
    if (ParticleSimulator* s = ref.get())
      if (PreparedThisFrame(*s) && s->threadMode == kThreadInline && s->calculated) {
        s->BeginFrameJob();
        job.systems.push_back(s);
      }
  calculateJobIdle = false;
  QueueRecord(job, true);
}

void ParticleManager::QueueSharedJob() {
  ParticleJob& job = TakeListRecord(kJobShared);
  const bool withMode0 = warmingUp && threadMode == kThreadGroups;
  for (auto& ref : systems)
    if (ParticleSimulator* s = ref.get())
      if (PreparedThisFrame(*s) &&
          (s->threadMode == kThreadGroups || (withMode0 && s->threadMode == kThreadInline))) {
        s->BeginFrameJob();
        job.systems.push_back(s);
      }
  if (job.systems.empty()) {
    ReleaseUnqueued(job);
    return;
  }
  groupJobIdle = false;
  QueueRecord(job, true);
}

void ParticleManager::QueueSkinnedVerticesJob() {
  ParticleJob& job = TakeListRecord(kJobSkinAll);
  for (auto& ref : systems)
    if (ParticleSimulator* s = ref.get())
      if (s->source == kSourceSkinnedMesh && s->skinnedReady && !s->skinnedOnMainThread &&
          !s->heldThisFrame_ && s->skinnedMeshSource.BeginVertexJob()) {
        s->BeginFrameJob();
        job.systems.push_back(s);
      }
  if (job.systems.empty()) {
    ReleaseUnqueued(job);
    return;
  }
  skinnedJobIdle = false;
  QueueRecord(job, false);
}

void ParticleManager::QueueSkinningJob(ParticleSimulator& s) {
  if (!s.skinnedMeshSource.BeginVertexJob()) return;
  s.BeginFrameJob();
  QueueRecord(TakeRecord(s.skinJob_, kJobSkin, &s), false);
}

void ParticleManager::QueueTurbulenceJob(ParticleSimulator& s) {
  // Each particle's turbulence reads and writes only its own slot, so the chunks may run side by side.
  constexpr int chunk = particle_config::kTurbulenceChunkSlots;
  // The slots RunTurbulence goes through: the cache's, at most the count.
  const int slots = s.cache ? std::min(s.particleCount, s.cache->count()) : 0;
  const int chunks = ParticleTurbulence::Chunks(slots);
  constexpr size_t kBatch = 64;
  std::array<WorkerPool::Task*, kBatch> batch{};
  size_t batched = 0;
  for (int k = 0; k < chunks; ++k) {
    // No chunk of the system is in flight (the system had no work in flight when its step or this dispatch
    // began), so the records may grow.
    ParticleJob& job = TakeRecord(s.turbulence_.ChunkRecord(k), kJobTurbulence, &s);
    job.firstSlot = k * chunk;
    job.endSlot = (k + 1) * chunk;  // RunTurbulence stops at the last slot
    s.BeginFrameJob();
    CountRecord(job, false);
    batch[batched++] = &job;
    if (batched == kBatch || k + 1 == chunks) {
      // A record is queued only after it was taken, so the pool never finds it waiting already.
      pool().Queue(std::span<WorkerPool::Task* const>(batch.data(), batched));
      batched = 0;
    }
  }
}

void ParticleManager::ReleaseUnqueued(ParticleJob& job) { job.Release(); }

void ParticleManager::ArmTurbulenceBarrier() {
  ParticleJob& job = TakeListRecord(kJobTurbulenceAll);
  for (auto& ref : systems)
    if (ParticleSimulator* s = ref.get())
      if (s->IsTurbulenceEligible() && !s->heldThisFrame_) {
        s->BeginFrameJob();
        job.systems.push_back(s);
      }
  turbulenceAllJob_ = &job;
  turbulenceJobIdle = false;
  // The dispatch holds one count until it has queued every calculation of the frame.
  turbulenceBarrier_.store(1, std::memory_order_relaxed);
  barrierArmed_ = true;
}

void ParticleManager::TickTurbulenceBarrier() {
  // Every calculation of the frame has ended: the turbulence reaches the positions in the next step.
  if (turbulenceBarrier_.fetch_sub(1, std::memory_order_acq_rel) == 1) QueueRecord(*turbulenceAllJob_, false);
}

void ParticleManager::Dispatch() {
  // A frame queues at most one list job per worker group and one of each other list kind (the shared job,
  // the all-systems calculation, the skinned vertices and the turbulence of all): the records are there
  // before any is queued, whichever of them are still running when the next is taken.
  maxThreads = std::clamp(maxThreads, 1, particle_config::kMaxThreads);
  workerCount = WorkerCount(ProcessorCount, maxThreads);
  constexpr int kOtherListJobs = 4;
  while (static_cast<int>(listJobs_.size()) < workerCount + kOtherListJobs) {
    listJobs_.push_back(std::make_unique<ParticleJob>());
    listJobs_.back()->systems.reserve(systems.size());
  }
  // 1. Skinned vertices.
  if (skinnedJobNeeded) {
    if (skinnedThreadMode == kThreadOneForAll) {
      if (skinnedJobIdle) QueueSkinnedVerticesJob();
    } else if (skinnedThreadMode == kThreadPerSystem) {
      for (auto& ref : systems)
        if (ParticleSimulator* s = ref.get())
          if (s->source == kSourceSkinnedMesh && s->skinnedReady && !s->skinnedOnMainThread &&
              !s->heldThisFrame_)
            QueueSkinningJob(*s);
    }
  }
  // 2. Turbulence for all systems: armed now, queued when the frame's last calculation ends.
  const bool turbulenceAll =
      turbulenceJobNeeded && turbulenceThreadMode == kThreadOneForAll && turbulenceJobIdle.load();
  if (turbulenceAll) ArmTurbulenceBarrier();
  // A paused system still gets its own turbulence job (its calculation, which would queue it, does not run).
  if (turbulenceJobNeeded && turbulenceThreadMode == kThreadPerSystem)
    for (auto& ref : systems)
      if (ParticleSimulator* s = ref.get())
        if (s->paused && s->IsTurbulenceEligible() && !s->HasOutstandingWork()) QueueTurbulenceJob(*s);
  // 3. Systems of system mode 1, in place.
  if (anySystemMode1)
    for (auto& ref : systems)
      if (ParticleSimulator* s = ref.get())
        if (PreparedThisFrame(*s) && s->threadMode == kThreadPerSystem)
          ParticleSimulator::RunClaimedCalculation(*s);
  // 4. Systems of system mode 2, a job each.
  if (anySystemMode2)
    for (auto& ref : systems)
      if (ParticleSimulator* s = ref.get())
        if (PreparedThisFrame(*s) && s->threadMode == kThreadOneForAll) QueueCalculateJob(*s);
  // 5. The shared job.
  if ((anySystemMode3 || (warmingUp && threadMode == kThreadGroups)) && groupJobIdle) QueueSharedJob();
  // 6. Systems of system mode 0 by the manager's mode.
  switch (threadMode) {
    case kThreadInline:
      for (auto& ref : systems)
        if (ParticleSimulator* s = ref.get())
          if (PreparedThisFrame(*s) && s->threadMode == kThreadInline)
            ParticleSimulator::RunClaimedCalculation(*s);
      break;
    case kThreadPerSystem:
      for (auto& ref : systems)
        if (ParticleSimulator* s = ref.get())
          if (PreparedThisFrame(*s) && s->threadMode == kThreadInline) QueueCalculateJob(*s);
      break;
    case kThreadOneForAll:
      if (calculateJobIdle) QueueCalculateAllJob();
      break;
    case kThreadGroups: {
      if (warmingUp) break;
      const int count = static_cast<int>(jobList.size());
      if (count > workerCount) {
        GroupSizes(count, workerCount, lastGroupSizes_);
        QueueCalculateGroups();
      } else {
        for (auto& ref : systems)
          if (ParticleSimulator* s = ref.get())
            if (PreparedThisFrame(*s) && s->threadMode == kThreadInline) QueueCalculateJob(*s);
      }
      break;
    }
    default: break;
  }
  if (turbulenceAll) {
    barrierArmed_ = false;
    TickTurbulenceBarrier();
  }
  // 7. Book-keeping.
  if (threadMode != kThreadInline && JobsThisFrame.load() == 0) JobsThisFrame.store(1);
  ++dispatchCounter;
  if (waitForJobsEachFrame) WaitForJobs();
}

}  // namespace trackway
