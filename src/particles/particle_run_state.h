#pragma once
// The run-time state of one particle system, apart from its settings: its cache and engine arrays, the
// references to its object, its clocks and flags, and the copies of the settings it last applied. None of it
// is copied between systems.
#include <atomic>
#include <memory>
#include <vector>

#include "particles/bezier_spline.h"
#include "particles/particle_cache.h"
#include "particles/particle_data.h"
#include "particles/particle_random.h"
#include "particles/simplex_noise.h"
#include "platform/math/color.h"
#include "platform/math/quaternion.h"
#include "platform/render/particle_system.h"

namespace trackway {

class GameObject;
class ParticleSimulator;
class Renderer;
class Transform;

struct ParticleRunState {
  using Particle = ParticleSystem::Particle;

  std::shared_ptr<ParticleCache> cache;
  std::vector<Particle> particles;
  Ref<ParticleSystem> engineSystem;
  Ref<GameObject> gameObjectRef;
  Ref<Transform> transformRef;
  Ref<Renderer> rendererRef;
  Ref<ParticleSystemRenderer> engineRenderer;
  Ref<ParticleSimulator> self;
  ParticleRandom random;
  std::unique_ptr<SimplexNoise> simplexNoise;
  std::vector<Ref<ParticleSimulator>> eventSenders;
  // The splines as this frame's calculation reads them (taken by the frame preparation).
  std::vector<SplineSnapshot> splineSnapshots;
  // The record every event of this system is sent with (handlers copy what they keep).
  ParticleData eventData;
  bool isSnapshotHolder = false;
  Color emitColor = Color::white();
  float emitLifetime = 0.0f;

  float systemTime = 0.0f, deltaTime = 0.0f, calcDeltaTime = 0.0f, lastManagerTime = 0.0f;
  float startTime = 0.0f, stopTime = 0.0f, scaledTimeScale = 1.0f;

  int systemIndex = 0, layer = 0;
  bool ready = false, started = false, starting = false, prepared = false, active = true;
  // The hand-off flag of the calculation: cleared by the main thread when it queues the system, set by the
  // calculation when it ends (read and written across threads).
  std::atomic<bool> calculated{true};
  bool allDead = false, sleeping = false, paused = false, busy = false, transitionStopPending = false;
  bool restartPending = false, firstStep = true, emissionFinished = false;
  int lastParticle = -1;
  // Set by the main thread when the job is queued, cleared by the job when it ends.
  std::atomic<bool> cacheRebuildPending{false}, scheduleJobPending{false};
  bool savingSnapshot = false, loadingSnapshot = false;
  bool stretchRender = false, localSpace = false, hasOverflowOffset = false, skinnedReady = false;
  bool stateHasPositions = false, hasEvents = false, timeEventDue = false, hasLocalTracking = false;
  bool hasGlobalTracking = false, severalTracking = false, globalManipulatorHit = false;
  int trackingCount = 0, gradientCounter = 0, currentSpline = 0, activeTransform = 0;
  int transformSnapshotIndex = -1;
  bool sourceIsOwnTransform = false;
  int lagCheckCountdown = 100;
  bool lagging = false;

  Quaternion rotation = Quaternion::identity(), negatedRotation = Quaternion::identity();
  Quaternion sourceRotation = Quaternion::identity();
  Vector3 overflowOffsetRotated, originPosition, manipulatorOffset{0.0f, 0.0001f, 0.0f};

  // The applied copies: the values a setting had when it was last applied.
  int appliedParticleCount = -1;
  float appliedEmissionRate = 1.0f;
  float appliedSizeMin = 0.0f, appliedSizeMax = 0.0f, appliedRotationMin = 0.0f, appliedRotationMax = 0.0f;
  float appliedRotationSpeedMin = 0.0f, appliedRotationSpeedMax = 0.0f;
  Vector3 appliedInitialVelocityMin, appliedInitialVelocityMax;
  Vector3 appliedInitialLocalVelocityMin, appliedInitialLocalVelocityMax;
  int appliedInitialLocalVelocityMethod = 0, appliedInitialVelocityMethod = 0;
  int appliedEmissionPattern = 0, appliedDistanceOriginParticle = 0, appliedDistanceOrigin = 0;
  Vector3 appliedDistanceOriginPoint;
  Ref<Transform> appliedDistanceOriginTransform;
  int appliedFadeOrderMode = 0, appliedLifetimeMode = 0;
  float appliedLifetime = 0.0f, appliedLifetimeMin = 0.0f, appliedEmissionSpread = 0.0f;
  bool emitState = true, loopState = false;
  int appliedActiveState = 0, appliedSource = 0;

  // Jobs of this system that failed (each failure is logged once per system, see NoteJobFailure).
  std::atomic<int> jobFailures{0};

  // The frame of the system's last preparation, and the manager clock and modes it read then: a step reads
  // these, never the manager's live values, so a job that runs late sees the frame it was queued in.
  int stepFrame = 0;
  float clockTime = 0.0f;
};

}  // namespace trackway
