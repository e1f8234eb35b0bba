#pragma once
// The base of components that ride a spline: which engine message drives them, their own Transform kept at
// hand, and the kit's frame delta.
#include "platform/core/mono_behaviour.h"

namespace trackway {

class Fields;
class Transform;

class SplineController : public MonoBehaviour {
  TRACKWAY_COMPONENT(SplineController, MonoBehaviour)

 public:
  // Which message runs the controller's step: Update (only while the application is playing), LateUpdate
  // or FixedUpdate. The same codes as the data uses.
  enum UpdateModes { kUpdate = 0, kLateUpdate = 1, kFixedUpdate = 2 };

  int UpdateMode = kUpdate;

  void Reflect(Fields& f) override;

  // The own Transform, fetched again when the cached one is gone.
  Transform* cachedTransform();
  // Time::deltaTime while the application is playing, else 0.
  static float FrameDelta();

  // The message of the current update mode runs the step.
  void Update() override;
  void LateUpdate() override;
  void FixedUpdate() override;

 protected:
  // The controller's step, run by the message of its update mode.
  virtual void ControllerUpdate() {}

 private:
  Ref<Transform> transform_;
};

}  // namespace trackway
