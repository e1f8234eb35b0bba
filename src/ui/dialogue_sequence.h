#pragma once
// The scene's dialogue sequence: the stage call that a warp gate makes when it moves the craft. The sequence
// has no figure or walker here, so the call changes nothing.
#include "platform/core/mono_behaviour.h"

namespace trackway {

class DialogueSequence : public MonoBehaviour {
  TRACKWAY_COMPONENT(DialogueSequence, MonoBehaviour)

 public:
  // How many times the stage was set (read by tests and reports).
  int StageCalls = 0;
  void SetAnimatorStage() { ++StageCalls; }
};

}  // namespace trackway
