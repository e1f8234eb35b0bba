/*
 * Answers whether a particle lies in a manipulator's region and passes its filters, and keeps the
 * tracked and ignored particles as pairs of system index and slot. Update has to run before
 * particles are processed, because it sets the transform id, listener flags and property
 * directions that the per-particle code reads. That code then changes the tracked list while the
 * lookups read it. Since the lists hold indices and not pointers, each lookup goes through the
 * manager and may find that the system or particle is gone.
 */
#include "particles/particle_manipulator.h"

#include <algorithm>
#include <cmath>

#include "particles/particle_manager.h"
#include "particles/particle_simulator.h"
#include "platform/core/fields.h"

namespace trackway {

bool ParticleManipulator::Contains(Vector3 point, Vector3 centre) const {
  if (shape == kShapeBox) {
    // The offset is turned into the box's own axes, so bounds is relative to the manipulator and
    // its centre may be shifted from the transform.
    const bool inside = bounds.Contains(transformSnapshot.inverseRotation * (point - centre));
    return inside != invertShape;
  }
  const float d = Vector3::Distance(point, centre);
  // The surface belongs to both forms of the sphere: with radius 2, a point at distance 2 is
  // inside whether or not the shape is inverted. A box point is on one side only.
  return invertShape ? d >= radius : d <= radius;
}

std::optional<ParticleData> ParticleManipulator::GetParticleData(int systemIndex, int particleIndex) {
  const ParticleSimulator* s = ParticleManager::GetSystemById(systemIndex);
  ParticleData d;
  // The null test must come first, as the system may no longer be registered.
  if (!s || !s->ReadParticleData(d, particleIndex)) return std::nullopt;
  return d;
}

std::optional<ParticleData> ParticleManipulator::GetTrackedParticle(int index) const {
  if (index < 0 || index >= static_cast<int>(trackedParticles.size())) return std::nullopt;
  const TrackedParticle& t = trackedParticles[static_cast<size_t>(index)];
  return GetParticleData(t.systemIndex, t.particleIndex);
}

std::vector<ParticleData> ParticleManipulator::GetTrackedParticles() {
  std::vector<ParticleData> out;
  // Entries without a readable particle are left out, so the result can be shorter than
  // trackedParticles and its positions need not match the indices GetTrackedParticle takes.
  for (const TrackedParticle& t : trackedParticles)
    if (auto d = GetParticleData(t.systemIndex, t.particleIndex)) out.push_back(std::move(*d));
  return out;
}

bool ParticleManipulator::IsTracking(int systemIndex, int particleIndex) const {
  return std::find(trackedParticles.begin(), trackedParticles.end(),
                   TrackedParticle(systemIndex, particleIndex)) != trackedParticles.end();
}

bool ParticleManipulator::IsIgnored(int systemIndex, int particleIndex) const {
  return std::find(ignoredParticles.begin(), ignoredParticles.end(),
                   TrackedParticle(systemIndex, particleIndex)) != ignoredParticles.end();
}

bool ParticleManipulator::AddTrackedParticle(int systemIndex, int particleIndex) {
  // Keeps each pair in the list once, at the cost of a linear search; the return value tells
  // whether it was new.
  if (IsTracking(systemIndex, particleIndex)) return false;
  trackedParticles.emplace_back(systemIndex, particleIndex);
  return true;
}

bool ParticleManipulator::RemoveTrackedParticle(int systemIndex, int particleIndex) {
  // std::erase returns the number of removed elements, which tells NotifyManipulatorsOfDeath
  // whether this manipulator held the particle.
  return std::erase(trackedParticles, TrackedParticle(systemIndex, particleIndex)) > 0;
}

void ParticleManipulator::KillTrackedParticles() {
  // The loop walks trackedParticles itself, so the kill must not add to or remove from this list,
  // or the iterators become invalid. The list is emptied only afterwards.
  for (const TrackedParticle& t : trackedParticles)
    if (ParticleSimulator* s = ParticleManager::GetSystemById(t.systemIndex))
      s->KillParticleQuietly(t.particleIndex);
  trackedParticles.clear();
}

void ParticleManipulator::IgnoreParticle(int systemIndex, int particleIndex) {
  ignoredParticles.emplace_back(systemIndex, particleIndex);
}

bool ParticleManipulator::UnignoreParticle(int systemIndex, int particleIndex) {
  auto it = std::find(ignoredParticles.begin(), ignoredParticles.end(),
                      TrackedParticle(systemIndex, particleIndex));
  // Only the first match is erased, while IgnoreParticle adds without looking for duplicates: a
  // particle ignored twice needs two calls before it is acted on again.
  if (it == ignoredParticles.end()) return false;
  ignoredParticles.erase(it);
  return true;
}

bool ParticleManipulator::PassesLifetimeFilter(float age, float lifetime) const {
  if (!limitByLifetime) return true;
  // The limits are fractions of the lifetime and both are inclusive: age 1 of lifetime 4 gives
  // 0.25 and passes a range of 0.25 to 0.5.
  const float f = age / lifetime;
  return lifetimeMin <= f && f <= lifetimeMax;
}

bool ParticleManipulator::PassesIndexFilter(int index, int count) const {
  if (!limitByIndex) return true;
  // Selects by position among the slots. Of 100 particles, a range of 0.5 to 1 takes slots 50 to
  // 99; the fraction itself stays below 1.
  const float f = static_cast<float>(index) / static_cast<float>(count);
  return indexMin <= f && f <= indexMax;
}

void ParticleManipulator::Update() {
  if (!enabled) return;
  // A failed refresh leaves the id, flags and properties as the last successful update set them.
  if (!transformSnapshot.Refresh()) return;
  transformId = transformSnapshot.instanceId;
  if (trackParticles) {
    // The flags are a copy taken once per update, and the Raise methods test them instead of the
    // events, so a listener added later is first called after the next update.
    hasEnterListeners = !ParticleEntered.empty();
    hasExitListeners = !ParticleExited.empty();
    hasBirthListeners = !ParticleBorn.empty();
    hasDeathListeners = !ParticleDied.empty();
    hasCollisionListeners = !ParticleCollided.empty();
  } else if (!trackedParticles.empty()) {
    // Turning tracking off drops the list, so turning it on again does not start with old slots.
    trackedParticles.clear();
  }
  if (type != kManipulatorProperty && type != kManipulatorPropertyList) return;
  property.Update();
  // Directions follow the transform's rotation, so they are set again each time; ApplyManipulator
  // reads the result when useWorldDirection is on.
  property.SetWorldDirection(transformSnapshot.rotation);
  for (ManipulatorProperty& p : properties) {
    p.Update();
    p.SetWorldDirection(transformSnapshot.rotation);
  }
}

void ParticleManipulator::UpdateTargetLocalPoints(const Transform& space) {
  property.UpdateTargetLocalPoints(space);
  for (ManipulatorProperty& p : properties) p.UpdateTargetLocalPoints(space);
}

ParticleManipulator ParticleManipulator::Clone() const {
  // Starting from a default object leaves transformId at 0 and the listener flags off until the
  // clone has its own Update.
  ParticleManipulator c;
  c.type = type;
  c.property = property.Clone();
  c.layerMask = layerMask;
  c.transformSnapshot = transformSnapshot.Clone();
  c.radius = radius;
  c.shape = shape;
  c.bounds = bounds;
  c.strength = strength;
  c.inertia = inertia;
  c.smoothingDistance = smoothingDistance;
  c.enabled = enabled;
  c.invertShape = invertShape;
  c.limitByLifetime = limitByLifetime;
  c.lifetimeMin = lifetimeMin;
  c.lifetimeMax = lifetimeMax;
  c.limitByIndex = limitByIndex;
  c.indexMin = indexMin;
  c.indexMax = indexMax;
  c.trackParticles = trackParticles;
  c.sendEnterEvents = sendEnterEvents;
  c.sendExitEvents = sendExitEvents;
  c.sendBirthEvents = sendBirthEvents;
  c.sendDeathEvents = sendDeathEvents;
  c.sendCollisionEvents = sendCollisionEvents;
  c.properties.reserve(properties.size());
  // Each property is cloned one by one, not copied as a vector, so that the copies go through the
  // property's own Clone.
  for (const ManipulatorProperty& p : properties) c.properties.push_back(p.Clone());
  return c;
}

void ParticleManipulator::Reflect(Fields& f) {
  f("type", type);
  f("property", property);
  f("properties", properties);
  f("layerMask", layerMask);
  f("transformSnapshot", transformSnapshot);
  f("shape", shape);
  f("radius", radius);
  // Centre and size pass through locals and the box is rebuilt from them, so values written by the
  // visitor reach bounds; a visitor that only reads leaves it with the same box.
  Vector3 centre = bounds.center, size = bounds.size();
  f("boundsCenter", centre);
  f("boundsSize", size);
  bounds = Bounds(centre, size);
  f("strength", strength);
  f("inertia", inertia);
  f("smoothingDistance", smoothingDistance);
  f("enabled", enabled);
  f("invertShape", invertShape);
  f("limitByLifetime", limitByLifetime);
  f("lifetimeMin", lifetimeMin);
  f("lifetimeMax", lifetimeMax);
  f("limitByIndex", limitByIndex);
  f("indexMin", indexMin);
  f("indexMax", indexMax);
  f("trackParticles", trackParticles);
  f("trackingMode", trackingMode);
  f("sendEnterEvents", sendEnterEvents);
  f("sendExitEvents", sendExitEvents);
  f("sendBirthEvents", sendBirthEvents);
  f("sendDeathEvents", sendDeathEvents);
  f("sendCollisionEvents", sendCollisionEvents);
}

bool ParticleManipulator::HasSharedState() const {
  if (trackParticles) return true;
  auto handsOut = [](const ManipulatorProperty& p) {
    // Spline targets are absent because FollowTarget computes their point from age or slot and
    // advances no counter for them.
    return p.type == kPropertyTargets || p.type == kPropertyMeshTarget ||
           p.type == kPropertySkinnedMeshTarget || p.type == kPropertyStateTarget;
  };
  // Only the property or list that the type puts to use counts; target settings left in the other
  // one do not matter.
  if (type == kManipulatorProperty) return handsOut(property);
  if (type == kManipulatorPropertyList) return std::any_of(properties.begin(), properties.end(), handsOut);
  return false;
}

}  // namespace trackway
