/*
 * Changes settings of systems and of the manager from outside, and supplies preset curves. The
 * scaler records a system's values in Start, writes scaled versions of them in Update and puts the
 * recorded ones back in Restore; both do nothing until Start has found a system. The cyclers pass
 * the current thread mode through a Next function and store the result, each kind of setting
 * having its own ring of modes.
 */
#include "particles/particle_setting_drivers.h"

#include "particles/particle_config.h"
#include "particles/particle_manager.h"
#include "particles/particle_simulator.h"
#include "platform/core/fields.h"

namespace trackway {

void ParticleSettingsScaler::Reflect(Fields& f) {
  Super::Reflect(f);
  f("scale", scale);
  f("scaleVelocity", scaleVelocity);
  f("scaleSize", scaleSize);
  f("scalePath", scalePath);
  f("scaleOverflowOffset", scaleOverflowOffset);
  f("scaleScatter", scaleScatter);
}

void ParticleSettingsScaler::Start() {
  ParticleSimulator* s = TakeSystem();
  if (!s) return;
  startVelocityScale = s->velocityScale;
  startSizeMultiplier = s->sizeMultiplier;
  startPathScale = s->pathScale;
  startOverflowOffset = s->overflowOffset;
  startScatterMin = s->scatterMin;
  startScatterMax = s->scatterMax;
  started_ = true;
}

// Multiplies the recorded start values, not the current ones, so the scale does not compound: a
// start value of 2 at scale 1.5 stays 3 on every frame. Turning a flag off leaves the last scaled
// value in place until Restore.
void ParticleSettingsScaler::Update() {
  ParticleSimulator* s = system.get();
  if (!s || !started_) return;
  if (scaleVelocity) s->velocityScale = scale * startVelocityScale;
  if (scaleSize) s->sizeMultiplier = scale * startSizeMultiplier;
  if (scalePath) s->pathScale = scale * startPathScale;
  if (scaleOverflowOffset) s->overflowOffset = startOverflowOffset * scale;
  // The offsets are refilled only when the scaled bounds differ from those the system has, so an
  // unchanged scale costs two comparisons a frame. The new bounds are stored first, since the fill
  // is given nothing but the system.
  if (scaleScatter && s->scatterSource &&
      (s->scatterMin != startScatterMin * scale || s->scatterMax != startScatterMax * scale)) {
    s->scatterMin = startScatterMin * scale;
    s->scatterMax = startScatterMax * scale;
    ParticleManager::FillScatterOffsets(*s);
  }
}

// Writes back all six values whatever the flags say. started_ stays set, so a later Update scales
// them again.
void ParticleSettingsScaler::Restore() {
  ParticleSimulator* s = system.get();
  if (!s || !started_) return;
  s->velocityScale = startVelocityScale;
  s->sizeMultiplier = startSizeMultiplier;
  s->pathScale = startPathScale;
  s->overflowOffset = startOverflowOffset;
  s->scatterMin = startScatterMin;
  s->scatterMax = startScatterMax;
}

void SkinnedFrameIntervalSetter::Start() { ParticleManager::SkinnedFrameInterval = kInterval; }

// Walks a ring of four modes; a value outside it comes back unchanged.
int ManagerSettingCycler::NextThreadMode(int mode) {
  switch (mode) {
    case kThreadInline: return kThreadPerSystem;
    case kThreadPerSystem: return kThreadOneForAll;
    case kThreadOneForAll: return kThreadGroups;
    case kThreadGroups: return kThreadInline;
    default: return mode;
  }
}

// The ring for the skinned and turbulence modes has no kThreadGroups: that value falls to the
// default and stays as it is.
int ManagerSettingCycler::NextJobMode(int mode) {
  switch (mode) {
    case kThreadInline: return kThreadPerSystem;
    case kThreadPerSystem: return kThreadOneForAll;
    case kThreadOneForAll: return kThreadInline;
    default: return mode;
  }
}

// Here kThreadPerSystem is the mode left out, so a system set to it keeps it however often it is
// cycled.
int ManagerSettingCycler::NextSystemThreadMode(int mode) {
  switch (mode) {
    case kThreadInline: return kThreadOneForAll;
    case kThreadOneForAll: return kThreadGroups;
    case kThreadGroups: return kThreadInline;
    default: return mode;
  }
}

void ManagerSettingCycler::CycleThreadMode() {
  if (ParticleManager* m = ParticleManager::Instance.get()) m->threadMode = NextThreadMode(m->threadMode);
}

void ManagerSettingCycler::CycleSkinnedThreadMode() {
  if (ParticleManager* m = ParticleManager::Instance.get())
    m->skinnedThreadMode = NextJobMode(m->skinnedThreadMode);
}

void ManagerSettingCycler::CycleTurbulenceThreadMode() {
  if (ParticleManager* m = ParticleManager::Instance.get())
    m->turbulenceThreadMode = NextJobMode(m->turbulenceThreadMode);
}

void ManagerSettingCycler::CycleSystemThreadMode(ParticleSimulator& system) {
  system.threadMode = NextSystemThreadMode(system.threadMode);
}

// Overwrites the caller's curve and returns that same curve, so the call can be used inside an
// expression; the overloads without an argument build a new one.
AnimationCurve& CurvePresets::Zero(AnimationCurve& curve) {
  return curve = AnimationCurve::Linear(0, 0, 1, 0);
}
AnimationCurve& CurvePresets::One(AnimationCurve& curve) {
  return curve = AnimationCurve::Linear(0, 1, 1, 1);
}
AnimationCurve& CurvePresets::Ramp(AnimationCurve& curve) {
  return curve = AnimationCurve::Linear(0, 0, 1, 1);
}
AnimationCurve CurvePresets::Zero() { return AnimationCurve::Linear(0, 0, 1, 0); }
AnimationCurve CurvePresets::One() { return AnimationCurve::Linear(0, 1, 1, 1); }
AnimationCurve CurvePresets::Ramp() { return AnimationCurve::Linear(0, 0, 1, 1); }

}  // namespace trackway
