/*
 * Moves the rig along a spline from two sources that exclude each other: automatic moves, run in
 * Update while autoTimer is positive, and drag coasting, run in FixedUpdate otherwise. Update
 * samples the mouse first because both read it; a drag only sets a velocity, which the fixed step
 * turns into motion. Both paths call the layer update, which derives the layers, the back control
 * and the menu page from position.
 */
#include "ui/map/map_scroller.h"

#include <cmath>

#include "flow/device_settings.h"
#include "platform/anim/animator.h"
#include "platform/core/application.h"
#include "platform/core/fields.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/input/input.h"
#include "platform/math/mathf.h"
#include "platform/spline/track_spline.h"
#include "platform/ui/event_system.h"
#include "platform/ui/rect_transform.h"
#include "ui/map/unlock_info_popup.h"
#include "ui/menu/menu_screen.h"

namespace trackway {

void MapScroller::Reflect(Fields& f) {
  Super::Reflect(f);
  f("spline", spline);
  f("startPosition", startPosition);
  f("velocity", velocity);
  f("backControl", backControl);
  f("layerA", layerA);
  f("layerB", layerB);
  f("layerC", layerC);
  f("menuScreen", menuScreen);
  f("mapAudio", mapAudio);
  f("infoPopup", infoPopup);
  f("blocker", blocker);
  f("autoSpeed", autoSpeed);
  f("scrollLimit", scrollLimit);
}

bool MapScroller::IsPointerOverUi() {
  EventSystem* events = EventSystem::current();
  return events && events->IsPointerOverGameObject() && events->currentSelectedGameObject();
}

bool MapScroller::SplineReady() const { return spline && spline->isInitialized(); }

MenuScreen* MapScroller::Menu() const { return menuScreen ? menuScreen.get() : MenuScreen::Instance(); }

bool MapScroller::InDragMode() const {
  const MenuScreen* menu = Menu();
  if (!menu) return false;
  const int mode = menu->Mode();
  return mode == MenuScreen::kMainMode || mode == MenuScreen::kLevelMapMode;
}

void MapScroller::DisableHint() {
  if (hintAnimator) hintAnimator->setEnabled(false);
}

void MapScroller::Start() { StartCoroutine(StartRoutine()); }

Coroutine MapScroller::StartRoutine() {
  position = startPosition;
  velocity = std::fabs(velocity);
  if (!spline) co_return;
  while (spline && !spline->isInitialized()) co_await NextFrame{};
  // The wait also ends when the spline is gone, so it is tested again before use.
  if (!spline) co_return;
  const Vector3 start = spline->PositionAt(startPosition);
  if (start != transform()->position()) transform()->setPosition(start);
  if (layerA) hintAnimator = layerA->GetComponent<Animator>();
}

void MapScroller::Update() {
  pressed = Input::GetMouseButtonDown(0);
  held = Input::GetMouseButton(0);
  if (autoTimer > 0.0f) {
    AutoMoveStep();
    return;
  }
  if (InDragMode()) Drag();
}

void MapScroller::AutoMoveStep() {
  const float delta = Time::deltaTime();
  if (backControl) backControl->setEnabled(true);
  autoTimer -= delta;
  if (returningToStart) returnElapsed_ += delta;
  const bool atStart = std::fabs(position) <= kStartTolerance;
  // Only a return to the start can outlast its timer; for any other move this is true at once, so
  // its lock goes when the timer runs out.
  const bool returnOver = !returningToStart || atStart || returnElapsed_ >= kReturnTimeout;
  if (autoTimer <= 0.0f && locked && returnOver) {
    locked = false;
  } else if (returningToStart && !returnOver && autoTimer < 0.0f) {
    // A fresh slice keeps autoTimer positive, so Update stays in the automatic branch; otherwise a
    // drag could take over before the start is reached.
    autoTimer = kReturnSlice;
  }
  if (SplineReady()) position = spline->NearestFraction(transform()->position());
  UpdateLayers();
  // The blend weight grows with the time already run, which eases the move in: halfway through a 1
  // s move at speed 8.5, a 0.02 s frame covers 8.5 x 0.02 x 0.5 = 0.085 of the remaining gap.
  transform()->setPosition(
      Vector3::Lerp(transform()->position(), autoTarget, autoSpeed * delta * (autoDuration - autoTimer)));
  // Drag does not run in this frame, so the press point is stored here; otherwise the next frame
  // would measure dx from an older point.
  if (!locked && pressed && !IsPointerOverUi()) {
    lastMouse = Input::mousePosition();
    DisableHint();
    autoTimer = 0.0f;
  }
}

void MapScroller::Drag() {
  if ((infoPopup && infoPopup->open) || (blocker && blocker->activeSelf()) || IsPointerOverUi()) return;
  const Vector3 mouse = Input::mousePosition();
  // A press makes dx 0 below, so touching the map stops a running coast.
  if (pressed) {
    lastMouse = mouse;
    DisableHint();
    coastFactor = 1.0f;
  }
  if (!held) return;
  const float dx = mouse.x - lastMouse.x;
  // 20 pixels in a frame give 0.1 x 700 = 70 units per second; from 90 pixels on, the cap holds it
  // at 315. Dragging right moves back towards the start.
  const float speed = std::min(std::fabs(dx) * kDragScale, kDragCap) * kDragSpeed;
  velocity = dx > 0.0f ? -speed : speed;
  lastMouse = mouse;
  releaseVelocity = velocity;
  coastFactor = 1.0f;
}

void MapScroller::FixedUpdate() {
  if (autoTimer > 0.0f || !InDragMode()) return;
  Coast(Time::fixedDeltaTime());
  UpdateLayers();
}

void MapScroller::Coast(float delta) {
  if (!SplineReady() || !Application::isPlaying()) return;
  if (!returningToStart && std::fabs(velocity) < kRestVelocity) velocity = 0.0f;
  if (velocity != 0.0f) {
    // The share falls from 1 to 0 in about 1.1 s; the smooth step leaves half the release velocity
    // after about 0.56 s.
    coastFactor -= delta * kCoastDecay;
    velocity = Mathf::SmoothStep(releaseVelocity, 0.0f, 1.0f - coastFactor);
  }
  // At or past the limit only backward motion goes on.
  if (position >= scrollLimit && velocity >= 0.0f) return;
  coastTarget = spline->FastMoveClamped(position, velocity * delta);
  transform()->setPosition(Vector3::Lerp(transform()->position(), coastTarget, delta * kCoastFollow));
}

void MapScroller::UpdateLayers() {
  // All three ranges end at position 0.025, the back threshold: there A reaches -1000, B 0 and C 0
  // (before the layout drop). At 0.01 they stand at -400, -300 and 60.
  if (layerA) layerA->anchoredPosition.x = std::max(kLayerAMin, position * kLayerAScale);
  if (layerB) layerB->anchoredPosition.y = std::min(0.0f, position * kLayerBScale + kLayerBOffset);
  if (layerC) {
    float y = kLayerCTop - std::min(kLayerCTop, position * kLayerCScale);
    DeviceSettings* device = DeviceSettings::Instance();
    if (device && device->AltLayout()) y -= kLayerCAltLayoutDrop;
    layerC->anchoredPosition.y = y;
  }
  const bool away = position > kBackThreshold;
  if (backControl) backControl->setEnabled(away);
  MenuScreen* menu = Menu();
  // An automatic move does not switch the page midway; that waits for a layer update after its
  // timer has run out.
  if (autoTimer > 0.0f || !menu) return;
  if (away && menu->Mode() == MenuScreen::kMainMode)
    menu->ShowMapPage();
  else if (!away && menu->Mode() == MenuScreen::kLevelMapMode)
    menu->HideMapPage();
}

void MapScroller::MoveTo(const Vector3& point, float duration) {
  returningToStart = false;
  if (SplineReady()) {
    position = spline->NearestFraction(point);
    autoTarget = spline->PositionAt(position);
  }
  autoTimer = autoDuration = duration;
  // Longer moves blend more slowly: 1 s gives 8.5, 2 s gives 6.
  autoSpeed = kMoveSpeedBase - kMoveSpeedPerSecond * duration;
}

bool MapScroller::Away() const { return backControl ? backControl->enabled() : position > kBackThreshold; }

void MapScroller::ReturnToStart(float mode) {
  if (!Away()) return;
  if (mode == kReturnAlongLayer) {
    const Vector2 anchor = layerA ? layerA->anchoredPosition : Vector2();
    MoveTo(Vector3(anchor.x, anchor.y, 0.0f), kReturnDuration);
  } else {
    position = 0.0f;
    if (SplineReady()) autoTarget = spline->PositionAt(0.0f);
    autoTarget.x -= kReturnOvershootX;
    autoTimer = kReturnDuration;
    autoSpeed = kReturnSpeed;
    autoDuration = kReturnDuration;
    returningToStart = true;
    returnElapsed_ = 0.0f;
    DisableHint();
  }
  locked = true;
}

void MapScroller::SetFromPoint(const Vector3& point) {
  // A point at fraction 0.6 gives a limit of 0.59; without a ready spline the old limit stays.
  if (SplineReady()) scrollLimit = spline->NearestFraction(point) - kLimitMargin;
}

bool MapScroller::OnMessage(const std::string& name, const std::any& arg) {
  if (name == "ReturnToStart") {
    float mode = 0.0f;
    // The pointer form of any_cast yields null on another type instead of throwing, so each cast
    // can simply be tried.
    if (const float* f = std::any_cast<float>(&arg)) mode = *f;
    if (const int* i = std::any_cast<int>(&arg)) mode = static_cast<float>(*i);
    ReturnToStart(mode);
  } else if (name == "ResetScrollLimit") {
    ResetScrollLimit();
  } else {
    return Super::OnMessage(name, arg);
  }
  return true;
}

}  // namespace trackway
