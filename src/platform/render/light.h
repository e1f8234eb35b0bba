#pragma once
// A light as state: its kind, colour and intensity. Nothing is lit.
#include "platform/core/component.h"
#include "platform/math/color.h"

namespace trackway {

enum class LightType { Spot = 0, Directional = 1, Point = 2 };

class Light : public Behaviour {
  TRACKWAY_COMPONENT(Light, Behaviour)

 public:
  LightType type() const { return type_; }
  void setType(LightType t) { type_ = t; }
  Color color() const { return color_; }
  void setColor(const Color& c) { color_ = c; }
  float intensity() const { return intensity_; }
  void setIntensity(float i) { intensity_ = i; }

  void Reflect(Fields& f) override;

 private:
  LightType type_ = LightType::Point;
  Color color_ = Color(1.0f, 1.0f, 1.0f, 1.0f);
  float intensity_ = 1.0f;
};

}  // namespace trackway
