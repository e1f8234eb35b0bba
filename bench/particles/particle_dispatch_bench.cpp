// The dispatch on the worker pool, each figure against the in-place run (manager thread mode 0) of the same
// scene in the same run:
//  - 64 systems of 16k slots in manager mode 3 on 1, 2, 4, 8 and 14 workers, and in modes 1 and 2: speed-up
//    (in-place frame time / frame time) and parallel efficiency (speed-up / worker groups), with and without
//    turbulence; without turbulence also the fraction of the memory-bandwidth floor reached, the floor being
//    a plain streaming copy of the step's bytes over the same pool, measured beside the frames; with
//    turbulence also the noise ceiling (the noise's per-thread speed with every worker evaluating it at
//    once against one thread alone: the efficiency the machine itself allows the turbulence's arithmetic),
//    and on 14 workers also in a job of its own per system, queued by the step (the in-place frames run it
//    inline: the same work on one thread);
//  - an unbalanced mix (one system of 512k slots and 63 of 8k) in mode 3 on 14 workers, with the turbulence
//    inline and in jobs (a system's turbulence jobs each take a chunk of its slots);
//  - the balanced systems as skinned-mesh sources (a body of 16k vertices on four bones each) in mode 3 on 14
//    workers, their vertices skinned inside each calculation, by a job per source or by one job for all (the
//    in-place frames skin inside each calculation);
//  - the main thread's cost per system and frame for 1,000 systems of 10 slots (mode 3, jobs not awaited);
//  - the push cost per slot of a system of 1M slots: a finished step's push (the published array handed to
//    the engine) and a copy of the working array (the push when the array was edited after the step);
//  - the heap allocations per frame of each dispatched mode (a steady frame allocates nothing).
// Each frame of the timed modes waits for its jobs, so a frame's time is its whole work. The machine may be
// shared: every case prints the load average at its start (`load`), alternates the two modes over several
// rounds (each first in every other round, after frames that let the scene settle) and keeps each mode's
// fastest round, and gives the CPU time beside the wall time — `busy_threads` (process CPU time / wall time:
// how many threads actually ran, on average), `work_ratio` (CPU time of the dispatched frame / CPU time of
// the in-place frame: what the dispatch adds to the work) and `main_ms` (the main thread's CPU time per
// frame: the part that does not run in parallel, the push included). The dispatched frames also show when the
// workers run their jobs: `first_start_ms` (the frame's first job start, after the main thread's
// preparation), `last_start_ms` (the latest first job start of a worker: how long the last worker took to
// join), `end_spread_ms` (the latest last job end of a worker minus the earliest: how long workers idled at
// the frame's end while others still calculated) and `job_threads` (the jobs' running time of all workers /
// frame time: the workers that were running a job, on average; idle and spinning workers do not count).
// `round_bound` is the efficiency whole systems allow: the systems over the rounds they need times the worker
// groups (64 equal systems on 14 groups need 5 rounds: 64 / 70).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "particles/particle_bench_support.h"
#include "particles/particle_manager.h"
#include "particles/particle_simulator.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/engine_areas.h"
#include "platform/render/mesh.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "support/heap_allocation_counter.h"

namespace trackway {
namespace {

using bench::Clock;
using bench::Seconds;
constexpr float kStep = 1.0f / 60.0f;
constexpr int kTimedFrames = 5;
constexpr int kRounds = 3;
// Frames of the timed step before the first round.
constexpr int kSettlingFrames = 12;

// One mode's frames: wall time, process CPU time, the main thread's CPU time and heap allocations, each
// per frame; for a dispatched mode also the job timings of the workers, each per frame.
struct Frames {
  double wall = 0.0, cpu = 0.0, mainCpu = 0.0, allocations = 0.0;
  double firstStart = 0.0, lastStart = 0.0, endSpread = 0.0, jobThreads = 0.0;
};

// The workers' job runs of one frame, as the pool reports them: each worker's first start and its running
// time (each written by its own worker only, read once the frame's jobs have ended).
class JobTimes {
 public:
  explicit JobTimes(int workers) : slots_(static_cast<size_t>(std::max(workers, 1))) {
    observer_.call = [](void* context, int worker, bool begins) {
      static_cast<JobTimes*>(context)->Note(worker, begins);
    };
    observer_.context = this;
  }
  const WorkerPool::RunObserver* observer() const { return &observer_; }

  void BeginFrame() {
    frameStart_ = Clock::now();
    for (Slot& slot : slots_) slot = Slot{};
  }
  // Adds this frame's figures to f (the frame lasted wall seconds).
  void EndFrame(double wall, Frames& f) const {
    double first = 0.0, last = 0.0, firstEnd = 0.0, lastEnd = 0.0, running = 0.0;
    bool any = false;
    for (const Slot& slot : slots_) {
      if (!slot.ran) continue;
      const double start = Seconds(frameStart_, slot.firstStart);
      const double end = Seconds(frameStart_, slot.lastEnd);
      first = any ? std::min(first, start) : start;
      last = any ? std::max(last, start) : start;
      firstEnd = any ? std::min(firstEnd, end) : end;
      lastEnd = any ? std::max(lastEnd, end) : end;
      running += slot.running;
      any = true;
    }
    f.firstStart += first;
    f.lastStart += last;
    f.endSpread += lastEnd - firstEnd;
    f.jobThreads += running / wall;
  }

 private:
  struct alignas(64) Slot {
    bool ran = false;
    Clock::time_point firstStart, runStart, lastEnd;
    double running = 0.0;
  };
  void Note(int worker, bool begins) {
    Slot& slot = slots_[static_cast<size_t>(worker)];
    const auto now = Clock::now();
    if (!begins) {
      slot.running += Seconds(slot.runStart, now);
      slot.lastEnd = now;
      return;
    }
    if (!slot.ran) slot.firstStart = now;
    slot.ran = true;
    slot.runStart = now;
  }

  WorkerPool::RunObserver observer_;
  std::vector<Slot> slots_;
  Clock::time_point frameStart_;
};

struct Scene {
  std::unique_ptr<Engine> engine;
  ParticleManager* manager = nullptr;
  std::vector<ParticleSimulator*> systems;
  long slots = 0;

  // The dispatched modes' turbulence and skinned thread modes (the in-place frames run both inline).
  int turbulenceMode = kThreadInline;
  int skinnedMode = kThreadInline;
  // The skinned bodies' shared mesh, when the systems are skinned-mesh sources.
  std::unique_ptr<Mesh> skinnedMesh;

  // counts[k] slots for system k; workers threads in the pool.
  Scene(const std::vector<int>& counts, int workers, bool turbulence) {
    engine = std::make_unique<Engine>();
    InstallEngineAreas(*engine);
    manager = GameObject::Create("Manager")->AddComponent<ParticleManager>();
    manager->threadMode = kThreadInline;
    manager->workerThreads = workers;
    manager->maxThreads = std::max(workers, 1);
    manager->waitForJobsEachFrame = true;
    int seed = 1;
    for (const int n : counts) {
      ParticleSimulator* s = bench::TypicalSystem(n, turbulence, seed++);
      systems.push_back(s);
      slots += n;
    }
    // Ready, then a whole lifetime in long frames so that every slot holds a live particle.
    for (int i = 0;
         i < 20 && !std::all_of(systems.begin(), systems.end(), [](auto* s) { return s->IsReady(); }); ++i)
      engine->Frame(kStep);
    for (int i = 0; i < 5; ++i) engine->Frame(0.5f);
    // Then frames of the timed step until the systems have settled from the long frames: the first frames
    // of that step cost less than those that follow, and would flatter whichever mode ran them. On the
    // pool, to be quick.
    manager->threadMode = workers > 0 ? kThreadGroups : kThreadInline;
    for (int i = 0; i < kSettlingFrames; ++i) engine->Frame(kStep);
    manager->threadMode = kThreadInline;
  }

  // Per-frame figures in the given manager mode (past the warm-up of mode 3).
  Frames Run(int mode) {
    manager->threadMode = mode;
    manager->turbulenceThreadMode = mode == kThreadInline ? kThreadInline : turbulenceMode;
    manager->skinnedThreadMode = mode == kThreadInline ? kThreadInline : skinnedMode;
    manager->frameCounter = std::max(manager->frameCounter.load(), ParticleManager::WarmUpFrames);
    manager->dispatchCounter = std::max(manager->dispatchCounter, ParticleManager::WarmUpFrames);
    engine->Frame(kStep);  // the mode's first frame
    WorkerPool& pool = manager->pool();
    JobTimes jobs(pool.threadCount());
    const bool timeJobs = mode != kThreadInline && !pool.runsInline();
    if (timeJobs) pool.setRunObserver(jobs.observer());
    Frames f;
    const HeapAllocationCount allocations;
    const double cpu0 = bench::ProcessCpuSeconds(), main0 = bench::ThreadCpuSeconds();
    const auto t0 = Clock::now();
    for (int i = 0; i < kTimedFrames; ++i) {
      if (timeJobs) jobs.BeginFrame();
      const auto frameStart = Clock::now();
      engine->Frame(kStep);
      if (timeJobs) jobs.EndFrame(Seconds(frameStart, Clock::now()), f);
    }
    f.wall = Seconds(t0, Clock::now()) / kTimedFrames;
    f.allocations = static_cast<double>(allocations.count()) / kTimedFrames;
    f.cpu = (bench::ProcessCpuSeconds() - cpu0) / kTimedFrames;
    f.mainCpu = (bench::ThreadCpuSeconds() - main0) / kTimedFrames;
    // Every job of the frames has ended (each frame waits for its jobs).
    pool.setRunObserver(nullptr);
    f.firstStart /= kTimedFrames;
    f.lastStart /= kTimedFrames;
    f.endSpread /= kTimedFrames;
    f.jobThreads /= kTimedFrames;
    return f;
  }
};

// Worker groups of mode 3, and the threads the other job modes can use.
int Groups(int mode, int workers) {
  if (mode == kThreadOneForAll) return 1;
  const int processors = WorkerPool::ProcessorCount();
  const int groups = std::clamp(processors < 2 ? 1 : processors - 1, 1, std::max(workers, 1));
  return std::min(groups, std::max(workers, 1));
}

void Report(benchmark::State& state, Scene& scene, int mode, int workers, bool turbulence) {
  state.counters["load"] = bench::MachineLoad();
  Frames inPlace, dispatched;
  inPlace.wall = dispatched.wall = 1e30;
  for (auto _ : state)
    for (int round = 0; round < kRounds; ++round) {
      // Each mode runs first in every other round, so that a slow drift of the scene's cost favours neither.
      const bool inPlaceFirst = round % 2 == 0;
      const Frames first = scene.Run(inPlaceFirst ? kThreadInline : mode);
      const Frames second = scene.Run(inPlaceFirst ? mode : kThreadInline);
      const Frames& a = inPlaceFirst ? first : second;
      const Frames& b = inPlaceFirst ? second : first;
      if (a.wall < inPlace.wall) inPlace = a;
      if (b.wall < dispatched.wall) dispatched = b;
    }
  const double speedUp = inPlace.wall / dispatched.wall;
  state.counters["in_place_ms"] = inPlace.wall * 1e3;
  state.counters["frame_ms"] = dispatched.wall * 1e3;
  state.counters["speed_up"] = speedUp;
  state.counters["efficiency"] = speedUp / Groups(mode, workers);
  state.counters["busy_threads"] = dispatched.cpu / dispatched.wall;
  state.counters["work_ratio"] = dispatched.cpu / inPlace.cpu;
  state.counters["main_ms"] = dispatched.mainCpu * 1e3;
  state.counters["allocs_per_frame"] = dispatched.allocations;
  if (!scene.manager->pool().runsInline()) {
    state.counters["first_start_ms"] = dispatched.firstStart * 1e3;
    state.counters["last_start_ms"] = dispatched.lastStart * 1e3;
    state.counters["end_spread_ms"] = dispatched.endSpread * 1e3;
    state.counters["job_threads"] = dispatched.jobThreads;
  }
  if (turbulence) {
    state.counters["noise_ceiling"] = bench::NoiseCeiling(scene.manager->pool());
  } else {
    const double floor =
        bench::ParallelCopySeconds(scene.manager->pool(), bench::kBytesPerParticleStep * scene.slots);
    state.counters["floor_ms"] = floor * 1e3;
    state.counters["floor_fraction"] = floor / dispatched.wall;
  }
}

// The turbulence of the balanced case: none, inline in each step, or a job per system.
constexpr int kNoTurbulence = 0, kInlineTurbulence = 1, kTurbulenceJobs = 2;

void BM_BalancedDispatch(benchmark::State& state) {
  const int mode = static_cast<int>(state.range(0));
  const int workers = static_cast<int>(state.range(1));
  const bool turbulence = state.range(2) != kNoTurbulence;
  constexpr int kSystems = 64;
  Scene scene(std::vector<int>(kSystems, 16 * 1024), workers, turbulence);
  if (state.range(2) == kTurbulenceJobs) scene.turbulenceMode = kThreadPerSystem;
  Report(state, scene, mode, workers, turbulence);
  const int groups = Groups(mode, workers);
  const int rounds = (kSystems + groups - 1) / groups;
  state.counters["round_bound"] = static_cast<double>(kSystems) / (rounds * groups);
}
BENCHMARK(BM_BalancedDispatch)
    ->ArgNames({"mode", "workers", "turbulence"})
    ->ArgsProduct({{kThreadGroups}, {1, 2, 4, 8, 14}, {kNoTurbulence, kInlineTurbulence}})
    ->Args({kThreadGroups, 14, kTurbulenceJobs})
    ->ArgsProduct({{kThreadPerSystem, kThreadOneForAll}, {14}, {kNoTurbulence, kInlineTurbulence}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

void BM_UnbalancedDispatch(benchmark::State& state) {
  std::vector<int> counts(64, 8 * 1024);
  counts[0] = 512 * 1024;
  Scene scene(counts, 14, true);
  if (state.range(0) == kTurbulenceJobs) scene.turbulenceMode = kThreadPerSystem;
  Report(state, scene, kThreadGroups, 14, true);
}
BENCHMARK(BM_UnbalancedDispatch)
    ->ArgName("turbulence")
    ->Arg(kInlineTurbulence)
    ->Arg(kTurbulenceJobs)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// Makes every system a skinned-mesh source on a body of its own: a renderer over one mesh of vertices on four
// bones (each vertex weighted on two of them, the bones turned a little), then lets the sources set up.
void MakeSkinned(Scene& scene, int vertices) {
  constexpr int kBones = 4;
  std::vector<Vector3> points;
  std::vector<BoneWeight> weights;
  for (int i = 0; i < vertices; ++i) {
    points.emplace_back(static_cast<float>(i % 128) * 0.01f, static_cast<float>(i / 128) * 0.01f, 0.0f);
    BoneWeight w;
    w.boneIndex0 = i % kBones;
    w.boneIndex1 = (i + 1) % kBones;
    w.weight0 = 0.75f;
    w.weight1 = 0.25f;
    weights.push_back(w);
  }
  scene.skinnedMesh = std::make_unique<Mesh>();
  Mesh& mesh = *scene.skinnedMesh;
  mesh.setVertices(points);
  mesh.setBoneWeights(weights);
  std::vector<Ref<Transform>> bones;
  std::vector<Matrix4x4> bindposes;
  for (int b = 0; b < kBones; ++b) {
    Transform* t = GameObject::Create("Bone")->transform();
    bindposes.push_back(t->worldToLocalMatrix());
    t->setPosition(Vector3(0.0f, static_cast<float>(b), 0.0f));
    t->setRotation(Quaternion::Euler(0.0f, 0.0f, 10.0f * static_cast<float>(b)));
    bones.emplace_back(t);
  }
  mesh.setBindposes(bindposes);
  for (ParticleSimulator* s : scene.systems) {
    GameObject* body = GameObject::Create("Body");
    auto* renderer = body->AddComponent<SkinnedMeshRenderer>();
    renderer->setSharedMesh(&mesh);
    renderer->setBones(bones);
    s->source = kSourceSkinnedMesh;
    s->skinnedMeshSource.sourceGameObject = body;
  }
  for (int i = 0; i < 5; ++i) scene.engine->Frame(kStep);
}

void BM_SkinnedDispatch(benchmark::State& state) {
  constexpr int kSystems = 64;
  Scene scene(std::vector<int>(kSystems, 16 * 1024), 14, false);
  MakeSkinned(scene, 16 * 1024);
  scene.skinnedMode = static_cast<int>(state.range(0));
  Report(state, scene, kThreadGroups, 14, false);
}
BENCHMARK(BM_SkinnedDispatch)
    ->ArgName("skinned")
    ->Arg(kThreadInline)
    ->Arg(kThreadPerSystem)
    ->Arg(kThreadOneForAll)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

void BM_MainThreadPerSystem(benchmark::State& state) {
  state.counters["load"] = bench::MachineLoad();
  Scene scene(std::vector<int>(1000, 10), 14, false);
  scene.manager->threadMode = kThreadGroups;
  scene.manager->waitForJobsEachFrame = false;
  double main = 0.0;
  long frames = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    scene.engine->Frame(kStep);
    main += Seconds(t0, Clock::now());
    ++frames;
    state.PauseTiming();
    scene.manager->WaitForJobs();
    state.ResumeTiming();
  }
  state.counters["main_ns_per_system"] = main / static_cast<double>(frames) / 1000.0 * 1e9;
}
BENCHMARK(BM_MainThreadPerSystem)->Iterations(60)->Unit(benchmark::kMicrosecond);

void BM_PushPerSlot(benchmark::State& state) {
  state.counters["load"] = bench::MachineLoad();
  Scene scene({1 << 20}, 0, false);
  ParticleSimulator& s = *scene.systems.front();
  // The push of a frame's finished step (its published array handed over), and a second push of the same
  // step (nothing new published: the working array copied).
  double push = 0.0, copy = 0.0;
  long pushes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    ParticleSimulator::RunClaimedCalculation(s);
    state.ResumeTiming();
    auto t0 = Clock::now();
    ParticleSimulator::ApplyToEngine(s);
    push += Seconds(t0, Clock::now());
    t0 = Clock::now();
    ParticleSimulator::ApplyToEngine(s);
    copy += Seconds(t0, Clock::now());
    ++pushes;
  }
  state.counters["push_ns_per_slot"] = push / static_cast<double>(pushes) / (1 << 20) * 1e9;
  state.counters["copy_ns_per_slot"] = copy / static_cast<double>(pushes) / (1 << 20) * 1e9;
}
BENCHMARK(BM_PushPerSlot)->Iterations(50)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace trackway
