#pragma once
// A draggable sphere that moves a manipulator: the first manipulator of the first system of the scene that
// has one. The pointer over the handle highlights it (unless a handle is being dragged); a press hands the
// handle's transform and spline to the manipulator; dragging moves the handle toward the pointer at its
// distance from the camera, grows the manipulator's strength toward 3 and its radius with it, and pulses the
// handle's scale; the release clears the manipulator again. The scene's NoiseMover leaves the handle alone
// while it is dragged. The pointer reaches the handle through the engine's mouse messages.
#include "particles/bezier_spline.h"
#include "platform/core/mono_behaviour.h"
#include "platform/render/material.h"

namespace trackway {

class NoiseMover;
class ParticleManipulator;

class ManipulatorHandle : public MonoBehaviour {
  TRACKWAY_COMPONENT(ManipulatorHandle, MonoBehaviour)

 public:
  static constexpr float kFollowRate = 10.0f;
  static constexpr float kDragStrength = 3.0f;
  static constexpr float kRadiusPerStrength = 4.0f;
  static constexpr float kPulseFrequency = 20.0f;
  static constexpr float kPulseAmplitude = 0.5f;
  static constexpr float kScaleRate = 3.0f;

  Ref<Material> highlightMaterial;
  Ref<Material> normalMaterial;
  Ref<BezierSpline> spline;

  // Shared by every handle: a drag of one keeps the others from highlighting.
  static inline bool dragging = false;

  void Reflect(Fields& f) override;
  void Start() override;
  bool OnMessage(const std::string& name, const std::any& arg) override;
  // The manipulator the handles move; null when no system of the scene has one.
  static ParticleManipulator* Target();

  void MouseDown();
  void MouseDrag();
  void MouseUp();

 private:
  void ShowMaterial(Material* m);
  Ref<NoiseMover> mover_;
  bool dragStarted_ = false;
};

}  // namespace trackway
