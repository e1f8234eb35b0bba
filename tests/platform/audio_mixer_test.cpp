/*
 * Checks mixer parameters, snapshot blending and the scene data for audio sources and legacy
 * animations. The mixer comes from the shared test content and is fetched by path on each use,
 * which works because repeated loads return one object. An exposed parameter reads as the value a
 * script set, if there is one, and otherwise as the value of the current snapshot or blend.
 * Simulated seconds drive the blends and the clips.
 */
#include <gtest/gtest.h>

#include "platform/anim/animation.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_source.h"
#include "support/scene_fixture.h"

namespace trackway::testing {
namespace {

class AudioMixerTest : public SceneFixture {
 protected:
  AudioMixerTest() : SceneFixture(kTestContent) {}
  AudioMixer* Mixer() { return Resources::Load<AudioMixer>("audio/main"); }
  float Get(AudioMixer* m, const char* name) {
    // An unlikely starting value, so a GetFloat that reports success without writing its output
    // fails the caller's comparison.
    float v = 12345;
    EXPECT_TRUE(m->GetFloat(name, v)) << name;
    return v;
  }
};

TEST_F(AudioMixerTest, ExposedParametersInDecibels) {
  AudioMixer* m = Mixer();
  ASSERT_TRUE(m);
  EXPECT_EQ(m, Mixer());  // loaded once
  EXPECT_FLOAT_EQ(Get(m, "EffectsVolume"), -3);
  EXPECT_TRUE(m->SetFloat("MusicVolume", -6.5f));
  EXPECT_FLOAT_EQ(Get(m, "MusicVolume"), -6.5f);
  float v = 0;
  EXPECT_FALSE(m->SetFloat("Unknown", 1));
  EXPECT_FALSE(m->GetFloat("Unknown", v));
  // A NaN is refused and the earlier value stays, so it can't spread into later blends.
  EXPECT_FALSE(m->SetFloat("MusicVolume", NAN));
  EXPECT_FLOAT_EQ(Get(m, "MusicVolume"), -6.5f);
  // Clearing removes the override and the snapshot's own value, 0 dB, shows again.
  EXPECT_TRUE(m->ClearFloat("MusicVolume"));
  EXPECT_FLOAT_EQ(Get(m, "MusicVolume"), 0);

  ASSERT_EQ(m->FindMatchingGroups("Master").size(), 3u);
  AudioMixerGroup* music = m->FindGroup("Music");
  ASSERT_TRUE(music);
  EXPECT_EQ(music->path(), "Master/Music");
  EXPECT_EQ(music->audioMixer(), m);
}

TEST_F(AudioMixerTest, ASnapshotTransitionIsRecordedWithItsTimeAndBlendsInRealTime) {
  AudioMixer* m = Mixer();
  ASSERT_TRUE(m);
  AudioMixerSnapshot* paused = m->FindSnapshot("Paused");
  ASSERT_TRUE(paused);
  EXPECT_EQ(m->currentSnapshot(), m->FindSnapshot("Normal"));
  RunSeconds(1.0f);
  Time::setTimeScale(0);  // the pause stops scaled time, not the mixer
  paused->TransitionTo(0.5f);
  ASSERT_EQ(m->transitions().size(), 1u);
  EXPECT_EQ(m->transitions()[0].snapshot, "Paused");
  EXPECT_FLOAT_EQ(m->transitions()[0].seconds, 0.5f);
  EXPECT_NEAR(m->transitions()[0].at, 1.0f, 1e-4);
  // The target counts as current from the start of the blend, while the parameter values are still
  // on their way.
  EXPECT_EQ(m->currentSnapshot(), paused);
  RunSeconds(0.25f, 0.05f);
  // Halfway through the 0.5 s blend from 0 to -20, linear in decibels: -10.
  EXPECT_NEAR(Get(m, "MusicVolume"), -10, 1e-3);
  // Runs past the end of the blend; the values must stop exactly at the snapshot's and not
  // overshoot.
  RunSeconds(0.5f, 0.05f);
  EXPECT_FLOAT_EQ(Get(m, "MusicVolume"), -20);
  EXPECT_FLOAT_EQ(Get(m, "EffectsVolume"), -80);
  // A set value holds through transitions until it is cleared.
  m->SetFloat("EffectsVolume", -1);
  // A time of 0 applies at once, with no frame run in between, so the reads below already see
  // "Normal". It is still recorded, which makes two transitions.
  m->FindSnapshot("Normal")->TransitionTo(0);
  EXPECT_FLOAT_EQ(Get(m, "EffectsVolume"), -1);
  EXPECT_FLOAT_EQ(Get(m, "MusicVolume"), 0);
  m->ClearFloat("EffectsVolume");
  // With the override gone the value is that of "Normal", -3, and not the -80 of "Paused".
  EXPECT_FLOAT_EQ(Get(m, "EffectsVolume"), -3);
  EXPECT_EQ(m->transitions().size(), 2u);
  Time::setTimeScale(1);
}

TEST_F(AudioMixerTest, SceneDataPlacesSourcesOnGroupsAndAnimationsWithClips) {
  auto err = LoadSceneText(R"({"objects": [
    {"id": 1, "name": "Music", "components": [{"type": "AudioSource", "loop": true, "playOnAwake": false,
      "dopplerLevel": 0, "outputAudioMixerGroup": {"resource": "audio/main#Music"}}]},
    {"id": 2, "name": "Door", "components": [{"type": "Animation", "clip": "Open",
      "clips": [{"name": "Open", "length": 0.5}, {"name": "Spin", "length": 1, "loop": true}]}]}]})");
  ASSERT_FALSE(err) << *err;
  auto* source = Object::FindObjectOfType<AudioSource>();
  ASSERT_TRUE(source);
  // The part of the resource name after '#' picks a group inside the mixer; comparing pointers
  // shows that the source got the loaded mixer's own group and not a copy.
  EXPECT_EQ(source->outputAudioMixerGroup(), Mixer()->FindGroup("Music"));
  EXPECT_FLOAT_EQ(source->dopplerLevel(), 0);
  EXPECT_TRUE(source->loop());
  EXPECT_FALSE(source->playOnAwake());
  // Values above the range are clamped to its upper end, 5.
  source->setDopplerLevel(9);
  EXPECT_FLOAT_EQ(source->dopplerLevel(), 5);

  // Naming a group or snapshot the mixer lacks is a clear error.
  auto bad = LoadSceneText(R"({"objects": [{"id": 1, "name": "S", "components": [{"type": "AudioSource",
    "outputAudioMixerGroup": {"resource": "audio/main#Voices"}}]}]})");
  ASSERT_TRUE(bad);
  EXPECT_NE(bad->find("Voices"), std::string::npos) << *bad;

  // The legacy animation plays its default clip when it wakes, by name on request, and stops at the end of a
  // clip that does not loop.
  auto* door = Object::FindObjectOfType<Animation>();
  ASSERT_TRUE(door);
  RunFrames(1);
  EXPECT_TRUE(door->IsPlaying("Open"));
  // 0.6 s outlasts the 0.5 s clip, so it has ended by itself.
  RunSeconds(0.6f);
  EXPECT_FALSE(door->isPlaying());
  EXPECT_FALSE(door->Play("Missing"));
  EXPECT_TRUE(door->Play("Spin"));
  // Three lengths of the 1 s clip, which plays on only because it loops.
  RunSeconds(3.0f);
  EXPECT_TRUE(door->IsPlaying("Spin"));
  // Deactivating the object stops the clip, even a looping one.
  door->gameObject()->SetActive(false);
  RunFrames(1);
  EXPECT_FALSE(door->isPlaying());
}

}  // namespace
}  // namespace trackway::testing
