// One calculation step of a system, and the per-particle motion, size, rotation and colour it applies.
#include <algorithm>
#include <cmath>

#include "particles/bezier_spline.h"
#include "particles/particle_color.h"
#include "particles/particle_manager.h"
#include "particles/particle_simulator.h"
#include "particles/particle_steady_step.h"
#include "platform/math/matrix4x4.h"

namespace trackway {

namespace {

// A slot counts as parked when its engine position has exactly this height; the end of a slot's
// turn compares against it and keeps such a particle at size 0.
constexpr float kParkingY = particle_config::kParkingPosition.y;

// Turns v by the matrix or by the quaternion. MultiplyPoint3x4 would also add a translation, so
// the matrix passed in has to have none; the step builds it with a zero position and unit scale.
Vector3 Rotate(const Matrix4x4& m, const Quaternion& q, bool useMatrix, Vector3 v) {
  return useMatrix ? m.MultiplyPoint3x4(v) : q * v;
}

// Whether the system's set-up is the one the steady slots' loop knows: emitting from one transform without
// laps or oriented vectors, moving freely (no path, attachment, reflection, velocity curve, attraction,
// stretching or rotation towards the movement), coloured by a gradient over the lifetime, its arrays the
// step's own (no main-thread finishing pass).
bool SteadyStepApplies(const ParticleSimulator& s, bool gradientInKeyForm) {
  // The source conditions repeat those of the inline source branch in the general turn, so the two
  // have to change together. Stretching rules the loop out only while scaledTimeScale is above 0,
  // because MoveParticle skips stretching otherwise.
  return s.emit && !s.applyOnMainThread && !s.attachToSource && !s.followPath &&
         s.source == kSourceTransform && s.transformSnapshots.size() == 1 && !s.transformsInBlocks &&
         !s.hasOverflowOffset && !s.initialLocalVelocity && !(s.localSpace && s.followSourceMovement) &&
         s.colorMode == kColorGradient && s.gradientTime == kGradientAtLifetime && gradientInKeyForm &&
         !s.reflectForce && !s.velocityOverLifetime && !s.attractToSource &&
         !(s.stretchRender && s.scaledTimeScale > 0.0f) && !s.rotateTowardsMovement && !s.timeEventDue;
}

// The settings of the steady slots' loop, as the general turn reads them for a slot of the transform source.
ParticleSteadyStep::Settings SteadyStepSettings(const ParticleSimulator& s,
                                                const ParticleTurbulence::Pass& turbulence) {
  ParticleSteadyStep::Settings st;
  st.systemTime = s.systemTime;
  st.dt = s.calcDeltaTime;
  st.count = s.particleCount;
  // The slot's transform is the first (the only one): gravity turns with it in local space unless it is the
  // system's own.
  st.gravity = s.gravity;
  constexpr int kTransform = 0;
  // The same test MoveParticle makes with activeTransform, which is 0 for this source. With
  // transformSnapshotIndex 0 the gravity stays as it is; with another index it is turned by the
  // first snapshot's rotation.
  if (s.localSpace && kTransform != s.transformSnapshotIndex)
    st.gravity = s.transformSnapshots[kTransform].rotation * s.gravity;
  st.maxSpeed = s.maxSpeed;
  st.damping = s.damping;
  st.velocityScale = s.velocityScale;
  st.lock = s.axisLock;
  st.sourcePosition = s.transformSnapshots[kTransform].position;
  st.scatter = s.scatterSource;
  st.scatterScale = s.scatterScale;
  st.gradient = &s.colorGradient;
  st.sizeOverLifetime = s.sizeOverLifetime ? &s.sizeOverLifetimeCurve : nullptr;
  st.sizeByIndex = s.sizeByIndex ? &s.sizeByIndexCurve : nullptr;
  st.sizeMultiplier = s.sizeMultiplier;
  st.minRemainingLifetime = s.minRemainingLifetime;
  st.cutDies = s.lifetimeMode == kLifetimeCutDies;
  st.turbulence = turbulence.type != kTurbulenceNone;
  st.turbulencePass = turbulence;
  st.parking = ParticleManager::ParkingPosition;
  // Comes after the gradient and curve pointers are set, since the tables are filled from them.
  ParticleSteadyStep::Prepare(st);
  return st;
}

}  // namespace

// Advances the system's clock, leaves early when the system cannot or should not be stepped, then
// gives the slots their turns, in blocks through the steady loop or one by one. A turn reads the
// source, colours, moves, ages and, at the end of a life, resets or restarts its slot. Along the
// way the results may go straight to the back published arrays.
void ParticleSimulator::CalculateParticles(ParticleSimulator& s) {
  if (!s.paused) {
    const float T = s.clockTime;
    // Clock time since the last step, scaled: from 10.00 to 10.02 at a timeScale of 0.5 gives
    // 0.01. While paused this block is skipped, so systemTime stands still and deltaTime keeps its
    // last value.
    s.deltaTime = (T - s.lastManagerTime) * s.timeScale;
    s.systemTime += s.deltaTime;
    s.lastManagerTime = T;
  }
  s.calcDeltaTime = s.deltaTime;
  // Cleared before the early exits, so that a step which leaves or stops halfway is not taken for
  // one that filled the publication. It turns true only after the last slot has been copied.
  s.stepFilledPublication_ = false;
  const int count = s.particleCount;
  std::shared_ptr<ParticleCache> held = s.cache;  // the arrays this step works on stay until it ends
  auto leave = [&s] {
    s.calculated = true;
    s.allDead = false;
  };
  // The turns index the cache and the particles by slot number without bounds checks, so both have
  // to hold exactly particleCount entries before going on.
  if (count < 1 || !held || held->count() != count || static_cast<int>(s.particles.size()) != count)
    return leave();
  // The test for an empty list has to come first: std::clamp needs its upper bound, here size - 1,
  // to be no less than 0.
  if (s.source == kSourceState && !s.states.empty() &&
      s.states[static_cast<size_t>(std::clamp(s.activeState, 0, static_cast<int>(s.states.size()) - 1))]
          .initializing)
    return leave();
  if (s.starting || !ParticleManager::IsManagerReady()) return leave();
  // A system that is switched off, out of view or busy gets no turns. Unlike leave(), this exit
  // keeps allDead as it was, and it asks for a restart unless the source is a script.
  if (!s.stepSimulationEnabled_ || !s.inView || s.busy || !s.active) {
    s.calculated = true;
    if (s.source != kSourceScript) s.restartPending = true;
    return;
  }
  if (!s.attachToSource && !s.followPath && s.turbulenceStrength > 0.0f &&
      s.turbulenceType == kTurbulenceSimplex && !s.simplexNoise)
    return leave();

  ParticleCache& c = *held;
  s.stepTurbulenceInline_ = s.turbulenceStrength > 0.0f && s.turbulenceType != kTurbulenceNone &&
                            s.stepTurbulenceMode_ == kThreadInline;
  const bool useMatrix =
      s.source == kSourceState || s.source == kSourceMesh || s.source == kSourceSkinnedMesh;
  // Rotation alone, as Rotate needs it: no translation and unit scale.
  const Matrix4x4 M =
      useMatrix ? Matrix4x4::TRS(Vector3::zero(), s.sourceRotation, Vector3::one()) : Matrix4x4::zero();
  if (s.source == kSourceTransform)
    for (auto& snap : s.transformSnapshots) snap.UpdateMatrix();
  if (s.source == kSourceSkinnedMesh && s.skinnedReady && !s.skinnedOnMainThread &&
      s.stepSkinnedMode_ == kThreadInline)
    s.skinnedMeshSource.UpdateVertices();
  // The turns read fadeOrder[i] for each slot, so the order is rebuilt when it is missing, has
  // another length than the slots or was made for another mode.
  if (s.fadeByIndex && (!c.hasFadeOrder || static_cast<int>(c.fadeOrder.size()) != count ||
                        s.fadeOrderMode != s.appliedFadeOrderMode))
    s.BuildFadeOrder();

  struct GradientChecked {
    ParticleSimulator& s;
    // Runs on whichever return ends the step, so that colours worked out outside a step go through
    // the gradient's full Evaluate and do not rely on a key form checked earlier.
    ~GradientChecked() { s.stepGradientInKeyForm_ = false; }
  } gradientChecked{s};
  s.stepGradientInKeyForm_ = s.colorGradient.InKeyForm();

  const float dt = s.calcDeltaTime;
  const Vector3 parking = ParticleManager::ParkingPosition;
  const int n = count;
  // Stays true when the turns find nothing but slots out of use; it becomes allDead at the end.
  bool idle = true;
  // Taken once for the whole step. A handler that resizes the particles could leave this pointer
  // stale, which is why changed() compares the size before a turn and before a block is copied.
  Particle* engine = s.particles.data();

  // When nothing in the step can write a slot after its turn (no fading by index, events, tracking,
  // manipulators or time events), each slot goes to the back published array as soon as its turn is over,
  // while it is in cache: the publication then has nothing left to copy.
  Particle* published = nullptr;
  Vector3* publishedPositions = nullptr;
  if (!s.fadeByIndex && s.events.empty() && !s.hasEvents && !s.hasLocalTracking && !s.hasGlobalTracking &&
      s.manipulators.empty() && !s.globalManipulatorHit && !s.timeEventDue) {
    // Both arrays get their size before their data pointers are taken, since a resize may move the
    // storage.
    s.publication_.BackArray().resize(static_cast<size_t>(n));
    s.publication_.BackPositions().resize(static_cast<size_t>(n));
    published = s.publication_.BackArray().data();
    publishedPositions = s.publication_.BackPositions().data();
  }
  auto publish = [&](int k) {
    published[k] = engine[k];
    publishedPositions[k] = engine[k].position;
  };

  // Something a slot's turn called (a handler, a death) changed the system under the step.
  auto changed = [&] { return static_cast<int>(s.particles.size()) != n || s.starting; };
  // Ends a step that was changed from within. stepFilledPublication_ stays false, because the back
  // arrays may hold just part of the slots.
  auto stop = [&s] {
    s.firstStep = false;
    s.calculated = true;
    s.allDead = false;
  };
  // One slot's turn.
  auto turn = [&](int i) {
    // A reference, not a copy: when ResetSlot or a death changes the slot's flags during the turn,
    // the later tests and the final mark work on the changed flags.
    std::uint32_t& fl = c.flags[i];
    Particle& ep = engine[i];
    if (!(fl & kSlotInUse)) {
      // A slot out of use does not clear idle, so it does not keep the system from counting as
      // dead.
      if ((fl & kSlotEmitted) && s.loop) s.ResetSlot(i);
      return;
    }
    fl &= ~kSlotCalculatedThisStep;
    // full is the whole life, L what is left after the cut. Born at 2, dying at 5 with a cut of 1,
    // a slot has full 3 and L 2; at age 1 its fraction t is 0.5. The age is still the one the last
    // turn left, as it is brought up to date only after the move.
    const float full = c.deathTimes[i] - c.birthTimes[i];
    const float L = full - c.lifetimeCuts[i];
    // A lifetime of 0 has no fraction: such a particle is over at once and never shown.
    const float t = L > 0.0f ? Mathf::Clamp01(c.ages[i] / L) : 1.0f;
    // A factor on t wherever the path is sampled: t 0.5 with w 0.8 reads the path at 0.4. Without
    // a warp it is 1 and changes nothing.
    const float w = s.pathTimeWarp ? s.pathTimeWarpCurve.Evaluate(t) : 1.0f;

    // Visibility fade by index.
    if (!s.fadeByIndex) {
      fl &= ~kSlotHidden;
      c.visibility[i] = 1.0f;
    } else {
      // Turn i fades slot j, which is usually another slot: the first hiddenCount entries of the
      // order fade out, the rest fade in. A slot can therefore be changed before or after its own
      // turn, so a step that fades cannot publish slots as it goes.
      const int j = c.fadeOrder[static_cast<size_t>(i)];
      if (j >= 0 && j < n) {
        const float v = c.visibility[j];
        if (i >= s.hiddenCount) {
          // A fadeTime of 0 or less switches at once, which also keeps it out of the division
          // below. With deltaTime 0.02 and fadeTime 0.5 a turn adds 0.04; 0.98 becomes 1.02 and
          // the next turn sets exactly 1.
          if (v >= 1.0f || s.fadeTime <= 0.0f) {
            c.Set(j, kSlotHidden, false);
            c.visibility[j] = 1.0f;
          } else {
            c.visibility[j] = v + s.deltaTime / s.fadeTime;
          }
        } else if (v <= 0.0f || s.fadeTime <= 0.0f) {
          c.Set(j, kSlotHidden, true);
          c.visibility[j] = 0.0f;
          engine[j].startSize = 0.0f;
        } else {
          c.visibility[j] = v - s.deltaTime / s.fadeTime;
        }
      }
    }

    // The usual colour, a gradient over the lifetime, inline; every other colour through ParticleColor.
    const Color32 colour = s.colorMode == kColorGradient && s.gradientTime == kGradientAtLifetime &&
                                   !s.fadeByIndex && s.stepGradientInKeyForm_ &&
                                   !(fl & (kSlotColorLocked | kSlotColorBlended))
                               ? ParticleColor32(s.colorGradient.EvaluateInKeyForm(t))
                               : s.ParticleColor(i, t, static_cast<float>(i) / static_cast<float>(n));
    ep.startColor = colour;
    c.colors[i] = colour;

    if (s.emit) {
      // Saved before the new source position is written; inherited movement and sourceMovements
      // are the difference of the two.
      if (!s.applyOnMainThread) c.lastSourcePositions[i] = c.sourcePositions[i];
      if ((fl & kSlotEmitted) || s.attachToSource || s.followPath) {
        // The usual source, one transform without laps and no oriented vectors, inline: what TrackSource
        // does for it.
        if (s.source == kSourceTransform && s.transformSnapshots.size() == 1 && !s.transformsInBlocks &&
            !s.hasOverflowOffset && !s.initialLocalVelocity && !s.followPath &&
            !(s.localSpace && s.followSourceMovement)) {
          // MoveParticle reads activeTransform to decide whether gravity is turned, so it has to
          // be set even though the position is taken directly.
          s.activeTransform = 0;
          c.sourcePositions[i] = s.transformSnapshots.front().position;
          if (s.scatterSource) c.sourcePositions[i] += Vector3::Scale(c.scatterOffsets[i], s.scatterScale);
        } else {
          s.TrackSource(i, t, w, M);
        }
      }
    }

    // Age 0 marks a newborn: it is put at its source here. A slot on a path is left out because
    // MoveParticle sets its position from the source and the path anyway.
    if (c.ages[i] == 0.0f) {
      if (!s.followPath) {
        c.positions[i] = c.sourcePositions[i];
        if (s.compensateBirthTime && !s.firstStep && s.systemTime - s.stopTime > s.lifetime &&
            c.resumeDelays[i] == 0.0f && !s.attachToSource) {
          // Time the particle has already lived when its first turn comes. Born at 1.00 and first
          // stepped at 1.01 with speed 5 and velocityScale 1, it starts 0.05 ahead, which spreads
          // out particles born between two steps.
          float d = s.systemTime - c.birthTimes[i];
          if (s.paused) d *= 0.5f;
          c.positions[i] += c.velocities[i] * (s.velocityScale * d);
        }
      }
      c.birthColors[i] = colour;
      // Turns the source's movement into a velocity, so a scaledTimeScale of 0 has to be kept out
      // of the division. A move of 0.1 with factor 0.5 and scaledTimeScale 0.02 adds 2.5.
      if (!s.firstStep && s.inheritMovement && !s.paused && s.source != kSourceScript &&
          s.scaledTimeScale != 0.0f)
        c.velocities[i] +=
            (c.sourcePositions[i] - c.lastSourcePositions[i]) * (s.inheritMovementFactor / s.scaledTimeScale);
      // Cleared after the birth-time compensation above has read it; clearing it earlier would let
      // a resumed slot be moved ahead too.
      c.resumeDelays[i] = 0.0f;
    }

    // False for a slot that is reset in this turn: ageing or restarting it below would undo the
    // reset.
    bool mortality = true;
    if (c.birthTimes[i] > s.systemTime) {
      ep.startSize = 0.0f;
      c.positions[i] = parking;
    }
    if (!(fl & kSlotEmitted)) {
      s.ResetSlot(i);
      mortality = false;
    } else if (L <= 0.0f || c.birthTimes[i] + c.ages[i] > s.systemTime + L ||
               ((fl & kSlotDead) && !s.attachToSource && !s.followPath)) {
      ep.startSize = 0.0f;
      c.positions[i] = parking;
    } else {
      s.MoveParticle(i, t, w, dt, L);
    }

    if (mortality) {
      // Not clamped, so it passes 1 once the life is over: age 5 with L 2 gives 2.5. A slot
      // without a lifetime gets 3, which counts as long over in the test against 2 below.
      const float F = L > 0.0f ? (s.systemTime - c.birthTimes[i]) / L : 3.0f;
      // Compares with the full life, not with L, and with the age from the last turn. With full 3
      // and a cut of 1 the slot stays in this branch up to 3; when the cut kills, it is parked
      // from 2 on and starts again only after 3.
      if (c.ages[i] < full) {
        c.ages[i] = s.systemTime - c.birthTimes[i];
        if (!s.applyOnMainThread)
          ep.remainingLifetime =
              Mathf::Clamp(L * (1.0f - F), s.minRemainingLifetime, std::max(full, s.minRemainingLifetime));
        if (s.lifetimeMode == kLifetimeCutDies && c.ages[i] > L) {
          // Comes before the parking, so c.positions still holds the place of death during the
          // call. NotifyDeath sets kSlotDead, which keeps the next turns from reporting the same
          // death.
          if ((s.hasEvents || s.hasLocalTracking || s.hasGlobalTracking) && !(fl & kSlotDead))
            NotifyDeath(s, i);
          ep.startSize = 0.0f;
          ep.velocity = Vector3::zero();
          c.positions[i] = parking;
        }
      } else {
        if (!s.loop && s.systemTime > s.startTime + full - 0.01f) {
          // From here on the slots that end are reset instead of restarted, because the test below
          // checks this flag.
          s.emissionFinished = true;
          if (F > 2.0f && s.lastParticle == i) {
            if (s.sleepWhenDead) s.sleeping = true;
            s.active = false;
          }
          if (s.lastParticle == -1) s.lastParticle = i;
        }
        ep.velocity = Vector3::zero();
        if ((s.hasEvents || s.hasLocalTracking || s.hasGlobalTracking) && !(fl & kSlotDead))
          NotifyDeath(s, i);
        // No new life for this slot: it is still waiting to resume, or nothing emits it any more.
        // The reset has already written the engine particle, so the turn can end without the
        // copies below.
        if (s.systemTime < c.birthTimes[i] + c.resumeDelays[i] || s.emissionFinished ||
            s.source == kSourceScript || !s.emit) {
          s.ResetSlot(i);
          idle = false;
          return;
        }
        // A killed slot waits, parked, until the clock has passed its death time, so its next life
        // does not begin early.
        if ((fl & kSlotKilled) && s.systemTime <= c.deathTimes[i]) {
          ep.velocity = Vector3::zero();
          ep.startSize = 0.0f;
          c.positions[i] = parking;
        } else {
          // The new life starts within this turn and may bring new birth and death times. L and t
          // still belong to the old life, so the lifetime check below reads the times again.
          InitParticleFromSource(s, i, s.random);
        }
      }
      // After ageing and restarting, but before size and position are copied to the engine
      // particle, so what a manipulator does to the slot shows in the same step.
      if (!s.manipulators.empty() || s.globalManipulatorHit) s.ApplyAllManipulators(i, dt);
      if (!s.applyOnMainThread) {
        // A slot whose (new) lifetime is 0 is over as soon as it is born: it is never shown.
        const bool noLife = c.deathTimes[i] - c.birthTimes[i] - c.lifetimeCuts[i] <= 0.0f;
        // ep.position is compared before the copy below replaces it, so in the ordinary case a
        // slot that was parked when its last turn ended keeps size 0 for this turn as well.
        if (noLife || c.visibility[i] <= 0.0f || ep.position.y == kParkingY)
          ep.startSize = 0.0f;
        else
          ep.startSize = c.currentSizes[i];
      }
    }
    if (!s.applyOnMainThread) ep.position = c.positions[i];
    fl |= kSlotCalculatedThisStep;
    idle = false;
  };

  if (published && ParticleSteadyStep::Enabled() && SteadyStepApplies(s, s.stepGradientInKeyForm_)) {
    // The steady slots a block at a time, the others in order by the general turn; each block goes to the
    // back published array while it is in cache.
    const ParticleSteadyStep::Settings steady = SteadyStepSettings(
        s, s.stepTurbulenceInline_
               ? s.TurbulencePass(
                     s.turbulenceType, dt, s.turbulenceTimeScale,
                     s.velocityScale != 0.0f ? s.turbulenceScale / s.velocityScale : s.turbulenceScale,
                     s.turbulenceStrength)
               : ParticleTurbulence::Pass{});
    int others[ParticleSteadyStep::kBlockSlots];
    // The last block may be short: 150 slots give blocks of 64, 64 and 22. The count is tested
    // again for each block because a handler called from a turn may change it.
    for (int first = 0; first < n && s.particleCount == n; first += ParticleSteadyStep::kBlockSlots) {
      const int end = std::min(n, first + ParticleSteadyStep::kBlockSlots);
      const int count = ParticleSteadyStep::RunBlock(steady, c, engine, first, end, others);
      // Fewer slots handed back than the block holds means that at least one was stepped. Those
      // slots skip turn(), so what their turns would have set for the system is set here.
      if (count < end - first) {
        // The transform source's turn of an emitted slot picks its one transform.
        s.activeTransform = 0;
        idle = false;
      }
      // The steady slots of the block are already done: if 5 and 9 are the others of 0 to 63, the
      // other 62 come first, then 5, then 9. The others keep their order, so restarted slots draw
      // from s.random in the same sequence as in the plain loop.
      for (int k = 0; k < count && s.particleCount == n; ++k) {
        if (changed()) return stop();
        turn(others[k]);
      }
      if (changed()) return stop();
      std::copy(engine + first, engine + end, published + first);
      for (int k = first; k < end; ++k) publishedPositions[k] = engine[k].position;
    }
  } else {
    for (int i = 0; i < s.particleCount; ++i) {
      if (published && i > 0) publish(i - 1);  // slot i - 1's turn is over, whichever way it ended
      if (changed()) return stop();
      turn(i);
    }
  }
  // In the loop above a slot is published when the next turn begins, so the last one still needs
  // its copy; n is at least 1 here. After the block loop this just repeats one copy.
  if (published && s.particleCount == n) {
    publish(n - 1);
    s.stepFilledPublication_ = true;
  }
  s.allDead = idle;
  s.firstStep = false;
  s.calculated = true;
}

// Finds where the slot's source is now and, when needed, turns its start velocity or path offset
// into orientedVectors. The spline branch does all of this itself and returns, a script source is
// left alone, and the remaining sources share the code after the switch. Where no state, transform
// or spline is found, the slot keeps its old values.
void ParticleSimulator::TrackSource(int i, float t, float w, const Matrix4x4& M) {
  ParticleCache& c = *cache;
  // Neutral values: scaling by one and turning by identity change nothing, so a source that sets
  // neither goes through the shared code unturned.
  Vector3 dir = Vector3::one();
  Quaternion R = Quaternion::identity();
  bool useMatrix = false;
  switch (source) {
    case kSourceState: {
      if (states.empty()) return;
      dir = states[static_cast<size_t>(std::clamp(activeState, 0, static_cast<int>(states.size()) - 1))]
                .GetLocalNormal(i);
      useMatrix = true;
      break;
    }
    case kSourceTransform: {
      // The orientation of this particle's own snapshot (the one UpdateSourcePosition picks for it).
      int k, lap;
      if (!TransformSlot(i, k, lap)) return;
      R = transformSnapshots[static_cast<size_t>(k)].rotation;
      if (localSpace && k != transformSnapshotIndex) R = negatedRotation * R;
      break;
    }
    case kSourceSpline: {
      int k;
      float f;
      if (!SplineSlot(i, k, f)) return;
      currentSpline = k;
      const SplineSnapshot* spline = &splineSnapshots[static_cast<size_t>(k)];
      const Vector3 d = spline->GetDirection(f);
      if (initialLocalVelocity && !followPath)
        c.orientedVectors[i] = Vector3::Scale(d, c.initialLocalVelocities[i]);
      if (followPath) {
        Vector3 pv = pathCurve.Evaluate(t * w, pathScale);
        if (pathScaleOverLifetime) pv *= pathScaleCurve.Evaluate(t * w);
        c.orientedVectors[i] = Vector3::Scale(d, pv);
      }
      c.sourcePositions[i] = spline->GetPoint(f);
      if (scatterSource) c.sourcePositions[i] += Vector3::Scale(c.scatterOffsets[i], scatterScale);
      // turn() has put the previous position into lastSourcePositions before this call unless the
      // main thread applies the results, so the difference is the source's movement since then.
      if (localSpace && followSourceMovement)
        c.sourceMovements[i] = c.sourcePositions[i] - c.lastSourcePositions[i];
      return;
    }
    case kSourceScript: return;
    default: break;
  }
  if (initialLocalVelocity && !followPath)
    c.orientedVectors[i] = Rotate(M, R, useMatrix, Vector3::Scale(c.initialLocalVelocities[i], dir));
  if (followPath) {
    Vector3 pv = Rotate(M, R, useMatrix, Vector3::Scale(pathCurve.Evaluate(t * w, pathScale), dir));
    if (pathScaleOverLifetime) pv *= pathScaleCurve.Evaluate(source == kSourceTransform ? t * w : t);
    c.orientedVectors[i] = pv;
  }
  // Has to come before the movement is taken below, which needs the new source position.
  UpdateSourcePosition(i);
  if (localSpace && followSourceMovement)
    c.sourceMovements[i] = c.sourcePositions[i] - c.lastSourcePositions[i];
}

// Sets the slot's size, then its position in one of three ways (attached to the source, along the
// path, or freely by its velocity), then the stretch velocity and the rotation. Writes to the
// cache, apart from velocity and rotation, which go to the engine particle; turn() copies size and
// position afterwards.
void ParticleSimulator::MoveParticle(int i, float t, float w, float dt, float L) {
  ParticleCache& c = *cache;
  std::uint32_t fl = c.flags[i];
  Particle& ep = particles[static_cast<size_t>(i)];
  if (!(fl & kSlotSizeLocked)) {
    float size = c.sizes[i];
    if (sizeOverLifetime) size *= sizeOverLifetimeCurve.Evaluate(t);
    // The index fraction runs from 0 to just below 1: with 10 slots, from 0 to 0.9.
    if (sizeByIndex)
      size *= sizeByIndexCurve.Evaluate(static_cast<float>(i) / static_cast<float>(particleCount));
    c.currentSizes[i] = size * sizeMultiplier;
  }
  // Stays true unless a free slot is frozen or newborn. It holds back only the stretch velocity;
  // rotation goes on.
  bool moved = true;
  if (attachToSource) {
    if (source != kSourceScript && !(fl & kSlotDead)) c.positions[i] = c.sourcePositions[i];
  } else if (followPath) {
    if (!(fl & kSlotPositionLocked)) {
      Vector3 P;
      // TrackSource has already sampled, scaled and turned the path into orientedVectors, so it is
      // not evaluated again here. Otherwise the path is read as it is, without the source's
      // rotation.
      if (pathInSourceSpace && source != kSourceScript) {
        P = c.orientedVectors[i];
      } else {
        P = pathCurve.Evaluate(t * w, pathScale);
        if (pathScaleOverLifetime) P *= pathScaleCurve.Evaluate(t * w);
      }
      c.positions[i] = c.sourcePositions[i] + P;
    }
  } else if ((fl & kSlotFrozen) || c.ages[i] <= 0.0f) {
    moved = false;
  } else {
    // The order from here to the move matters: forces and turbulence, speed limit, damping,
    // attraction, then the axis lock, so that nothing puts speed back on a locked axis.
    // ParticleSteadyStep has to keep the same order to give the same bits.
    Vector3 v = c.velocities[i];
    if (reflectForce) {
      const Vector3 a = Vector3::Scale(v, reflectForceScale);
      const Vector3 target =
          reflectForceTarget == kReflectToSource ? c.sourcePositions[i] : c.lastPositions[i];
      v += Vector3::Reflect(a, (target - c.positions[i]).normalized()) * dt;
    }
    c.lastSourcePositions[i] = c.sourcePositions[i];
    Vector3 g = gravity;
    if (localSpace && source == kSourceTransform && activeTransform != transformSnapshotIndex &&
        activeTransform >= 0 && activeTransform < static_cast<int>(transformSnapshots.size()))
      g = transformSnapshots[static_cast<size_t>(activeTransform)].rotation * g;
    // Gravity is subtracted, so a positive y pulls down: y 10 with dt 0.02 takes 0.2 off v.y.
    v -= g * dt;
    if (velocityOverLifetime) v += velocityOverLifetimeCurve.Evaluate(t, velocityOverLifetimeScale) * dt;
    if (stepTurbulenceInline_ && !(fl & kSlotFrozen)) {
      // The turbulence works on c.velocities, so the velocity so far is stored first and read back
      // afterwards. The divisor is checked because velocityScale may be 0; the steady loop's pass
      // is built from the same expression.
      c.velocities[i] = v;
      ParticleTurbulence::Apply(
          c, i,
          TurbulencePass(turbulenceType, dt, turbulenceTimeScale,
                         velocityScale != 0.0f ? turbulenceScale / velocityScale : turbulenceScale,
                         turbulenceStrength));
      v = c.velocities[i];
    }
    // Comparing squares spares slots below the limit the square root.
    if (v.sqrMagnitude() > maxSpeed * maxSpeed) v = Vector3::ClampMagnitude(v, maxSpeed);
    // Takes away the share dt * damping of the velocity: 0.02 times 5 removes a tenth.
    if (damping > 0.0f) v = Vector3::Lerp(v, Vector3::zero(), dt * damping);
    if (attractToSource) {
      // The same share k moves the particle towards its source and is taken off its velocity: at
      // 0.25 it covers a quarter of the way and keeps three quarters of its speed.
      const float k = attractToSourceCurve.Evaluate(t) * timeScale;
      c.positions[i] = Vector3::Lerp(c.positions[i], c.sourcePositions[i], k);
      v *= 1.0f - k;
    }
    if (axisLock.lockX) v.x = 0.0f;
    if (axisLock.lockY) v.y = 0.0f;
    if (axisLock.lockZ) v.z = 0.0f;
    c.velocities[i] = v;
    c.preMovePositions[i] = c.positions[i];
    c.positions[i] += v * (velocityScale * dt);
    if (localSpace && followSourceMovement)
      c.positions[i] +=
          followSourceByCurve ? c.sourceMovements[i] * followSourceCurve.Evaluate(t) : c.sourceMovements[i];
  }
  if (moved && stretchRender && scaledTimeScale > 0.0f) {
    // The velocity really covered since the last turn, so attached particles and those on a path
    // stretch too. It relies on lastPositions still holding the old position.
    const Vector3 u = (c.positions[i] - c.lastPositions[i]) / scaledTimeScale;
    if (stretchVelocityByCurve)
      ep.velocity = Vector3::Slerp(ep.velocity, u, dt * stretchAlignSpeed) *
                    stretchVelocityCurve.Evaluate(L > 0.0f ? c.ages[i] / L : 1.0f);
    else if (stretchAlignSpeed > 0.0f)
      ep.velocity = Vector3::Slerp(ep.velocity, u, dt * stretchAlignSpeed);
    else
      ep.velocity = stretchVelocity;
  }
  if (attachToSource || followPath) c.lastSourcePositions[i] = c.sourcePositions[i];
  if (dt != 0.0f) {
    if (!rotateTowardsMovement) {
      c.currentRotations[i] += dt * c.rotationSpeeds[i];
    } else if (c.ages[i] != 0.0f) {
      const Vector3 m = c.positions[i] - c.lastPositions[i];
      const Vector3 up = Vector3::up();
      // The angle has no side, so the sign comes from where the movement lies around the axis. For
      // a movement along +x and an axis of +z, up cross m is -z, the dot product is negative and
      // the particle turns a quarter turn the negative way. The result is set from the initial
      // rotation, not added up.
      const float sign =
          Vector3::Dot(rotationAxis.normalized(), Vector3::Cross(up, m)) >= 0.0f ? 1.0f : -1.0f;
      c.currentRotations[i] = c.initialRotations[i] + Vector3::Angle(up, m) * sign;
    }
  }
  if (!applyOnMainThread && c.ages[i] > 0.0f) ep.setRotation(c.currentRotations[i]);
  // Has to follow the stretch and rotation above, which both measure the movement from the old
  // value.
  c.lastPositions[i] = c.positions[i];
  if (timeEventDue) RaiseParticleEvent(kEventTime, i);
}

// Picks the base colour from the slot itself, a gradient or the source, then adjusts its alpha. t
// is the fraction of the lifetime and x that of the index; gradientTime decides which one the
// gradients are read at. A source that has no colours to give falls back to the gradient.
Color32 ParticleSimulator::ParticleColor(int i, float t, float x) const {
  const ParticleCache& c = *cache;
  const float g = gradientTime == kGradientAtLifetime ? t : x;
  auto gradientAt = [this](float at) {
    return stepGradientInKeyForm_ ? colorGradient.EvaluateInKeyForm(at) : colorGradient.Evaluate(at);
  };
  Color col;
  const std::uint32_t fl = c.flags[i];
  if (fl & (kSlotColorLocked | kSlotColorBlended)) {
    col = static_cast<Color>(particles[static_cast<size_t>(i)].startColor);
    // The gradient may lower the alpha but not raise it above the particle's own: 0.8 from the
    // gradient and 0.5 held gives 0.5.
    if (fl & kSlotAlphaFromGradient) col.a = Mathf::Clamp(gradientAt(g).a, 0.0f, col.a);
  } else {
    bool fromSource = false;
    switch (colorMode) {
      case kColorGradientList:
        if (!gradients.empty()) {
          const int k = ParticleManager::WrapIndex(c.gradientIndex[i], static_cast<int>(gradients.size()));
          col = gradients[static_cast<size_t>(k)].gradient.Evaluate(g);
        } else {
          col = gradientAt(g);
        }
        break;
      case kColorGradient: col = gradientAt(g); break;
      case kColorFromSource:
        if (source == kSourceState && stateHasPositions && !states.empty()) {
          col = static_cast<Color>(
              states[static_cast<size_t>(std::clamp(activeState, 0, static_cast<int>(states.size()) - 1))]
                  .GetColor(i));
          fromSource = true;
        } else if (source == kSourceScript) {
          col = static_cast<Color>(c.scriptColors[i]);
          fromSource = true;
        } else if (source == kSourcePaint && paintSource) {
          col = static_cast<Color>(paintSource->PublishedColor(i));
          fromSource = true;
        } else if (source == kSourceProjection && projectionSource) {
          col = static_cast<Color>(projectionSource->PublishedColor(i));
          fromSource = true;
        } else {
          col = gradientAt(g);
        }
        break;
      default: col = Color(0.0f, 0.0f, 0.0f, 0.0f); break;
    }
    if (fromSource && limitAlphaByGradient) col.a = Mathf::Clamp(gradientAt(g).a, 0.0f, col.a);
  }
  // Replaces the alpha found so far, including a limit by the gradient. The fade by index comes
  // after it, so that it still applies.
  if (gradientTime == kGradientAtIndex && alphaOverLifetime) col.a = alphaGradient.Evaluate(t).a;
  if (fadeByIndex) col.a *= c.visibility[i];
  return ParticleColor32(col);
}

// Takes the slot out of use and marks it dead, in the cache and in the engine particle. The
// current and previous source positions get the same parking place, so no source movement is left
// over between them. Birth time, death time and age stay as they are.
void ParticleSimulator::ResetSlot(int i) {
  ParticleCache& c = *cache;
  c.flags[i] &= ~(kSlotInUse | kSlotEmitted | kSlotCalculatedThisStep | kSlotManipulatorMarks);
  c.flags[i] |= kSlotDead | kSlotWasDead;
  c.positions[i] = c.sourcePositions[i] = c.lastSourcePositions[i] = ParticleManager::ParkingPosition;
  c.velocities[i] = Vector3::zero();
  // The two arrays may differ in length when this is called from outside a step.
  if (i < static_cast<int>(particles.size())) {
    particles[static_cast<size_t>(i)].position = c.positions[i];
    particles[static_cast<size_t>(i)].startSize = 0.0f;
  }
  c.targetSlots[i] = c.targetOwners[i] = c.colorOwners[i] = c.insideManipulator[i] = 0;
}

void ParticleSimulator::NotifyDeath(ParticleSimulator& s, int i) {
  ParticleCache& c = *s.cache;
  if (c.ages[i] > 0.0f && !c.Has(i, kSlotDead) && (s.loop || c.Has(i, kSlotWasDead)))
    s.RaiseParticleEvent(kEventDeath, i);
  NotifyManipulatorsOfDeath(s, i);
  // Set last: the event test above needs the flag still clear, and the callers check it to report
  // a death once.
  c.Set(i, kSlotDead, true);
}

// When the arrays may not be edited now, the call queues itself and runs again later. Otherwise it
// resets the slots at once and hands the result to the engine, directly or through the step's
// publication.
void ParticleSimulator::ClearParticles() {
  if (!InOwnWork() && !CanEditNow(false)) {
    EditOrQueue([](ParticleSimulator& s) { s.ClearParticles(); });
    return;
  }
  NoteWorkingArrayEdit();
  // Goes by the smaller count, since the cache may not have been brought to particleCount yet.
  if (cache)
    for (int i = 0; i < std::min(particleCount, cache->count()); ++i) ResetSlot(i);
  active = false;
  allDead = true;
  // Inside a step or a job of the system the cleared particles reach the engine through the step's
  // publication or the next push (the engine is the main thread's), and the step hands the system back.
  if (ParticleCommandQueue::CurrentStep() || RunningOwnJob()) {
    pushAfterClear_ = true;
    return;
  }
  calculated = true;
  if (!particles.empty())
    if (ParticleSystem* es = engineSystem.get())
      es->SetParticles(particles, static_cast<int>(particles.size()));
}

// Gathers the system's turbulence settings without anything of a single slot, so one pass can
// serve a whole step. The lifetime curve is passed by pointer, so the pass must not outlive this
// simulator.
ParticleTurbulence::Pass ParticleSimulator::TurbulencePass(int type, float dt, float timeScale, float scale,
                                                           float strength) const {
  ParticleTurbulence::Pass pass;
  pass.type = type;
  pass.dt = dt;
  pass.timeScale = timeScale;
  pass.scale = scale;
  pass.strength = strength;
  pass.time = systemTime;
  pass.systemStrength = turbulenceStrength;
  pass.lifetimeCurve = turbulenceOverLifetime ? &turbulenceLifetimeCurve : nullptr;
  pass.lock = axisLock;
  return pass;
}

}  // namespace trackway
