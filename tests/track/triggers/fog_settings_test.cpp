/*
 * Checks how FogSettings carries a stored look into the engine's global render settings and back.
 * LoadLook reads the component from scene text, Apply writes its Settings into RenderSettings, and
 * Snapshot copies the current RenderSettings into another component. With the short view set on
 * DeviceSettings, Apply writes the fog distances at 0.8 of their stored values and logs both.
 * RenderSettings outlives a scene load, so values set earlier stay until something writes them
 * again.
 */
#include <gtest/gtest.h>

#include "flow/device_settings.h"
#include "platform/render/cubemap.h"
#include "platform/render/material.h"
#include "support/game_fixture.h"
#include "track/triggers/fog_settings.h"

namespace trackway::testing {
namespace {

// A look with a value for every render setting that differs from the engine's defaults.
constexpr const char* kLook =
    R"({"objects": [{"id": 1, "name": "LevelRoot", "components": [{"type": "FogSettings",
  "fog": true, "fogMode": 1, "fogColor": [0.1, 0.2, 0.3, 1], "fogDensity": 0.05,
  "fogStartDistance": 20, "fogEndDistance": 100, "ambientMode": 1, "ambientSkyColor": [0.9, 0.8, 0.7, 1],
  "ambientEquatorColor": [0.6, 0.5, 0.4, 1], "ambientGroundColor": [0.3, 0.2, 0.1, 1],
  "ambientLight": [0.4, 0.4, 0.5, 1], "ambientIntensity": 1.3,
  "ambientProbe": [1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27],
  "reflectionIntensity": 0.6, "reflectionBounces": 3, "haloStrength": 0.2, "flareStrength": 0.7,
  "flareFadeSpeed": 5, "skybox": {"resource": "render/sky"}, "defaultReflectionMode": 1,
  "defaultReflectionResolution": 256, "customReflection": {"resource": "render/sky"}}]}]})";

class FogSettingsTest : public GameFixture {
 protected:
  FogSettingsTest() : GameFixture(kTestContent) {}

  // Makes a DeviceSettings object only for the short view, so the plain case also shows that Apply
  // works when this helper adds none. The device comes after the look, so its setting has to be
  // found after loading.
  FogSettings* LoadLook(bool shortView) {
    auto err = LoadSceneText(kLook);
    EXPECT_FALSE(err) << *err;
    if (shortView) {
      GameObject::Create("Device")->AddComponent<DeviceSettings>()->SetShortView(true);
    }
    return Object::FindObjectOfType<FogSettings>();
  }
};

TEST_F(FogSettingsTest, ApplyWritesEveryStoredValueAndLogsNothingWithoutTheShortView) {
  FogSettings* look = LoadLook(false);
  ASSERT_TRUE(look);
  // Both must have loaded, or the pointer comparisons below would pass with null on each side.
  ASSERT_TRUE(look->Settings.skybox);
  ASSERT_TRUE(look->Settings.customReflection);
  // Counted after loading, so that only lines written by Apply show up.
  const size_t logged = log().entries().size();
  look->Apply();
  const RenderSettingsValues& v = RenderSettings::values();
  EXPECT_TRUE(v.fog);
  // The scene text stores this mode as the number 1; likewise ambientMode 1 is Trilight and
  // defaultReflectionMode 1 is Custom.
  EXPECT_EQ(v.fogMode, FogMode::Linear);
  EXPECT_EQ(v.fogColor, Color(0.1f, 0.2f, 0.3f, 1));
  EXPECT_FLOAT_EQ(v.fogDensity, 0.05f);
  EXPECT_FLOAT_EQ(v.fogStartDistance, 20);
  EXPECT_FLOAT_EQ(v.fogEndDistance, 100);
  EXPECT_EQ(v.ambientMode, AmbientMode::Trilight);
  EXPECT_EQ(v.ambientSkyColor, Color(0.9f, 0.8f, 0.7f, 1));
  EXPECT_EQ(v.ambientEquatorColor, Color(0.6f, 0.5f, 0.4f, 1));
  EXPECT_EQ(v.ambientGroundColor, Color(0.3f, 0.2f, 0.1f, 1));
  EXPECT_EQ(v.ambientLight, Color(0.4f, 0.4f, 0.5f, 1));
  EXPECT_FLOAT_EQ(v.ambientIntensity, 1.3f);
  EXPECT_FLOAT_EQ(v.ambientProbe.values[0], 1);
  // The probe has 27 numbers; checking the first and the last shows that neither end is cut off or
  // shifted.
  EXPECT_FLOAT_EQ(v.ambientProbe.values[26], 27);
  EXPECT_FLOAT_EQ(v.reflectionIntensity, 0.6f);
  EXPECT_EQ(v.reflectionBounces, 3);
  EXPECT_FLOAT_EQ(v.haloStrength, 0.2f);
  EXPECT_FLOAT_EQ(v.flareStrength, 0.7f);
  EXPECT_FLOAT_EQ(v.flareFadeSpeed, 5);
  EXPECT_EQ(RenderSettings::skybox(), look->Settings.skybox.get());
  EXPECT_EQ(v.defaultReflectionMode, DefaultReflectionMode::Custom);
  EXPECT_EQ(v.defaultReflectionResolution, 256);
  EXPECT_EQ(RenderSettings::customReflection(), look->Settings.customReflection.get());
  // The cube map keeps its own size of 64; the 256 above is a separate setting.
  EXPECT_EQ(RenderSettings::customReflection()->size(), 64);
  EXPECT_EQ(log().entries().size(), logged);

  // The settings are the engine's, not the scene's: a new scene keeps them; a snapshot reads them back.
  LoadScene("test_empty");
  EXPECT_FLOAT_EQ(RenderSettings::fogEndDistance(), 100);
  FogSettings* copy = GameObject::Create("Copy")->AddComponent<FogSettings>();
  copy->Snapshot();
  EXPECT_EQ(copy->Settings.ambientProbe, RenderSettings::ambientProbe());
  EXPECT_EQ(copy->Settings.fogColor, Color(0.1f, 0.2f, 0.3f, 1));
  EXPECT_EQ(copy->Settings.customReflection.get(), RenderSettings::customReflection());
}

TEST_F(FogSettingsTest, TheShortViewPullsTheStoredFogInOnEveryApply) {
  FogSettings* look = LoadLook(true);
  ASSERT_TRUE(look);
  look->Apply();
  EXPECT_FLOAT_EQ(RenderSettings::fogStartDistance(), 16);
  EXPECT_FLOAT_EQ(RenderSettings::fogEndDistance(), 80);
  EXPECT_EQ(log().Count(LogType::Log, "Short view fog start 20 -> 16"), 1);
  EXPECT_EQ(log().Count(LogType::Log, "Short view fog end 100 -> 80"), 1);
  // The second call starts from the stored 20 and 100 again. Scaling the values already in
  // RenderSettings would give 12.8 and 64.
  look->Apply();
  EXPECT_FLOAT_EQ(RenderSettings::fogStartDistance(), 16);
  EXPECT_FLOAT_EQ(RenderSettings::fogEndDistance(), 80);

  // A start of 0 stays 0; both lines are still written.
  look->Settings.fogStartDistance = 0;
  look->Apply();
  EXPECT_FLOAT_EQ(RenderSettings::fogStartDistance(), 0);
  EXPECT_FLOAT_EQ(RenderSettings::fogEndDistance(), 80);
  EXPECT_EQ(log().Count(LogType::Log, "Short view fog start 0 -> 0"), 1);
  // Three applies have each logged this line, while the start line changed with the stored 0.
  EXPECT_EQ(log().Count(LogType::Log, "Short view fog end 100 -> 80"), 3);
}

TEST_F(FogSettingsTest, MissingSkyboxAndCubeMapAreWrittenAsNone) {
  // A sky is set first, so the null afterwards shows that Apply writes an empty reference instead
  // of skipping it.
  RenderSettings::setSkybox(Resources::Load<Material>("render/sky"));
  FogSettings* look = GameObject::Create("Bare")->AddComponent<FogSettings>();
  look->Apply();
  EXPECT_EQ(RenderSettings::skybox(), nullptr);
  EXPECT_EQ(RenderSettings::customReflection(), nullptr);
}

}  // namespace
}  // namespace trackway::testing
