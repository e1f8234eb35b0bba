#pragma once
// Keeps a flat shadow object on the ground below its owner: a ray straight down (at most kRayLength) on the
// two ground layers puts the shadow kLift above the hit, facing the hit normal, and sizes it by the owner's
// height: its local scale is the start scale × (1 − s), s = max(kMinScale, kScaleNumerator / d ×
// kScaleFactor) with d the distance of (shadow − owner) from the unit up vector, at least kMinDistance. The
// scale comes out flipped and grows as the owner comes down. The shadow hangs under the game state's object
// so it does not move with its owner. It follows only in the ready, crashed and running states, and, with an
// obstacle set, only once that obstacle has been triggered. When neither the owner's ray nor the second
// origin's hits, the shadow hides.
#include "platform/core/mono_behaviour.h"
#include "platform/math/vector3.h"

namespace trackway {

class AnimatedTriggerObstacle;
class Fields;
class Renderer;

class BlobShadow : public MonoBehaviour {
  TRACKWAY_COMPONENT(BlobShadow, MonoBehaviour)

 public:
  static constexpr float kRayLength = 99.0f;
  static constexpr float kLift = 0.3f;
  static constexpr float kMinDistance = 12.0f;
  static constexpr float kMinScale = 1.4f;
  static constexpr float kScaleNumerator = 50.0f;
  static constexpr float kScaleFactor = 0.7f;

  Ref<GameObject> Shadow;
  bool ShowShadow = true;
  Ref<Transform> AltOrigin;
  Ref<AnimatedTriggerObstacle> Obstacle;
  int Mask = 0;
  Ref<Renderer> ShadowRenderer;
  Vector3 ShadowScale = Vector3::one();

  void Reflect(Fields& f) override;
  void Start() override;
  void Update() override;

  void Place();
  // One placement from the origin; returns whether the ground was hit.
  bool Cast(const Vector3& origin);
};

}  // namespace trackway
