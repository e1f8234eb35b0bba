#pragma once
// A complete copy of the engine's render settings (fog, ambient light, reflections, halo, flares, skybox)
// that a screen or level root carries in its scene data and writes back with Apply when it opens. The render
// settings are global and do not follow additively loaded scenes, so each look is applied by whoever opens
// it. On a device with the short view, Apply pulls the fog in to 80 percent of the stored distances.
#include "platform/core/mono_behaviour.h"
#include "platform/render/render_settings.h"

namespace trackway {

class Fields;

class FogSettings : public MonoBehaviour {
  TRACKWAY_COMPONENT(FogSettings, MonoBehaviour)

 public:
  // The share of the stored fog distances that the short view keeps.
  static constexpr float kShortViewFactor = 0.8f;

  bool fog = false;
  FogMode fogMode = FogMode::ExponentialSquared;
  Color fogColor;
  float fogDensity = 0.0f;
  float fogStartDistance = 0.0f;
  float fogEndDistance = 0.0f;
  AmbientMode ambientMode = AmbientMode::Skybox;
  Color ambientSkyColor;
  Color ambientEquatorColor;
  Color ambientGroundColor;
  Color ambientLight;
  float ambientIntensity = 0.0f;
  SphericalHarmonicsL2 ambientProbe;
  float reflectionIntensity = 0.0f;
  int reflectionBounces = 0;
  float haloStrength = 0.0f;
  float flareStrength = 0.0f;
  float flareFadeSpeed = 0.0f;
  Ref<Material> skybox;
  DefaultReflectionMode defaultReflectionMode = DefaultReflectionMode::Skybox;
  int defaultReflectionResolution = 0;
  Ref<Cubemap> customReflection;

  void Reflect(Fields& f) override;

  // Reads every current render setting into the fields (how a scene's look is captured while it is built).
  void Snapshot();
  // Writes the fields to the render settings; with the device's short view the fog distances just written
  // are logged and pulled in (a start of 0 or less stays as it is).
  void Apply();
};

}  // namespace trackway
