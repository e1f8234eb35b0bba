#pragma once
// Shifts its object and one other Transform when one particular level is loaded.
#include "platform/core/mono_behaviour.h"

namespace trackway {

class Fields;
class Transform;

class LevelOffsetAdjuster : public MonoBehaviour {
  TRACKWAY_COMPONENT(LevelOffsetAdjuster, MonoBehaviour)

 public:
  static constexpr float kShiftX = 20.0f;

  Ref<Transform> Other;

  void Reflect(Fields& f) override;
  void Start() override;
};

}  // namespace trackway
