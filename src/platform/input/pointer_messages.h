#pragma once
// Pointer messages for colliders: each frame, after the input is sampled, a ray from the main camera through
// the mouse position finds the collider under the pointer; its object gets OnMouseEnter when the pointer
// arrives and OnMouseExit when it leaves; a press of button 0 on it sends OnMouseDown, every later frame with
// the button held OnMouseDrag, and the release OnMouseUp (to the pressed object wherever the pointer is).
// The messages go by name (MonoBehaviour::OnMessage), so only behaviours that want them handle them.
#include "platform/core/engine.h"
#include "platform/core/object.h"

namespace trackway {

class Collider;

class PointerMessages : public EngineModule {
 public:
  static constexpr const char* kMouseEnter = "OnMouseEnter";
  static constexpr const char* kMouseExit = "OnMouseExit";
  static constexpr const char* kMouseDown = "OnMouseDown";
  static constexpr const char* kMouseDrag = "OnMouseDrag";
  static constexpr const char* kMouseUp = "OnMouseUp";
  static constexpr int kButton = 0;
  static constexpr float kMaxDistance = 1000.0f;

  void OnFrameStart() override;

 private:
  Ref<Collider> hovered_;
  Ref<Collider> pressed_;
};

}  // namespace trackway
