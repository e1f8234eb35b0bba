#pragma once
// The fixed-step rotator the level map's badges carry: the turner of fixed_step_motion.h (a Vector3 step of
// Euler degrees each fixed step in local space, optionally only in the running state). Scene data may name
// it either way; both names make the same component.
#include "track/scenery/fixed_step_motion.h"

namespace trackway {

using FixedStepRotator = FixedStepTurner;

inline constexpr const char* kFixedStepRotatorTypeName = "FixedStepRotator";

}  // namespace trackway
