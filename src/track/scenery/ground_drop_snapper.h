#pragma once
// Falls with growing speed onto the ground below, then switches on a behaviour and an object: each fixed
// step, while a ground point is known, the fall step grows by kFallGrowth × the step time and the object
// moves that far towards the ground point; within kLandHeight it lands. Its visual turns by a random angle
// at Start. A reset removes the object.
#include "flow/run/track_object.h"
#include "platform/core/game_object.h"
#include "platform/math/vector3.h"
#include "platform/physics/layer_mask.h"

namespace trackway {

class Behaviour;
class Fields;

class GroundDropSnapper : public TrackObject {
  TRACKWAY_COMPONENT(GroundDropSnapper, TrackObject)

 public:
  static constexpr float kRayLength = 999.0f;
  static constexpr float kFallGrowth = 0.5f;
  static constexpr float kLandHeight = 0.2f;
  static constexpr float kMaxTurn = 90.0f;

  Ref<GameObject> Visual;
  Ref<GameObject> LandedObject;
  Ref<Behaviour> LandedBehaviour;
  LayerMask GroundMask;
  Vector3 GroundPoint = Vector3::zero();
  // Whether a ground point is known (a hit at the world origin counts).
  bool HasGroundPoint = false;
  float FallStep = 0.1f;

  void Reflect(Fields& f) override;
  void Start() override;
  void FixedUpdate() override;
  void ResetState(bool keepProgress) override;
  void Probe();
};

}  // namespace trackway
