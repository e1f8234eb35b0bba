#pragma once
// The player's hands on a viewing scene booted on its own (a menu's 3-D scene): while a drag camera shows
// its view it holds the scroll axis until the camera starts its own finish; once a zoom rig's camera shows,
// it taps the middle of the screen once, turns the rig with the pointer held and the pointer's sideways
// axis, and then zooms with the wheel. Each press lasts its own stretch and is let go before the next one,
// so the scene sees every press end. On a ride that shows a cheer button, it taps the button once the ride
// has reached its finish.
#include "flow/camera/drag_camera.h"
#include "flow/flow_config.h"
#include "flow/run/game_state.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/render/screen.h"
#include "platform/ui/rect_transform.h"
#include "track/scenery/camera_steering_components.h"
#include "track/track_config.h"

namespace trackway {

class ViewScript {
 public:
  // The scroll held on the drag camera; the pointer's sideways push and the wheel on the zoom rig.
  static constexpr float kScroll = 1.0f;
  static constexpr float kTurnPush = 0.5f;
  static constexpr float kWheel = 0.1f;
  // Seconds the zoom rig's view is looked at before the tap, between the presses and of each press.
  static constexpr float kLook = 0.5f;
  static constexpr float kTurnSeconds = 1.0f;
  static constexpr float kZoomSeconds = 0.5f;

  explicit ViewScript(ScriptedInput& input) : input_(input) {}

  // The name of the button a ride shows for its finish.
  static constexpr const char* kCheerButton = "CheerButton";

  // Decides the input of the coming frame.
  void Step() {
    const float now = Time::time();
    StepScroll();
    if (StepCheer()) return;
    const CameraZoom* zoom = Object::FindObjectOfType<CameraZoom>();
    if (!zoom || !zoom->Camera || !zoom->Camera->isActiveAndEnabled()) return;
    if (shownAt_ < 0.0f) shownAt_ = now;
    const float since = now - shownAt_;
    switch (step_) {
      case kLookFirst:
        if (since < kLook) return;
        input_.SetMousePosition(Vector3(static_cast<float>(Screen::width()) / 2.0f,
                                        static_cast<float>(Screen::height()) / 2.0f, 0.0f));
        input_.SetMouseButton(0, true);
        step_ = kTapped;
        return;
      case kTapped:
        input_.SetMouseButton(0, false);
        step_ = kTurning;
        stepAt_ = now + kLook;
        return;
      case kTurning:
        if (now < stepAt_) return;
        input_.SetMouseButton(0, true);
        input_.SetAxis(track_config::kTurnAxis, kTurnPush);
        if (now < stepAt_ + kTurnSeconds) return;
        input_.SetMouseButton(0, false);
        input_.SetAxis(track_config::kTurnAxis, 0.0f);
        step_ = kZooming;
        stepAt_ = now + kLook;
        return;
      case kZooming:
        if (now < stepAt_) return;
        input_.SetAxis(track_config::kZoomAxis, kWheel);
        if (now < stepAt_ + kZoomSeconds) return;
        input_.SetAxis(track_config::kZoomAxis, 0.0f);
        step_ = kDone;
        return;
      default: return;
    }
  }

 private:
  enum StepCode : int { kLookFirst = 0, kTapped, kTurning, kZooming, kDone };
  enum CheerCode : int { kCheerWaiting = 0, kCheerPressed, kCheerReleased };

  // Presses the cheer button once the ride has finished and lets go the next frame (a click is the press's
  // end); true while it does.
  bool StepCheer() {
    if (cheer_ == kCheerReleased) return false;
    if (cheer_ == kCheerPressed) {
      input_.SetMouseButton(0, false);
      cheer_ = kCheerReleased;
      return true;
    }
    const GameState* state = GameState::Instance();
    if (!state || state->State != GameState::kFinished) return false;
    GameObject* go = GameObject::Find(kCheerButton);
    const RectTransform* rect = go && go->activeInHierarchy() ? go->GetComponent<RectTransform>() : nullptr;
    if (!rect) return false;
    const Vector2 at = rect->screenRect().center();
    input_.SetMousePosition(Vector3(at.x, at.y, 0.0f));
    input_.SetMouseButton(0, true);
    cheer_ = kCheerPressed;
    return true;
  }

  // The scroll is held while a drag camera shows its view and has not begun its finish.
  void StepScroll() {
    const DragCamera* drag = Object::FindObjectOfType<DragCamera>();
    const bool scroll = drag && !drag->Done && !drag->Finishing && drag->Camera && drag->Camera->enabled();
    if (scroll == scrolling_) return;
    scrolling_ = scroll;
    input_.SetAxis(flow_config::kDragAxis, scroll ? kScroll : 0.0f);
  }

  ScriptedInput& input_;
  bool scrolling_ = false;
  int cheer_ = kCheerWaiting;
  int step_ = kLookFirst;
  float shownAt_ = -1.0f;
  float stepAt_ = 0.0f;
};

}  // namespace trackway
