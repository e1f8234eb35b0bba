/*
 * Applies two one-time settings to the renderer on the same object at Start, and recolours a UI
 * graphic on demand. The colour switch does no work per frame: it changes when Apply is called,
 * directly or by name through OnMessage.
 */
#include "track/visuals/renderer_switches.h"

#include <cmath>

#include "platform/core/debug.h"
#include "platform/core/fields.h"
#include "platform/render/material.h"
#include "platform/render/renderer.h"
#include "platform/ui/graphic.h"
#include "track/track_config.h"

namespace trackway {

void RenderQueueSetter::Reflect(Fields& f) {
  Super::Reflect(f);
  f("Queues", Queues);
}

void RenderQueueSetter::Start() {
  auto* r = GetComponent<Renderer>();
  if (!r) return;
  const std::vector<Material*> materials = r->materials();
  // Materials and queues pair up by index until the shorter list ends, so three materials with two
  // queues leave the third as it was. A null material still uses up its queue.
  for (size_t i = 0; i < materials.size() && i < Queues.size(); ++i)
    if (materials[i]) materials[i]->SetInt(track_config::kRenderQueueProperty, Queues[i]);
}

void RendererHider::Start() {
  if (auto* r = GetComponent<Renderer>()) r->setEnabled(false);
}

void ProximityColorSwitch::Reflect(Fields& f) {
  Super::Reflect(f);
  f("NearColour", NearColour);
  f("FarColour", FarColour);
  f("Graphic", Graphic);
  f("Reference", Reference);
}

void ProximityColorSwitch::Apply(float value) {
  // The limit itself counts as far: with a Reference of 50, a value of 59 gives NearColour and 60
  // gives FarColour.
  if (Graphic) Graphic->setColor(std::fabs(Reference - value) < kNearRange ? NearColour : FarColour);
}

bool ProximityColorSwitch::OnMessage(const std::string& name, const std::any& arg) {
  if (name != kApplyMessage) return Super::OnMessage(name, arg);
  // The cast matches the stored type exactly, so an int or a double takes the warning path and is
  // not converted.
  if (const float* value = std::any_cast<float>(&arg))
    Apply(*value);
  else
    Debug::LogWarning("ProximityColorSwitch {}: {} needs a float value; colour left as it is", this->name(),
                      name);
  return true;
}

}  // namespace trackway
