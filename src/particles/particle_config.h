#pragma once
// Names, codes and fixed values of the particle framework.
#include "platform/math/vector3.h"

namespace trackway::particle_config {

// Where hidden and dead particles are put (with start size 0).
inline constexpr Vector3 kParkingPosition{0.0f, -999.99f, 0.0f};
inline constexpr float kVersion = 2.23f;
inline constexpr const char* kVersionText = "trackway";
inline constexpr int kWarmUpFrames = 20;
inline constexpr int kMaxPrewarmSteps = 1000;
inline constexpr int kMaxThreads = 128;
// A manager's workerThreads of this value gives its pool one thread fewer than the processors (at least 1, at
// most its maxThreads), as many as its worker groups.
inline constexpr int kWorkersFromProcessors = -1;
// A system's own turbulence runs in jobs of at most this many slots, so that the turbulence of one large
// system spreads over the workers and the frame's last jobs are short.
inline constexpr int kTurbulenceChunkSlots = 4096;
inline constexpr int kLagCheckFrames = 100;
// The most slots a system's particleCount may give in scene or prefab data (each slot takes about 300 bytes
// of arrays): a larger count is a content error of the field.
inline constexpr int kMaxParticleCount = 1'000'000;

// Resources and object names.
inline constexpr const char* kManagerResource = "particles/ParticleManager";
inline constexpr const char* kSystemResource = "particles/ParticleSystem";
inline constexpr const char* kPrefabPathPrefix = "particles/";
inline constexpr const char* kSystemNamePrefix = "Particle System ";
inline constexpr const char* kManagerObjectName = "ParticleManager";
inline constexpr const char* kSplineObjectName = "Particle Spline";
inline constexpr const char* kSourceObjectName = "Particle Source";
inline constexpr const char* kChildSeparator = " ";
inline constexpr const char* kAnchorObjectName = "Spline Anchor ";
inline constexpr const char* kHandleObjectName = "Spline Handle ";
inline constexpr const char* kSetPointsMismatch = "BezierSpline.SetPoints: the new points (";
inline constexpr const char* kSetPointsMismatchEnd = ") do not match the spline's points (";
inline constexpr const char* kSecondManager = "A second ParticleManager was removed: ";
inline constexpr const char* kEmptyState = "A particle state has neither a mesh nor an image: ";
inline constexpr const char* kEmptyStateEnd = " stays empty";
inline constexpr const char* kImageStateName = "Image State";
inline constexpr const char* kMeshStatePrefix = "Mesh State ";
inline constexpr const char* kNoMeshFilter = "No mesh filter on ";
inline constexpr const char* kNoSkinnedRenderer = "No skinned mesh renderer with a mesh on ";
inline constexpr const char* kSourceSetUpEnd = ": the particle source stays unset";
inline constexpr const char* kJobFailed = "A particle job failed and was dropped for system ";

// Snapshots.
inline constexpr const char* kSnapshotNamePrefix = "Snapshot ";
inline constexpr const char* kSnapshotHolderName = "Snapshot Holder";
inline constexpr const char* kSaveOnHolder = "A snapshot holder saves no snapshot: ";
inline constexpr const char* kNoSnapshots = "No snapshot to load on ";
inline constexpr const char* kNoSnapshotsNamed = "No snapshot to load by the name \"";
inline constexpr const char* kNoSnapshotsNamedEnd = "\" on ";
inline constexpr const char* kSnapshotCacheMismatch =
    "A snapshot whose saved particles do not match its particle count is not loaded: ";
inline constexpr const char* kRemoveStateEmpty = "No state to remove on ";

// Driver and example scripts.
inline constexpr float kPointerRayLength = 1000.0f;
inline constexpr const char* kPaintWithoutSystem = "Paint on click has no particle system: ";
inline constexpr const char* kLogBirth = "Particle born at ";
inline constexpr const char* kLogDeath = "Particle died at ";
inline constexpr const char* kLogCollision = "Particle collided at ";
inline constexpr const char* kLogTime = "Particle time event at ";
inline constexpr const char* kTrailContainerName = "Particle Trails";
inline constexpr const char* kOrbitAxisX = "Mouse X";
inline constexpr const char* kOrbitAxisY = "Mouse Y";
inline constexpr const char* kExampleShader = "Particles/Example";
inline constexpr const char* kOverlayHeader = "Particles ";

}  // namespace trackway::particle_config

namespace trackway {

// Particle sources (`source`).
enum ParticleSourceType : int {
  kSourceState = 0,
  kSourceTransform = 1,
  kSourceMesh = 2,
  kSourceSkinnedMesh = 3,
  kSourceScript = 4,
  kSourcePaint = 5,
  kSourceProjection = 6,
  kSourceSpline = 7
};

// Thread modes of the manager and of a system.
enum ParticleThreadMode : int {
  kThreadInline = 0,  // manager: in place on the main thread; system: follow the manager
  kThreadPerSystem = 1,
  kThreadOneForAll = 2,
  kThreadGroups = 3
};

// Emission patterns (`emissionPattern`).
enum ParticleEmissionPattern : int {
  kPatternRandom = 0,
  kPatternShuffled = 1,
  kPatternBurst = 2,
  kPatternEven = 3,
  kPatternEvenReverse = 4,
  kPatternNearestFirst = 5,
  kPatternFarthestFirst = 6,
  kPatternCurve = 7
};

// Vector draws (`initialVelocityMethod`, `scatterMethod`).
enum ParticleVectorMethod : int {
  kMethodBox = 0,
  kMethodLinear = 1,
  kMethodSphere = 2,
  kMethodSphereLinear = 3
};

// Colour methods (`colorMode`).
enum ParticleColorMode : int { kColorFromSource = 0, kColorGradient = 1, kColorGradientList = 2 };

// Where gradients are read (`gradientTime`): at the life fraction, or at the slot fraction.
enum ParticleGradientTime : int { kGradientAtLifetime = 0, kGradientAtIndex = 1 };

// Fade orders (`fadeOrderMode`).
enum ParticleFadeOrder : int { kFadeAscending = 0, kFadeDescending = 1, kFadeShuffled = 2 };

// Lifetime modes (`lifetimeMode`): 0 full lifetime; others cut a random part; 1 also dies at the cut.
enum ParticleLifetimeMode : int { kLifetimeFull = 0, kLifetimeCutDies = 1 };

// Distance origins (`distanceOrigin`).
enum ParticleDistanceOrigin : int { kOriginParticle = 0, kOriginPoint = 1, kOriginTransform = 2 };

// Overflow modes (`overflowMode`).
enum ParticleOverflowMode : int { kOverflowLocal = 0, kOverflowWorld = 1, kOverflowNormal = 2 };

// Turbulence types (`turbulenceType`): 0 none, 1 simplex, other values Perlin.
enum ParticleTurbulenceType : int { kTurbulenceNone = 0, kTurbulenceSimplex = 1, kTurbulencePerlin = 2 };

// Sleep actions (`sleepAction`): 0 deactivate, other values destroy.
enum ParticleSleepAction : int { kSleepDeactivate = 0, kSleepDestroy = 1 };

// How the manager reads a texture's pixels (`pixelReadMode`).
enum ParticlePixelReadMode : int { kPixelReadBilinear = 0, kPixelReadDirect = 1 };

// Reflect targets (`reflectForceTarget`).
enum ParticleReflectTarget : int { kReflectToSource = 0, kReflectToLastPosition = 1 };

}  // namespace trackway
