#pragma once
// The engine's global render settings as state: fog, ambient light, reflections, halo, flares and the
// skybox. They belong to the running engine, not to a scene: loading a scene (single or additive) leaves
// them as they are, so whoever opens a screen or a level writes the look it needs.
#include <array>

#include "platform/core/fields.h"
#include "platform/core/object.h"
#include "platform/math/color.h"

namespace trackway {

class Material;
class Cubemap;

// The engine's fog codes, as scene data stores them.
enum class FogMode { Linear = 1, Exponential = 2, ExponentialSquared = 3 };
// Where the ambient light comes from.
enum class AmbientMode { Skybox = 0, Trilight = 1, Flat = 3, Custom = 4 };
// What the default reflection shows.
enum class DefaultReflectionMode { Skybox = 0, Custom = 1 };

// A third-order spherical-harmonics light probe: 9 coefficients for each of red, green and blue, stored as
// the flat list of 27 floats (red's 9, then green's, then blue's). Scene data writes it as that list.
struct SphericalHarmonicsL2 {
  static constexpr int kCoefficients = 9;
  std::array<float, 27> values{};
  float& at(int channel, int coefficient) { return values[static_cast<size_t>(channel * 9 + coefficient)]; }
  bool operator==(const SphericalHarmonicsL2&) const = default;
};

template <>
struct FieldCodec<SphericalHarmonicsL2> {
  static void Read(const Json& j, SphericalHarmonicsL2& v, Fields&) {
    fields_detail::ReadFloats(j, v.values.data(), v.values.size(), "a list of 27 numbers");
  }
  static Json Write(const SphericalHarmonicsL2& v, Fields&) {
    return fields_detail::WriteFloats(v.values.data(), v.values.size());
  }
};

// Every value of the render settings, with the engine's defaults. Reflect names each field as the render
// settings property it mirrors.
struct RenderSettingsValues {
  bool fog = false;
  FogMode fogMode = FogMode::ExponentialSquared;
  Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
  float fogDensity = 0.01f;
  float fogStartDistance = 0.0f;
  float fogEndDistance = 300.0f;
  AmbientMode ambientMode = AmbientMode::Skybox;
  Color ambientSkyColor{0.212f, 0.227f, 0.259f, 1.0f};
  Color ambientEquatorColor{0.114f, 0.125f, 0.133f, 1.0f};
  Color ambientGroundColor{0.047f, 0.043f, 0.035f, 1.0f};
  Color ambientLight{0.212f, 0.227f, 0.259f, 1.0f};
  float ambientIntensity = 1.0f;
  SphericalHarmonicsL2 ambientProbe;
  float reflectionIntensity = 1.0f;
  int reflectionBounces = 1;
  float haloStrength = 0.5f;
  float flareStrength = 1.0f;
  float flareFadeSpeed = 3.0f;
  Ref<Material> skybox;
  DefaultReflectionMode defaultReflectionMode = DefaultReflectionMode::Skybox;
  int defaultReflectionResolution = 128;
  Ref<Cubemap> customReflection;

  void Reflect(Fields& f);
};

// The running engine's render settings (a detached set of defaults while no engine runs).
class RenderSettings {
 public:
  static RenderSettingsValues& values();

  static bool fog() { return values().fog; }
  static void setFog(bool v) { values().fog = v; }
  static FogMode fogMode() { return values().fogMode; }
  static void setFogMode(FogMode v) { values().fogMode = v; }
  static Color fogColor() { return values().fogColor; }
  static void setFogColor(const Color& v) { values().fogColor = v; }
  static float fogDensity() { return values().fogDensity; }
  static void setFogDensity(float v) { values().fogDensity = v; }
  static float fogStartDistance() { return values().fogStartDistance; }
  static void setFogStartDistance(float v) { values().fogStartDistance = v; }
  static float fogEndDistance() { return values().fogEndDistance; }
  static void setFogEndDistance(float v) { values().fogEndDistance = v; }
  static AmbientMode ambientMode() { return values().ambientMode; }
  static void setAmbientMode(AmbientMode v) { values().ambientMode = v; }
  static Color ambientSkyColor() { return values().ambientSkyColor; }
  static void setAmbientSkyColor(const Color& v) { values().ambientSkyColor = v; }
  static Color ambientEquatorColor() { return values().ambientEquatorColor; }
  static void setAmbientEquatorColor(const Color& v) { values().ambientEquatorColor = v; }
  static Color ambientGroundColor() { return values().ambientGroundColor; }
  static void setAmbientGroundColor(const Color& v) { values().ambientGroundColor = v; }
  static Color ambientLight() { return values().ambientLight; }
  static void setAmbientLight(const Color& v) { values().ambientLight = v; }
  static float ambientIntensity() { return values().ambientIntensity; }
  static void setAmbientIntensity(float v) { values().ambientIntensity = v; }
  static SphericalHarmonicsL2 ambientProbe() { return values().ambientProbe; }
  static void setAmbientProbe(const SphericalHarmonicsL2& v) { values().ambientProbe = v; }
  static float reflectionIntensity() { return values().reflectionIntensity; }
  static void setReflectionIntensity(float v) { values().reflectionIntensity = v; }
  static int reflectionBounces() { return values().reflectionBounces; }
  static void setReflectionBounces(int v) { values().reflectionBounces = v; }
  static float haloStrength() { return values().haloStrength; }
  static void setHaloStrength(float v) { values().haloStrength = v; }
  static float flareStrength() { return values().flareStrength; }
  static void setFlareStrength(float v) { values().flareStrength = v; }
  static float flareFadeSpeed() { return values().flareFadeSpeed; }
  static void setFlareFadeSpeed(float v) { values().flareFadeSpeed = v; }
  static Material* skybox();
  static void setSkybox(Material* v);
  static DefaultReflectionMode defaultReflectionMode() { return values().defaultReflectionMode; }
  static void setDefaultReflectionMode(DefaultReflectionMode v) { values().defaultReflectionMode = v; }
  static int defaultReflectionResolution() { return values().defaultReflectionResolution; }
  static void setDefaultReflectionResolution(int v) { values().defaultReflectionResolution = v; }
  static Cubemap* customReflection();
  static void setCustomReflection(Cubemap* v);
};

}  // namespace trackway
