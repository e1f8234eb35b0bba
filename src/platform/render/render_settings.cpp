#include "platform/render/render_settings.h"

#include "platform/render/cubemap.h"
#include "platform/render/material.h"
#include "platform/render/render_system.h"

namespace trackway {

RenderSettingsValues& RenderSettings::values() {
  if (RenderSystem* system = RenderSystem::Of(Engine::CurrentOrNull())) return system->renderSettings;
  static RenderSettingsValues detached;
  return detached;
}

Material* RenderSettings::skybox() { return values().skybox.get(); }
void RenderSettings::setSkybox(Material* v) { values().skybox = v; }
Cubemap* RenderSettings::customReflection() { return values().customReflection.get(); }
void RenderSettings::setCustomReflection(Cubemap* v) { values().customReflection = v; }

}  // namespace trackway
