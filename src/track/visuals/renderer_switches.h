#pragma once
// Small renderer switches: render queues set on the renderer's materials at Start (kept as each material's
// integer render-queue property), a renderer hidden at
// Start (visible only while the scene is edited), and a UI graphic coloured by whether a value lies within
// kNearRange of a reference (the value comes from a UI event, such as a scrollbar's change).
#include <any>
#include <string>
#include <vector>

#include "platform/core/mono_behaviour.h"
#include "platform/math/color.h"

namespace trackway {

class Fields;
class Graphic;

class RenderQueueSetter : public MonoBehaviour {
  TRACKWAY_COMPONENT(RenderQueueSetter, MonoBehaviour)

 public:
  static constexpr int kTransparentQueue = 3000;

  std::vector<int> Queues{kTransparentQueue};

  void Reflect(Fields& f) override;
  void Start() override;
};

class RendererHider : public MonoBehaviour {
  TRACKWAY_COMPONENT(RendererHider, MonoBehaviour)

 public:
  void Start() override;
};

class ProximityColorSwitch : public MonoBehaviour {
  TRACKWAY_COMPONENT(ProximityColorSwitch, MonoBehaviour)

 public:
  static constexpr float kNearRange = 10.0f;
  static constexpr const char* kApplyMessage = "Apply";

  Color NearColour = Color(0, 0, 0, 1);
  Color FarColour = Color(1, 1, 1, 1);
  Ref<trackway::Graphic> Graphic;
  float Reference = 0.0f;

  void Reflect(Fields& f) override;
  void Apply(float value);
  // A UI event's call of Apply by name, with the event's float value; without one the colour is left as it
  // is and a warning is logged.
  bool OnMessage(const std::string& name, const std::any& arg) override;
};

}  // namespace trackway
