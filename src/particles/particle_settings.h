/*
 * Holds plain values that ParticleSimulator takes in as a base class, so CopySettingsTo can move
 * them between systems with one assignment and then replace the members that need a deeper copy.
 * Writing a value here does nothing by itself. For many of them the simulator keeps an applied
 * twin, and ApplySettingChanges compares the two, then redraws slot values, switches the emission
 * or restarts the system. The setters in ParticleSetup write both sides, which stops the same
 * change from being found again.
 */
#pragma once
// Every setting of a particle system, as scene data gives it and CopySettingsTo copies it. Run-time state is
// not here (ParticleSimulator holds it).
#include <memory>
#include <vector>

#include "particles/collision_plane.h"
#include "particles/mesh_source.h"
#include "particles/paint_source.h"
#include "particles/particle_event_settings.h"
#include "particles/particle_manipulator.h"
#include "particles/particle_state.h"
#include "particles/projection_source.h"
#include "particles/skinned_mesh_source.h"
#include "particles/transform_snapshot.h"
#include "particles/vector3_curve.h"
#include "platform/core/object.h"
#include "platform/core/transform.h"
#include "platform/math/animation_curve.h"
#include "platform/math/gradient.h"
#include "platform/math/vector3.h"

namespace trackway {

class BezierSpline;
class Fields;

// Velocity components that stay 0.
struct ParticleAxisLock {
  bool lockX = false;
  bool lockY = false;
  bool lockZ = false;
  void Reflect(Fields& f);
};

struct ParticleSettings {
  int source = 0;
  // Index into states, used when the source is kSourceState. ApplySettingChanges clamps it to the
  // list, and raises particleCount when the chosen state has more positions than there are slots.
  int activeState = 0;
  // A direct write takes effect once ApplySettingChanges finds it different from emitState and
  // calls SetEmit.
  bool emit = true;
  bool loop = true;
  bool clearOnStop = false;
  bool sleepWhenDead = false;
  // Read once a system that does not loop is asleep: kSleepDeactivate switches the object off, and
  // any other value destroys it at once.
  int sleepAction = 0;
  int frameInterval = 1;
  bool inView = true;
  bool inheritMovement = true;
  float inheritMovementFactor = 10.0f;
  bool refreshMeshEachFrame = false;
  bool updateMeshNormals = false;
  int distanceOrigin = 0;
  int distanceOriginParticle = 0;
  Vector3 distanceOriginPoint;
  Ref<Transform> distanceOriginTransform;
  // A change resizes the slot arrays and, above 0, runs the activation again.
  int particleCount = 0;
  // Share of the slots that may emit, not particles per second; 0 stops them all. SetEmissionFlags
  // turns it into one flag per slot.
  float emissionRate = 1.0f;
  int overflowMode = 0;
  Vector3 overflowOffset;
  bool scatterSource = false;
  // The sphere methods read just the x components, as the inner and outer values of the draw; y
  // and z count for the box and linear methods.
  Vector3 scatterMin, scatterMax;
  Vector3 scatterScale{1.0f, 1.0f, 1.0f};
  int scatterMethod = 0;
  int emissionPattern = 0;
  AnimationCurve emissionPatternCurve;
  float sizeMin = 1.0f, sizeMax = 1.0f;
  float sizeMultiplier = 1.0f;
  float rotationMin = 0.0f, rotationMax = 0.0f;
  float rotationSpeedMin = 0.0f, rotationSpeedMax = 0.0f;
  bool rotateTowardsMovement = false;
  Vector3 rotationAxis{0.0f, 0.0f, -1.0f};
  int lifetimeMode = 0;
  float lifetime = 0.0f;
  // Lower end for shortened lifetimes; SetLifetimeCuts scales the gap between lifetime and this
  // value by a random number.
  float lifetimeMin = 0.0f;
  float startDelay = 0.0f;
  float emissionSpread = 1.0f;
  float minRemainingLifetime = 0.08f;
  bool sizeOverLifetime = true;
  // The ParticleSimulator constructor fills this with a flat 1 and does the same for
  // pathTimeWarpCurve.
  AnimationCurve sizeOverLifetimeCurve;
  bool sizeByIndex = false;
  AnimationCurve sizeByIndexCurve;
  bool attractToSource = false;
  AnimationCurve attractToSourceCurve;
  bool attachToSource = false;
  bool followPath = false;
  Vector3Curve pathCurve;
  bool pathTimeWarp = false;
  bool pathScaleOverLifetime = false;
  AnimationCurve pathTimeWarpCurve, pathScaleCurve;
  float pathScale = 1.0f;
  bool pathInSourceSpace = false;
  bool velocityOverLifetime = false;
  Vector3Curve velocityOverLifetimeCurve;
  float velocityOverLifetimeScale = 1.0f;
  bool initialVelocity = false;
  Vector3 initialVelocityMin, initialVelocityMax;
  int initialVelocityMethod = 0;
  bool initialLocalVelocity = false;
  Vector3 initialLocalVelocityMin, initialLocalVelocityMax;
  int initialLocalVelocityMethod = 0;
  bool applyInitialVelocityShape = false;
  Vector3Curve initialVelocityShape;
  float initialVelocityShapeScale = 1.0f;
  bool reflectForce = false;
  Vector3 reflectForceScale;
  int reflectForceTarget = 0;
  Vector3 gravity;
  float maxSpeed = 100.0f;
  // CopySettingsTo puts the target's own lock back after the assignment, so this value does not
  // travel with the rest.
  ParticleAxisLock axisLock;
  float damping = 0.0f;
  float velocityScale = 1.0f;
  Gradient colorGradient;
  std::vector<GradientSetting> gradients;
  int colorMode = 0;
  bool limitAlphaByGradient = false;
  int gradientTime = 0;
  bool alphaOverLifetime = false;
  Gradient alphaGradient;
  bool followSourceMovement = true;
  bool applyRandomSizeOnBirth = true;
  bool applyInitialVelocityOnBirth = true;
  bool applyRandomRotationOnBirth = true;
  bool applyRandomScatterOnBirth = false;
  bool applyEmitColorOnBirth = false;
  bool applyLifetimeOffsetOnBirth = true;
  bool compensateBirthTime = true;
  bool applyManipulatorsOnBirth = false;
  bool cullByCamera = false;
  Ref<Transform> cullTransform;
  Vector3 cullSize{1.0f, 1.0f, 1.0f};
  Vector3 cullOffset;
  bool applyOnMainThread = false;
  bool applyPosition = false, applyRotation = false, applyScale = false;
  bool applyPositionLocal = false, applyRotationLocal = false;
  Vector3 fixedPosition, fixedRotation;
  Vector3 fixedScale{1.0f, 1.0f, 1.0f};
  bool followSourceByCurve = false;
  AnimationCurve followSourceCurve;
  bool fadeByIndex = false;
  int hiddenCount = 0;
  float fadeTime = 0.0f;
  int fadeOrderMode = 0;
  float stretchAlignSpeed = 1.0f;
  bool applyStretchVelocity = false;
  Vector3 stretchVelocity;
  bool stretchVelocityByCurve = false;
  AnimationCurve stretchVelocityCurve;
  // Not purely a user choice: ActivationRoutine sets it to kThreadGroups when a global manipulator
  // with shared state covers the system's layer and the manager does not run inline.
  int threadMode = 0;
  int emitIndex = 0;
  Vector3 emitPosition, emitVelocity;
  bool collisions = false;
  bool collisionForces = true;
  bool invertCollisionForce = false;
  float collisionForceScale = 0.01f;
  float collisionRadius = 1.0f;
  int collisionMask = 0;
  std::vector<Ref<Transform>> ignoredColliders;
  float lifetimeLoss = 0.0f;
  float bounciness = 0.5f;
  Vector3 bounceRandomMin, bounceRandomMax;
  std::vector<CollisionPlane> collisionPlanes;
  int collisionType = 0;
  float minCollisionDepth = 0.0f, maxCollisionDepth = 0.0f;
  std::vector<ParticleState> states;
  // Awake adds the system's transform as a user of each spline present and OnDestroy removes it,
  // so a change of this list in between has to keep the two paired.
  std::vector<Ref<BezierSpline>> splines;
  float splineOffset = 0.0f;
  bool splinesInBlocks = false;
  MeshSource meshSource;
  SkinnedMeshSource skinnedMeshSource;
  bool skinnedOnMainThread = false;
  Ref<Transform> sourceTransform;
  std::vector<TransformSnapshot> transformSnapshots;
  bool transformsInBlocks = false;
  // May be null. A plain assignment would leave two systems sharing one object, so CopySettingsTo
  // clones this and projectionSource.
  std::shared_ptr<PaintSource> paintSource;
  std::shared_ptr<ProjectionSource> projectionSource;
  std::vector<ParticleManipulator> manipulators;
  std::vector<ParticleEventSettings> events;
  // Honoured at start-up only if snapshots exist and no rebuild or schedule job was pending when
  // the routine began.
  bool loadSnapshotOnStart = false;
  int snapshotIndex = 0;
  bool snapshotTransition = false;
  int transitionEasing = 0;
  float snapshotTransitionTime = 1.0f;
  int turbulenceType = 0;
  float turbulenceStrength = 10.0f;
  float turbulenceScale = 1.0f;
  float turbulenceTimeScale = 1.0f;
  bool turbulenceOverLifetime = false;
  AnimationCurve turbulenceLifetimeCurve;
  bool prewarm = false;
  float prewarmTime = 1.0f;
  // StartupRoutine clamps this to 0 through kMaxPrewarmSteps and writes the result back before it
  // prewarms.
  int prewarmSteps = 16;
  float timeScale = 1.0f;

  // Scene data: every plain setting by its name.
  void ReflectSettings(Fields& f);
};

}  // namespace trackway
