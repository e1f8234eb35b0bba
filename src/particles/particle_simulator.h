#pragma once
// One particle effect: its settings (ParticleSettings), its run-time state (ParticleRunState) and its
// per-slot cache, and the engine particle array it hands to the engine's particle system. Slots are never
// allocated or freed during a run: each is born, lives for its lifetime and is born again in place, on the
// schedule that the emission clock lays out. The calculation of one step (CalculateParticles) touches only
// this system's settings and cache, the manager's clock and parking position, so it may run on any thread;
// everything that needs the engine runs on the main thread (PrepareFrame, ApplyToEngine and the life-cycle
// messages). Its work in flight and edit window (ParticleWorkInFlight), and the functions that make its
// sources and states, set up its slots, draw its random shapes and edit it as a whole, are bases of their
// own, reached through the system as before.
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "particles/particle_collisions.h"
#include "particles/particle_command_queue.h"
#include "particles/particle_data.h"
#include "particles/particle_deferred_edits.h"
#include "particles/particle_dispatch_job.h"
#include "particles/particle_edits.h"
#include "particles/particle_manipulation.h"
#include "particles/particle_one_off_job.h"
#include "particles/particle_publication.h"
#include "particles/particle_random_shapes.h"
#include "particles/particle_run_state.h"
#include "particles/particle_settings.h"
#include "particles/particle_setup.h"
#include "particles/particle_snapshots.h"
#include "particles/particle_sources.h"
#include "particles/particle_state_builder.h"
#include "particles/particle_turbulence.h"
#include "particles/particle_work_in_flight.h"
#include "platform/core/coroutine.h"
#include "platform/core/mono_behaviour.h"
#include "platform/math/matrix4x4.h"

namespace trackway {

class Collider;
class Collider2D;

class ParticleSimulator : public MonoBehaviour,
                          public ParticleSettings,
                          public ParticleRunState,
                          public ParticleWorkInFlight,
                          public ParticleSnapshots,
                          public ParticleSources,
                          public ParticleStateBuilder,
                          public ParticleSetup,
                          public ParticleRandomShapes,
                          public ParticleEdits,
                          public ParticleManipulation,
                          public ParticleCollisions {
  TRACKWAY_COMPONENT(ParticleSimulator, MonoBehaviour)

 public:
  using ParticleRunState::started;

  ParticleSimulator();
  ~ParticleSimulator() override;

  // ---- work in flight (any thread) ----
  // One claimed step and the publication of its particles; false (nothing done) when another job holds the
  // claim.
  static bool RunClaimedCalculation(ParticleSimulator& system);
  // The slots' positions after the last finished step, or null before the first (any thread).
  const std::vector<Vector3>* PublishedPositions() const;
  // Hands the engine the last finished particles (main thread; never reads what a running step writes).
  void PushPublished();
  // Edits from game code and event chains. Runs the edit now when this thread may touch the system (its own
  // step; the main thread with no job of the system in flight and nothing queued before it); queues it for
  // the system's next step otherwise. With shared set a job of any system in flight queues it too (the edit
  // touches the global manipulators' tracking lists).
  void EditOrQueue(ParticleCommandQueue::Command edit, bool shared = false);
  bool CanEditNow(bool shared) const;
  // This thread may read the cache now: it runs the system's own step, or no job of the system is in flight.
  bool CacheReadable() const;
  ParticleCommandQueue commands;
  // The step's turbulence for every unfrozen slot from first up to (not including) end (the turbulence jobs).
  void RunTurbulence(int first = 0, int end = std::numeric_limits<int>::max());
  // Applies a count change, a clear or a destroy that was asked for while a job was in flight (main thread).
  void ApplyDeferredEdits();
  bool HasDeferredEdits() const { return deferredEdits_.Waiting(JobEventEditEnded); }
  // Event entries from game code (main thread): at once while no job of the system is in flight, else with
  // the deferred edits once it has ended, in call order. The added entry's reference stays good until the
  // next edit of the system's entries (a deferred one: until it lands). Inside a step or job (an event
  // handler, on any thread) the edit always waits: it lands with the deferred edits once this system is idle
  // and the step or job that made it has ended, in (frame, source, sequence) order among those landing
  // together.
  ParticleEventSettings& AddEventEntry();
  // Removes entry index (wrapped as a true modulo), and the system from the sender list of its target.
  void RemoveEventEntry(int index);
  // The number of entries once the deferred edits have landed.
  int EventEntryCount() const;
  // From now on each step publishes the slots' frozen flags with its particles, so IsParticleFrozen can
  // answer while a job writes them (a slot of this system may be frozen).
  void PublishFrozenFlags() { publication_.PublishFrozenFlags(); }

  // ---- engine messages and life cycle (main thread) ----
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Reflect(Fields& f) override;

  void SetUpReferences();
  void Restart();
  bool ApplySettingChanges();
  void SetEmit(bool on);
  static void QueueSlotRevival(ParticleSimulator& system, bool emit, bool reschedule);
  bool IsReady() const { return ready && !paused; }
  bool IsLagging();
  bool IsInViewAndActive() const { return inView && active; }
  bool IsTurbulenceEligible() const;
  // Seeds the system's generator: the same seed gives the same run.
  void SetRandomSeed(int seed) {
    randomSeed_ = seed;
    random.SetSeed(seed);
  }
  void CreateRandom();

  // Copies every setting into target (curves, gradients, lists and sources as copies; splines shared).
  void CopySettingsTo(ParticleSimulator& target) const;

  // ---- frame (main thread) ----
  static bool PrepareFrame(ParticleSimulator& system);
  static void ApplyToEngine(ParticleSimulator& system);
  static void ResetParticles(ParticleSimulator& system, bool push, Vector3 point);
  static void Clear(ParticleSimulator& system);
  // Sets the slot count: a new engine array now, the cache rebuilt by a job.
  static void SetParticleCount(ParticleSimulator& system, int count);

  // ---- the step (any thread) ----
  static void CalculateParticles(ParticleSimulator& system);
  void ResetSlot(int i);
  static void NotifyDeath(ParticleSimulator& system, int i);
  // Sends event type for slot i with its velocity as the event's vector.
  void RaiseParticleEvent(int type, int i);
  // Delivers one event of slot i to the entries of that type, in list order; an entry's emit into its target
  // goes through the target's queue (QueueChainedEmit).
  void SendParticleEvent(int type, int i, Vector3 vector, Transform* collisionTransform = nullptr,
                         Collider* collider = nullptr, Collider2D* collider2D = nullptr);
  // Fills data from slot i; false (data untouched) outside the slots.
  bool GetParticleData(ParticleData& data, int i) const;
  // The same for a reader off the system's step (main thread): while a job writes the cache, data takes what
  // the last finished step published, as CollectParticlesInside below does.
  bool ReadParticleData(ParticleData& data, int i) const;
  // Appends copies of the slots whose position lies inside m, centred at its last read position (main
  // thread). While a job writes the cache the test and the copies take what the last finished step
  // published: the slot's index and system, position, velocity, colour, size and rotation as shown, and its
  // frozen flag when the system publishes those; the other fields keep their defaults.
  void CollectParticlesInside(const ParticleManipulator& m, std::vector<ParticleData>& out) const;
  // The entries' target and listener flags, the senders of their targets and the time entries' timers (main
  // thread, once per prepared frame).
  void RefreshEvents();
  // The start velocity of slot i composed again from its parts under the current settings.
  Vector3 StartVelocity(int i) const;
  void ClearParticles();
  Color32 ParticleColor(int i, float t, float indexFraction) const;
  // A turbulence pass over this system's slots with these values and the system's clock, lifetime weight
  // and axis locks.
  ParticleTurbulence::Pass TurbulencePass(int type, float dt, float timeScale, float scale,
                                          float strength) const;

  // ---- manipulators (the calculating thread) ----
  // Slot i against every local manipulator, then the global ones that select this system's layer.
  void ApplyAllManipulators(int i, float dt);
  // The manipulator's position in this system's simulation space, with the manipulator offset.
  Vector3 ManipulatorPosition(const ParticleManipulator& m) const;
  bool IsParticleInManipulator(int p, const ParticleManipulator& m) const;
  bool GetSeveralTracking() const { return severalTracking; }

  // ---- emission and birth ----
  int Emit();
  int Emit(Vector3 position);
  int Emit(Vector3 position, Vector3 velocity);
  int Emit(Vector3 position, Vector3 velocity, Color32 colour);
  int Emit(float lifetime);
  int Emit(Vector3 position, float lifetime);
  int Emit(Vector3 position, Vector3 velocity, float lifetime);
  int Emit(Vector3 position, Vector3 velocity, Color32 colour, float lifetime);
  void EmitKeepSource(Vector3 position, Vector3 velocity, Color32 colour);
  void EmitBurst(int count, Vector3 position, Vector3 velocityMin, Vector3 velocityMax, Color32 colour);
  void EmitBurstKeepSource(int count, Vector3 position, Vector3 velocityMin, Vector3 velocityMax,
                           Color32 colour);
  void EmitInVolume(int count, Vector3 positionMin, Vector3 positionMax, Vector3 velocityMin,
                    Vector3 velocityMax, Color32 colour);
  // Writes one particle into the ring's slot; returns that slot, or -1 (nothing written) without slots.
  int EmitCore(Vector3 position, Vector3 velocity, Color32 colour);
  static void InitParticleFromSource(ParticleSimulator& system, int p, ParticleRandom& random);
  void UpdateSourcePosition(int p);
  // Ends particle p now, releasing it from the tracking manipulators (with their death events).
  void KillParticle(int p);
  void KillParticleQuietly(int p);
  void SetParticleFrozen(int p, bool frozen);
  bool IsParticleFrozen(int p) const;
  // The slot's position moved by delta. While a job of the system is in flight (or earlier edits wait) the
  // move lands at the next step and the answer is the last finished position moved by delta.
  Vector3 TranslateParticle(int p, Vector3 delta);
  void SetParticlePosition(int p, Vector3 position);
  // While a job of the system is in flight: the position of the last finished step.
  Vector3 GetParticlePosition(int p) const;
  void SetParticlePositionFromLocal(int p, const Transform& space, Vector3 local);
  void SetParticlePositionToLocal(int p, const Transform& space, Vector3 world);
  // The manipulator then ignores the particle; false when its transform is gone.
  bool SetParticleTarget(int p, ParticleManipulator& manipulator);
  void ClearParticleTarget(int p);
  void MarkActive() {
    active = true;
    allDead = false;
  }
  bool IsScheduleJobPending() const { return scheduleJobPending; }
  bool IsPaused() const { return paused; }
  int GetActiveSplineIndex() const { return currentSpline; }
  int GetActiveTransformIndex() const { return activeTransform; }

  // ---- per-slot set-up and the emission clock ----
  void FillScatterOffsets();
  // Records the settings an emission schedule was laid out with, so a later change of them is seen.
  void RememberAppliedSchedule();
  void BuildFadeOrder();

  // ---- jobs ----
  void PrewarmStep(int steps, float fraction);
  // Runs the prewarm: steps + 1 calculation steps of lifetime × fraction / steps each.
  void StartPrewarm(int steps, float fraction);

  // Queues a job of this system through the manager's queue, in a one-off record: counted as its work in
  // flight until it ends (a failure is noted first), run with the clock of the queueing moment.
  template <class Body>
  void QueueOwnJob(Body body, const char* what) {
    BeginJob();
    ParticleSimulator* target = this;
    const float clock = QueueingClock();
    QueueOwnTask(ParticleOneOffJob::Make([target, clock, what, body = std::move(body)]() mutable {
      RunOwnJob(*target, clock, what, &body,
                [](void* b, ParticleSimulator& s) { (*static_cast<Body*>(b))(s); });
    }));
  }
  // Logs a failed job of this system once, and counts it.
  void NoteJobFailure(const char* what);

  // Whether a job of this system is queued or running (its calculation, cache rebuild, emission schedule,
  // prewarm or a snapshot copy).
  bool HasJobInFlight() const;

  // Copies the current settings into the applied copies that ApplySettingChanges compares against.
  void RememberAppliedSettings();

 private:
  // The last finished step's publication, read off the step while a job writes the cache.
  struct LastPublication;
  Coroutine ActivationRoutine();
  Coroutine StartupRoutine();
  Coroutine PrewarmRoutine(int steps, float fraction);
  Coroutine RecolorAfterSchedule();
  Coroutine SnapshotSaveRoutine(std::string name);
  Coroutine SnapshotLoadRoutine(int index, int fadeCount);
  // The timed blend of the current particles into snapshot index (keeps the system busy while it runs).
  Coroutine ParticleArrayRoutine(int snapshotIndex);
  void RecolorNow();
  void TrackSource(int i, float t, float w, const Matrix4x4& M);
  // The spline of slot p and its fraction along it; false without splines.
  bool SplineSlot(int p, int& spline, float& t) const;
  // The transform snapshot of slot p and its lap over the snapshots; false without snapshots.
  bool TransformSlot(int p, int& snapshot, int& lap) const;
  void MoveParticle(int i, float t, float w, float dt, float L);
  // Copies the working engine array into the engine.
  void PushArray();
  // The push of a finished step (main thread, no job of the system in flight): the step's published array
  // goes to the engine by an exchange when it still equals the working array, else the working array is
  // copied.
  void PushFinishedStep();
  // The working engine array was written outside a step: the published array no longer equals it.
  void NoteWorkingArrayEdit() { publication_.NoteWorkingArrayEdit(); }
  // Hands the engine array to the engine unless this thread runs a step.
  void PushOutsideStep();
  // The per-frame refresh of the current source; false when the system must skip this frame.
  bool PrepareSource();
  // Copies the working engine array into the back published buffer and makes it the front (release).
  void PublishParticles();
  friend class ParticleManager;
  friend class ParticleCollisions;
  friend class ParticleEdits;
  friend class ParticleManipulation;
  friend class ParticleSetup;
  friend class ParticleSnapshots;
  // This thread has the system's arrays to itself: it runs the system's own step, its own job or its
  // commands.
  bool InOwnWork() const {
    return ParticleCommandQueue::CurrentStep() == this || RunningOwnJob() == this ||
           ParticleCommandQueue::Draining() == this;
  }
  // An edit kept apart from the system's running step: at once inside its own step or job, else through
  // EditOrQueue (at once while nothing of the system is in flight, else at its next step or late update).
  void EditApart(ParticleCommandQueue::Command edit) {
    if (InOwnWork()) {
      edit(*this);
      return;
    }
    EditOrQueue(std::move(edit));
  }
  // A one-off job that works on the system's arrays, from an edit kept apart (EditApart): run at once inside
  // the system's own step or job, queued otherwise (nothing of the system is in flight then).
  template <class Body>
  void RunOrQueueOwnJob(Body body, const char* what) {
    if (InOwnWork())
      body(*this);
    else
      QueueOwnJob(std::move(body), what);
  }
  // The system whose own job this thread runs, or null.
  static ParticleSimulator* RunningOwnJob();
  // The parts of QueueOwnJob that need the manager.
  static float QueueingClock();
  static void QueueOwnTask(WorkerPool::Task& task);
  static void RunOwnJob(ParticleSimulator& s, float clock, const char* what, void* body,
                        void (*call)(void*, ParticleSimulator&));
  // SetEmit's work: the step's fields, the revival and the clear on stop; with activate also the object's
  // activation and the system's own reference (main thread).
  void SwitchEmission(bool on, bool activate);
  // A switch of the emission queued by SetEmit has not landed yet (main thread).
  bool EmitSwitchWaits();
  bool emitSwitchQueued_ = false;
  // Set by a clear inside a step or job of the system (which leaves it inactive): the next push still hands
  // the engine the cleared particles (read on the main thread once the work has ended).
  bool pushAfterClear_ = false;
  // The slot the next emit writes: the ring index taken atomically (any thread).
  int ReserveEmitSlot();
  // An emit of an event entry of this system into target, landing at the target's next step.
  void QueueChainedEmit(ParticleSimulator& target, Vector3 position, Vector3 velocity, Color32 colour);
  // Writes one emitted particle into slot (the owning thread); the slot, or -1 without slots.
  int WriteEmit(int slot, Vector3 position, Vector3 velocity, Color32 colour, float lifetimeOverride);
  int EmitFromCall(Vector3 position, Vector3 velocity, Color32 colour, float lifetimeOverride, bool script);
  void KillParticleNow(int p);
  void KillParticleQuietlyNow(int p);
  // The slot's position in the cache, or in the last finished step while the cache may be written.
  Vector3 ReadableParticlePosition(int p) const;
  bool stepSimulationEnabled_ = true;
  int stepTurbulenceMode_ = 0, stepSkinnedMode_ = 0;
  // The system had work in flight when this frame's preparation began (main thread only).
  bool heldThisFrame_ = false;
  std::uint64_t commandSequence_ = 0;
  int randomSeed_ = 0;
  // The number of publications game code may read: while the edit window is open, those made before this
  // frame's dispatch; inside a step or job, every one made.
  std::uint64_t ReadablePublications() const;
  // The records of this system's own jobs, queued again every frame.
  ParticleJob calculateJob_, skinJob_;
  // The records of the turbulence chunk jobs, grown with the count.
  ParticleTurbulence turbulence_;
  // The hand-off of finished steps to the engine and to readers on any thread.
  ParticlePublication publication_;
  // A destroy, a clear, a count change and event entry edits asked for while work was in flight, applied
  // when the system is idle.
  ParticleDeferredEdits deferredEdits_;
  bool recolorPending_ = false;
  void RemoveEventEntryNow(int index);
  // Removes the edit's entry, or appends (moves) its new one.
  void ApplyEventEdit(ParticleDeferredEdits::EntryEdit& edit);
  // The system whose step or job this thread runs (an event handler's caller), or null.
  static ParticleSimulator* JobSource();
  ParticleDeferredEdits::JobEntryEdit& AddJobEventEdit(ParticleSimulator& source, bool remove, int index);
  // The step or job that made the edit has ended (main thread).
  static bool JobEventEditEnded(const ParticleDeferredEdits::JobEntryEdit& edit);
  std::atomic<bool> prewarmRunning_{false};
  // This step applies the turbulence inside the motion.
  bool stepTurbulenceInline_ = false;
  // The last step wrote every slot into the back published array as it finished it (the publication that
  // follows copies nothing); cleared by the next step's start and by the publication.
  bool stepFilledPublication_ = false;
  // While a step runs: the colour gradient's keys were found in SetKeys' form at its start, so the colour of
  // each slot skips that check.
  bool stepGradientInKeyForm_ = false;
};

}  // namespace trackway
