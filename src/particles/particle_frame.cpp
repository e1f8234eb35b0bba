// The main thread's part of a frame: the preparation before the calculation, the slot count and the push of
// the finished particles to the engine.
#include <algorithm>
#include <utility>

#include "particles/bezier_spline.h"
#include "particles/particle_manager.h"
#include "particles/particle_simulator.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/render/camera.h"
#include "platform/render/geometry_utility.h"

namespace trackway {

// Collects what the step will read, in an order that matters. Visibility and restarts come first
// because they can end the call, then the fixed transform values, then the source and the
// manipulators, which read the transform just written. After a false return, the fields further
// down still hold the values of an earlier frame.
bool ParticleSimulator::PrepareFrame(ParticleSimulator& s) {
  if (!s.enabled()) return false;
  // No job of the system is in flight: a publication past this count comes from this frame's step.
  s.publication_.NotePrepare();
  // Without camera culling, a system out of view comes back at once. With culling only a passed
  // frustum test brings it back, and without a camera or planes inView stays as it is.
  bool comingIntoView = !s.inView;
  if (s.cullByCamera) {
    comingIntoView = false;
    if (Camera::main() && ParticleManager::FrustumPlanes) {
      Transform* centre = s.cullTransform ? s.cullTransform.get() : s.transform();
      const Bounds box(centre->position() + s.cullOffset, s.cullSize);
      if (GeometryUtility::TestPlanesAABB(*ParticleManager::FrustumPlanes, box)) {
        comingIntoView = !s.inView;
      } else if (s.inView) {
        Renderer* r = s.rendererRef.get();
        // Missing the frustum is not enough to hide the system: its renderer must also be absent
        // or not visible.
        if (!r || !r->isVisible()) {
          s.inView = false;
          return false;
        }
      }
    }
  }
  if (comingIntoView) {
    s.inView = true;
    // A prewarmed system restarts as a whole and skips the rest of this preparation; any other
    // goes on below with a restarted emission clock.
    if (s.prewarm) {
      s.Restart();
      return false;
    }
    RestartEmissionClock(s);
  }
  if (!s.inView) return false;
  // A requested restart waits here until the system is active. The flag is cleared after Restart,
  // so a value set inside that call would not last.
  if (s.restartPending && s.active) {
    s.Restart();
    s.restartPending = false;
    return false;
  }
  Transform* own = s.transform();
  if (s.applyPosition) {
    if (s.applyPositionLocal)
      own->setLocalPosition(s.fixedPosition);
    else
      own->setPosition(s.fixedPosition);
  }
  if (s.applyRotation) {
    if (s.applyRotationLocal)
      own->setLocalRotation(Quaternion::Euler(s.fixedRotation));
    else
      own->setRotation(Quaternion::Euler(s.fixedRotation));
  }
  if (s.applyScale) own->setLocalScale(s.fixedScale);
  s.active = !s.allDead;
  if (s.allDead && s.sleepWhenDead) s.sleeping = true;
  s.scaledTimeScale = s.timeScale * Time::timeScale();
  s.sourceIsOwnTransform = false;
  ParticleManager* manager = ParticleManager::Instance.get();
  // What the step reads of the manager is taken now, so a step that runs late sees this frame.
  s.clockTime = ParticleManager::GlobalTime;
  if (manager) {
    s.stepFrame = manager->frameCounter;
    s.stepSimulationEnabled_ = manager->simulationEnabled;
    s.stepTurbulenceMode_ = manager->turbulenceThreadMode;
    s.stepSkinnedMode_ = manager->skinnedThreadMode;
  }
  // These defaults must be set before PrepareSource, which replaces the rotation for sources that
  // have one. While a calculation is outstanding the old values stay.
  if ((!manager || manager->calculateJobIdle) && s.calculated) {
    s.sourceRotation = Quaternion::identity();
    s.overflowOffsetRotated = Vector3::zero();
  }
  ParticleSystem* es = s.engineSystem.get();
  s.localSpace = es && es->simulationSpace() == ParticleSystemSimulationSpace::Local;
  // The length is squared, so the limit of 1e-10 stands for an offset 1e-5 long; a shorter one
  // counts as none.
  s.hasOverflowOffset = s.overflowOffset.sqrMagnitude() >= 1e-10f;
  s.skinnedReady = false;
  s.stretchRender = s.engineRenderer && s.engineRenderer->renderMode() == ParticleSystemRenderMode::Stretch;
  s.rotation = own->rotation();
  // Negating all four components gives the same orientation as rotation, not its inverse, which
  // would keep w.
  s.negatedRotation = Quaternion(-s.rotation.x, -s.rotation.y, -s.rotation.z, -s.rotation.w);
  if (!s.attachToSource && !s.followPath && s.turbulenceType == kTurbulenceSimplex && !s.simplexNoise)
    s.simplexNoise = std::make_unique<SimplexNoise>();

  // With emission off the source is not prepared, so a missing source stops only a system that
  // emits.
  if (s.emit && !s.PrepareSource()) return false;
  if (s.collisions) ResolveCollisions(s);
  s.stateHasPositions = false;
  if (s.source == kSourceState && !s.states.empty()) {
    // PrepareSource stores a clamped activeState but is skipped while emit is off, so the index is
    // clamped here too: 5 with three states reads state 2.
    const ParticleState& st =
        s.states[static_cast<size_t>(std::clamp(s.activeState, 0, static_cast<int>(s.states.size()) - 1))];
    s.stateHasPositions = st.positionCount > 0 && !st.statePositions.empty();
  }
  s.hasLocalTracking = s.hasGlobalTracking = s.globalManipulatorHit = false;
  s.trackingCount = 0;
  s.layer = s.gameObject()->layer();
  for (auto& m : s.manipulators) {
    m.Update();
    // The local points are relative to own, so its fixed position, rotation and scale must already
    // be applied.
    m.transformSnapshot.UpdateLocalPoint(*own);
    m.UpdateTargetLocalPoints(*own);
    if (m.trackParticles) {
      s.hasLocalTracking = true;
      ++s.trackingCount;
    }
  }
  if (ParticleManager::HasActiveGlobalManipulator()) {
    for (auto& m : manager->globalManipulators) {
      // The mask keeps the shift within 0 to 31: layer 8 tests bit 256, and layer 40 would test
      // the same bit.
      if (!(m.layerMask & (1 << (s.layer & 31)))) continue;
      s.globalManipulatorHit = true;
      m.transformSnapshot.UpdateLocalPoint(*own);
      // A tracking global manipulator's lists, and the hand-out of its properties' targets, are shared by
      // every system it reaches: those systems run one after the other in the shared job.
      if (m.HasSharedState() && manager->threadMode != kThreadInline) s.threadMode = kThreadGroups;
      if (m.trackParticles) {
        s.hasGlobalTracking = true;
        ++s.trackingCount;
      }
    }
  }
  // Local and global trackers count together, so one of each already makes this true.
  s.severalTracking = s.trackingCount > 1;
  // This comes after the last early return because it advances the timers of time entries: a frame
  // that ends sooner leaves them where they were.
  s.RefreshEvents();
  return true;
}

// Brings the chosen source up to date and returns false when it cannot be used this frame, which
// ends PrepareFrame as well. The branches that test calculated leave their rotation and snapshots
// alone while a calculation is outstanding. A source kind without a case needs no preparation and
// returns true.
bool ParticleSimulator::PrepareSource() {
  Transform* own = transform();
  switch (source) {
    case kSourceState: {
      if (states.empty()) return false;
      activeState = std::clamp(activeState, 0, static_cast<int>(states.size()) - 1);
      ParticleState& st = states[static_cast<size_t>(activeState)];
      if (Transform* t = st.stateTransform.get()) {
        if (calculated) {
          if (!st.initialized) st.Initialize();
          sourceRotation = t->rotation();
          st.UpdateMatrix(localSpace);
        }
        // Only the system's own transform or a direct child qualifies; a transform deeper in the
        // hierarchy keeps its world rotation.
        if (localSpace && calculated && (t == own || t->parent() == own)) {
          sourceIsOwnTransform = true;
          sourceRotation = Quaternion::identity();
        }
      }
      break;
    }
    case kSourceTransform: {
      if (transformSnapshots.empty())
        transformSnapshots.emplace_back(sourceTransform ? sourceTransform.get() : own);
      if (calculated) {
        for (size_t i = 0; i < transformSnapshots.size(); ++i) {
          TransformSnapshot& snap = transformSnapshots[i];
          // One snapshot that cannot be refreshed stops the whole source, though those before it
          // are already updated.
          if (!snap.Refresh()) return false;
          if (localSpace) {
            transformSnapshotIndex = -1;
            snap.UpdateLocalPoint(*own);
            snap.UseLocalPoint();
            if (snap.IsTransform(own)) {
              snap.ResetRotation();
              transformSnapshotIndex = static_cast<int>(i);
            }
          }
        }
        if (sourceTransform) sourceRotation = sourceTransform->rotation();
        // In local simulation the particles already turn with the system's transform, so using its
        // rotation here would apply it twice.
        if (localSpace && sourceTransform.get() == own) {
          sourceIsOwnTransform = true;
          sourceRotation = Quaternion::identity();
        }
      }
      if (!sourceTransform) return false;
      break;
    }
    case kSourceMesh: {
      GameObject* go = meshSource.sourceGameObject.get();
      if (!go) return false;
      // A new object, or one not yet set up, gives a new source (an object without a mesh is logged once).
      if (go->GetInstanceID() != meshSource.sourceInstanceId) meshSource = CreateMeshSource(go->transform());
      if (!meshSource.sourceMesh) return false;
      if (calculated) {
        if (const Transform* t = meshSource.sourceTransformRef.get()) sourceRotation = t->rotation();
        if (localSpace) {
          sourceIsOwnTransform = true;
          sourceRotation = Quaternion::identity();
        }
      }
      meshSource.UpdateMatrix(localSpace);
      meshSource.updateNormals = updateMeshNormals;
      if (refreshMeshEachFrame) meshSource.RefreshMesh();
      break;
    }
    case kSourceSkinnedMesh: {
      SkinnedMeshSource& sk = skinnedMeshSource;
      // Vertices a job finished become the source points (no job of this system runs now).
      sk.PublishVertices();
      if (GameObject* go = sk.sourceGameObject.get(); go && go->GetInstanceID() != sk.sourceInstanceId)
        sk = CreateSkinnedMeshSource(go->transform(), sk.vertexStep);
      // Tested after the source may have been replaced above, so the flag describes the new one.
      skinnedReady = sk.sourceGameObject && sk.sourceRenderer;
      if (!skinnedReady) return false;
      if (calculated) {
        const Transform* t = sk.sourceRenderer->transform();
        sourceRotation = t->rotation();
        overflowOffsetRotated = t->TransformDirection(overflowOffset);
      }
      sk.updateNormals = updateMeshNormals;
      // With an interval of 3, the mesh and bones are updated on frames 3, 6 and 9, and the frames
      // between keep the earlier pose but still count as prepared. The lower bound of 1 avoids a
      // modulo by zero.
      if (Time::frameCount() % std::max(1, ParticleManager::SkinnedFrameInterval) != 0) break;
      if (refreshMeshEachFrame) sk.RefreshMesh();
      sk.UpdateBones();
      if (skinnedOnMainThread) sk.UpdateVertices();
      break;
    }
    case kSourcePaint: {
      if (!paintSource) return false;
      PaintSource& paint = *paintSource;
      if (!paint.paintInitialized) {
        paint.Initialize();
        // The frame that initializes the paint source ends here, so its points are used from the
        // next frame at the earliest.
        return false;
      }
      if (calculated) sourceRotation = own->rotation();
      if (paint.paintPoints.empty()) return false;
      // Only points that a particle can use are updated: 100 particles on 250 points update points
      // 0 to 99.
      const int n = std::min(static_cast<int>(particles.size()), static_cast<int>(paint.paintPoints.size()));
      for (int i = 0; i < n; ++i) paint.UpdatePoint(i);
      paint.Publish();
      break;
    }
    case kSourceProjection: {
      if (!projectionSource) return false;
      ProjectionSource& proj = *projectionSource;
      if (!proj.projectorTransform || !proj.projectionTexture) return false;
      // Set up once, and again while its texture has given no grid yet (a texture set after creation).
      if (!proj.projectionInitialized || proj.projectionPointCount == 0) proj.Initialize();
      sourceRotation = proj.projectorTransform->rotation();
      if (localSpace) {
        // localSpace is true only if PrepareFrame found an engine system, so the pointer needs no
        // test. The engine's setting and the flag change together, or the next PrepareFrame would
        // read local space again.
        engineSystem->setSimulationSpace(ParticleSystemSimulationSpace::World);
        localSpace = false;
      }
      // Without liveUpdate the points are projected once and reused until hasProjected is cleared.
      if (!proj.hasProjected || proj.liveUpdate) {
        proj.UpdateTransform();
        proj.ProjectAll();
        overflowOffsetRotated = proj.projectorTransform->TransformDirection(overflowOffset);
        proj.hasProjected = true;
        proj.Publish();
      }
      break;
    }
    case kSourceSpline:
      if (splines.empty()) return false;
      // Every spline must be usable, with at least the four control points of one cubic segment; a
      // single one that is not stops the source.
      for (const auto& spline : splines)
        if (!spline || !spline->enabled() || !spline->IsMatrixReady() || spline->ControlPointCount() < 4)
          return false;
      if (calculated) {
        sourceRotation = own->rotation();
        if (localSpace) {
          sourceIsOwnTransform = true;
          sourceRotation = Quaternion::identity();
        }
        splineSnapshots.resize(splines.size());
        // Snapshot k belongs to spline k, which is why the vector is resized to match first.
        for (size_t k = 0; k < splines.size(); ++k) splines[k]->Snapshot(splineSnapshots[k]);
      }
      break;
    default: break;
  }
  return true;
}

// Changes the slot count in two stages: the particle array and the engine system are refilled
// here, then a queued job builds a cache of the same size. cacheRebuildPending covers the time
// between. While it is set, or the system is paused, a call that was not deferred changes nothing.
void ParticleSimulator::SetParticleCount(ParticleSimulator& s, int count) {
  if (s.EditsWait()) {
    // A job works on the arrays: the change lands once it has ended (the main thread does not wait).
    s.deferredEdits_.SetCount(count);
    return;
  }
  if (s.cacheRebuildPending || s.paused) return;
  count = std::max(count, 0);
  s.NoteWorkingArrayEdit();
  s.particleCount = s.appliedParticleCount = count;
  s.particles.assign(static_cast<size_t>(count), Particle{});
  if (ParticleSystem* es = s.engineSystem.get()) {
    es->Clear(false);
    // The engine creates the particles and GetParticles reads them back, so the slots start with
    // the engine's values; without an engine system they stay default-constructed.
    es->Emit(count);
    es->GetParticles(s.particles);
  }
  s.busy = false;
  s.active = true;
  s.allDead = false;
  s.cacheRebuildPending = true;
  s.QueueOwnJob(
      [count](ParticleSimulator& sys) {
        // The destructor also runs on the early return and when the rebuild throws. Otherwise
        // cacheRebuildPending would stay set and block later count changes.
        struct Release {
          ParticleSimulator& s;
          ~Release() {
            s.cacheRebuildPending = false;
            s.calculated = true;
          }
        } release{sys};
        if (!sys.cacheRebuildPending) return;
        // One block for every array of the new count; a job still holding the old cache keeps it alive.
        auto fresh = std::make_shared<ParticleCache>(count);
        sys.cache = fresh;
        const int n = std::min(count, static_cast<int>(sys.particles.size()));
        for (int i = 0; i < fresh->count(); ++i) {
          // A size of zero keeps the slot invisible, in line with the dead flags it gets next.
          if (i < n) sys.particles[static_cast<size_t>(i)].startSize = 0.0f;
          fresh->flags[i] = kSlotEmitted | kSlotInUse | kSlotDead | kSlotWasDead;
          fresh->visibility[i] = 1.0f;
          if (sys.colorMode == kColorGradientList && !sys.gradients.empty()) {
            // The counter moves before it is used and carries on across rebuilds: with three
            // gradients and a counter at 0, the slots get 1, 2, 0, 1.
            sys.gradientCounter = (sys.gradientCounter + 1) % static_cast<int>(sys.gradients.size());
            fresh->gradientIndex[i] = sys.gradientCounter;
          }
        }
        // These calls receive only the system, so the fresh cache has to be installed in it first.
        SetSizes(sys, sys.sizeMin, sys.sizeMax);
        SetInitialRotations(sys, sys.rotationMin, sys.rotationMax);
        SetRotationSpeeds(sys, sys.rotationSpeedMin, sys.rotationSpeedMax);
        SetInitialVelocities(sys, sys.initialVelocityMin, sys.initialVelocityMax);
        SetInitialLocalVelocities(sys, sys.initialLocalVelocityMin, sys.initialLocalVelocityMax);
        QueueSlotRevival(sys, sys.emit, false);
        if (sys.scatterSource) sys.FillScatterOffsets();
      },
      "cache rebuild");
}

void ParticleSimulator::PushArray() {
  if (ParticleSystem* es = engineSystem.get())
    es->SetParticles(particles, static_cast<int>(particles.size()));
}

// Writes the step's results into the particle array when applyOnMainThread is set, pushes the
// array, then settles whether the engine system plays. The copy needs particleCount, the cache and
// the array to agree in size, because one index runs through all three.
void ParticleSimulator::ApplyToEngine(ParticleSimulator& s) {
  if (!s.prepared || !s.inView) return;
  const int n = s.particleCount;
  if (s.applyOnMainThread && s.cache && s.cache->count() == n && static_cast<int>(s.particles.size()) == n) {
    ParticleCache& c = *s.cache;
    const bool keepFixed = s.attachToSource && !s.sourceIsOwnTransform;
    const float floor = std::max(s.minRemainingLifetime, 0.00001f);
    s.NoteWorkingArrayEdit();
    for (int i = 0; i < n; ++i) {
      // Slots the step did not calculate keep what the array already holds.
      if (!c.Has(i, kSlotCalculatedThisStep)) continue;
      Particle& ep = s.particles[static_cast<size_t>(i)];
      // Particles attached to a source other than the system's own transform, and those at age 0,
      // are placed on the source as it is now, not where the step saw it.
      if (keepFixed || (c.ages[i] == 0.0f && c.Has(i, kSlotInUse) && !s.followPath)) {
        ep.remainingLifetime = std::max(s.lifetime, floor);
        // The old source position has to be saved before UpdateSourcePosition replaces it.
        c.lastSourcePositions[i] = c.sourcePositions[i];
        s.UpdateSourcePosition(i);
        c.positions[i] = c.sourcePositions[i];
      }
      ep.position = c.positions[i];
      // A particle past its death time still gets a positive lifetime: a death at 5.0 with the
      // clock at 5.2 gives -0.2, which is raised to floor.
      if (c.ages[i] != 0.0f) ep.remainingLifetime = std::max(c.deathTimes[i] - s.systemTime, floor);
      // Parking is recognised by height alone, so a particle exactly at that y is given size 0
      // whatever its x and z.
      ep.startSize = (c.visibility[i] <= 0.0f || ep.position.y == ParticleManager::ParkingPosition.y)
                         ? 0.0f
                         : c.currentSizes[i];
      ep.setRotation(c.currentRotations[i]);
    }
  }
  ParticleSystem* es = s.engineSystem.get();
  // A clear inside the step left the system inactive: its cleared particles still reach the engine.
  const bool cleared = std::exchange(s.pushAfterClear_, false);
  // cleared replaces active for this call only, as the exchange has already reset its flag.
  if (!s.busy && !s.particles.empty() && s.inView && (s.active || cleared) && !s.paused) s.PushFinishedStep();
  // An emptied system is stopped once: active becomes false, which skips this block in later calls
  // and keeps the Play below from starting the engine again.
  if (s.particles.empty() && s.active) {
    if (es) {
      es->Clear();
      es->Stop();
    }
    s.active = false;
    s.calculated = true;
  }
  if (es && s.active && s.inView && (es->isPaused() || es->isStopped())) es->Play();
}

void ParticleSimulator::ResetParticles(ParticleSimulator& s, bool push, Vector3 point) {
  // The values are captured by copy because the edit may run after this call has returned.
  s.EditOrQueue([push, point](ParticleSimulator& sys) {
    const int n = sys.cache ? std::min(sys.cache->count(), static_cast<int>(sys.particles.size())) : 0;
    for (int i = 0; i < n; ++i) {
      // The current and last source positions become equal, so the jump to point does not count as
      // movement of the source.
      sys.cache->lastSourcePositions[i] = sys.cache->sourcePositions[i] = sys.cache->positions[i] = point;
      sys.particles[static_cast<size_t>(i)].startSize = 0.0f;
    }
    // Slots beyond the cache have no stored positions to move: with ten particles and a cache of
    // six, slots 6 to 9 only get size 0. Without a cache this covers all of them.
    for (size_t i = static_cast<size_t>(n); i < sys.particles.size(); ++i) sys.particles[i].startSize = 0.0f;
    if (push) sys.PushOutsideStep();
  });
}

// Drops the particles and the cache but leaves particleCount as it was, so code that indexes by it
// must also check the cache. If the system is still active and in view, ApplyToEngine later finds
// the empty array and stops the engine system.
void ParticleSimulator::Clear(ParticleSimulator& s) {
  if (s.EditsWait()) {
    // A job works on the arrays: they go once it has ended (the main thread does not wait).
    s.deferredEdits_.Clear();
    return;
  }
  s.busy = false;
  s.NoteWorkingArrayEdit();
  s.particles.clear();
  s.cache.reset();
  if (ParticleSystem* es = s.engineSystem.get()) {
    es->SetParticles(nullptr, 0);
    es->Clear();
  }
}

}  // namespace trackway
