/*
 * Carries one set of render settings between three places: the named fields of scene data, this
 * component's members and the engine's global state. Snapshot copies from the global state into
 * the members, Reflect exposes the members by name, and Apply writes them back to the global
 * state. Apply alone adapts the look to the device, and it does so in the global state only, so
 * the members keep the full fog distances.
 */
#include "track/fog_settings.h"

#include "flow/device_settings.h"
#include "platform/core/debug.h"
#include "platform/core/fields.h"
#include "platform/math/math_format.h"
#include "platform/render/cubemap.h"
#include "platform/render/material.h"
#include "track/track_config.h"

namespace trackway {

// Pairs each member with the name it goes by in the field data, after the base class has handled
// its own. A further setting needs a line here as well as in Snapshot and Apply, or it drops out
// of one of the three steps.
void FogSettings::Reflect(Fields& f) {
  Super::Reflect(f);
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

// Overwrites all the members, so earlier edits to them are lost. Call it before Apply on a
// short-view device: a snapshot taken afterwards would hold the reduced distances, and the next
// Apply would reduce them again, taking an end of 100 to 80 and then to 64.
void FogSettings::Snapshot() {
  const RenderSettingsValues& v = RenderSettings::values();
  fog = v.fog;
  fogMode = v.fogMode;
  fogColor = v.fogColor;
  fogDensity = v.fogDensity;
  fogStartDistance = v.fogStartDistance;
  fogEndDistance = v.fogEndDistance;
  ambientMode = v.ambientMode;
  ambientSkyColor = v.ambientSkyColor;
  ambientEquatorColor = v.ambientEquatorColor;
  ambientGroundColor = v.ambientGroundColor;
  ambientLight = v.ambientLight;
  ambientIntensity = v.ambientIntensity;
  ambientProbe = v.ambientProbe;
  reflectionIntensity = v.reflectionIntensity;
  reflectionBounces = v.reflectionBounces;
  haloStrength = v.haloStrength;
  flareStrength = v.flareStrength;
  flareFadeSpeed = v.flareFadeSpeed;
  skybox = v.skybox;
  defaultReflectionMode = v.defaultReflectionMode;
  defaultReflectionResolution = v.defaultReflectionResolution;
  customReflection = v.customReflection;
}

void FogSettings::Apply() {
  RenderSettings::setFog(fog);
  RenderSettings::setFogMode(fogMode);
  RenderSettings::setFogColor(fogColor);
  RenderSettings::setFogDensity(fogDensity);
  RenderSettings::setFogStartDistance(fogStartDistance);
  RenderSettings::setFogEndDistance(fogEndDistance);

  DeviceSettings* device = DeviceSettings::Instance();
  // Without a DeviceSettings instance the full distances stay in force. With the short view, a
  // start of 50 and an end of 300 become 40 and 240; the fog density is left unscaled.
  if (device && device->ShortView()) {
    // Scaled from the values just written, so applying twice gives the same distances.
    const float start = RenderSettings::fogStartDistance();
    const float end = RenderSettings::fogEndDistance();
    Debug::Log("{}{}{}{}", track_config::kFogStartLogLabel, FormatFloat(start),
               track_config::kFogLogSeparator, FormatFloat(start * kShortViewFactor));
    Debug::Log("{}{}{}{}", track_config::kFogEndLogLabel, FormatFloat(end), track_config::kFogLogSeparator,
               FormatFloat(end * kShortViewFactor));
    // Scaling a negative start would push it outward, from -10 to -8, instead of pulling it in.
    if (start > 0.0f) RenderSettings::setFogStartDistance(start * kShortViewFactor);
    RenderSettings::setFogEndDistance(end * kShortViewFactor);
  }

  RenderSettings::setAmbientMode(ambientMode);
  RenderSettings::setAmbientSkyColor(ambientSkyColor);
  RenderSettings::setAmbientEquatorColor(ambientEquatorColor);
  RenderSettings::setAmbientGroundColor(ambientGroundColor);
  RenderSettings::setAmbientLight(ambientLight);
  RenderSettings::setAmbientIntensity(ambientIntensity);
  RenderSettings::setAmbientProbe(ambientProbe);
  RenderSettings::setReflectionIntensity(reflectionIntensity);
  RenderSettings::setReflectionBounces(reflectionBounces);
  RenderSettings::setHaloStrength(haloStrength);
  RenderSettings::setFlareStrength(flareStrength);
  RenderSettings::setFlareFadeSpeed(flareFadeSpeed);
  RenderSettings::setSkybox(skybox.get());
  RenderSettings::setDefaultReflectionMode(defaultReflectionMode);
  RenderSettings::setDefaultReflectionResolution(defaultReflectionResolution);
  RenderSettings::setCustomReflection(customReflection.get());
}

}  // namespace trackway
