#pragma once
// An editing tool: while the scene is edited (not while the game plays), a change of Value is copied into
// the snap offset of every theme object's loader that uses one, and that object is snapped to the ground
// again.
#include "platform/core/mono_behaviour.h"
#include "platform/math/vector2.h"

namespace trackway {

class Fields;

class TaggedObjectSnapper : public MonoBehaviour {
  TRACKWAY_COMPONENT(TaggedObjectSnapper, MonoBehaviour)

 public:
  Vector2 Value = Vector2::zero();
  Vector2 LastApplied = Vector2::zero();

  void Reflect(Fields& f) override;
  void Start() override;
  void Update() override;
  // One pass of the tool, whether or not the game plays.
  void Apply();
};

}  // namespace trackway
