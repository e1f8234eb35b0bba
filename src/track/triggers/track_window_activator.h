#pragma once
// The base of track objects that are live only while their window is open. In mode kByTrackPosition the
// window follows the runner's track position: it opens on [Start, End) and, once open, stays open on
// [Start, End] (a NaN position changes nothing). In the trigger modes the named trigger zones open and close
// it through Activate and Deactivate. The content object is shown while the window is open. A reset closes
// the window (unless it keeps progress and DeactivateOnReset is cleared) and puts the object back at its
// Awake pose (when RestorePoseOnReset is set).
//
// The base has no step of its own: subclasses call UpdateWindow once at the start of theirs.
#include <vector>

#include "flow/run/track_object.h"
#include "platform/core/fields.h"
#include "platform/math/quaternion.h"
#include "platform/math/vector3.h"

namespace trackway {

class GameObject;
class TrackRunner;
class TriggerRendererSwitch;

class TrackWindowActivator : public TrackObject {
  TRACKWAY_COMPONENT(TrackWindowActivator, TrackObject)

 public:
  // The activation-mode codes of ActivationMode.
  enum ActivationModeCode : int {
    kByTrackPosition = 0,
    kByTriggerPair = 1,   // StartTrigger opens, EndTrigger closes
    kByTriggerLists = 2,  // any of StartTriggers opens, any of EndTriggers closes
  };

  int ActivationMode = kByTrackPosition;
  float Start = 0.0f;
  float End = 0.0f;
  Ref<TriggerRendererSwitch> StartTrigger;
  Ref<TriggerRendererSwitch> EndTrigger;
  std::vector<Ref<TriggerRendererSwitch>> StartTriggers;
  std::vector<Ref<TriggerRendererSwitch>> EndTriggers;
  Ref<GameObject> Content;
  bool DeactivateOnReset = true;
  bool RestorePoseOnReset = true;
  Ref<TrackRunner> Runner;
  Vector3 StartPosition;
  Quaternion StartRotation = Quaternion::identity();

  void Reflect(Fields& f) override;

  bool IsActive() const { return active_; }
  // Writes the flag only.
  void SetActiveFlag(bool active) { active_ = active; }

  // The window test of mode kByTrackPosition.
  void UpdateWindow();
  // Open or close now, whatever the runner's position.
  void Activate();
  void Deactivate();
  void ResetState(bool keepProgress) override;

  void Awake() override;

 private:
  float RunnerPosition() const;
  bool active_ = false;
};

}  // namespace trackway
