#pragma once
// The craft's sound player. So far only the call the craft makes with a sound id; the engine loop, the
// table of sounds and the listener come with its own work.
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
