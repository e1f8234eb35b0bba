#pragma once
// The full-screen tint shown while slow motion runs. Every level scene holds one; the craft takes its object
// at Start, switches its renderer on and shows or hides the object with slow motion.
#include "platform/core/mono_behaviour.h"

namespace trackway {

class SlowMotionVignette : public MonoBehaviour {
  TRACKWAY_COMPONENT(SlowMotionVignette, MonoBehaviour)
};

}  // namespace trackway
