// The main thread's part of a frame: the preparation before the calculation, the slot count and the push of
// the finished particles to the engine.
#include <algorithm>

#include "particles/bezier_spline.h"
#include "particles/particle_manager.h"
#include "particles/particle_simulator.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/render/camera.h"
#include "platform/render/geometry_utility.h"

namespace trackway {

bool ParticleSimulator::PrepareFrame(ParticleSimulator& s) {
  if (!s.enabled()) return false;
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
        if (!r || !r->isVisible()) {
          s.inView = false;
          return false;
        }
      }
    }
  }
  if (comingIntoView) {
    s.inView = true;
    if (s.prewarm) {
      s.Restart();
      return false;
    }
    RestartEmissionClock(s);
  }
  if (!s.inView) return false;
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
  if ((!manager || manager->calculateJobIdle) && s.calculated) {
    s.sourceRotation = Quaternion::identity();
    s.overflowOffsetRotated = Vector3::zero();
  }
  ParticleSystem* es = s.engineSystem.get();
  s.localSpace = es && es->simulationSpace() == ParticleSystemSimulationSpace::Local;
  s.hasOverflowOffset = s.overflowOffset.sqrMagnitude() >= 1e-10f;
  s.skinnedReady = false;
  s.stretchRender = s.engineRenderer && s.engineRenderer->renderMode() == ParticleSystemRenderMode::Stretch;
  s.rotation = own->rotation();
  s.negatedRotation = Quaternion(-s.rotation.x, -s.rotation.y, -s.rotation.z, -s.rotation.w);
  if (!s.attachToSource && !s.followPath && s.turbulenceType == kTurbulenceSimplex && !s.simplexNoise)
    s.simplexNoise = std::make_unique<SimplexNoise>();

  if (s.emit) {
    switch (s.source) {
      case kSourceState:
        if (s.states.empty()) return false;
        s.activeState = std::clamp(s.activeState, 0, static_cast<int>(s.states.size()) - 1);
        break;
      case kSourceTransform: {
        if (s.transformSnapshots.empty())
          s.transformSnapshots.emplace_back(s.sourceTransform ? s.sourceTransform.get() : own);
        if (s.calculated) {
          for (size_t i = 0; i < s.transformSnapshots.size(); ++i) {
            TransformSnapshot& snap = s.transformSnapshots[i];
            if (!snap.Refresh()) return false;
            if (s.localSpace) {
              s.transformSnapshotIndex = -1;
              snap.UpdateLocalPoint(*own);
              snap.UseLocalPoint();
              if (snap.IsTransform(own)) {
                snap.ResetRotation();
                s.transformSnapshotIndex = static_cast<int>(i);
              }
            }
          }
          if (s.sourceTransform) s.sourceRotation = s.sourceTransform->rotation();
          if (s.localSpace && s.sourceTransform.get() == own) {
            s.sourceIsOwnTransform = true;
            s.sourceRotation = Quaternion::identity();
          }
        }
        if (!s.sourceTransform) return false;
        break;
      }
      case kSourceMesh:
      case kSourceSkinnedMesh:
        if (!s.meshSource.HasObject()) return false;
        break;
      case kSourcePaint:
        if (!s.paintSource || s.paintSource->pointCount() == 0) return false;
        break;
      case kSourceProjection:
        if (!s.projectionSource || !s.projectionSource->projectorTransform) return false;
        break;
      case kSourceSpline:
        if (s.splines.empty()) return false;
        for (const auto& spline : s.splines)
          if (!spline || !spline->enabled() || !spline->IsMatrixReady() || spline->ControlPointCount() < 4)
            return false;
        if (s.calculated) {
          s.sourceRotation = own->rotation();
          if (s.localSpace) {
            s.sourceIsOwnTransform = true;
            s.sourceRotation = Quaternion::identity();
          }
        }
        break;
      default: break;
    }
  }
  s.stateHasPositions = s.source == kSourceState && !s.states.empty() &&
                        s.states[static_cast<size_t>(s.activeState)].particleCount() > 0;
  s.hasLocalTracking = s.hasGlobalTracking = s.globalManipulatorHit = false;
  s.trackingCount = 0;
  s.layer = s.gameObject()->layer();
  for (auto& m : s.manipulators) {
    m.Update();
    m.transformSnapshot.UpdateLocalPoint(*own);
    if (m.trackParticles) {
      s.hasLocalTracking = true;
      ++s.trackingCount;
    }
  }
  s.severalTracking = s.trackingCount > 1;
  s.hasEvents = !s.events.empty();
  s.timeEventDue = false;
  return true;
}

void ParticleSimulator::SetParticleCount(ParticleSimulator& s, int count) {
  if (s.cacheRebuildPending || s.paused) return;
  count = std::max(count, 0);
  s.particleCount = s.appliedParticleCount = count;
  s.particles.assign(static_cast<size_t>(count), Particle{});
  if (ParticleSystem* es = s.engineSystem.get()) {
    es->Clear(false);
    es->Emit(count);
    es->GetParticles(s.particles);
  }
  s.busy = false;
  s.active = true;
  s.allDead = false;
  s.cacheRebuildPending = true;
  Ref<ParticleSimulator> ref(&s);
  ParticleManager::QueueJob(
      [ref, count] {
        ParticleSimulator* sys = ref.get();
        if (!sys || !sys->cacheRebuildPending) return;
        struct Release {
          ParticleSimulator& s;
          ~Release() { s.cacheRebuildPending = false; }
        } release{*sys};
        // One block for every array of the new count; a job still holding the old cache keeps it alive.
        auto fresh = std::make_shared<ParticleCache>(count);
        sys->cache = fresh;
        const int n = std::min(count, static_cast<int>(sys->particles.size()));
        for (int i = 0; i < fresh->count(); ++i) {
          if (i < n) sys->particles[static_cast<size_t>(i)].startSize = 0.0f;
          fresh->flags[i] = kSlotEmitted | kSlotInUse | kSlotDead | kSlotWasDead;
          fresh->visibility[i] = 1.0f;
          if (sys->colorMode == kColorGradientList && !sys->gradients.empty()) {
            sys->gradientCounter = (sys->gradientCounter + 1) % static_cast<int>(sys->gradients.size());
            fresh->gradientIndex[i] = sys->gradientCounter;
          }
        }
        SetSizes(*sys, sys->sizeMin, sys->sizeMax);
        SetInitialRotations(*sys, sys->rotationMin, sys->rotationMax);
        SetRotationSpeeds(*sys, sys->rotationSpeedMin, sys->rotationSpeedMax);
        SetInitialVelocities(*sys, sys->initialVelocityMin, sys->initialVelocityMax);
        SetInitialLocalVelocities(*sys, sys->initialLocalVelocityMin, sys->initialLocalVelocityMax);
        QueueSlotRevival(*sys, sys->emit, false);
        if (sys->scatterSource) sys->FillScatterOffsets();
        sys->calculated = true;
      },
      [ref] {
        if (ParticleSimulator* sys = ref.get()) {
          sys->cacheRebuildPending = false;
          sys->calculated = true;
          sys->NoteJobFailure("cache rebuild");
        }
      });
}

void ParticleSimulator::PushArray() {
  if (ParticleSystem* es = engineSystem.get())
    es->SetParticles(particles, static_cast<int>(particles.size()));
}

void ParticleSimulator::ApplyToEngine(ParticleSimulator& s) {
  if (!s.prepared || !s.inView) return;
  const int n = s.particleCount;
  if (s.applyOnMainThread && s.cache && s.cache->count() == n && static_cast<int>(s.particles.size()) == n) {
    ParticleCache& c = *s.cache;
    const bool keepFixed = s.attachToSource && !s.sourceIsOwnTransform;
    const float floor = std::max(s.minRemainingLifetime, 0.00001f);
    for (int i = 0; i < n; ++i) {
      if (!c.Has(i, kSlotCalculatedThisStep)) continue;
      Particle& ep = s.particles[static_cast<size_t>(i)];
      if (keepFixed || (c.ages[i] == 0.0f && c.Has(i, kSlotInUse) && !s.followPath)) {
        ep.remainingLifetime = std::max(s.lifetime, floor);
        c.lastSourcePositions[i] = c.sourcePositions[i];
        s.UpdateSourcePosition(i);
        c.positions[i] = c.sourcePositions[i];
      }
      ep.position = c.positions[i];
      if (c.ages[i] != 0.0f) ep.remainingLifetime = std::max(c.deathTimes[i] - s.systemTime, floor);
      ep.startSize = (c.visibility[i] <= 0.0f || ep.position.y == ParticleManager::ParkingPosition.y)
                         ? 0.0f
                         : c.currentSizes[i];
      ep.setRotation(c.currentRotations[i]);
    }
  }
  ParticleSystem* es = s.engineSystem.get();
  if (!s.busy && !s.particles.empty() && s.inView && s.active && !s.paused) s.PushArray();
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
  const int n = s.cache ? std::min(s.cache->count(), static_cast<int>(s.particles.size())) : 0;
  for (int i = 0; i < n; ++i) {
    s.cache->lastSourcePositions[i] = s.cache->sourcePositions[i] = s.cache->positions[i] = point;
    s.particles[static_cast<size_t>(i)].startSize = 0.0f;
  }
  for (size_t i = static_cast<size_t>(n); i < s.particles.size(); ++i) s.particles[i].startSize = 0.0f;
  if (push) s.PushArray();
}

void ParticleSimulator::Clear(ParticleSimulator& s) {
  s.busy = false;
  s.particles.clear();
  s.cache.reset();
  if (ParticleSystem* es = s.engineSystem.get()) {
    es->SetParticles(nullptr, 0);
    es->Clear();
  }
}

}  // namespace trackway
