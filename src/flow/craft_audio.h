#pragma once
// The craft's sound player: the call the craft makes with a sound id, which plays nothing (no engine loop,
// sound table or listener).
#include "platform/core/mono_behaviour.h"

namespace trackway {

class CraftAudio : public MonoBehaviour {
  TRACKWAY_COMPONENT(CraftAudio, MonoBehaviour)

 public:
  // The id of the last sound asked for (0 before any).
  int LastSound = 0;

  void PlaySound(int id) { LastSound = id; }
};

}  // namespace trackway
