/*
 * Finds the set of render settings in force and maps its fields to stored names. The static
 * accessors go through values(), so they act on the current engine's RenderSystem or, without one,
 * on a fallback set.
 */
#include "platform/render/render_settings.h"

#include "platform/render/cubemap.h"
#include "platform/render/material.h"
#include "platform/render/render_system.h"

namespace trackway {

// Serves both reading and writing, so a name changed here would no longer match data already
// stored under the old one.
void RenderSettingsValues::Reflect(Fields& f) {
  f("fog", fog);
  f("fogMode", fogMode);
  f("fogColor", fogColor);
  f("fogDensity", fogDensity);
  f("fogStartDistance", fogStartDistance);
  f("fogEndDistance", fogEndDistance);
  f("ambientMode", ambientMode);
  f("ambientSkyColor", ambientSkyColor);
  f("ambientEquatorColor", ambientEquatorColor);
  f("ambientGroundColor", ambientGroundColor);
  f("ambientLight", ambientLight);
  f("ambientIntensity", ambientIntensity);
  f("ambientProbe", ambientProbe);
  f("reflectionIntensity", reflectionIntensity);
  f("reflectionBounces", reflectionBounces);
  f("haloStrength", haloStrength);
  f("flareStrength", flareStrength);
  f("flareFadeSpeed", flareFadeSpeed);
  f("skybox", skybox);
  f("defaultReflectionMode", defaultReflectionMode);
  f("defaultReflectionResolution", defaultReflectionResolution);
  f("customReflection", customReflection);
}

RenderSettingsValues& RenderSettings::values() {
  if (RenderSystem* system = RenderSystem::Of(Engine::CurrentOrNull())) return system->renderSettings;
  // Created once and kept until the program ends: values written to it stay for later calls
  // without an engine, and nothing here copies them to an engine.
  static RenderSettingsValues detached;
  return detached;
}

// These four are defined here because the header only forward declares Material and Cubemap.
Material* RenderSettings::skybox() { return values().skybox.get(); }
void RenderSettings::setSkybox(Material* v) { values().skybox = v; }
Cubemap* RenderSettings::customReflection() { return values().customReflection.get(); }
void RenderSettings::setCustomReflection(Cubemap* v) { values().customReflection = v; }

}  // namespace trackway
