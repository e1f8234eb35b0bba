/*
 * Each frame projects the target twice: to viewport shares for the on-screen test and the
 * distance, and to pixels for the arrow's direction. Start has to run first, since it caches the
 * arrow graphic, the screen centre and the two colours that Update fades between. The fade value
 * carries over from frame to frame: it rises while the target is outside, falls while it is
 * inside, and decides when the brake is switched.
 */
#include "ui/hud/screen_space_marker.h"

#include <fmt/format.h>

#include "flow/craft/craft_controller.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/math/mathf.h"
#include "platform/math/quaternion.h"
#include "platform/render/camera.h"
#include "platform/render/screen.h"
#include "platform/ui/graphic.h"
#include "platform/ui/text.h"
#include "ui/ui_config.h"

namespace trackway {

void ScreenSpaceMarker::Reflect(Fields& f) {
  Super::Reflect(f);
  f("target", target);
  f("distanceText", distanceText);
  f("followCraft", followCraft);
  f("margin", margin);
}

void ScreenSpaceMarker::SetText(const std::string& s) {
  if (distanceText && distanceText->text() != s) distanceText->setText(s);
}

// Compares with BrakeEnabled first, so calling this frame after frame with the same value toggles
// nothing.
void ScreenSpaceMarker::SetBrake(bool on) {
  if (followCraft && craft && craft->BrakeEnabled != on) craft->ToggleBrake();
}

void ScreenSpaceMarker::Start() {
  arrow = GetComponent<Graphic>();
  screenCentre =
      Vector3(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()), 0.0f) * 0.5f;
  // Half extents measured from the centre: a 1000 by 600 screen has its centre at (500, 300) and
  // bounds of (475, 285).
  edgeBounds = screenCentre * kEdgeShare;
  shownColour = arrow ? arrow->color() : Color(1.0f, 1.0f, 1.0f, 1.0f);
  hiddenColour = Color(shownColour.r, shownColour.g, shownColour.b, 0.0f);
  if (arrow) {
    arrow->setColor(hiddenColour);
    arrow->setEnabled(false);
  }
  if (distanceText) distanceText->setColor(shownColour);
  // The craft is looked up only when the scene sets no target.
  if (followCraft && !target) {
    craft = Object::FindObjectOfType<CraftController>();
    if (craft) target = craft->gameObject();
  }
}

void ScreenSpaceMarker::Update() {
  Camera* camera = Camera::main();
  if (!target || !target->activeInHierarchy() || !camera || !arrow) return;
  const Vector3 at = target->transform()->position();
  const Vector3 v = camera->WorldToViewportPoint(at);
  const float dt = Time::deltaTime();
  // The margin lets the target slip a little past the edge first: at 0.07 a viewport x of 1.05
  // still counts as inside, 1.08 does not.
  const bool outside = v.x < -margin || v.x > 1.0f + margin || v.y < -margin || v.y > 1.0f + margin;
  if (!outside) {
    if (fade > 0.0f && arrow->enabled()) {
      SetBrake(false);
      fade -= kFadeOutRate * dt;
      arrow->setColor(Color::Lerp(arrow->color(), hiddenColour, 1.0f - fade));
      SetText(std::string());
    }
    return;
  }
  const Vector3 s = camera->WorldToScreenPoint(at);
  const float w = static_cast<float>(Screen::width());
  const float h = static_cast<float>(Screen::height());
  // Targets other than the craft get no arrow above mid-screen, more than a screen height below,
  // or more than a screen width to either side: at 1000 pixels wide, x over 2000 or under -1000.
  if (!followCraft && (s.y > 0.5f * h || s.y < -h || s.x > 2.0f * w || s.x < -w)) {
    arrow->setEnabled(false);
    SetText(std::string());
    return;
  }
  arrow->setEnabled(true);
  const Vector3 d = s - screenCentre;
  // Taking off a quarter turn makes straight up angle 0, so c is the upward share of the
  // direction, sn the rightward share and m the slope.
  const float angle = Mathf::Atan2(d.y, d.x) - 3.1415927f * 0.5f;
  const float c = Mathf::Cos(angle);
  const float sn = -Mathf::Sin(angle);
  // Straight up or down (sn 0) m is infinite and x 0; straight sideways (c 0) x is infinite and clamped.
  const float m = c / sn;
  // Tries the top or bottom edge first and moves to a side edge if x overshoots. With bounds (475,
  // 285) and a target 30 degrees above the right, m is 0.577 and x 494, so the point becomes (475,
  // 274).
  float y = c > 0.0f ? edgeBounds.y : -edgeBounds.y;
  float x = y / m;
  if (x > edgeBounds.x) {
    x = edgeBounds.x;
    y = edgeBounds.x * m;
  } else if (x < -edgeBounds.x) {
    x = -edgeBounds.x;
    y = -edgeBounds.x * m;
  }
  transform()->setPosition(Vector3(x, y, 0.0f) + screenCentre);
  transform()->setRotation(Quaternion::Euler(0.0f, 0.0f, angle * 57.29578f));
  // Sideways distance wins over vertical: a viewport position of (1.25, 3) shows 25, not 200.
  float beyond = 0.0f;
  if (v.x > 1.0f)
    beyond = v.x - 1.0f;
  else if (v.x < 0.0f)
    beyond = -v.x;
  else if (v.y > 1.0f)
    beyond = v.y - 1.0f;
  else if (v.y < 0.0f)
    beyond = -v.y;
  SetText(fmt::format(fmt::runtime(ui_config::kMarkerDistanceFormat), Mathf::RoundToInt(beyond * 100.0f)));
  if (fade < 1.0f) {
    fade += kFadeInRate * dt;
    arrow->setColor(Color::Lerp(arrow->color(), shownColour, fade));
  } else {
    // Reached only once the fade is complete, about a quarter of a second after the craft leaves,
    // so a brief exit does not brake it.
    SetBrake(true);
  }
}

}  // namespace trackway
