#pragma once
// The menu's 3-D stage sequence: StartStageAction starts its current stage (counted in StagesStarted).
#include "platform/core/mono_behaviour.h"

namespace trackway {

class StageSequenceScene : public MonoBehaviour {
  TRACKWAY_COMPONENT(StageSequenceScene, MonoBehaviour)

 public:
  int StagesStarted = 0;

  void StartStageAction() { ++StagesStarted; }
};

}  // namespace trackway
