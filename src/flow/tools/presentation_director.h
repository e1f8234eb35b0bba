#pragma once
// A tool for filming particle effects: shows its shots' systems one after another, fading the old one out
// and the new one in with the systems' visibility transition, lifts rising systems in and out of view,
// tints the skybox per shot, flies the camera rig along a spline and zooms out during each change. It runs
// by itself (a shot every 8 s) or by keys (right arrow or space next, left arrow back); up and down arrows
// change the time scale within 0.1..1, T resets it, R reloads the scene.
#include <vector>

#include "platform/core/coroutine.h"
#include "platform/core/mono_behaviour.h"
#include "platform/math/color.h"

namespace trackway {

class AudioClip;
class AudioSource;
class BezierSpline;
class Camera;
class ParticleManipulator;
class ParticleSimulator;

struct ShotEntry {
  Ref<ParticleSimulator> System;
  Color SkyColor = Color::black();
  bool Rise = false;
  void Reflect(Fields& f);
};

class PresentationDirector : public MonoBehaviour {
  TRACKWAY_COMPONENT(PresentationDirector, MonoBehaviour)

 public:
  static constexpr float kAutoStartDelay = 15.5f;
  static constexpr float kAutoPeriod = 8.0f;
  static constexpr float kRiseHeight = 20.0f;
  static constexpr float kTitleStart = 30.0f;
  static constexpr float kTitleRest = 16.0f;
  static constexpr float kMinTimeScale = 0.1f;
  static constexpr float kMaxTimeScale = 1.0f;
  // Easing kinds of Ease.
  enum EaseKind : int { kEaseIn = 1, kEaseOut = 2 };

  bool AutoMode = true;
  bool Loop = true;
  std::vector<ShotEntry> Shots;
  Ref<ParticleSimulator> TransitionSystemA, TransitionSystemB, TitleSystem;
  Ref<BezierSpline> CameraPath;
  float PathSpeed = 0.5f;
  Ref<Transform> CameraRig, CameraAim;
  float FollowRate = 1.0f;
  float TurnRate = 20.0f;
  Color IntroSkyColor = Color::black();
  Color GapSkyColor = Color::black();
  float GapFadeTime = 0.1f;
  float ShotFadeTime = 1.0f;
  Ref<GameObject> Title;
  Ref<AudioSource> ShotAudio;
  std::vector<Ref<AudioClip>> ShotClips;
  Color SavedSkyTint = Color::black();
  int ShotIndex = -1;
  float PathPosition = 0.0f;
  float PathRamp = 0.0f;
  float ShotTime = 1.0f;
  float Zoom = 10.0f;
  float ZoomOut = 15.0f;
  float ZoomReturnRate = 1.0f;
  Ref<Camera> MainCamera;
  Ref<Transform> CameraTransform;
  float BaseFieldOfView = 60.0f;
  bool CameraMoving = false;
  bool ZoomLocked = false;
  bool Ready = true;
  // Changes begun and ended (for the tool's log and tests).
  int ChangesStarted = 0;

  void Reflect(Fields& f) override;
  void Start() override;
  void Update() override;
  void OnDisable() override { RestoreSky(); }

  void NextShot();
  // Starts a change by step (+1 next, -1 back); dropped while a change runs.
  void RequestChange(int step);
  void RestoreSky();
  void CameraStep();
  static void StepTimeScale(int direction);
  static float Ease(int kind, float t);
  // The shot index a step leads to from the current one (wrapping both ways).
  int StepIndex(int step) const;

 private:
  Coroutine Intro();
  Coroutine SkyFadeIn();
  Coroutine AutoStart();
  Coroutine ChangeShot(int step);
  Coroutine ShotSky();
  Coroutine Ending();
  Color SkyTint() const;
  void SetSkyTint(Color c);
  ParticleManipulator* GlobalManipulator() const;
  void SetTitleHeights(float first, float second);
  void ReloadScene();
};

}  // namespace trackway
