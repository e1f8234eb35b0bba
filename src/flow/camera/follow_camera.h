#pragma once
// The level's camera rig. The main camera is a child of the rig; the rig follows the player (the runner's
// anchor, or the craft itself with FollowCraft) at FollowRate, which others lower for a moment and which
// recovers by 3 per second of fixed time up to 50. The camera's local position, rotation and field of view
// come from the current view point: view points are disabled camera objects under the rig, swapped in by
// camera setup zones (blended) and by checkpoints (at a respawn the rig flies back to the player and, on
// arrival, makes the game ready; at a restart it snaps). The rig also switches the camera-attached effects
// of the current view on and off as the run starts and stops.
//
// On a narrow screen (aspect below kNarrowAspect) every view point's camera is pulled back along its local z.
#include "platform/core/game_object.h"
#include "platform/core/mono_behaviour.h"
#include "platform/math/quaternion.h"
#include "platform/math/vector3.h"

namespace trackway {

class Camera;
class CameraEffectSet;
class CameraGroup;
class CraftController;
class Fields;

// Marks the object shown while the rig flies back after a respawn, when the rig names none itself.
class FlyInMarker : public MonoBehaviour {
  TRACKWAY_COMPONENT(FlyInMarker, MonoBehaviour)
};

class FollowCamera : public MonoBehaviour {
  TRACKWAY_COMPONENT(FollowCamera, MonoBehaviour)

 public:
  static constexpr float kMaxFollowRate = 50.0f;
  static constexpr float kFollowRecovery = 3.0f;  // per second of fixed time
  static constexpr float kFlyInRate = 0.5f;
  static constexpr float kArrivalDistance = 0.01f;
  static constexpr float kNarrowAspect = 1.5f;
  static constexpr float kShortViewFactor = 0.7f;
  // The camera's z pulled back on a narrow screen: kNarrowPull / (fov x 0.01).
  static constexpr float kNarrowPull = 1.8f;

  float FollowRate = kMaxFollowRate;
  bool FollowCraft = false;
  float UpOffset = 0.0f;
  Ref<GameObject> FlyInObject;
  Ref<Transform> Target;
  Ref<CraftController> Craft;
  float ViewBlend = 0.0f;
  float ViewBlendRate = 0.5f;
  bool ViewChanging = false;
  Vector3 ViewLocalPosition;
  Quaternion ViewLocalRotation;
  float ViewFov = 60.0f;
  Ref<CameraEffectSet> EffectSet;
  Ref<GameObject> ViewPoint;
  float Blend = -1.0f;
  Vector3 TargetPosition;
  bool NarrowScreen = false;
  Ref<CameraGroup> Group;
  Ref<Transform> Rig;
  Ref<trackway::Camera> MainCamera;
  Ref<Transform> MainCameraTransform;
  int LastState = 0;

  void Reflect(Fields& f) override;

  // ---- operations ----
  void SetFollowRate(float rate) { FollowRate = rate; }
  // Starts a blend to the view point at the rate (per second); returns the view point used before.
  GameObject* SetViewPoint(GameObject* viewPoint, float blendRate);
  // Takes a view point at once: snap (a restart) also places the rig at the target and the camera at the
  // view; without snap (a respawn) the fly-in brings them there.
  void ApplyCameraPoint(bool snap, GameObject* viewPoint);
  GameObject* CameraPoint() const { return ViewPoint.get(); }
  void SetCameraPoint(GameObject* viewPoint) { ViewPoint = viewPoint; }
  // The rig at the target's position plus offset, with the rotation.
  void SnapBehind(const Vector3& offset, const Quaternion& rotation);
  // The narrow-screen correction on the current view's z.
  void ApplyNarrowOffset();
  // The narrow-screen correction of a camera z value for a field of view.
  static float NarrowZ(float z, float fov);

  void Awake() override;
  void Start() override;
  void FixedUpdate() override;

 private:
  // The target's position, raised by UpOffset along its up while following the craft.
  Vector3 RaisedTargetPosition() const;
  // The track spline's orientation just ahead of the runner; false without an initialised spline.
  bool TrackRotation(Quaternion& out) const;
  void FollowStep(float fdt);
  // The view point's camera values into ViewLocalPosition, ViewLocalRotation and ViewFov.
  void TakeView(GameObject* viewPoint);
  void ViewEffects(GameObject* viewPoint);
  // A view-point object: its camera off, the view-point tag, a child of the rig.
  void AdoptViewPoint(GameObject* viewPoint);
};

}  // namespace trackway
