/*
 * Runs a slide show of particle systems through coroutines that share a few fields. Start hides
 * the shots, saves the sky tint and launches the intro; the timer or the keys then lead to
 * RequestChange, and ChangeShot carries out the swap while ShotSky tints the sky beside it. Ready
 * admits one change at a time, ShotIndex leaving -1 ends the intro, and ZoomLocked decides whether
 * ChangeShot or the per-frame CameraStep drives Zoom. Without looping, a change requested on the
 * last shot leads to Ending, which reloads the scene.
 */
#include "flow/tools/presentation_director.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "flow/flow_config.h"
#include "particles/bezier_spline.h"
#include "particles/particle_manager.h"
#include "particles/particle_simulator.h"
#include "platform/audio/audio_source.h"
#include "platform/core/fields.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/input/input.h"
#include "platform/math/mathf.h"
#include "platform/math/random.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/render_settings.h"
#include "platform/ui/immediate_gui.h"

namespace trackway {

namespace {
// The settings a change clears on the old shot's system and puts back when it is gone.
struct KeptSwitches {
  bool loop = false, clearOnStop = false, sleepWhenDead = false;
  static KeptSwitches Of(const ParticleSimulator& s) { return {s.loop, s.clearOnStop, s.sleepWhenDead}; }
  void ApplyTo(ParticleSimulator& s) const {
    s.loop = loop;
    s.clearOnStop = clearOnStop;
    s.sleepWhenDead = sleepWhenDead;
  }
};

// Hides count particles over duration seconds: the full particle count fades a system out, 0
// brings it back in.
void Transition(ParticleSimulator& s, int count, float duration) {
  s.fadeByIndex = true;
  s.hiddenCount = count;
  s.fadeTime = duration;
}

void SetHeight(Transform* t, float y) {
  if (!t) return;
  Vector3 p = t->position();
  p.y = y;
  t->setPosition(p);
}
}  // namespace

void ShotEntry::Reflect(Fields& f) {
  f("System", System);
  f("SkyColor", SkyColor);
  f("Rise", Rise);
}

void PresentationDirector::Reflect(Fields& f) {
  Super::Reflect(f);
  f("AutoMode", AutoMode);
  f("Loop", Loop);
  f("Shots", Shots);
  f("TransitionSystemA", TransitionSystemA);
  f("TransitionSystemB", TransitionSystemB);
  f("TitleSystem", TitleSystem);
  f("CameraPath", CameraPath);
  f("PathSpeed", PathSpeed);
  f("CameraRig", CameraRig);
  f("CameraAim", CameraAim);
  f("FollowRate", FollowRate);
  f("TurnRate", TurnRate);
  f("IntroSkyColor", IntroSkyColor);
  f("GapSkyColor", GapSkyColor);
  f("GapFadeTime", GapFadeTime);
  f("ShotFadeTime", ShotFadeTime);
  f("Title", Title);
  f("ShotAudio", ShotAudio);
  f("ShotClips", ShotClips);
  f("ShotTime", ShotTime);
  f("ZoomOut", ZoomOut);
  f("ZoomReturnRate", ZoomReturnRate);
}

// Quarter-wave easing of t in 0..1: halfway, ease-in gives 1 - cos(45 degrees) = 0.29 and ease-out
// gives sin(45 degrees) = 0.71. Any other kind returns t unchanged.
float PresentationDirector::Ease(int kind, float t) {
  const float a = t * std::numbers::pi_v<float> / 2.0f;
  if (kind == kEaseIn) return Mathf::Lerp(0.0f, 1.0f, 1.0f - std::cos(a));
  if (kind == kEaseOut) return Mathf::Lerp(0.0f, 1.0f, std::sin(a));
  return t;
}

void PresentationDirector::StepTimeScale(int direction) {
  if (direction == 0) {
    Time::setTimeScale(1.0f);
    return;
  }
  // Dividing the scaled frame time by the scale gives real time back, so a held key changes the
  // scale by 1 per real second at any speed. At scale 0.5 a delta of 0.01 s is 0.02 s of real
  // time, which moves the scale to 0.52. The floor keeps the divisor above zero.
  const float scale = std::max(Time::timeScale(), kMinTimeScale);
  Time::setTimeScale(Mathf::Clamp(scale + static_cast<float>(direction) * Time::deltaTime() / scale,
                                  kMinTimeScale, kMaxTimeScale));
}

Color PresentationDirector::SkyTint() const {
  Material* sky = RenderSettings::skybox();
  return sky ? sky->GetColor(flow_config::kSkyTintProperty) : Color::black();
}

void PresentationDirector::SetSkyTint(Color c) {
  if (Material* sky = RenderSettings::skybox()) sky->SetColor(flow_config::kSkyTintProperty, c);
}

void PresentationDirector::RestoreSky() { SetSkyTint(SavedSkyTint); }

ParticleManipulator* PresentationDirector::GlobalManipulator() const {
  return ParticleManager::GetGlobalManipulator(0);
}

void PresentationDirector::SetTitleHeights(float first, float second) {
  ParticleSimulator* title = TitleSystem.get();
  if (!title) return;
  auto& points = title->transformSnapshots;
  if (points.size() > 0) SetHeight(points[0].transform.get(), first);
  if (points.size() > 1) SetHeight(points[1].transform.get(), second);
}

void PresentationDirector::ReloadScene() { GUI::sink().LoadScene(GuiSink::kCurrentScene); }

void PresentationDirector::Start() {
  for (ShotEntry& shot : Shots)
    if (ParticleSimulator* s = shot.System.get()) {
      s->emit = false;
      s->gameObject()->SetActive(false);
    }
  // Must come before the blackout below, since OnDisable writes this value back to the skybox
  // material.
  SavedSkyTint = SkyTint();
  SetSkyTint(Color::black());
  MainCamera = Camera::main();
  if (Camera* camera = MainCamera.get()) {
    CameraTransform = camera->transform();
    BaseFieldOfView = camera->fieldOfView();
  }
  if (ParticleManipulator* m = GlobalManipulator()) m->enabled = false;
  if (CameraRig && CameraPath) CameraRig->setPosition(CameraPath->GetPoint(0.0f));
  if (Transform* aim = CameraAim.get()) aim->setRotation(Quaternion::LookRotation(-aim->position()));
  StartCoroutine(Intro());
  if (AutoMode) {
    if (Title) Title->SetActive(false);
    StartCoroutine(AutoStart());
  }
}

void PresentationDirector::Update() {
  CameraStep();
  if (!AutoMode) {
    if (Input::GetKeyDown(KeyCode::RightArrow) || Input::GetKeyDown(KeyCode::Space)) RequestChange(+1);
    if (Input::GetKeyDown(KeyCode::LeftArrow)) RequestChange(-1);
  }
  if (Input::GetKey(KeyCode::UpArrow)) StepTimeScale(+1);
  if (Input::GetKey(KeyCode::DownArrow)) StepTimeScale(-1);
  if (Input::GetKey(KeyCode::T)) StepTimeScale(0);
  if (Input::GetKeyDown(KeyCode::R)) ReloadScene();
}

void PresentationDirector::NextShot() { RequestChange(+1); }

void PresentationDirector::RequestChange(int step) { StartCoroutine(ChangeShot(step)); }

// Meant for steps of one: with 3 shots, index 2 plus 1 wraps to 0, and index 0 minus 1 leaves
// remainder -1, which becomes 2. From the initial -1, a step forward gives 0.
int PresentationDirector::StepIndex(int step) const {
  const int count = static_cast<int>(Shots.size());
  if (count == 0) return ShotIndex;
  const int next = (ShotIndex + step) % count;
  return next < 0 ? count - 1 : next;
}

void PresentationDirector::CameraStep() {
  const float dt = Time::deltaTime();
  if (CameraMoving) {
    // Speed builds by 0.1 per second, so the rig needs about ten seconds to reach full PathSpeed.
    PathRamp = PathRamp >= 1.0f ? 1.0f : PathRamp + 0.1f * dt;
    PathPosition = Mathf::Repeat(PathPosition + PathRamp * PathSpeed * dt, 1.0f);
    if (CameraRig && CameraPath)
      CameraRig->setPosition(
          Vector3::Lerp(CameraRig->position(), CameraPath->GetPoint(PathPosition), FollowRate * dt));
    if (Transform* aim = CameraAim.get())
      aim->setRotation(
          Quaternion::Slerp(aim->rotation(), Quaternion::LookRotation(-aim->position()), TurnRate * dt));
    // During the zoom-out ChangeShot owns Zoom; easing it back here at the same time would fight
    // that loop.
    if (!ZoomLocked) Zoom = Mathf::Lerp(Zoom, 0.0f, ZoomReturnRate * dt);
  }
  // Zoom acts twice, as camera distance and as extra field of view: 10 moves the camera back 10
  // units and widens a base of 60 to 70 degrees.
  if (Transform* t = CameraTransform.get()) t->setLocalPosition(Vector3(0.0f, 0.0f, -Zoom));
  if (Camera* camera = MainCamera.get()) camera->setFieldOfView(Zoom + BaseFieldOfView);
}

Coroutine PresentationDirector::Intro() {
  SetTitleHeights(kTitleStart, -kTitleStart);
  StartCoroutine(SkyFadeIn());
  // In automatic mode the 6 s wait plus the 5 s slide end together with the 11 s sky fade.
  if (AutoMode) co_await WaitForSeconds{6.0f};
  const float start = Time::time();
  while (ShotIndex == -1 && Ready && Time::time() - start < 5.0f) {
    const float e = Ease(kEaseOut, (Time::time() - start) / 5.0f);
    SetTitleHeights(Mathf::Lerp(kTitleStart, kTitleRest, e), Mathf::Lerp(-kTitleStart, -kTitleRest, e));
    co_await NextFrame{};
  }
  if (!AutoMode && ShotIndex == -1 && Title) Title->SetActive(true);
}

Coroutine PresentationDirector::SkyFadeIn() {
  const Color from = SkyTint();
  const float start = Time::time();
  // Gives up as soon as a shot is chosen, so that this fade and ShotSky do not both write the
  // tint.
  while (ShotIndex == -1 && Time::time() - start < 11.0f) {
    SetSkyTint(Color::Lerp(from, IntroSkyColor, (Time::time() - start) / 11.0f));
    co_await NextFrame{};
  }
}

Coroutine PresentationDirector::AutoStart() {
  co_await WaitForSeconds{kAutoStartDelay};
  // First shot at 15.5 s, the next at 23.5 s. A tick that falls inside a running change is dropped
  // by ChangeShot, not queued.
  InvokeRepeating(
      flow_config::kNextShotInvoke, [this] { NextShot(); }, 0.0f, kAutoPeriod);
}

Coroutine PresentationDirector::ShotSky() {
  Color from = SkyTint();
  float start = Time::time();
  while (Time::time() - start < GapFadeTime) {
    SetSkyTint(Color::Lerp(from, GapSkyColor, (Time::time() - start) / GapFadeTime));
    co_await NextFrame{};
  }
  from = SkyTint();
  start = Time::time();
  const int index = ShotIndex;
  if (index < 0 || index >= static_cast<int>(Shots.size())) co_return;
  const Color to = Shots[static_cast<size_t>(index)].SkyColor;
  while (Time::time() - start < ShotFadeTime) {
    SetSkyTint(Color::Lerp(from, to, (Time::time() - start) / ShotFadeTime));
    co_await NextFrame{};
  }
  SetSkyTint(to);
}

Coroutine PresentationDirector::ChangeShot(int step) {
  // Ready is cleared before the first wait, so a second request in the same frame is turned away
  // here.
  if (!Ready || Shots.empty()) co_return;
  ++ChangesStarted;
  CameraMoving = true;
  ZoomLocked = true;
  Ready = false;
  if (Title) Title->SetActive(false);
  const float T = ShotTime;
  const int count = static_cast<int>(Shots.size());
  const bool advance = Loop || ShotIndex < count - 1;
  const int prevIndex = ShotIndex;
  ParticleSimulator* prev = prevIndex >= 0 ? Shots[static_cast<size_t>(prevIndex)].System.get() : nullptr;
  const bool prevRises = prevIndex >= 0 && Shots[static_cast<size_t>(prevIndex)].Rise;
  KeptSwitches kept;
  if (prev) {
    // Saved first, then cleared: a default KeptSwitches is all false. In the other order the saved
    // values would be lost.
    kept = KeptSwitches::Of(*prev);
    prev->emit = false;
    KeptSwitches{}.ApplyTo(*prev);
    Transition(*prev, prev->particleCount, 0.75f * T);
  }
  if (advance) {
    if (!AutoMode && ShotAudio && !ShotClips.empty()) {
      ShotAudio->setClip(
          ShotClips[static_cast<size_t>(Random::Range(0, static_cast<int>(ShotClips.size())))].get());
      ShotAudio->setPitch(Random::Range(0.9f, 1.1f));
      ShotAudio->Play();
    }
    ShotIndex = StepIndex(step);
    // Copied, because this coroutine is suspended many times below and a reference into Shots
    // would dangle if the vector reallocated meanwhile.
    const ShotEntry cur = Shots[static_cast<size_t>(ShotIndex)];
    StartCoroutine(ShotSky());
    if (TransitionSystemA) TransitionSystemA->SetEmit(true);
    if (TransitionSystemB) TransitionSystemB->SetEmit(true);
    if (ParticleManipulator* m = GlobalManipulator()) m->enabled = true;
    co_await WaitForSeconds{0.05f};
    float start = Time::time();
    while (Time::time() - start < 0.5f * T) {
      Zoom = Mathf::Lerp(Zoom, ZoomOut, (Time::time() - start) / (0.5f * T));
      co_await NextFrame{};
    }
    ParticleSimulator* s = cur.System.get();
    // Hidden with no fade time before emission begins, so the new system does not flash up at full
    // visibility.
    if (s) Transition(*s, s->particleCount, 0.0f);
    co_await NextFrame{};
    if (ParticleManipulator* m = GlobalManipulator()) m->enabled = false;
    // Fetched again after the wait, as the system may have been destroyed in between.
    s = cur.System.get();
    if (s) {
      if (cur.Rise) s->transform()->setPosition(Vector3(0.0f, -kRiseHeight, 0.0f));
      s->SetEmit(true);
      while (cur.System && !cur.System->IsReady()) co_await NextFrame{};
      // Particles already in the cache are marked hidden one by one, so that the fade-in below
      // starts from nothing.
      if ((s = cur.System.get()) && s->cache)
        for (int i = 0; i < s->cache->count(); ++i) {
          s->cache->visibility[i] = 0.0f;
          s->cache->Set(i, kSlotHidden, true);
        }
    }
    co_await NextFrame{};
    if ((s = cur.System.get())) Transition(*s, 0, 0.5f * T);
    if (TransitionSystemA) TransitionSystemA->SetEmit(false);
    if (TransitionSystemB) TransitionSystemB->SetEmit(false);
    ZoomLocked = false;
    if (cur.Rise) {
      start = Time::time();
      while (Time::time() - start < 0.5f * T) {
        if (cur.System)
          SetHeight(cur.System->transform(),
                    Mathf::Lerp(-kRiseHeight, 0.0f, Ease(kEaseOut, (Time::time() - start) / (0.5f * T))));
        co_await NextFrame{};
      }
      // The timed loop stops just short of its end, so the resting height is set exactly.
      if (cur.System) cur.System->transform()->setPosition(Vector3::zero());
    }
  }
  const float start = Time::time();
  // Outlasts the old system's fade: with T = 1 this waits 1.5 s against a fade of 0.75 s.
  while (Time::time() - start < T + 0.5f) {
    // prev is a raw pointer kept across waits, so the Ref in Shots is tested before each use.
    if (prevRises && prev && Shots[static_cast<size_t>(prevIndex)].System)
      SetHeight(prev->transform(),
                Mathf::Lerp(0.0f, kRiseHeight, Ease(kEaseIn, (Time::time() - start) / (0.5f * T))));
    co_await NextFrame{};
  }
  if (prevIndex >= 0 && advance) {
    co_await NextFrame{};
    if (ParticleSimulator* p = Shots[static_cast<size_t>(prevIndex)].System.get()) {
      // Put back only after the fade, which runs with these switches off.
      kept.ApplyTo(*p);
      p->gameObject()->SetActive(false);
    }
  }
  // Ready stays false on the way to Ending, so no change can start before the reload.
  if (advance)
    Ready = true;
  else
    StartCoroutine(Ending());
}

Coroutine PresentationDirector::Ending() {
  const Color from = SkyTint();
  const float start = Time::time();
  while (Time::time() - start < 3.0f) {
    const float e = Ease(kEaseIn, (Time::time() - start) / 3.0f);
    SetTitleHeights(Mathf::Lerp(kTitleRest, kTitleStart, e), Mathf::Lerp(-kTitleRest, -kTitleStart, e));
    SetSkyTint(Color::Lerp(from, Color::black(), (Time::time() - start) / 3.0f));
    co_await NextFrame{};
  }
  co_await WaitForSeconds{2.0f};
  ReloadScene();
}

}  // namespace trackway
