#pragma once
// Scripts and static helpers that change settings: a scale over a system's speed, size, path, overflow and
// scatter; the skinned frame interval; the manager's and a system's thread modes in turn; curve presets.
#include "particles/particle_input_emitters.h"
#include "platform/math/animation_curve.h"

namespace trackway {

class ParticleSettingsScaler : public ParticleDriver {
  TRACKWAY_COMPONENT(ParticleSettingsScaler, ParticleDriver)

 public:
  float scale = 1.0f;
  bool scaleVelocity = true, scaleSize = true, scalePath = true, scaleOverflowOffset = true,
       scaleScatter = true;
  float startVelocityScale = 1.0f, startSizeMultiplier = 1.0f, startPathScale = 1.0f;
  Vector3 startOverflowOffset, startScatterMin, startScatterMax;

  void Reflect(Fields& f) override;
  void Start() override;
  void Update() override;
  // Writes the start values back (also when the script is disabled).
  void Restore();
  void OnDisable() override { Restore(); }

 private:
  bool started_ = false;
};

class SkinnedFrameIntervalSetter : public MonoBehaviour {
  TRACKWAY_COMPONENT(SkinnedFrameIntervalSetter, MonoBehaviour)

 public:
  static constexpr int kInterval = 2;
  void Start() override;
};

// Each operation moves one thread mode to the next in its cycle; other values stay.
class ManagerSettingCycler {
 public:
  static void CycleThreadMode();
  static void CycleSkinnedThreadMode();
  static void CycleTurbulenceThreadMode();
  static void CycleSystemThreadMode(ParticleSimulator& system);
  // The cycles as plain functions of a mode.
  static int NextThreadMode(int mode);
  static int NextJobMode(int mode);
  static int NextSystemThreadMode(int mode);
};

// Two keys at times 0 and 1, linear between them: values 0 and 0, 1 and 1, or 0 and 1; into the given
// curve, or as a new one.
class CurvePresets {
 public:
  static AnimationCurve& Zero(AnimationCurve& curve);
  static AnimationCurve& One(AnimationCurve& curve);
  static AnimationCurve& Ramp(AnimationCurve& curve);
  static AnimationCurve Zero();
  static AnimationCurve One();
  static AnimationCurve Ramp();
};

}  // namespace trackway
