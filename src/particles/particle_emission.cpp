// Where particles come from and how a slot is born: source positions, birth, script emission and kills.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <stdexcept>

#include "particles/bezier_spline.h"
#include "particles/particle_color.h"
#include "particles/particle_manager.h"
#include "particles/particle_simulator.h"
#include "particles/source_points.h"

namespace trackway {

namespace {

// While a job may write the cache the slot is checked against what only the main thread changes (the count
// and the engine array, neither changed while a job runs); against the cache itself otherwise.
void CheckSlot(const ParticleSimulator& s, int p) {
  // Both branches also compare against an array's real size, not just particleCount, because the
  // two can differ. Without a cache, every slot is out of range in the first branch.
  const bool outside = s.CacheReadable()
                           ? !s.cache || p < 0 || p >= s.particleCount || p >= s.cache->count()
                           : p < 0 || p >= s.particleCount || p >= static_cast<int>(s.particles.size());
  if (outside) throw std::out_of_range("particle slot out of range");
}

}  // namespace

// Writes the slot's spawn point for the current source. There is no check of p or of the cache
// here, so the caller must pass a valid slot. A source with no points breaks out before its write,
// so the slot isn't sent to the origin.
void ParticleSimulator::UpdateSourcePosition(int p) {
  ParticleCache& c = *cache;
  switch (source) {
    case kSourceState: {
      if (states.empty()) break;
      // The empty test has to come first: with no states the upper bound would be -1, below the
      // lower one, which std::clamp does not allow. An activeState past the end uses the last
      // state.
      const ParticleState& st =
          states[static_cast<size_t>(std::clamp(activeState, 0, static_cast<int>(states.size()) - 1))];
      const int count = st.positionCount;
      Vector3 point = st.GetPosition(p);
      // The integer division counts completed laps over the points. With 100 points, slot 250 is
      // on lap 2 and is moved by twice the offset, while slots 0 to 99 are not moved.
      if (hasOverflowOffset && count > 0) {
        if (overflowMode == kOverflowNormal)
          point += OffsetAlongNormal(p, count, overflowOffset, st.GetNormal(p));
        else
          point += overflowOffset * static_cast<float>(p / count);
      }
      c.sourcePositions[p] = point;
      break;
    }
    case kSourceTransform: {
      int i, k;
      if (!TransformSlot(p, i, k)) break;
      // Shared by the whole system, so it names the transform of the slot handled last and holds
      // for slot p only until the next call.
      activeTransform = i;
      const TransformSnapshot& snap = transformSnapshots[static_cast<size_t>(i)];
      Vector3 point = snap.position;
      if (hasOverflowOffset) {
        const Vector3 lap = overflowOffset * static_cast<float>(k);
        // World mode adds the lap in world axes. Otherwise the lap is a point in the transform's
        // own space, so the matrix turns and scales it and adds the translation too.
        point = overflowMode == kOverflowWorld ? snap.position + lap : snap.matrix.MultiplyPoint3x4(lap);
      }
      c.sourcePositions[p] = point;
      break;
    }
    case kSourceMesh: {
      const MeshSource& ms = meshSource;
      const int count = ms.vertexCount();
      if (count == 0) break;
      const Vector3 v = WrapAt(ms.sourceVertices, p, Vector3::zero());
      const float k = static_cast<float>(p / count);
      // The order of offset and matrix makes the modes differ: a world offset is added after the
      // matrix and keeps its direction, while the other two are added before it and so turn and
      // scale with the mesh.
      if (!hasOverflowOffset)
        c.sourcePositions[p] = ms.sourceMatrix.MultiplyPoint3x4(v);
      else if (overflowMode == kOverflowWorld)
        c.sourcePositions[p] = ms.sourceMatrix.MultiplyPoint3x4(v) + overflowOffset * k;
      else if (overflowMode == kOverflowNormal)
        c.sourcePositions[p] = ms.sourceMatrix.MultiplyPoint3x4(
            v + OffsetAlongNormal(p, count, overflowOffset, WrapAt(ms.sourceNormals, p, Vector3::zero())));
      else
        c.sourcePositions[p] = ms.sourceMatrix.MultiplyPoint3x4(v + overflowOffset * k);
      break;
    }
    case kSourceSkinnedMesh: {
      const SkinnedMeshSource& sk = skinnedMeshSource;
      const int count = sk.vertexCount();
      if (count == 0) break;
      // vertexStep spreads the slots over the mesh. With 1000 vertices and a step of 4, slot 600
      // asks for vertex 2400, which is then wrapped into the vertex range.
      const int j =
          ParticleManager::WrapIndex(Mathf::RoundToInt(static_cast<float>(p) * sk.vertexStep), count);
      Vector3 point = sk.sourceVertices[static_cast<size_t>(j)];
      if (hasOverflowOffset) {
        // laps is the number of slots that make one pass over the vertices. With 1000 vertices and
        // a step of 4 it is 250, so slot 600 has k = floor(2.4) = 2. A zero step, or a pass
        // shorter than one slot, gives no offset and avoids dividing by zero.
        const float laps = sk.vertexStep > 0.0f ? static_cast<float>(count) / sk.vertexStep : 0.0f;
        const float k =
            laps >= 1.0f ? static_cast<float>(Mathf::FloorToInt(static_cast<float>(p) / laps)) : 0.0f;
        if (overflowMode == kOverflowWorld)
          point += overflowOffset * k;
        else if (overflowMode == kOverflowNormal)
          point += OffsetAlongNormal(p, count, overflowOffset, WrapAt(sk.sourceNormals, j, Vector3::zero()));
        else
          point += overflowOffsetRotated * k;
      }
      c.sourcePositions[p] = point;
      break;
    }
    case kSourcePaint: {
      const PaintSource* ps = paintSource.get();
      // A missing paint source counts as zero points, so the null pointer is never followed. The
      // same guard protects the projection case.
      const int count = ps ? ps->publishedCount() : 0;
      if (count == 0) break;
      Vector3 point = ps->PublishedPosition(p);
      if (hasOverflowOffset) {
        const float k = static_cast<float>(p / count);
        // The rotation turns only the offset. The published position is used as it is, and world
        // mode leaves the rotation out.
        const Quaternion r = ps->PublishedRotation(p);
        if (overflowMode == kOverflowWorld)
          point += overflowOffset * k;
        else if (overflowMode == kOverflowNormal)
          point += r * OffsetAlongNormal(p, count, overflowOffset, ps->PublishedNormal(p));
        else
          point += r * (overflowOffset * k);
      }
      c.sourcePositions[p] = point;
      break;
    }
    case kSourceProjection: {
      const ProjectionSource* pr = projectionSource.get();
      const int count = pr ? pr->publishedCount() : 0;
      if (count == 0) break;
      Vector3 point = pr->PublishedPosition(p);
      if (hasOverflowOffset) {
        const float k = static_cast<float>(p / count);
        if (overflowMode == kOverflowWorld)
          point += overflowOffset * k;
        else if (overflowMode == kOverflowNormal)
          point += Vector3::Scale(overflowOffsetRotated, pr->PublishedNormal(p)) * k;
        else
          point += overflowOffsetRotated * k;
      }
      c.sourcePositions[p] = point;
      break;
    }
    case kSourceSpline: {
      int i;
      float t;
      // The overflow offset plays no part for splines: slots are spread along the curve by t
      // instead of being stacked in laps.
      if (!SplineSlot(p, i, t)) break;
      c.sourcePositions[p] = splineSnapshots[static_cast<size_t>(i)].GetPoint(t);
      break;
    }
    default: break;  // script and the sources without points keep the last position
  }
  // Scaled here, not in the stored offset, so a changed scatterScale takes effect at the next
  // update without drawing new offsets.
  if (scatterSource) c.sourcePositions[p] += Vector3::Scale(c.scatterOffsets[p], scatterScale);
}

// Picks the transform for slot p and how many offsets to add there. On false both outputs are left
// unset, so callers must test the result before using them.
bool ParticleSimulator::TransformSlot(int p, int& snapshot, int& lap) const {
  const int count = static_cast<int>(transformSnapshots.size());
  if (count == 0) return false;
  if (count == 1 && !transformsInBlocks) {  // the usual single source: no division
    snapshot = 0;
    lap = p;
  } else if (transformsInBlocks) {
    // With 100 slots and 4 transforms, slot 60 gives 2.4 and so transform 2; a block holds 25
    // slots, so its lap is 60 % 25 = 10. The final modulo keeps a float result rounded up to count
    // inside the array.
    snapshot = Mathf::TruncToInt(static_cast<float>(p) / static_cast<float>(particleCount) * count) % count;
    const int block = particleCount / count;  // fewer slots than transforms: one slot each, no laps
    lap = block > 0 ? p % block : 0;
  } else {
    // Transforms are dealt out in turn: with 4 of them, slot 6 takes transform 2 on lap 1.
    snapshot = p % count;
    lap = p / count;
  }
  return true;
}

// On false the outputs stay unset. The division needs particleCount above zero, which holds when p
// is a valid slot.
bool ParticleSimulator::SplineSlot(int p, int& spline, float& t) const {
  const int count = static_cast<int>(splineSnapshots.size());
  if (count == 0) return false;
  const float fi = static_cast<float>(p) / static_cast<float>(particleCount);
  spline =
      ParticleManager::WrapIndex(splinesInBlocks ? Mathf::TruncToInt(fi * count + splineOffset) : p, count);
  // In blocks t runs on across the splines: with 100 slots, 2 splines and no offset, slot 75 gets
  // spline 1 and t = 1.5. Out of blocks the same slot gets t = 0.75. The value is not reduced to
  // 0..1 here.
  t = splinesInBlocks ? splineOffset + count * fi : splineOffset + fi;
  return true;
}

// Starts a new life in slot p, filling the cache entry and the engine particle together. An
// inactive system is left untouched, and a slot that may not emit still has its times and state
// reset but is parked. Source positions are read, not computed, except for a script source.
void ParticleSimulator::InitParticleFromSource(ParticleSimulator& s, int p, ParticleRandom& random) {
  if (!s.active) return;
  ParticleCache& c = *s.cache;
  std::uint32_t& fl = c.flags[p];
  Particle& ep = s.particles[static_cast<size_t>(p)];
  const int n = s.particleCount;
  const float f = static_cast<float>(p) / static_cast<float>(n);
  bool emitted;
  // A script source emits regardless of the flags. Others need emission on and a slot allowed to
  // emit, and without looping the slot must also be marked dead, so a living slot isn't born
  // again.
  if (s.source == kSourceScript)
    emitted = true;
  else if (!s.emit)
    emitted = false;
  else
    emitted = (fl & kSlotCanEmit) && !(!s.loop && !(fl & kSlotDead));
  c.Set(p, kSlotEmitted, emitted);
  // The dead flag must be read for both the emission test and this copy before the next line
  // clears it.
  c.Set(p, kSlotWasDead, fl & kSlotDead);
  fl &= ~kSlotDead;

  c.ages[p] = 0.0f;
  // The new life starts at the old death time, not at the current time, so births keep their
  // spacing whatever the step length. With a lifetime of 2, a slot due at 10.0 now runs from 10.0
  // to 12.0 even if the step comes later.
  c.birthTimes[p] = c.deathTimes[p];
  c.deathTimes[p] += s.lifetime;
  c.velocities[p] = Vector3::zero();
  fl &= ~(kSlotFrozen | kSlotManipulatorMarks);
  // Drops the links to manipulators left from the slot's previous life; 0 stands for none in these
  // arrays.
  c.targetSlots[p] = c.targetOwners[p] = c.colorOwners[p] = c.insideManipulator[p] = 0;

  if (s.applyRandomSizeOnBirth) c.sizes[p] = s.sizeMin + (s.sizeMax - s.sizeMin) * random.NextFloat();

  // Particles attached to the source or following a path get no birth velocity and keep the zero
  // set above.
  const bool positioned = s.attachToSource || s.followPath;
  auto stretch = [&] {
    ep.velocity = s.stretchRender && s.applyStretchVelocity ? s.stretchVelocity : Vector3::zero();
  };
  if (!positioned) {
    if (s.initialVelocity) {
      // When off, the velocity stored for this slot at an earlier birth is used again, so the slot
      // repeats its motion. The sphere methods read only the x of the two limits.
      if (s.applyInitialVelocityOnBirth)
        c.initialVelocities[p] =
            s.initialVelocityMethod == kMethodLinear
                ? Vector3::Lerp(s.initialVelocityMin, s.initialVelocityMax, f)
            : s.initialVelocityMethod == kMethodSphere
                ? RandomInSphere(random, s.initialVelocityMin.x, s.initialVelocityMax.x)
            : s.initialVelocityMethod == kMethodSphereLinear
                ? RandomInSphereLinear(random, s.initialVelocityMin.x, s.initialVelocityMax.x, f)
                : RandomVector3(random, s.initialVelocityMin, s.initialVelocityMax);
      c.velocities[p] = c.initialVelocities[p];
      if (s.applyInitialVelocityShape)
        c.velocities[p] =
            Vector3::Scale(c.velocities[p], s.initialVelocityShape.Evaluate(f, s.initialVelocityShapeScale));
    }
    if (s.initialLocalVelocity && s.source != kSourceScript) {
      c.initialLocalVelocities[p] =
          s.initialLocalVelocityMethod == kMethodLinear
              ? Vector3::Lerp(s.initialLocalVelocityMin, s.initialLocalVelocityMax, f)
              : RandomVector3(random, s.initialLocalVelocityMin, s.initialLocalVelocityMax);
      c.velocities[p] += c.orientedVectors[p];
      if (s.applyInitialVelocityShape)
        c.velocities[p] =
            Vector3::Scale(c.velocities[p], s.initialVelocityShape.Evaluate(f, s.initialVelocityShapeScale));
    }
    stretch();
  }
  if (s.source == kSourceScript) {
    if (!positioned) c.velocities[p] += s.emitVelocity;
    c.sourcePositions[p] = s.emitPosition;
    // Called again because the block above is skipped for attached or path-following particles,
    // which would otherwise keep the engine velocity of their previous life.
    stretch();
  }

  // The engine never sees a remaining lifetime below the floor, also for a lifetime of 0.
  const float floor = s.minRemainingLifetime;
  if (s.emitLifetime != 0.0f) {
    c.lifetimeCuts[p] = 0.0f;
    ep.remainingLifetime = std::max(s.emitLifetime, floor);
    ep.startLifetime = s.emitLifetime;
  } else if (s.applyLifetimeOffsetOnBirth) {
    // The cut is what is taken off the full lifetime. With a lifetime of 5, a minimum of 2 and a
    // draw of 0.5, the particle lives 2 + 3 * 0.5 = 3.5, so the cut is 1.5.
    c.lifetimeCuts[p] = s.lifetimeMode != kLifetimeFull
                            ? s.lifetime - (s.lifetimeMin + (s.lifetime - s.lifetimeMin) * random.NextFloat())
                            : 0.0f;
    if (!s.applyOnMainThread) ep.remainingLifetime = std::max(s.lifetime, floor);
    ep.startLifetime = s.lifetime - c.lifetimeCuts[p];
  }

  if (emitted) {
    ep.startColor = s.ParticleColor(p, 0.0f, f);
    if (s.scatterSource && s.source != kSourceScript) {
      // An offset shorter than about 0.00001 counts as not drawn yet. A slot that has one keeps it
      // from life to life unless a new draw per birth is asked for.
      if (c.scatterOffsets[p].sqrMagnitude() < 1e-10f || s.applyRandomScatterOnBirth) {
        switch (s.scatterMethod) {
          case kMethodBox: c.scatterOffsets[p] = RandomVector3(random, s.scatterMin, s.scatterMax); break;
          case kMethodLinear: c.scatterOffsets[p] = Vector3::Lerp(s.scatterMin, s.scatterMax, f); break;
          case kMethodSphereLinear:
            c.scatterOffsets[p] = RandomInSphereLinear(random, s.scatterMin.x, s.scatterMax.x, f);
            break;
          default: c.scatterOffsets[p] = RandomInSphere(random, s.scatterMin.x, s.scatterMax.x); break;
        }
      }
    } else {
      c.scatterOffsets[p] = Vector3::zero();
    }
    bool placed = false;
    if (!s.followPath) {
      c.positions[p] = c.sourcePositions[p];
      placed = true;
    } else if (!s.attachToSource) {
      // A path-following particle starts at the path's first point relative to the source. When it
      // is also attached to the source, neither branch runs and no position is written here.
      if (s.pathInSourceSpace && s.source != kSourceScript) {
        c.positions[p] = c.sourcePositions[p] + c.orientedVectors[p];
      } else {
        Vector3 pv = s.pathCurve.Evaluate(0.0f, s.pathScale);
        if (s.pathScaleOverLifetime) pv *= s.pathScaleCurve.Evaluate(0.0f);
        c.positions[p] = c.sourcePositions[p] + pv;
      }
      placed = true;
    }
    if (placed) {
      if (!s.applyOnMainThread) ep.position = c.positions[p];
      // Both histories restart at the source, so the next movement is not measured from where the
      // slot's previous particle ended.
      c.lastPositions[p] = c.lastSourcePositions[p] = c.sourcePositions[p];
    }
    if (s.applyEmitColorOnBirth) ep.startColor = c.colors[p] = c.birthColors[p];
  } else {
    // Moves only the engine particle out of the way; this branch leaves the cached position alone.
    ep.position = ParticleManager::ParkingPosition;
  }

  if (s.applyRandomRotationOnBirth && !s.rotateTowardsMovement)
    c.initialRotations[p] = s.rotationMin + (s.rotationMax - s.rotationMin) * random.NextFloat();
  if (s.rotateTowardsMovement) {
    const Vector3 up = Vector3::up();
    const Vector3 d =
        s.followPath && !s.attachToSource ? s.pathCurve.Evaluate(0.01f, s.pathScale) : c.velocities[p];
    // Angle has no sign, so the cross product supplies it. For a direction of (1, 0, 0) the cross
    // product with up is (0, 0, -1): an axis of (0, 0, -1) gives +90 degrees and (0, 0, 1) gives
    // -90.
    const float sign =
        Vector3::Dot(s.rotationAxis.normalized(), Vector3::Cross(up, d)) >= 0.0f ? 1.0f : -1.0f;
    c.currentRotations[p] = c.initialRotations[p] + Vector3::Angle(up, d) * sign;
  } else {
    c.currentRotations[p] = c.initialRotations[p];
  }
  if (!s.applyOnMainThread) ep.setRotation(c.currentRotations[p]);

  float size = c.sizes[p];
  if (s.sizeOverLifetime) size *= s.sizeOverLifetimeCurve.Evaluate(0.0f);
  if (s.sizeByIndex) size *= s.sizeByIndexCurve.Evaluate(f);
  c.currentSizes[p] = size * s.sizeMultiplier;
  // A hidden particle is drawn at size 0 while currentSizes keeps the real size, so nothing is
  // lost when it becomes visible.
  if (!s.applyOnMainThread) ep.startSize = c.visibility[p] > 0.0f ? c.currentSizes[p] : 0.0f;

  if (s.colorMode == kColorGradientList && !s.gradients.empty()) {
    // One counter serves the whole system, so gradients follow the order of births, not the slot
    // number. It advances before use: with 3 gradients and a counter at 0, births take 1, 2, 0.
    // Slots that do not emit advance it too.
    s.gradientCounter = (s.gradientCounter + 1) % static_cast<int>(s.gradients.size());
    c.gradientIndex[p] = s.gradientCounter;
  }
  if (s.applyManipulatorsOnBirth)
    for (ParticleManipulator& m : s.manipulators)
      ApplyManipulators(s, m, p, s.localSpace, s.calcDeltaTime, c.ages[p], c.positions[p],
                        s.ManipulatorPosition(m));
  // Raised after position, size, rotation and manipulators are settled, so a listener does not
  // meet values from the previous life. The manipulators are notified even when nothing was
  // emitted.
  if (!s.events.empty() && emitted) s.RaiseParticleEvent(kEventBirth, p);
  NotifyManipulatorsOfBirth(s, p);
}

// Hands out slots in a ring, so callers on several threads each get their own turn. Once round, it
// returns slots whose particles may still be alive, and those are replaced.
int ParticleSimulator::ReserveEmitSlot() {
  const int n = particleCount;
  if (n <= 0) return -1;
  std::atomic_ref<int> ring(emitIndex);
  int current = ring.load(std::memory_order_relaxed);
  int slot;
  do {
    // Brings an index left outside the range back into it, also a negative one: with 100 slots,
    // 250 gives slot 50 and -1 gives 99. If another thread moved the ring first, the exchange
    // reloads current and the loop tries again.
    slot = ((current % n) + n) % n;
  } while (!ring.compare_exchange_weak(current, (slot + 1) % n, std::memory_order_relaxed));
  return slot;
}

int ParticleSimulator::EmitCore(Vector3 position, Vector3 velocity, Color32 colour) {
  // Without slots there is nothing to write into: the call changes nothing.
  if (particleCount <= 0 || !cache || cache->count() <= 0 || particles.empty()) return -1;
  // Passing the emitLifetime field makes the death time agree with the remaining lifetime that
  // InitParticleFromSource takes from the same field.
  return WriteEmit(ReserveEmitSlot(), position, velocity, colour, emitLifetime);
}

int ParticleSimulator::WriteEmit(int slot, Vector3 position, Vector3 velocity, Color32 colour,
                                 float lifetimeOverride) {
  // Checked again here because a queued emit can run after the slot count or the arrays have
  // changed since the slot was reserved.
  if (slot < 0 || !cache || slot >= cache->count() || slot >= static_cast<int>(particles.size()) ||
      slot >= particleCount)
    return -1;
  emitPosition = position;
  emitVelocity = velocity;
  emitColor = static_cast<Color>(colour);
  // Must be set before InitParticleFromSource, which returns at once for an inactive system. The
  // emit fields above must also be in place, since a script birth reads its position and velocity
  // from them.
  active = true;
  allDead = false;
  restartPending = false;
  firstStep = false;
  ParticleCache& c = *cache;
  c.flags[slot] |= kSlotInUse;
  InitParticleFromSource(*this, slot, random);
  if (c.count() == particleCount) {
    c.birthColors[slot] = ParticleColor32(emitColor);
    c.birthOffsets[slot] = 0.0f;
    c.ages[slot] = 0.0f;
    // Inside a job the clock of the job's frame, so a queued emit lands at the same time on any thread.
    c.birthTimes[slot] = ParticleManager::Now();
    c.deathTimes[slot] = c.birthTimes[slot] + (lifetimeOverride != 0.0f ? lifetimeOverride : lifetime);
    c.flags[slot] |= kSlotCanEmit | kSlotWasDead;
    c.scriptColors[slot] = colour;
    emit = true;
    emitState = true;
    startTime = systemTime;
    emissionFinished = false;
    lastParticle = -1;
  }
  return slot;
}

int ParticleSimulator::EmitFromCall(Vector3 position, Vector3 velocity, Color32 colour,
                                    float lifetimeOverride, bool script) {
  // The slot number is returned whether the particle is written now or later. With script false
  // the source stays as it is, so birth then follows that source's own emission rules.
  if (CanEditNow(false)) {
    if (script) source = kSourceScript;
    if (particleCount <= 0 || !cache || cache->count() <= 0 || particles.empty()) return -1;
    return WriteEmit(ReserveEmitSlot(), position, velocity, colour, lifetimeOverride);
  }
  // The slot is taken now; the particle is written at the start of the system's next step.
  const int slot = ReserveEmitSlot();
  if (slot < 0) return -1;
  EditOrQueue([slot, position, velocity, colour, lifetimeOverride, script](ParticleSimulator& s) {
    if (script) s.source = kSourceScript;
    s.WriteEmit(slot, position, velocity, colour, lifetimeOverride);
  });
  return slot;
}

// Missing arguments come from the emit fields, which every written emit overwrites, so this
// repeats the last one. They are read at the call, so an emit still waiting in the queue does not
// count yet.
int ParticleSimulator::Emit() { return Emit(emitPosition, emitVelocity, ParticleColor32(emitColor)); }
int ParticleSimulator::Emit(Vector3 position) {
  return Emit(position, emitVelocity, ParticleColor32(emitColor));
}
int ParticleSimulator::Emit(Vector3 position, Vector3 velocity) {
  return Emit(position, velocity, ParticleColor32(emitColor));
}
int ParticleSimulator::Emit(Vector3 position, Vector3 velocity, Color32 colour) {
  return EmitFromCall(position, velocity, colour, 0.0f, true);
}
// A lone number is a lifetime, not a count of particles.
int ParticleSimulator::Emit(float lifetimeOverride) {
  return Emit(emitPosition, emitVelocity, ParticleColor32(emitColor), lifetimeOverride);
}
int ParticleSimulator::Emit(Vector3 position, float lifetimeOverride) {
  return Emit(position, emitVelocity, ParticleColor32(emitColor), lifetimeOverride);
}
int ParticleSimulator::Emit(Vector3 position, Vector3 velocity, float lifetimeOverride) {
  return Emit(position, velocity, ParticleColor32(emitColor), lifetimeOverride);
}
int ParticleSimulator::Emit(Vector3 position, Vector3 velocity, Color32 colour, float lifetimeOverride) {
  return EmitFromCall(position, velocity, colour, lifetimeOverride, true);
}

void ParticleSimulator::EmitKeepSource(Vector3 position, Vector3 velocity, Color32 colour) {
  EmitFromCall(position, velocity, colour, 0.0f, false);
}

void ParticleSimulator::EmitBurstKeepSource(int count, Vector3 position, Vector3 velocityMin,
                                            Vector3 velocityMax, Color32 colour) {
  // The velocities come from the system's generator, which its step uses: the whole burst is one edit.
  EditOrQueue([count, position, velocityMin, velocityMax, colour](ParticleSimulator& s) {
    // A burst larger than the system goes round the ring: 150 particles in 100 slots leave only
    // the last 100. The shape is read at i / count, so 4 particles use 0, 0.25, 0.5 and 0.75. A
    // count of zero or less emits nothing.
    for (int i = 0; i < count; ++i) {
      Vector3 v = RandomVector3(s.random, velocityMin, velocityMax);
      if (s.applyInitialVelocityShape)
        v = Vector3::Scale(v,
                           s.initialVelocityShape.Evaluate(static_cast<float>(i) / static_cast<float>(count),
                                                           s.initialVelocityShapeScale));
      s.EmitCore(position, v, colour);
    }
  });
}

void ParticleSimulator::EmitBurst(int count, Vector3 position, Vector3 velocityMin, Vector3 velocityMax,
                                  Color32 colour) {
  // Has to come before the burst, whose births look at the source to decide where and whether to
  // emit.
  EditOrQueue([](ParticleSimulator& s) { s.source = kSourceScript; });
  EmitBurstKeepSource(count, position, velocityMin, velocityMax, colour);
}

void ParticleSimulator::EmitInVolume(int count, Vector3 positionMin, Vector3 positionMax, Vector3 velocityMin,
                                     Vector3 velocityMax, Color32 colour) {
  EditOrQueue([=](ParticleSimulator& s) {
    s.source = kSourceScript;
    for (int i = 0; i < count; ++i) {
      // Position is drawn before velocity from the same generator; swapping the two would change
      // the particles a given seed produces.
      const Vector3 position = RandomVector3(s.random, positionMin, positionMax);
      Vector3 v = RandomVector3(s.random, velocityMin, velocityMax);
      if (s.applyInitialVelocityShape)
        v = Vector3::Scale(v,
                           s.initialVelocityShape.Evaluate(static_cast<float>(i) / static_cast<float>(count),
                                                           s.initialVelocityShapeScale));
      s.EmitCore(position, v, colour);
    }
  });
}

void ParticleSimulator::KillParticleQuietly(int p) {
  EditOrQueue([p](ParticleSimulator& s) { s.KillParticleQuietlyNow(p); });
}

void ParticleSimulator::KillParticle(int p) {
  EditOrQueue([p](ParticleSimulator& s) { s.KillParticleNow(p); }, true);
}

// Parks the particle without telling the manipulators: none drops it from its tracked list and no
// death event is raised. A bad slot is ignored rather than thrown, as this may run later than the
// call.
void ParticleSimulator::KillParticleQuietlyNow(int p) {
  if (!cache || p < 0 || p >= particleCount || p >= cache->count()) return;
  cache->flags[p] |= kSlotKilled;
  cache->ages[p] = lifetime;
  cache->positions[p] = ParticleManager::ParkingPosition;
  if (p < static_cast<int>(particles.size()))
    particles[static_cast<size_t>(p)].position = cache->positions[p];
  cache->insideManipulator[p] = 0;
}

void ParticleSimulator::KillParticleNow(int p) {
  if (!cache || p < 0 || p >= particleCount || p >= cache->count()) return;
  ParticleCache& c = *cache;
  c.flags[p] |= kSlotKilled;
  c.ages[p] = lifetime;
  c.positions[p] = ParticleManager::ParkingPosition;
  if (p < static_cast<int>(particles.size())) particles[static_cast<size_t>(p)].position = c.positions[p];
  // Removes the particle before raising the event, so a handler finds it no longer tracked.
  // Returns true only when this manipulator was tracking it.
  auto release = [&](ParticleManipulator& m) {
    if (!m.trackParticles || !m.IsTracking(systemIndex, p)) return false;
    m.RemoveTrackedParticle(systemIndex, p);
    if (m.sendDeathEvents) {
      GetParticleData(m.eventData, p);
      m.RaiseDied();
    }
    return true;
  };
  // A zero mark saves searching the manipulators. The first loop has no early exit, so all of the
  // system's own trackers let go; the global ones are searched only when none of these did.
  if (c.insideManipulator[p] != 0) {
    for (ParticleManipulator& m : manipulators)
      if (release(m)) c.insideManipulator[p] = 0;
    if (c.insideManipulator[p] != 0)
      if (ParticleManager* manager = ParticleManager::Instance.get())
        for (ParticleManipulator& m : manager->globalManipulators) release(m);
  }
  c.insideManipulator[p] = 0;
}

bool ParticleSimulator::IsParticleInManipulator(int p, const ParticleManipulator& m) const {
  CheckSlot(*this, p);
  return m.Contains(ReadableParticlePosition(p), ManipulatorPosition(m));
}

void ParticleSimulator::SetParticleFrozen(int p, bool frozen) {
  CheckSlot(*this, p);
  if (frozen) PublishFrozenFlags();
  EditOrQueue([p, frozen](ParticleSimulator& s) {
    // The slot was valid at the call, but the cache may be gone or smaller by the time a queued
    // edit runs.
    if (s.cache && p < s.cache->count()) s.cache->Set(p, kSlotFrozen, frozen);
  });
}

bool ParticleSimulator::IsParticleFrozen(int p) const {
  CheckSlot(*this, p);
  if (CacheReadable()) return cache->Has(p, kSlotFrozen);
  // A job writes the flags: the flag as the last finished step left it (none frozen before any was).
  const std::vector<std::uint8_t>* frozen = publication_.Frozen(ReadablePublications());
  // A freeze queued during the job is therefore not seen here until a later step has published it.
  return frozen && p < static_cast<int>(frozen->size()) && (*frozen)[static_cast<size_t>(p)] != 0;
}

Vector3 ParticleSimulator::TranslateParticle(int p, Vector3 delta) {
  CheckSlot(*this, p);
  // Each queued move is added in turn, but each answer counts only its own: from x = 10, two moves
  // of 1 during a job both return 11, though both will be applied.
  if (CanEditNow(false)) return cache->positions[p] += delta;
  // The move lands at the next step; the answer is the position the caller may read now, moved.
  const Vector3 moved = ReadableParticlePosition(p) + delta;
  EditOrQueue([p, delta](ParticleSimulator& s) {
    if (s.cache && p < s.cache->count()) s.cache->positions[p] += delta;
  });
  return moved;
}

void ParticleSimulator::SetParticlePosition(int p, Vector3 position) {
  CheckSlot(*this, p);
  // Only the cached position is written; the engine particle takes it over at the step.
  EditOrQueue([p, position](ParticleSimulator& s) {
    if (s.cache && p < s.cache->count()) s.cache->positions[p] = position;
  });
}

Vector3 ParticleSimulator::GetParticlePosition(int p) const {
  CheckSlot(*this, p);
  return ReadableParticlePosition(p);
}

Vector3 ParticleSimulator::ReadableParticlePosition(int p) const {
  if (CacheReadable()) return cache->positions[p];
  // A job writes the cache: the last finished step's particle (the step gives the engine particle the slot's
  // position).
  const std::vector<Vector3>* shown = PublishedPositions();
  if (shown && p < static_cast<int>(shown->size())) return (*shown)[static_cast<size_t>(p)];
  // Reached when no finished step has covered this slot, such as before the first one.
  return ParticleManager::ParkingPosition;
}

void ParticleSimulator::SetParticlePositionFromLocal(int p, const Transform& space, Vector3 local) {
  CheckSlot(*this, p);
  // The transform is read here, on the calling thread; the write goes through the edits.
  SetParticlePosition(p, space.TransformPoint(local));
}

void ParticleSimulator::SetParticlePositionToLocal(int p, const Transform& space, Vector3 world) {
  CheckSlot(*this, p);
  SetParticlePosition(p, space.InverseTransformPoint(world));
}

bool ParticleSimulator::SetParticleTarget(int p, ParticleManipulator& manipulator) {
  CheckSlot(*this, p);
  if (CanEditNow(true)) {
    // A failed refresh leaves the slot's earlier target in place.
    if (!manipulator.transformSnapshot.Refresh()) return false;
    cache->assignedTransformIds[p] = manipulator.transformSnapshot.InstanceId();
    return true;
  }
  // A job may be reading the manipulator: its snapshot is left alone and the id comes from its transform.
  const Transform* t = manipulator.transformSnapshot.transform.get();
  if (!t) return false;
  const int id = t->GetInstanceID();
  // Only the id is captured, so the edit does not depend on the manipulator still existing when it
  // runs. The true returned below means accepted, not yet written.
  EditOrQueue([p, id](ParticleSimulator& s) {
    if (s.cache && p < s.cache->count()) s.cache->assignedTransformIds[p] = id;
  });
  return true;
}

void ParticleSimulator::ClearParticleTarget(int p) {
  CheckSlot(*this, p);
  EditOrQueue([p](ParticleSimulator& s) {
    if (s.cache && p < s.cache->count()) s.cache->assignedTransformIds[p] = 0;
  });
}

}  // namespace trackway
