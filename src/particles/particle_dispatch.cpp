// The dispatch of the due systems' calculations by thread mode, the all-systems jobs, the skinning and
// turbulence jobs, and the hand-off between a step and the push: the claim, the published particles and
// the edits deferred while a job is in flight.
#include <algorithm>
#include <cmath>
#include <exception>

#include "particles/particle_command_queue.h"
#include "particles/particle_manager.h"
#include "particles/particle_simulator.h"
#include "platform/core/game_object.h"

namespace trackway {

namespace {

thread_local bool jobClockSet = false;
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

void ParticleSimulator::QueueOwnJob(std::function<void(ParticleSimulator&)> body, const char* what) {
  BeginJob();
  ParticleSimulator* target = this;
  const float clock = ParticleManager::Now();
  ParticleManager::QueueJob([target, clock, what, body = std::move(body)] {
    struct End {
      ParticleSimulator& s;
      const char* what;
      int failures = std::uncaught_exceptions();
      ~End() {
        if (std::uncaught_exceptions() > failures) s.NoteJobFailure(what);
        s.EndJob();
      }
    } end{*target, what};
    ParticleManager::ClockScope scope(clock);
    body(*target);
  });
}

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

void ParticleSimulator::RunTurbulence() {
  if (!cache) return;
  const int n = std::min(particleCount, cache->count());
  const float scale = velocityScale != 0.0f ? turbulenceScale / velocityScale : turbulenceScale;
  for (int i = 0; i < n; ++i)
    if (!cache->Has(i, kSlotFrozen))
      ApplyTurbulence(*this, simplexNoise.get(), i, turbulenceType, false, calcDeltaTime, turbulenceTimeScale,
                      scale, turbulenceStrength);
}

void ParticleSimulator::PublishParticles() {
  const int front = publishedFront_.load(std::memory_order_relaxed);
  const int back = front == 0 ? 1 : 0;
  std::vector<Particle>& out = published_[back];
  // The same count every frame: assign reuses the array's storage.
  out.assign(particles.begin(), particles.end());
  publishedFront_.store(back, std::memory_order_release);
}

const std::vector<ParticleSimulator::Particle>* ParticleSimulator::PublishedParticles() const {
  const int front = publishedFront_.load(std::memory_order_acquire);
  return front < 0 ? nullptr : &published_[front];
}

void ParticleSimulator::PushPublished() {
  if (busy || paused || !inView) return;
  const std::vector<Particle>* shown = PublishedParticles();
  // Nothing finished yet, or finished for a count the system no longer has.
  if (!shown || shown->empty() || shown->size() != particles.size()) return;
  if (ParticleSystem* es = engineSystem.get()) es->SetParticles(*shown, static_cast<int>(shown->size()));
}

void ParticleSimulator::ApplyDeferredEdits() {
  if (HasOutstandingWork()) return;
  if (destroyDeferred_) {
    destroyDeferred_ = clearDeferred_ = false;
    DestroySystem(*this);
    return;
  }
  if (clearDeferred_) {
    clearDeferred_ = false;
    Clear(*this);
  }
  if (deferredCount_ >= 0) {
    const int count = deferredCount_;
    deferredCount_ = -1;
    SetParticleCount(*this, count);
  }
}

// ---- the manager's side ----

std::vector<int> ParticleManager::GroupSizes(int count, int groups) {
  std::vector<int> sizes;
  if (groups <= 0) return sizes;
  sizes.reserve(static_cast<size_t>(groups));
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
  return sizes;
}

void ParticleManager::QueueSystemsJob(std::function<void()> job, bool calculation) {
  // Only the calculations of a frame whose turbulence job is armed hold the barrier.
  const bool countsForBarrier = calculation && barrierArmed_;
  jobsInFlight_.fetch_add(1, std::memory_order_relaxed);
  if (countsForBarrier) turbulenceBarrier_.fetch_add(1, std::memory_order_relaxed);
  QueueJob([this, job = std::move(job), countsForBarrier] {
    struct End {
      ParticleManager& m;
      bool barrier;
      ~End() {
        if (barrier) m.TickTurbulenceBarrier();
        m.jobsInFlight_.fetch_sub(1, std::memory_order_release);
      }
    } end{*this, countsForBarrier};
    job();
  });
}

void ParticleManager::QueueCalculateJob(ParticleSimulator& s) {
  if (!s.calculated || !s.prepared || s.starting) return;  // its previous calculation has not finished
  s.calculated = false;
  s.BeginJob();
  ParticleSimulator* p = &s;
  QueueSystemsJob(
      [p] {
        EndWork end{p};
        if (!p->calculated && p->prepared) ParticleSimulator::RunClaimedCalculation(*p);
      },
      true);
}

void ParticleManager::QueueCalculateGroup(std::vector<ParticleSimulator*> group) {
  std::vector<ParticleSimulator*> taken;
  taken.reserve(group.size());
  for (ParticleSimulator* s : group)
    if (s && s->calculated && !s->starting && s->threadMode == kThreadInline) {
      s->calculated = false;
      s->BeginJob();
      taken.push_back(s);
    }
  if (taken.empty()) return;
  QueueSystemsJob(
      [this, taken = std::move(taken)] {
        for (ParticleSimulator* s : taken) {
          EndWork end{s};
          if (!s->calculated && s->prepared && s->threadMode == kThreadInline && calculateJobIdle.load() &&
              ParticleSimulator::RunClaimedCalculation(*s))
            continue;
          // A skipped element gets its hand-off flag back, so it is queued again next frame.
          s->calculated = true;
        }
      },
      true);
}

void ParticleManager::QueueCalculateAllJob() {
  allSystems_.clear();
  for (auto& ref : systems)
    if (ParticleSimulator* s = ref.get())
      if (s->prepared && s->threadMode == kThreadInline && s->calculated) {
        s->BeginJob();
        allSystems_.push_back(s);
      }
  calculateJobIdle = false;
  QueueSystemsJob(
      [this] {
        if (calculateJobIdle.load()) {
          for (ParticleSimulator* s : allSystems_) s->EndJob();
          return;
        }
        std::lock_guard<std::mutex> lock(calculateLock);
        size_t k = 0;
        struct EndRest {
          std::vector<ParticleSimulator*>& list;
          size_t& k;
          ~EndRest() {
            for (; k < list.size(); ++k) list[k]->EndJob();
          }
        } rest{allSystems_, k};
        for (; k < allSystems_.size();) {
          ParticleSimulator* s = allSystems_[k++];
          EndWork end{s};
          ParticleSimulator::RunClaimedCalculation(*s);
        }
        calculateJobIdle = true;
      },
      true);
}

void ParticleManager::QueueSharedJob() {
  sharedSystems_.clear();
  const bool withMode0 = warmingUp && threadMode == kThreadGroups;
  for (auto& ref : systems)
    if (ParticleSimulator* s = ref.get())
      if (s->prepared && (s->threadMode == kThreadGroups || (withMode0 && s->threadMode == kThreadInline))) {
        s->BeginJob();
        sharedSystems_.push_back(s);
      }
  if (sharedSystems_.empty()) return;
  groupJobIdle = false;
  QueueSystemsJob(
      [this] {
        std::lock_guard<std::mutex> lock(groupLock);
        size_t k = 0;
        struct EndRest {
          ParticleManager& m;
          size_t& k;
          ~EndRest() {
            for (; k < m.sharedSystems_.size(); ++k) m.sharedSystems_[k]->EndJob();
            m.groupJobIdle = true;
          }
        } rest{*this, k};
        for (; k < sharedSystems_.size();) {
          ParticleSimulator* s = sharedSystems_[k++];
          EndWork end{s};
          // The claim comes first: a system this job calculates is never calculated by a group as well.
          s->calculated = false;
          if (!ParticleSimulator::RunClaimedCalculation(*s)) s->calculated = true;
        }
      },
      true);
}

void ParticleManager::QueueSkinnedVerticesJob() {
  skinnedSystems_.clear();
  for (auto& ref : systems)
    if (ParticleSimulator* s = ref.get())
      if (s->source == kSourceSkinnedMesh && s->skinnedReady && !s->skinnedOnMainThread &&
          s->skinnedMeshSource.BeginVertexJob()) {
        s->BeginJob();
        skinnedSystems_.push_back(s);
      }
  if (skinnedSystems_.empty()) return;
  skinnedJobIdle = false;
  QueueListJob(skinnedSystems_, skinnedJobIdle,
               [](ParticleSimulator& s) { s.skinnedMeshSource.RunVertexUpdate(); });
}

void ParticleManager::QueueSkinningJob(ParticleSimulator& s) {
  if (!s.skinnedMeshSource.BeginVertexJob()) return;
  s.BeginJob();
  ParticleSimulator* p = &s;
  QueueSystemsJob(
      [p] {
        EndWork end{p};
        p->skinnedMeshSource.RunVertexUpdate();
      },
      false);
}

void ParticleManager::QueueTurbulenceJob(ParticleSimulator& s) {
  s.BeginJob();
  ParticleSimulator* p = &s;
  QueueSystemsJob(
      [p] {
        EndWork end{p};
        p->RunTurbulence();
      },
      false);
}

void ParticleManager::ArmTurbulenceBarrier() {
  turbulenceSystems_.clear();
  for (auto& ref : systems)
    if (ParticleSimulator* s = ref.get())
      if (s->IsTurbulenceEligible() && !s->heldThisFrame_) {
        s->BeginJob();
        turbulenceSystems_.push_back(s);
      }
  turbulenceJobIdle = false;
  // The dispatch holds one count until it has queued every calculation of the frame.
  turbulenceBarrier_.store(1, std::memory_order_relaxed);
  barrierArmed_ = true;
}

void ParticleManager::TickTurbulenceBarrier() {
  if (turbulenceBarrier_.fetch_sub(1, std::memory_order_acq_rel) == 1) QueueTurbulenceAllJob();
}

void ParticleManager::QueueTurbulenceAllJob() {
  // Every calculation of the frame has ended: the turbulence reaches the positions in the next step.
  QueueListJob(turbulenceSystems_, turbulenceJobIdle, [](ParticleSimulator& s) { s.RunTurbulence(); });
}

void ParticleManager::QueueListJob(std::vector<ParticleSimulator*>& list, std::atomic<bool>& idle,
                                   void (*work)(ParticleSimulator&)) {
  QueueSystemsJob(
      [&list, &idle, work] {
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
          work(*s);
        }
      },
      false);
}

void ParticleManager::Dispatch() {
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
        if (s->prepared && s->threadMode == kThreadPerSystem) ParticleSimulator::RunClaimedCalculation(*s);
  // 4. Systems of system mode 2, a job each.
  if (anySystemMode2)
    for (auto& ref : systems)
      if (ParticleSimulator* s = ref.get())
        if (s->threadMode == kThreadOneForAll) QueueCalculateJob(*s);
  // 5. The shared job.
  if ((anySystemMode3 || (warmingUp && threadMode == kThreadGroups)) && groupJobIdle) QueueSharedJob();
  // 6. Systems of system mode 0 by the manager's mode.
  switch (threadMode) {
    case kThreadInline:
      for (auto& ref : systems)
        if (ParticleSimulator* s = ref.get())
          if (s->prepared && s->threadMode == kThreadInline) ParticleSimulator::RunClaimedCalculation(*s);
      break;
    case kThreadPerSystem:
      for (auto& ref : systems)
        if (ParticleSimulator* s = ref.get())
          if (s->prepared && s->threadMode == kThreadInline) QueueCalculateJob(*s);
      break;
    case kThreadOneForAll:
      if (calculateJobIdle) QueueCalculateAllJob();
      break;
    case kThreadGroups: {
      if (warmingUp) break;
      maxThreads = std::clamp(maxThreads, 1, particle_config::kMaxThreads);
      workerCount = std::clamp(ProcessorCount < 2 ? 1 : ProcessorCount - 1, 1, maxThreads);
      const int count = static_cast<int>(jobList.size());
      if (count > workerCount) {
        lastGroupSizes_ = GroupSizes(count, workerCount);
        int taken = 0;
        for (const int size : lastGroupSizes_) {
          std::vector<ParticleSimulator*> group;
          group.reserve(static_cast<size_t>(size));
          for (int k = 0; k < size && taken + k < count; ++k)
            group.push_back(systems[static_cast<size_t>(jobList[static_cast<size_t>(taken + k)])].get());
          taken += size;
          QueueCalculateGroup(std::move(group));
        }
      } else {
        for (auto& ref : systems)
          if (ParticleSimulator* s = ref.get())
            if (s->prepared && s->threadMode == kThreadInline) QueueCalculateJob(*s);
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
