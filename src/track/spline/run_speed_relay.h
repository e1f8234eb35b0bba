#pragma once
// Hands the runner's speed to another component: while running, the target's float setting named
// TargetField becomes Factor × runner speed / kStartSpeed (so Factor at the default start speed); in every
// other state 0. A target without that float setting is left alone.
#include <string>

#include "platform/core/mono_behaviour.h"

namespace trackway {

class Fields;
class TrackRunner;

class RunSpeedRelay : public MonoBehaviour {
  TRACKWAY_COMPONENT(RunSpeedRelay, MonoBehaviour)

 public:
  static constexpr float kStartSpeed = 30.0f;
  static constexpr const char* kDefaultTargetField = "Value";

  Ref<Component> Target;
  std::string TargetField = kDefaultTargetField;
  float Factor = 1.0f;
  Ref<TrackRunner> Runner;

  void Reflect(Fields& f) override;
  void Start() override;
  void Update() override;
};

}  // namespace trackway
