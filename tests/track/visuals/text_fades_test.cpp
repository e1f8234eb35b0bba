/*
 * Tests time formatting, text fades and an effect that fades out and then destroys itself. The
 * formatter and the alpha curve are static functions checked against tables of values, while the
 * fading components run on a loaded level with simulated time. The timed tests stop just before
 * and just after a deadline, so a component that acts too early fails as surely as one that acts
 * too late.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/audio/audio_source.h"
#include "platform/render/material.h"
#include "platform/render/particle_system.h"
#include "platform/render/renderer.h"
#include "platform/ui/text_mesh.h"
#include "track/track_config.h"
#include "track/track_level.h"
#include "track/visuals/fade_and_destroy.h"
#include "track/visuals/text_fades.h"
#include "track/visuals/time_text_formatter.h"

namespace trackway::testing {
namespace {

class TextFadesTest : public TrackLevel {
 protected:
  void SetUp() override { LoadLevel(); }
};

// A plain TEST, since the formatter needs no level.
TEST(TimeTextFormatterTest, FormatsMinutesSecondsAndHundredthsAndHoursMinutesSeconds) {
  struct Case {
    float seconds;
    const char* text;
  };
  // 125.07 is two minutes with 5.07 left, and the seconds are padded to two digits. Negative and
  // NaN input both give zero.
  for (const Case& c : {Case{0.0f, "0:00.00"}, Case{59.99f, "0:59.99"}, Case{60.0f, "1:00.00"},
                        Case{75.5f, "1:15.50"}, Case{125.07f, "2:05.07"}, Case{-3.0f, "0:00.00"},
                        Case{std::numeric_limits<float>::quiet_NaN(), "0:00.00"}})
    EXPECT_EQ(TimeTextFormatter::FormatTime(c.seconds), c.text) << c.seconds;
  // A lifetime play time past the reach of a 32-bit hundredths count.
  EXPECT_EQ(TimeTextFormatter::FormatTime(3.0e7f), "500000:00.00");
  // 90061 is one day, one hour, one minute and one second; the hours wrap at 24, so the day is
  // dropped.
  EXPECT_EQ(TimeTextFormatter::FormatHms(90061.0), "1:01:01");
  EXPECT_EQ(TimeTextFormatter::FormatHms(-5.0), "0:00:00");
}

TEST_F(TextFadesTest, ScreenPositionAimsForItsAlphaAcrossTheView) {
  struct Case {
    float x;
    float alpha;
  };
  // The values fit 0.25 plus 2.4 times the distance to the nearer edge: at 0.25 that is 0.25 + 0.6
  // = 0.85. The aim in the middle, 1.45, lies above full opacity.
  for (const Case& c : {Case{0.25f, 0.85f}, Case{0.5f, 1.45f}, Case{1.0f, 0.25f}, Case{0.0f, 0.25f}})
    EXPECT_NEAR(ScreenPositionFade::AlphaAt(c.x), c.alpha, 1e-5f) << c.x;
}

TEST_F(TextFadesTest, TheColourFadeWritesTheTextOnlyWhenTheColourChanges) {
  GameObject* go = Create("Label");
  auto* mesh = go->AddComponent<TextMesh>();
  auto* fade = go->AddComponent<TextMeshColorFade>();
  RunFrames(1);
  EXPECT_EQ(mesh->color(), Color(1, 1, 1, 1));
  mesh->setColor({0, 0, 1, 1});  // written by someone else: left alone while the setting holds
  RunFrames(1);
  EXPECT_EQ(mesh->color(), Color(0, 0, 1, 1));
  // The same white with half the alpha is enough to count as a change.
  fade->Colour = {1, 1, 1, 0.5f};
  RunFrames(1);
  EXPECT_EQ(mesh->color(), Color(1, 1, 1, 0.5f));
}

TEST_F(TextFadesTest, FadeAndDestroyFadesSoundAndMaterialThenGoesTwoSecondsLater) {
  GameObject* go = Create("Effect");
  auto* template_ = engine().KeepAsset(std::make_unique<Material>());
  template_->SetColor(track_config::kEffectColorProperty, {1, 1, 1, 1});
  auto* sound = go->AddComponent<AudioSource>();
  auto* particles = go->AddComponent<ParticleSystem>();
  particles->setEmissionRate(50.0f);
  auto* fade = go->AddComponent<FadeAndDestroy>();
  fade->FadeSpeed = 0.5f;
  fade->MaterialTemplate = template_;
  fade->Sound = sound;
  fade->ParticlesA = particles;
  // The sound first settles at its idle volume, so the fade starts from a known level.
  RunSeconds(1.5f);
  EXPECT_NEAR(sound->volume(), FadeAndDestroy::kIdleVolume, 0.02f);
  fade->BeginFade();
  // Emission stops inside BeginFade, before another frame runs.
  EXPECT_EQ(particles->emissionRate(), 0.0f);
  RunSeconds(1.05f);
  EXPECT_NEAR(sound->volume(), 0.0f, 0.02f);
  const Ref<GameObject> ref = go;
  // This brings the fade to 2.05 s, and an alpha of 1 at 0.5 per second is used up after 2. The
  // two-second wait starts there, so the object is due to go at about 4 s: still present at 3.95,
  // gone at 4.15.
  RunSeconds(1.0f);  // the alpha is gone at 2 s of fading
  ASSERT_TRUE(ref);
  EXPECT_LE(fade->Alpha, 0.0f);
  RunSeconds(1.9f);
  ASSERT_TRUE(ref);
  RunSeconds(0.2f);
  EXPECT_FALSE(ref);
}

TEST_F(TextFadesTest, FadeAndDestroyWithoutATemplateStillStopsFadesAndGoes) {
  GameObject* go = Create("Bare effect");
  auto* particles = go->AddComponent<ParticleSystem>();
  particles->setEmissionRate(50.0f);
  auto* fade = go->AddComponent<FadeAndDestroy>();
  fade->ParticlesA = particles;
  RunFrames(1);
  fade->BeginFade();
  EXPECT_EQ(particles->emissionRate(), 0.0f);
  const Ref<GameObject> ref = go;
  // Without a template there is no alpha to wait for, so the two seconds count from BeginFade:
  // present at 1.9, gone at 2.1.
  RunSeconds(1.9f);
  ASSERT_TRUE(ref);
  RunSeconds(0.2f);
  EXPECT_FALSE(ref);
}

}  // namespace
}  // namespace trackway::testing
