// The whole math area of the engine layer.
#pragma once

#include "platform/math/animation_curve.h"
#include "platform/math/bounds.h"
#include "platform/math/color.h"
#include "platform/math/gradient.h"
#include "platform/math/math_format.h"
#include "platform/math/mathf.h"
#include "platform/math/matrix4x4.h"
#include "platform/math/plane.h"
#include "platform/math/quaternion.h"
#include "platform/math/random.h"
#include "platform/math/ray.h"
#include "platform/math/rect.h"
#include "platform/math/vector2.h"
#include "platform/math/vector3.h"
#include "platform/math/vector4.h"
