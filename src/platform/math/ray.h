// Ray: origin and unit direction (the constructor normalises the direction).
#pragma once

#include <string>

#include "platform/math/vector2.h"
#include "platform/math/vector3.h"

namespace trackway {

struct Ray {
  Vector3 origin;
  /// Unit length when set through the constructor or SetDirection (zero for a tiny input).
  Vector3 direction;

  constexpr Ray() = default;
  Ray(Vector3 origin_, Vector3 direction_) : origin(origin_), direction(direction_.normalized()) {}
  void SetDirection(Vector3 d) { direction = d.normalized(); }
  constexpr Vector3 GetPoint(float distance) const { return origin + direction * distance; }
  std::string ToString() const { return "Origin: " + origin.ToString() + ", Dir: " + direction.ToString(); }
};

struct Ray2D {
  Vector2 origin;
  Vector2 direction;

  constexpr Ray2D() = default;
  Ray2D(Vector2 origin_, Vector2 direction_) : origin(origin_), direction(direction_.normalized()) {}
  void SetDirection(Vector2 d) { direction = d.normalized(); }
  constexpr Vector2 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace trackway
