/*
 * Loads the game's real mixer resource and checks that the groups and snapshots can be found by
 * their names.
 */
#include <gtest/gtest.h>

#include "platform/audio/audio_mixer.h"
#include "support/game_fixture.h"

namespace trackway::testing {
namespace {

class AudioContentTest : public GameFixture {};

TEST_F(AudioContentTest, TheGamesMixerHasItsGroupsAndSnapshots) {
  AudioMixer* mixer = Resources::Load<AudioMixer>("flow/game");
  ASSERT_TRUE(mixer);
  EXPECT_TRUE(mixer->FindGroup("Music"));
  EXPECT_TRUE(mixer->FindGroup("Effects"));
  for (const char* snapshot : {"Gameplay", "Paused", "Menu"})
    EXPECT_TRUE(mixer->FindSnapshot(snapshot)) << snapshot;
  // A freshly loaded mixer starts on Gameplay, before any transition has been asked for.
  EXPECT_EQ(mixer->currentSnapshot(), mixer->FindSnapshot("Gameplay"));
}

}  // namespace
}  // namespace trackway::testing
