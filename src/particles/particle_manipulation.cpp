// One particle against one manipulator: the region test, the tracking and its events, the force types and
// the properties. Runs on the thread that calculates the system and allocates nothing.
#include <cmath>

#include "particles/bezier_spline.h"
#include "particles/particle_color.h"
#include "particles/particle_manager.h"
#include "particles/particle_manipulation.h"
#include "particles/particle_simulator.h"
#include "particles/source_points.h"
#include "particles/tracking_manipulators.h"

namespace trackway {

namespace {

// num / q; a fall-off of 0 (a particle exactly at the centre) gives the full blend, never NaN.
float Over(float num, float q) {
  // Passing infinity on as a blend factor works because Lerp clamps its factor to 1, so a positive
  // numerator at the centre means arrival in one step; a numerator of 0 or below gives no blend at
  // all.
  if (q > 0.0f) return num / q;
  return num > 0.0f ? Mathf::Infinity : 0.0f;
}

// Measures distance in units of the smoothing distance: 4 with a smoothing of 2 gives 2, so a
// force divided by it is halved. Without smoothing the fixed value stands in and the distance no
// longer weakens the force.
float Falloff(float distance, float smoothing) {
  return smoothing > 0.0f ? distance / smoothing : kFixedFalloff;
}

// The velocity after one step of an attracting, repelling or swirling force of strength s and fall-off Q > 0.
Vector3 Forced(int kind, Vector3 V, Vector3 P, Vector3 M, float s, float Q, float dt, float k, Vector3 up) {
  // Each case blends V towards a wanted velocity, so inertia k slows the change rather than the
  // final speed. With smoothing on, distance cancels out of the wanted speed: distance 4,
  // smoothing 2 and s = 3 give Q = 2 and 4 * 3 / 2 = 6, which is s times the smoothing.
  switch (kind) {
    case kManipulatorAttract: return Vector3::Lerp(V, (M - P) * (s / Q), s / Q * dt / k);
    // The blend factor leaves out s and Q, so a distant particle turns towards the centre as fast
    // as a near one; in the plain attract case the factor shrinks as Q grows.
    case kManipulatorAttractFixed: return Vector3::Lerp(V, (M - P) * s / Q, dt / k);
    case kManipulatorRepel: return Vector3::Lerp(V, (P - M) * (s / Q), s / Q * dt / k);
    case kManipulatorVortex:
      // The cross product is perpendicular to both up and the line to the centre, so subtracting
      // it adds a sideways velocity to the pull and the particle circles the up axis while it is
      // drawn in.
      return Vector3::Lerp(V, (M - P) * s / Q - Vector3::Cross(up, M - P) * s / Q, s * dt / Q / k);
    // The property manipulator types end here, which lets ApplyManipulators call this for each
    // type without a test of its own.
    default: return V;
  }
}

// The manipulator force type a property type applies (0 for the other types).
int ForceOf(int propertyType) {
  // The property and manipulator enums are numbered separately, so a property type must be
  // translated before it reaches Forced. The 0 matches no case there and leaves the velocity as it
  // was.
  switch (propertyType) {
    case kPropertyAttract: return kManipulatorAttract;
    case kPropertyAttractFixed: return kManipulatorAttractFixed;
    case kPropertyRepel: return kManipulatorRepel;
    case kPropertyVortex: return kManipulatorVortex;
    default: return 0;
  }
}

// The start colour set to C or blended towards it by f, and the particle's colour held for the manipulator.
void Recolour(ParticleCache& c, int i, ParticleSystem::Particle& ep, int transition, Color C, float f,
              int owner) {
  // Only a blended colour gets the blended flag, and the exit branch of ApplyManipulator needs
  // that flag before it fades a particle back to the gradient.
  if (transition == kTransitionSet) {
    ep.startColor = ParticleColor32(C);
  } else {
    ep.startColor = ParticleColor32(Color::Lerp(static_cast<Color>(ep.startColor), C, f));
    c.Set(i, kSlotColorBlended, true);
  }
  c.Set(i, kSlotColorLocked, true);
  // The last manipulator to colour a particle becomes its owner, and the exit branch acts on the
  // colour only for the owner. Without this, a manipulator the particle never entered would reset
  // a colour set by another.
  c.colorOwners[i] = owner;
}

}  // namespace

Vector3 ParticleSimulator::ManipulatorPosition(const ParticleManipulator& m) const {
  // The result must be in the same space as the cached particle positions, since the two are
  // subtracted from each other; localPoint therefore has to be current when the system simulates
  // in local space.
  return (localSpace ? m.transformSnapshot.localPoint : m.transformSnapshot.position) + manipulatorOffset;
}

void ParticleSimulator::ApplyAllManipulators(int i, float dt) {
  ParticleCache& c = *cache;
  // The system's own manipulators run before the global ones, and age and position are read again
  // for each call, so a particle moved by one manipulator is tested by the next at its new place.
  for (ParticleManipulator& m : manipulators)
    ApplyManipulators(*this, m, i, localSpace, dt, c.ages[i], c.positions[i], ManipulatorPosition(m));
  if (!globalManipulatorHit) return;
  if (ParticleManager* manager = ParticleManager::Instance.get())
    for (ParticleManipulator& m : manager->globalManipulators)
      if (m.layerMask & (1 << (layer & 31)))
        ApplyManipulators(*this, m, i, localSpace, dt, c.ages[i], c.positions[i], ManipulatorPosition(m));
}

// Works in a fixed order: filters, region test, tracking events, force, then properties. P and M
// are copies, so all the properties of a list measure from the position at the start of the call,
// even after one of them has moved the particle.
void ParticleManipulation::ApplyManipulators(ParticleSimulator& S, ParticleManipulator& m, int i,
                                             bool localSpace, float dt, float age, Vector3 P, Vector3 M) {
  // A return here or at the filters below also skips the tracking, so a particle's tracked state
  // stays as it is and no exit event is raised for it.
  if (!m.enabled || !m.transformSnapshot.valid || m.strength == 0.0f) return;
  if (!m.PassesLifetimeFilter(age, S.lifetime) || !m.PassesIndexFilter(i, S.particleCount)) return;
  ParticleCache& c = *S.cache;
  // Contains applies the inverse rotation of the manipulator's transform, so a local offset is
  // first turned by the system's rotation. The turn changes nothing for a sphere, since it keeps
  // distances.
  const bool inside = localSpace ? m.Contains(S.rotation * P, S.rotation * M) : m.Contains(P, M);
  if (inside) {
    // A particle assigned to the manipulator's own transform is exempt from it. Both exemptions
    // apply only inside the region; outside, the code goes on so that leaving is still noticed.
    if (c.assignedTransformIds[i] == m.transformId) return;
    if (!m.ignoredParticles.empty() && m.IsIgnored(S.systemIndex, i)) return;
  }
  if (m.trackParticles && (m.trackingMode == kTrackByMark || m.trackingMode == kTrackByList)) {
    // The mark costs one comparison, while the list is searched from its start for each particle.
    const bool wasInside = m.trackingMode == kTrackByMark ? c.insideManipulator[i] == m.transformId
                                                          : m.IsTracking(S.systemIndex, i);
    if (inside && !wasInside) {
      // Mark and list are both written whatever the mode, so the list can be queried and cleaned
      // up on death in either one. The event comes last and its record is filled first, because
      // the Raise methods hand out eventData.
      c.insideManipulator[i] = m.transformId;
      m.AddTrackedParticle(S.systemIndex, i);
      if (m.sendEnterEvents) {
        S.GetParticleData(m.eventData, i);
        m.RaiseEntered();
      }
    } else if (!inside && wasInside) {
      c.insideManipulator[i] = 0;
      m.RemoveTrackedParticle(S.systemIndex, i);
      if (m.sendExitEvents) {
        S.GetParticleData(m.eventData, i);
        m.RaiseExited();
      }
    }
  }
  const float s = m.strength, k = m.inertia;
  // A system attached to its source and a frozen particle keep their velocity here, but their
  // properties are still applied below.
  if (inside && !S.attachToSource && !c.Has(i, kSlotFrozen)) {
    const float Q = Falloff(Vector3::Distance(M, P), m.smoothingDistance);
    Vector3& V = c.velocities[i];
    // At the centre itself the force has no direction: it is left out for that step.
    if (Q > 0.0f) V = Forced(m.type, V, P, M, s, Q, dt, k, m.transformSnapshot.up);
  }
  if (m.type != kManipulatorProperty && m.type != kManipulatorPropertyList) return;
  // Squared distance over smoothing, so it grows faster than Q: distance 4 with smoothing 2 gives
  // 8 where Q is 2.
  const float Qs = m.smoothingDistance > 0.0f ? (M - P).sqrMagnitude() / m.smoothingDistance : kFixedFalloff;
  if (m.type == kManipulatorProperty) {
    // Called for particles outside as well, because a property may have to restore a colour,
    // release a size or keep pulling a particle after it has left.
    ApplyManipulator(S, m, m.property, i, localSpace, inside, dt, P, M, Qs);
  } else {
    for (ManipulatorProperty& p : m.properties)
      ApplyManipulator(S, m, p, i, localSpace, inside, dt, P, M, Qs);
  }
}

namespace {

bool IsTargetType(int type) {
  return type == kPropertyTargets || type == kPropertyMeshTarget || type == kPropertySkinnedMeshTarget ||
         type == kPropertyStateTarget || type == kPropertySplineTarget;
}

}  // namespace

bool ParticleManipulation::PropertyTarget(const ParticleSimulator& S, const ParticleManipulator& m,
                                          ManipulatorProperty& p, int i, bool localSpace, Vector3 M,
                                          Vector3& T) {
  const ParticleCache& c = *S.cache;
  const int slot = c.targetSlots[i];
  switch (p.type) {
    case kPropertyTargets: {
      if (p.targets.empty()) return false;
      // The slot was handed out earlier and the list may have shrunk since, so it is wrapped into
      // the current size.
      const TransformSnapshot& t = p.targets[static_cast<size_t>(
          ParticleManager::WrapIndex(slot, static_cast<int>(p.targets.size())))];
      if (!t.valid) return false;
      T = localSpace ? t.localPoint : t.position;
      return true;
    }
    case kPropertyMeshTarget: {
      if (!p.meshTarget.sourceInitialized || p.meshTarget.sourceVertices.empty()) return false;
      // Mesh vertices are taken through the target matrix, whereas the skinned vertices below are
      // used exactly as stored.
      T = p.targetMatrix.MultiplyPoint3x4(WrapAt(p.meshTarget.sourceVertices, slot, Vector3::zero()));
      return true;
    }
    case kPropertySkinnedMeshTarget: {
      if (!p.skinnedMeshTarget.sourceInitialized || p.skinnedMeshTarget.sourceVertices.empty()) return false;
      T = WrapAt(p.skinnedMeshTarget.sourceVertices, slot, Vector3::zero());
      return true;
    }
    case kPropertyStateTarget: {
      const ParticleState& st = p.stateTarget;
      // A state still being initialized counts as having no target, so its half-built points are
      // not read.
      if (!st.initialized || st.initializing || st.positionCount <= 0) return false;
      T = st.stateMatrix.MultiplyPoint3x4(st.GetLocalPosition(slot));
      // With onlyInside, a target point outside the region is refused and the particle is not
      // drawn out of it.
      return !p.onlyInside || m.Contains(T, M);
    }
    case kPropertySplineTarget: {
      if (!p.splineReady) return false;
      // Places the particle by age or by its share of the slots. Age 1, cut 0.5, lifetime 3 and
      // offset 0.25 give 0.75; slot 25 of 100 with offset 0.1 gives 0.35. A lifetime of 0 falls
      // back to the slot form.
      const float x = p.splineByLifetime && S.lifetime != 0.0f
                          ? (c.ages[i] + c.lifetimeCuts[i]) / S.lifetime + p.splineOffset
                          : p.splineOffset + static_cast<float>(i) / static_cast<float>(S.particleCount);
      T = p.splineSnapshot.GetPoint(x);
      return !p.onlyInside || m.Contains(T, M);
    }
    default: return false;
  }
}

void ParticleManipulation::ApplyManipulator(ParticleSimulator& S, ParticleManipulator& m,
                                            ManipulatorProperty& p, int i, bool localSpace, bool inside,
                                            float dt, Vector3 P, Vector3 M, float Qs) {
  ParticleCache& c = *S.cache;
  Vector3& V = c.velocities[i];
  Vector3& pos = c.positions[i];
  ParticleSystem::Particle& ep = S.particles[static_cast<size_t>(i)];
  const float w = p.strength, s = m.strength, k = m.inertia;
  const Vector3 D = p.useWorldDirection ? p.worldDirection : p.direction;
  // The common blend factor: w = 1, dt = 0.02, s = 5, k = 1 at distance 2 with smoothing 4 has Qs
  // = 1 and f = 0.1. At distance 4 Qs is 4 and f drops to 0.025.
  const float f = Over(w * dt * s, Qs * k);
  const float Qd = Falloff(Vector3::Distance(M, P), m.smoothingDistance);
  const float life = S.lifetime > 0.0f ? c.ages[i] / S.lifetime : 0.0f;
  const bool free = !S.attachToSource;

  if (!inside) {
    if (p.resetSizeOnExit) c.Set(i, kSlotSizeLocked, false);
    if (c.colorOwners[i] == m.transformId && (p.type == kPropertyColor || p.type == kPropertyLifetimeColor)) {
      // The fade back uses no fall-off, so it does not slow as the particle moves away. The owner
      // is not cleared here, which lets the fade continue over later steps.
      if (c.Has(i, kSlotColorBlended) && p.transition != kTransitionSet && p.restoreColorOnExit)
        ep.startColor = ParticleColor32(
            Color::Lerp(static_cast<Color>(ep.startColor), S.colorGradient.Evaluate(life), w * dt * s));
      // Without restoring, a lifetime colour keeps following its own gradient after the particle
      // has left.
      if (p.type == kPropertyLifetimeColor && !p.restoreColorOnExit) {
        const Color C = p.lifetimeColor ? p.lifetimeColor->Evaluate(life) : Color::white();
        ep.startColor = p.transition == kTransitionSet
                            ? ParticleColor32(C)
                            : ParticleColor32(Color::Lerp(static_cast<Color>(ep.startColor), C, f));
      }
      if (p.restoreColorOnExit) c.Set(i, kSlotColorLocked, false);
    }
    // Particles that already own a target from this manipulator go on towards it outside the
    // region. Spline targets are left out, and so is the set transition, which would pin them to
    // the target.
    if (free && !p.onlyInside && p.transition != kTransitionSet && c.targetOwners[i] == m.transformId &&
        IsTargetType(p.type) && p.type != kPropertySplineTarget) {
      Vector3 T;
      // FollowTarget sets this lock once it has moved the particle, so only one that was really
      // following is pulled on.
      if (p.type == kPropertyTargets && !c.Has(i, kSlotPositionLocked)) return;
      if (!PropertyTarget(S, m, p, i, localSpace, M, T)) return;
      // The same rate serves as a fraction of the remaining way for Lerp and as a distance for
      // MoveTowards.
      const float rate = p.type == kPropertyTargets ? w * s * dt / k : f;
      pos =
          p.transition == kTransitionLerp ? Vector3::Lerp(pos, T, rate) : Vector3::MoveTowards(pos, T, rate);
      if (p.targetDamping > 0.0f) V = Vector3::Lerp(V, Vector3::zero(), p.targetDamping * dt);
    }
    return;
  }

  switch (p.type) {
    case kPropertyColor: {
      Color C = p.color;
      // The gradient's alpha is capped by the property's: with a property alpha of 0.5, a gradient
      // alpha of 0.8 gives 0.5 and one of 0.3 stays 0.3.
      if (p.keepLifetimeAlpha) C.a = Mathf::Clamp(S.colorGradient.Evaluate(life).a, 0.0f, p.color.a);
      Recolour(c, i, ep, p.transition, C, f, m.transformId);
      if (p.keepLifetimeAlpha) c.Set(i, kSlotAlphaFromGradient, true);
      break;
    }
    case kPropertyVelocity: V = p.transition == kTransitionSet ? D : Vector3::Lerp(V, D, f); break;
    case kPropertyAdditiveVelocity: V = V + D * f; break;
    case kPropertySize: {
      float& z = c.currentSizes[i];
      if (p.transition == kTransitionSet) {
        const float q = m.smoothingDistance > 0.0f ? (M - P).sqrMagnitude() / m.smoothingDistance : 0.0f;
        // The extra size fades with distance: size 1, w = 1, s = 2, k = 1 and q = 1 give 1 + 2 *
        // (1 / 2) = 2, and a large q approaches the plain size.
        z = q != 0.0f ? p.size + w * s * (p.size / (q / k + 1.0f)) : p.size;
      } else if (p.transition == kTransitionLerp) {
        z = Mathf::Lerp(z, p.size, f);
      } else if (p.transition == kTransitionMoveTowards) {
        z = Mathf::MoveTowards(z, p.size, f);
      }
      c.Set(i, kSlotSizeLocked, true);
      break;
    }
    case kPropertyLife:
      if (p.transition == kTransitionSet)
        c.ages[i] = S.lifetime;
      else
        c.birthTimes[i] -= f;
      c.Set(i, kSlotKilled, true);
      break;
    case kPropertyAttract:
    case kPropertyAttractFixed:
    case kPropertyRepel:
    case kPropertyVortex:
      // Uses the linear fall-off Qd, not f, with both strengths multiplied; the test on Qd keeps
      // Forced from dividing by 0.
      if (free && Qd > 0.0f) V = Forced(ForceOf(p.type), V, P, M, w * s, Qd, dt, k, m.transformSnapshot.up);
      break;
    case kPropertyLifetimeColor:
      Recolour(c, i, ep, p.transition, p.lifetimeColor ? p.lifetimeColor->Evaluate(life) : Color::white(), f,
               m.transformId);
      break;
    case kPropertyTurbulence:
      if (free && p.turbulenceType != kTurbulenceNone && Qd > 0.0f)
        ParticleTurbulence::Apply(
            c, i,
            S.TurbulencePass(p.turbulenceType, dt / k, p.turbulenceTimeScale, p.turbulenceScale, w * s / Qd));
      break;
    case kPropertyTargets:
    case kPropertyMeshTarget:
    case kPropertySkinnedMeshTarget:
    case kPropertyStateTarget:
    case kPropertySplineTarget: FollowTarget(S, m, p, i, localSpace, dt, M, f); break;
    default: break;
  }
  // Reached only by particles inside the region, since the outside branch has returned; it is set
  // even when FollowTarget found no target.
  c.Set(i, kSlotManipulated, true);
}

void ParticleManipulation::FollowTarget(ParticleSimulator& S, ParticleManipulator& m, ManipulatorProperty& p,
                                        int i, bool localSpace, float dt, Vector3 M, float f) {
  ParticleCache& c = *S.cache;
  // Transform targets work on systems attached to their source too; the other target types do not.
  if (p.type != kPropertyTargets && S.attachToSource) return;
  // Hand-out of the next target point to a particle that does not follow this manipulator yet.
  if (c.targetOwners[i] != m.transformId) {
    if (p.type == kPropertyTargets) {
      // When the next target is not valid the counter stays put and no owner is set, so the
      // particle asks again at its next step.
      if (p.targets.empty() || !p.targets[static_cast<size_t>(ParticleManager::WrapIndex(
                                              p.targetIndex, static_cast<int>(p.targets.size())))]
                                    .valid)
        return;
      c.targetSlots[i] = p.targetIndex;
      // The counter is shared by all particles the property serves: with 3 targets they receive 0,
      // 1, 2, 0 and so on. This shared write is why HasSharedState reports such a property.
      p.targetIndex = (p.targetIndex + 1) % static_cast<int>(p.targets.size());
    } else if (p.type != kPropertySplineTarget) {
      const int n = p.TargetPointCount();
      if (n <= 0 || p.targetIndices.empty()) return;
      // The counter picks an entry of targetIndices, and that entry is the point, so the order of
      // the list decides the order in which points are filled.
      c.targetSlots[i] = p.targetIndices[static_cast<size_t>(
          ParticleManager::WrapIndex(p.targetIndex, static_cast<int>(p.targetIndices.size())))];
      p.targetIndex = (p.targetIndex + 1) % n;
    } else if (!p.splineReady) {
      return;
    }
    // Set only after a successful hand-out; set earlier, it would leave a particle following a
    // slot it was never given.
    c.targetOwners[i] = m.transformId;
  }
  Vector3 T;
  if (!PropertyTarget(S, m, p, i, localSpace, M, T)) return;
  Vector3& pos = c.positions[i];
  Vector3& V = c.velocities[i];
  switch (p.transition) {
    case kTransitionSet:
      pos = T;
      // A particle placed on its point would drift off with its old velocity; transform targets
      // keep theirs.
      if (p.type != kPropertyTargets) V = Vector3::zero();
      break;
    case kTransitionLerp: pos = Vector3::Lerp(pos, T, f); break;
    case kTransitionMoveTowards: pos = Vector3::MoveTowards(pos, T, f); break;
    default: break;
  }
  if (p.transition != kTransitionSet && p.targetDamping > 0.0f)
    V = Vector3::Lerp(V, Vector3::zero(), p.targetDamping * dt);
  c.Set(i, kSlotPositionLocked, true);
}

void ParticleManipulation::NotifyManipulatorsOfBirth(ParticleSimulator& s, int p) {
  auto raise = [&](ParticleManipulator& m) {
    if (!m.trackParticles || !m.sendBirthEvents) return;
    // Tests the source point rather than the current position, and does not add the particle to
    // the tracked list; that happens when ApplyManipulators finds it inside.
    if (!m.Contains(s.cache->sourcePositions[p], m.transformSnapshot.position)) return;
    s.GetParticleData(m.eventData, p);
    m.RaiseBorn();
  };
  ForEachTrackingManipulator(s, raise);
}

void ParticleManipulation::NotifyManipulatorsOfDeath(ParticleSimulator& s, int i) {
  auto untrack = [&](ParticleManipulator& m) {
    // The removal stands before the test of sendDeathEvents on purpose: with the two swapped, a
    // manipulator with death events off would keep the dead slot in its list, and the next
    // particle in that slot would count as tracked.
    if (!m.trackParticles || !m.RemoveTrackedParticle(s.systemIndex, i) || !m.sendDeathEvents) return;
    s.GetParticleData(m.eventData, i);
    m.RaiseDied();
  };
  ForEachTrackingManipulator(s, untrack);
}

}  // namespace trackway
