#pragma once
// Trigger volumes along the track that change the level's look as the player passes, each putting itself
// back when the track resets: EnvironmentColorZone eases a light and the camera background (and with it the
// fog colour) toward a randomly chosen palette entry for one second; FarClipZone eases the main camera's far
// clipping plane over two seconds; CameraSetupZone hands the follow camera its view point. FogToggle sets the
// engine's fog switch while it is enabled and puts the previous value back when it is disabled.
#include <vector>

#include "flow/run/track_object.h"
#include "platform/math/color.h"

namespace trackway {

class BoxCollider;
class Camera;
class Fields;
class FollowCamera;
class Light;

struct EnvironmentColorEntry {
  Color LightColor{1.0f, 0.0f, 0.0f, 1.0f};
  Color BackgroundColor{0.0f, 0.0f, 0.0f, 0.0f};

  void Reflect(Fields& f);
};

class EnvironmentColorZone : public TrackObject {
  TRACKWAY_COMPONENT(EnvironmentColorZone, TrackObject)

 public:
  // The blend's length in seconds of fixed steps.
  static constexpr float kBlendTime = 1.0f;

  Ref<trackway::Light> Light;
  Ref<trackway::Camera> Camera;
  std::vector<EnvironmentColorEntry> Palette;
  Color SavedLightColor;
  Color SavedBackgroundColor;
  float Timer = 0.0f;
  Ref<BoxCollider> Trigger;
  int SelectedIndex = 0;

  void Reflect(Fields& f) override;
  void Start() override;
  void OnTriggerEnter(Collider* other) override;
  // Each step closes the fixed step's share of the gap to the entry, so the blend stops part of the way.
  void FixedUpdate() override;
  // A fired zone re-arms with the light and background of its Start; the fog colour stays.
  void ResetState(bool keepProgress) override;
};

class FarClipZone : public TrackObject {
  TRACKWAY_COMPONENT(FarClipZone, TrackObject)

 public:
  float TargetFarClip = 0.0f;
  // The far clip at entry (0: not started) and the ease's progress.
  float StartFarClip = 0.0f;
  float Progress = 0.0f;

  void Reflect(Fields& f) override;
  void OnTriggerEnter(Collider* other) override;
  void Update() override;
  void ResetState(bool keepProgress) override;
};

class CameraSetupZone : public TrackObject {
  TRACKWAY_COMPONENT(CameraSetupZone, TrackObject)

 public:
  Color GizmoColor{0.7f, 0.6f, 0.5f, 0.75f};
  float BlendTime = 0.5f;
  Ref<GameObject> ViewPoint;
  Ref<GameObject> InitialViewPoint;
  Ref<trackway::FollowCamera> FollowCamera;

  void Reflect(Fields& f) override;
  void Start() override;
  // The camera takes the zone's view point and the zone keeps the one the camera gives back.
  void OnTriggerEnter(Collider* other) override;
  void OnTriggerExit(Collider* other) override;
  void ResetState(bool keepProgress) override;
};

class FogToggle : public MonoBehaviour {
  TRACKWAY_COMPONENT(FogToggle, MonoBehaviour)

 public:
  bool FogOn = true;
  bool PreviousFog = false;

  void Reflect(Fields& f) override;
  // Keeps the fog switch and sets FogOn.
  void Apply();
  // Puts the kept switch back.
  void Restore();
  void OnEnable() override { Apply(); }
  void OnDisable() override { Restore(); }
};

}  // namespace trackway
