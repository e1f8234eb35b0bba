#pragma once
// What a tween changes: one named property of a target, read and written as a TweenValue.
#include <functional>
#include <string>
#include <variant>

#include "platform/core/object.h"
#include "platform/math/color.h"
#include "platform/math/vector3.h"

namespace trackway {

using TweenValue = std::variant<float, Vector3, Color, std::string>;

// The property names the kit knows on transforms and materials (components name their own fields).
namespace tween_property {
inline constexpr const char* kPosition = "position";
inline constexpr const char* kLocalPosition = "localPosition";
inline constexpr const char* kLocalScale = "localScale";
inline constexpr const char* kRotation = "rotation";            // world Euler angles in degrees
inline constexpr const char* kLocalRotation = "localRotation";  // local Euler angles in degrees
inline constexpr const char* kColor = "color";                  // a material's main colour
}  // namespace tween_property

struct TweenProperty {
  std::function<TweenValue()> get;
  std::function<void(const TweenValue&)> set;
  explicit operator bool() const { return get && set; }
};

// The named property of a target: on a Transform the names above (rotations as Euler degrees); on a
// Material "color" or any colour or float property of it; on any other component a float, string, Vector3 or
// Color field as its Reflect declares it. Empty when the target has no such property. The accessors hold
// the raw target: the tween checks that its target lives before each use.
TweenProperty ResolveTweenProperty(Object* target, const std::string& name);

// Arithmetic on values of one kind (a mismatch gives the first value back). Texts: Add appends; Lerp shows
// the first share of the end text's characters over the rest of the start text; Scale and Sub leave texts.
TweenValue TweenAdd(const TweenValue& a, const TweenValue& b);
TweenValue TweenSub(const TweenValue& a, const TweenValue& b);
// start + change × k.
TweenValue TweenOffset(const TweenValue& start, const TweenValue& change, float k);
// a + (b − a) × k, unclamped (eases overshoot).
TweenValue TweenLerp(const TweenValue& a, const TweenValue& b, float k);

}  // namespace trackway
