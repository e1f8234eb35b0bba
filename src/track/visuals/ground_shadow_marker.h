#pragma once
// Keeps a marker (a blob shadow) on the ground below its owner: a ray of kRayLength along the owner's down
// axis on the ground layers puts the marker kLift above the hit, facing the hit normal, and scales it by its
// distance along the main camera's view (between kMinScale and kMaxScale of BaseScale). The marker hangs
// under the game state's object. It shows in the ready and running states and hides while the craft is
// crashed, the run is over or finished; over a gap it hides its renderer and keeps its last place.
#include "platform/core/game_object.h"
#include "platform/core/mono_behaviour.h"
#include "platform/math/vector3.h"
#include "platform/physics/layer_mask.h"

namespace trackway {

class Fields;
class Renderer;

class GroundShadowMarker : public MonoBehaviour {
  TRACKWAY_COMPONENT(GroundShadowMarker, MonoBehaviour)

 public:
  static constexpr float kRayLength = 9.0f;
  static constexpr float kLift = 0.25f;
  static constexpr float kScalePerDistance = 0.04f;
  static constexpr float kMinScale = 0.5f;
  static constexpr float kMaxScale = 1.2f;

  Ref<GameObject> Marker;
  bool Enabled = true;
  LayerMask GroundMask;
  Ref<trackway::Renderer> MarkerRenderer;
  static inline Vector3 BaseScale = Vector3::one();

  // The marker's scale factor at a distance along the camera's view.
  static float ScaleFactor(float viewDistance);

  void Reflect(Fields& f) override;
  void Start() override;
  void Update() override;
  void Place();
};

}  // namespace trackway
