#pragma once
// Random placement at Start: a target turned about the world up by up to kMaxTurn degrees (removed at a
// reset), a jump to a random point of an area at a random height (again whenever a given collider hits
// it), and one random child of an object kept active (or the object hidden).
#include "flow/run/track_object.h"
#include "platform/core/game_object.h"
#include "platform/math/rect.h"
#include "platform/math/vector2.h"

namespace trackway {

class Collider;
class Fields;
class Collision;

class RandomOrientation : public TrackObject {
  TRACKWAY_COMPONENT(RandomOrientation, TrackObject)

 public:
  static constexpr float kMaxTurn = 90.0f;

  Ref<GameObject> Target;
  Ref<GameObject> ShowObject;

  void Reflect(Fields& f) override;
  void Start() override;
  void ResetState(bool keepProgress) override;
};

class RandomRelocator : public MonoBehaviour {
  TRACKWAY_COMPONENT(RandomRelocator, MonoBehaviour)

 public:
  Vector2 HeightRange{20.0f, 40.0f};
  Rect Area{-5.0f, -5.0f, 10.0f, 10.0f};
  Ref<Collider> TriggerCollider;

  void Reflect(Fields& f) override;
  void Start() override { Relocate(); }
  void OnCollisionEnter(const Collision& collision) override;
  void Relocate();
};

class RandomChildEnabler : public MonoBehaviour {
  TRACKWAY_COMPONENT(RandomChildEnabler, MonoBehaviour)

 public:
  bool Choose = false;
  Ref<GameObject> Parent;

  void Reflect(Fields& f) override;
  void Start() override;
};

}  // namespace trackway
