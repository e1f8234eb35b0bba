#pragma once
// The base of the game's components that localise the texts below them.
#include "platform/core/mono_behaviour.h"

namespace trackway {

class LocalizedComponent : public MonoBehaviour {
  TRACKWAY_COMPONENT(LocalizedComponent, MonoBehaviour)
};

}  // namespace trackway
