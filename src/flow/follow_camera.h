#pragma once
// The camera rig that follows the craft: its follow rate, which the runner lowers when it crosses to another
// spline; the current view point, which checkpoints remember; and the end of a respawn: the rig counts as
// flown back to the player at the next fixed step, which makes the game ready. The rig itself does not move
// and does not blend between view points.
#include "platform/core/game_object.h"
#include "platform/core/mono_behaviour.h"

namespace trackway {

class FollowCamera : public MonoBehaviour {
  TRACKWAY_COMPONENT(FollowCamera, MonoBehaviour)

 public:
  float FollowRate = 50.0f;
  // Shown while the rig flies back after a respawn (scene data; optional).
  Ref<GameObject> FlyInObject;
  // The current view-point object.
  Ref<GameObject> ViewPoint;

  void Reflect(Fields& f) override;

  void SetFollowRate(float rate) { FollowRate = rate; }
  GameObject* CameraPoint() const { return ViewPoint.get(); }
  void SetCameraPoint(GameObject* viewPoint) { ViewPoint = viewPoint; }
  // Takes a view point at once: a checkpoint's at a respawn (snap false: the rig flies in) and at a restart
  // (snap true).
  void ApplyCameraPoint(bool snap, GameObject* viewPoint);

  // The respawn fly-in: in game state 2 the rig arrives and the game becomes ready.
  void FixedUpdate() override;
};

}  // namespace trackway
