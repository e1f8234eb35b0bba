#pragma once
// A box or sphere region bound to a transform that acts on the particles inside it: it attracts, repels or
// swirls them, or applies its properties; while it tracks particles it keeps the ones inside and reports
// their entering, leaving, birth, death and collisions through five events. A system's own manipulators act
// on it alone; global ones (the manager's) act on every system whose layer their mask selects.
#include <optional>
#include <vector>

#include "particles/manipulator_property.h"
#include "particles/particle_data.h"
#include "particles/particle_event_handler.h"
#include "particles/transform_snapshot.h"
#include "platform/math/bounds.h"

namespace trackway {

class Fields;

// Manipulator types (`type`), shapes (`shape`) and tracking modes (`trackingMode`); the mask of every layer.
enum ParticleManipulatorType : int {
  kManipulatorAttract = 1,
  kManipulatorAttractFixed = 2,
  kManipulatorRepel = 3,
  kManipulatorProperty = 4,
  kManipulatorPropertyList = 5,
  kManipulatorVortex = 6
};
enum ParticleManipulatorShape : int { kShapeSphere = 0, kShapeBox = 1 };
// Mode 0 keeps one mark per particle (the last tracking manipulator it entered); mode 1 looks the particle up
// in the manipulator's own list.
enum ParticleTrackingMode : int { kTrackByMark = 0, kTrackByList = 1 };
inline constexpr int kAllLayers = -1;
// The fall-off used when the smoothing distance is not above 0.
inline constexpr float kFixedFalloff = 10.0f;

struct TrackedParticle {
  int systemIndex = 0;
  int particleIndex = 0;
  TrackedParticle() = default;
  TrackedParticle(int system, int particle) : systemIndex(system), particleIndex(particle) {}
  friend bool operator==(const TrackedParticle&, const TrackedParticle&) = default;
};

class ParticleManipulator {
 public:
  int type = 0;
  ManipulatorProperty property;
  std::vector<ManipulatorProperty> properties;
  int layerMask = 0;
  TransformSnapshot transformSnapshot;
  int shape = kShapeSphere;
  float radius = 0.0f;
  Bounds bounds;
  float strength = 0.0f;
  float inertia = 1.0f;
  float smoothingDistance = 1.0f;
  bool enabled = true;
  bool invertShape = false;
  int transformId = 0;
  bool limitByLifetime = false;
  float lifetimeMin = 0.0f, lifetimeMax = 1.0f;
  bool limitByIndex = false;
  float indexMin = 0.0f, indexMax = 1.0f;
  bool trackParticles = false;
  int trackingMode = kTrackByMark;
  bool sendEnterEvents = true, sendExitEvents = true, sendBirthEvents = true, sendDeathEvents = true,
       sendCollisionEvents = true;
  ParticleEvent ParticleEntered, ParticleExited, ParticleBorn, ParticleDied, ParticleCollided;
  std::vector<TrackedParticle> trackedParticles;
  std::vector<TrackedParticle> ignoredParticles;
  ParticleData eventData;
  bool hasEnterListeners = false, hasExitListeners = false, hasBirthListeners = false,
       hasDeathListeners = false, hasCollisionListeners = false;

  // Whether point lies in the region around centre (the inverted region with invertShape).
  bool Contains(Vector3 point, Vector3 centre) const;
  void RaiseEntered() { Raise(hasEnterListeners, ParticleEntered); }
  void RaiseExited() { Raise(hasExitListeners, ParticleExited); }
  void RaiseBorn() { Raise(hasBirthListeners, ParticleBorn); }
  void RaiseDied() { Raise(hasDeathListeners, ParticleDied); }
  void RaiseCollided() { Raise(hasCollisionListeners, ParticleCollided); }

  // The record of particle particleIndex of the registered system systemIndex; none when either is missing.
  static std::optional<ParticleData> GetParticleData(int systemIndex, int particleIndex);
  std::optional<ParticleData> GetTrackedParticle(int index) const;
  std::vector<ParticleData> GetTrackedParticles();
  bool IsTracking(int systemIndex, int particleIndex) const;
  // Its state changes as it acts on particles: it tracks them, or a property hands out target points in
  // turn. A global one of these makes every system it reaches run in the one shared job.
  bool HasSharedState() const;
  bool IsIgnored(int systemIndex, int particleIndex) const;
  bool HasTransformId(int id) const { return transformId == id; }
  bool AddTrackedParticle(int systemIndex, int particleIndex);
  bool RemoveTrackedParticle(int systemIndex, int particleIndex);
  void KillTrackedParticles();
  void IgnoreParticle(int systemIndex, int particleIndex);
  bool UnignoreParticle(int systemIndex, int particleIndex);
  bool PassesLifetimeFilter(float age, float lifetime) const;
  bool PassesIndexFilter(int index, int count) const;

  // The per-frame refresh (main thread): the snapshot, the listener flags and the properties.
  void Update();
  void UpdateTargetLocalPoints(const Transform& space);
  // The settings: not the tracking mode, the events or the tracked and ignored particles.
  ParticleManipulator Clone() const;
  void Reflect(Fields& f);

 private:
  void Raise(bool hasListeners, const ParticleEvent& e) {
    if (hasListeners) e.Invoke(eventData);
  }
};

}  // namespace trackway
