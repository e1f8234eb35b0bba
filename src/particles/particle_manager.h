#pragma once
// The one live manager of a scene's particle systems: the registry, the framework clock, the frame loop that
// prepares due systems, calculates them by thread mode (in place, one job per system, one job for all, or
// worker groups after a warm-up in one shared job) and pushes the results, and the job queue through which
// every framework job runs on a worker pool (inline when the pool has no threads). The main thread never
// waits for a job: a system with work in flight is left alone and shows its last finished particles.
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "particles/collision_plane.h"
#include "particles/particle_config.h"
#include "particles/particle_data.h"
#include "particles/particle_dispatch_job.h"
#include "particles/particle_event_handler.h"
#include "particles/particle_manipulator.h"
#include "particles/particle_one_off_job.h"
#include "particles/particle_random.h"
#include "platform/core/mono_behaviour.h"
#include "platform/render/geometry_utility.h"
#include "platform/threading/worker_pool.h"

namespace trackway {

class ParticleSimulator;
class BezierSpline;
class ParticleEventSettings;
class Material;
class Texture2D;
class Mesh;
class MeshSource;
class SkinnedMeshSource;
class PaintSource;
class ProjectionSource;
class ParticleState;

class ParticleManager : public MonoBehaviour {
  TRACKWAY_COMPONENT(ParticleManager, MonoBehaviour)

 public:
  ParticleManager();
  ~ParticleManager() override;

  // Settings.
  std::vector<Ref<ParticleSimulator>> systems;
  std::vector<ParticleManipulator> globalManipulators;
  int maxPaintPoints = 10000;
  bool simulationEnabled = true;
  int pixelReadMode = 1;
  bool parentSystems = true;
  bool includeTransparentPixels = false;
  int threadMode = kThreadGroups;
  int skinnedThreadMode = 0;
  int turbulenceThreadMode = 0;
  int maxThreads = particle_config::kMaxThreads;
  // Worker threads of the job queue: 0 runs every job inline, in the queueing call;
  // particle_config::kWorkersFromProcessors one fewer than the processors.
  int workerThreads = 0;
  // The pool's thread count that workerThreads gives on this machine.
  int PoolThreads() const;
  // One fewer than the processors, at least 1 and at most maxThreads: the worker groups of mode 3.
  static int WorkerCount(int processors, int maxThreads);
  // Tests and benchmarks: the frame waits at the end of the dispatch until every job has ended, so each job
  // finishes within its frame.
  bool waitForJobsEachFrame = false;

  // Run-time state. Each idle flag: no all-systems job of its kind is queued or running.
  std::atomic<bool> calculateJobIdle{true}, groupJobIdle{true}, skinnedJobIdle{true}, turbulenceJobIdle{true};
  std::mutex calculateLock, groupLock;
  int workerCount = 1;
  // Counted by the main thread at the start of each update; jobs of an earlier frame may read it meanwhile.
  std::atomic<int> frameCounter{0};
  bool managerReady = false;
  bool anyToCalculate = false, anySystemMode1 = false, anySystemMode2 = false, anySystemMode3 = false;
  bool skinnedJobNeeded = false, turbulenceJobNeeded = false;
  bool warmingUp = false;
  int dispatchCounter = 0;
  std::vector<int> jobList;
  int lastThreadMode = 0, lastSkinnedThreadMode = 0, lastTurbulenceThreadMode = 0;

  // Process-wide state (reset by each manager's start-up).
  static inline int SystemCounter = 0;
  static constexpr float Version = particle_config::kVersion;
  static inline float GlobalTime = 0.0f;
  static inline float PreviousGlobalTime = 0.0f;
  static inline float GlobalDeltaTime = 0.0f;
  static inline float GlobalTimeScale = 1.0f;
  static constexpr Vector3 ParkingPosition = particle_config::kParkingPosition;
  static inline int SkinnedFrameInterval = 1;
  static constexpr int WarmUpFrames = particle_config::kWarmUpFrames;
  static inline std::optional<GeometryUtility::FrustumPlanes> FrustumPlanes;
  static inline Ref<ParticleManager> Instance;
  static inline int ProcessorCount = 1;
  static inline std::atomic<int> JobsThisFrame{0};
  static ParticleRandom& SharedRandom();
  // The speed at or below which a colliding particle comes to rest.
  static constexpr float MinimumCollisionSpeed = 0.01f;

  // The static events of every system's broadcasting entries: birth, death, collision and time.
  static inline ParticleEvent ParticleBorn, ParticleDied, ParticleCollided, ParticleTimeElapsed;
  // Each flag: its static event has a handler (set once per frame, at the start of the manager's update,
  // while jobs of an earlier frame may read it).
  static inline std::atomic<bool> HasBornListeners{false}, HasDiedListeners{false},
      HasCollidedListeners{false}, HasTimeListeners{false};
  static void RefreshListenerFlags();
  static void RaiseParticleBorn(ParticleData& data);
  static void RaiseParticleDied(ParticleData& data);
  static void RaiseParticleCollided(ParticleData& data);
  static void RaiseParticleTimeElapsed(ParticleData& data);
  // The static event of an event type.
  static void RaiseStaticEvent(int type, ParticleData& data);

  void Awake() override;
  void Update() override;
  void LateUpdate() override;
  void OnDestroy() override;
  void Reflect(Fields& f) override;

  // What a one-off job without a failure handler does when it throws: nothing more.
  struct NoFailure {
    void operator()() const {}
  };
  // Runs the job once on the pool, in a one-off record (no allocation while a record is free): a job that
  // throws ends there and is reported to onFailure (the job's own guards have released its flags), and the
  // pool counts the failure.
  template <class Job, class Failure = NoFailure>
  static void QueueJob(Job job, Failure onFailure = {}) {
    QueueTask(ParticleOneOffJob::Make([job = std::move(job), onFailure = std::move(onFailure)]() mutable {
      try {
        job();
      } catch (...) {
        onFailure();
        throw;
      }
    }));
  }
  // Queues a task its owner keeps (queued again only once its run has begun) through the same queue.
  static void QueueTask(WorkerPool::Task& task);
  // The framework clock as the calling code should see it: inside a job, the clock of the frame the job was
  // queued in (the main thread advances GlobalTime meanwhile); elsewhere GlobalTime.
  static float Now();
  // Sets the clock Now() gives on this thread for the scope's life.
  class ClockScope {
   public:
    explicit ClockScope(float time);
    ~ClockScope();
    ClockScope(const ClockScope&) = delete;
    ClockScope& operator=(const ClockScope&) = delete;

   private:
    bool hadOuter_;
    float outer_;
  };
  static void AdvanceGlobalTime();
  static void ResetGlobalTime();
  static bool IsManagerReady();
  static int GetJobsThisFrame() { return JobsThisFrame.load(); }
  static int GetProcessorCount() { return ProcessorCount; }
  bool IsCalculateJobIdle() const { return calculateJobIdle; }
  bool IsSkinnedJobIdle() const { return skinnedJobIdle; }
  bool IsTurbulenceJobIdle() const { return turbulenceJobIdle; }
  // Calculation, skinning and turbulence jobs queued or running.
  int JobsInFlight() const { return jobsInFlight_.load(std::memory_order_acquire); }
  // The sizes of count systems split into groups worker groups: each the banker's-rounded running share
  // minus what is taken, so the sizes add up to count (5 over 2: 2, 3; 7 over 3: 2, 3, 2).
  static std::vector<int> GroupSizes(int count, int groups);
  // The same into sizes, reusing its storage.
  static void GroupSizes(int count, int groups, std::vector<int>& sizes);
  // The group sizes of the last dispatch that formed groups.
  const std::vector<int>& LastGroupSizes() const { return lastGroupSizes_; }
  bool IsWarmingUp() const { return warmingUp; }
  static bool HasActiveGlobalManipulator();
  // The system's own turbulence job (queued by its calculation in turbulence thread mode 1).
  void QueueTurbulenceJob(ParticleSimulator& system);
  // Blocks until every queued job has run (tests and benchmarks; the frame never waits).
  void WaitForJobs();
  WorkerPool& pool();

  // Static operations used by game code.
  static ParticleManager* FindOrCreate();
  static int Emit(ParticleSimulator& system);
  static int Emit(ParticleSimulator& system, Vector3 position, Vector3 velocity, Color colour);
  static void SetEmit(ParticleSimulator& system, bool emit);
  static void RestartSlots(ParticleSimulator& system, bool emit, bool reschedule = false);
  static void SetParticleCount(ParticleSimulator& system, int count);
  static void QueueEmissionSchedule(ParticleSimulator& system, float lifetime);
  static void ResetParticles(ParticleSimulator& system, Vector3 point);
  static void ClearSystem(ParticleSimulator& system);
  static void FillScatterOffsets(ParticleSimulator& system);
  static ParticleSimulator* GetSystem(int index);
  // The registered system with this id (its systemIndex, which stays while other systems come and go);
  // null when no live system has it. Main thread.
  static ParticleSimulator* GetSystemById(int id);
  static ParticleEventSettings* GetEvent(int index, ParticleSimulator& system);
  static ParticleManipulator* GetGlobalManipulator(int index);
  static ParticleManipulator* GetManipulator(int index, ParticleSimulator& system);
  static std::vector<float> RandomFloats(int count, float min, float max);
  static std::vector<Vector3> RandomVectors(int count, Vector3 min, Vector3 max);
  static void Shuffle(std::vector<int>& values);
  static int IndexOfLargest(const std::vector<int>& values);
  static Vector3 AlignmentOffset(int alignment, int width, int height, float cellSize);
  static BezierSpline* CreateSpline();
  // A created, reset spline put into the reference.
  static BezierSpline* CreateSplineFor(Ref<BezierSpline>& splineRef);
  // The hidden holder of a snapshot: a system on an inactive object of its own, never registered.
  static ParticleSimulator* CreateSnapshotHolder();
  static BezierSpline* AddSpline(ParticleSimulator& system);
  static Transform* AddSourceTransform(ParticleSimulator& system);
  // A created system: from the system prefab (built in code when the prefab is missing), named from the
  // prefix and SystemCounter, at the origin, initialised and registered.
  static ParticleSimulator* CreateSystem();
  // A system object from the system prefab, or built in code when the prefab is missing; not initialised.
  static ParticleSimulator* NewSystemObject(const std::string& name, Material* material, Vector3 position,
                                            Quaternion rotation);
  // The prefab resource instantiated and named after the resource; null when missing.
  static GameObject* CreateFromResource(const std::string& resource);
  // The prefab "particles/" + name; null (and the instance named without the prefix) when it is no system.
  static ParticleSimulator* CreateSystemFromPrefab(const std::string& name);
  static void DestroySystem(ParticleSimulator& system);
  static void SetMaterial(ParticleSimulator& system, Material* material);
  static void ApplyStateColors(ParticleSimulator& system, int stateIndex);
  static void SetColor(ParticleSimulator& system, Color colour);
  static void SetAlpha(ParticleSimulator& system, float alpha);
  static void SetSize(ParticleSimulator& system, float size);
  static void Translate(ParticleSimulator& system, Vector3 offset);
  // Without a system the manipulator is global; the short forms attract (type 1) on all layers, size and
  // strength 1.
  static ParticleManipulator& CreateManipulator(int type, int layerMask, Transform* transform, float size,
                                                float strength, ParticleSimulator* system = nullptr);
  static ParticleManipulator& CreateManipulator(Transform* transform, ParticleSimulator* system = nullptr);

  // States, sources, planes and events.
  static void AddState(ParticleSimulator& system, ParticleState state);
  static ParticleState& AddStateFromImage(ParticleSimulator& system, Texture2D* image,
                                          const std::string& name, float scale, Vector3 offset,
                                          Transform* transform = nullptr);
  static ParticleState& AddStateFromImageWithDepth(ParticleSimulator& system, Texture2D* image,
                                                   Texture2D* depthMap, const std::string& name, float depth,
                                                   float scale, Vector3 offset,
                                                   Transform* transform = nullptr);
  static ParticleState& AddStateFromMesh(ParticleSimulator& system, Mesh* mesh, const std::string& name,
                                         float scale, Vector3 offset, Transform* transform = nullptr);
  static ParticleState& AddStateFromMeshAndTexture(ParticleSimulator& system, Mesh* mesh, Texture2D* texture,
                                                   const std::string& name, float scale, Vector3 offset,
                                                   Transform* transform = nullptr);
  static ParticleSimulator* CreateSystemFromImage(Texture2D* image, const std::string& name,
                                                  Material* material, Vector3 position, Quaternion rotation,
                                                  float scale, Vector3 offset);
  static ParticleSimulator* CreateSystemFromImages(const std::vector<Texture2D*>& images);
  static ParticleSimulator* CreateSystemFromImages(const std::vector<Texture2D*>& images,
                                                   const std::string& name, Material* material,
                                                   Vector3 position, Quaternion rotation, float scale,
                                                   Vector3 offset);
  static ParticleSimulator* CreateSystemFromMesh(Mesh* mesh, Texture2D* texture, const std::string& name,
                                                 Material* material, Vector3 position, Quaternion rotation,
                                                 float scale, Vector3 offset);
  static ParticleSimulator* CreateSystemFromMeshes(const std::vector<Mesh*>& meshes,
                                                   const std::vector<Texture2D*>& textures);
  static ParticleSimulator* CreateSystemFromMeshes(const std::vector<Mesh*>& meshes,
                                                   const std::vector<Texture2D*>& textures,
                                                   const std::string& name,
                                                   const std::vector<Vector3>& offsets, Material* material,
                                                   Vector3 position, Quaternion rotation, float scale);
  static MeshSource CreateMeshSource(GameObject* object);
  static SkinnedMeshSource CreateSkinnedMeshSource(GameObject* object);
  static void SkinVerticesInJob(SkinnedMeshSource& source, bool updateNormals);
  static std::vector<Vector3> GetMeshVertices(MeshSource& source);
  static std::vector<Vector3> GetMeshNormals(const MeshSource& source);
  static PaintSource& CreatePaintSource(ParticleSimulator& system);
  static ProjectionSource& CreateProjectionSource(ParticleSimulator& system);
  // The system's paint source, created and set up when it has none.
  static int Paint(ParticleSimulator& system, Transform* parent, Color32 colour, Vector3 position,
                   Vector3 normal);
  static int Paint(PaintSource& source, Transform* parent, Color32 colour, Vector3 position, Vector3 normal);
  static bool RemovePaintWithin(ParticleSimulator& system, Vector3 position, float radius);
  static bool RemovePaintWithin(PaintSource& source, Vector3 position, float radius);
  static bool RemovePaintAt(ParticleSimulator& system, int index);
  static void ClearPaint(PaintSource& source);
  static int GetPaintCount(ParticleSimulator& system);
  static CollisionPlane& AddCollisionPlane(ParticleSimulator& system, Transform* transform = nullptr);
  static ParticleEventSettings CreateEventSettings();
  static ParticleEventSettings& AddEvent(ParticleSimulator& system);
  static void RemoveEvent(int index, ParticleSimulator& system);
  // Copies of the slots inside a manipulator (none for an index outside the list).
  static std::optional<std::vector<ParticleData>> GetParticlesInManipulator(int index,
                                                                            ParticleSimulator& system);
  static std::optional<std::vector<ParticleData>> GetParticlesInGlobalManipulator(int index);
  static int CountTransparentPixels(const Texture2D* texture);
  // The texture's pixels row by row from the bottom (bilinear samples with pixel read mode 0); empty
  // without a texture.
  static std::vector<Color32> GetPixels(const Texture2D* texture);

  // The list index wrapped as a true modulo (a negative index counts from the end); -1 for an empty list.
  static int WrapIndex(int index, int count);

 private:
  Coroutine StartupRoutine();
  void Dispatch();
  void Startup();
  friend class ParticleJob;
  // The record for one run of a system's job of this kind: the system's own, or a one-off while that is
  // still busy.
  ParticleJob& TakeRecord(ParticleJob& own, int kind, ParticleSimulator* system);
  // A free list record of this kind with an empty list (main thread).
  ParticleJob& TakeListRecord(int kind);
  // Gives back a list record that is not queued after all.
  static void ReleaseUnqueued(ParticleJob& job);
  // Counts the job in flight (calculations also toward the frame's turbulence barrier) and queues it.
  void QueueRecord(ParticleJob& job, bool calculation);
  // The counts a queued record holds until it ends (QueueRecord takes them itself).
  void CountRecord(ParticleJob& job, bool calculation);
  // The work of a record on its worker.
  void RunRecord(ParticleJob& job);
  // Prepared by this frame's loop (a system held by earlier work keeps its old prepared flag, which its job
  // reads, and is left out of the dispatch).
  static bool PreparedThisFrame(const ParticleSimulator& s);
  // Lands the deferred edits of systems[j] (idle); false when that destroyed it (j then steps back one
  // place, for the loop to look at that index again).
  bool LandDeferredEdits(size_t& j);
  void QueueCalculateJob(ParticleSimulator& system);
  // Manager mode 3: one job per worker group of jobList (sizes in lastGroupSizes_), the groups sharing one
  // frame of entries so that a job that has ended its own group goes on with the others' unstarted systems.
  void QueueCalculateGroups();
  // A frame of group entries no job uses, with marks for count entries (main thread).
  ParticleGroupFrame& TakeGroupFrame(size_t count);
  // A group job's run: its own group, then the unstarted entries of the others.
  void RunCalculateGroup(ParticleJob& job);
  void QueueCalculateAllJob();
  void QueueSharedJob();
  void QueueSkinnedVerticesJob();
  void QueueSkinningJob(ParticleSimulator& system);
  // The all-systems turbulence job, queued when the last calculation job of the frame ends.
  void ArmTurbulenceBarrier();
  void TickTurbulenceBarrier();
  std::unique_ptr<WorkerPool> pool_;
  bool handOverStarted_ = false;
  std::atomic<int> jobsInFlight_{0};
  std::atomic<int> turbulenceBarrier_{0};
  bool barrierArmed_ = false;  // main thread, during the dispatch
  // The list records, kept from frame to frame; the one armed for this frame's turbulence of all.
  std::vector<std::unique_ptr<ParticleJob>> listJobs_;
  ParticleJob* turbulenceAllJob_ = nullptr;
  std::vector<int> lastGroupSizes_;
  // The group frames, kept from frame to frame (more than one while group jobs outlive their frame).
  std::vector<std::unique_ptr<ParticleGroupFrame>> groupFrames_;
  // Id to system, rebuilt from the registry when a lookup misses or finds a stale entry.
  std::unordered_map<int, Ref<ParticleSimulator>> systemIds_;
};

}  // namespace trackway
