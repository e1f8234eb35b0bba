// The audio manager: one looping source per track, cross-fades, the track picker, music off and on (saved
// across restarts), the effects switch and the sound table.
#include <gtest/gtest.h>

#include "flow/audio/audio_manager.h"
#include "flow/flow_config.h"
#include "flow/run/game_state.h"
#include "platform/audio/audio_mixer.h"
#include "support/game_fixture.h"

namespace trackway::testing {
namespace {

// Four tracks (the first two unlocked in data, the last locked), a sound table with a repeated id.
constexpr const char* kAudioScene = R"({"objects": [{"id": 1, "name": "Audio", "components": [
  {"type": "AudioSource", "playOnAwake": false},
  {"type": "AudioManager", "Mixer": {"resource": "flow/game"},
   "Tracks": [
     {"Title": "Menu", "Clip": {"resource": "flow/music/menu"}, "Volume": 0.8},
     {"Title": "Junction", "Clip": {"resource": "flow/music/junction"}, "Volume": 0.5, "Unlocked": true},
     {"Title": "Loop", "Clip": {"resource": "flow/music/loop"}, "Volume": 0.5},
     {"Title": "Cruise", "Clip": {"resource": "flow/music/cruise"}, "Volume": 0.5, "Unlocked": true}],
   "Sounds": [
     {"Id": 1, "Clip": {"resource": "flow/music/click"}, "Volume": 0.7, "Pitch": 1.5},
     {"Id": 1, "Clip": {"resource": "flow/music/menu"}, "Volume": 0.1, "Pitch": 0.5}]}]}]})";

// Each test starts from a freshly booted scene. After RestartEngine a second Boot shows what was
// saved, and the old manager pointer must be replaced by the one Boot returns.
class AudioManagerTest : public GameFixture {
 protected:
  AudioManager* Boot() {
    auto err = LoadSceneText(kAudioScene);
    // EXPECT and not ASSERT, because a gtest ASSERT can be used only in a function that returns
    // void.
    EXPECT_FALSE(err) << *err;
    // The manager starts its first track within this frame.
    RunFrames(1);
    return AudioManager::Instance();
  }
  // The tracks whose sources play.
  std::vector<int> Playing(AudioManager* audio) {
    // Collected in index order, so {1, 3} matches whichever of the two tracks started first.
    std::vector<int> out;
    for (size_t i = 0; i < audio->Tracks.size(); ++i)
      if (audio->Tracks[i].Source && audio->Tracks[i].Source->isPlaying()) out.push_back(static_cast<int>(i));
    return out;
  }
};

TEST_F(AudioManagerTest, TheStartTrackPlaysAndAFadeMovesToTheNextTrack) {
  AudioManager* audio = Boot();
  ASSERT_TRUE(audio);
  EXPECT_EQ(Playing(audio), std::vector<int>{0});
  EXPECT_NEAR(audio->CurrentSource->volume(), 0.8f, 1e-4f);
  // The same index twice is nothing.
  audio->PlayTrack(0, false);
  // PendingIndex is the track asked for last; CurrentIndex follows it when the fade is over.
  EXPECT_EQ(audio->PendingIndex, 0);
  audio->PlayTrack(1, false);
  // Both sources play from the moment of the request, the new one rising while the old one sinks.
  EXPECT_EQ(Playing(audio), (std::vector<int>{0, 1}));
  RunSeconds(0.6f);
  // About half of the 1.2 s fade has passed, so the old track still counts as current.
  EXPECT_EQ(audio->CurrentIndex, 0);
  EXPECT_LT(audio->Tracks[0].Source->volume(), 0.8f);
  // 1.4 s in all, past the end of the fade.
  RunSeconds(0.8f);
  EXPECT_EQ(audio->CurrentIndex, 1);
  EXPECT_EQ(Playing(audio), std::vector<int>{1});
  EXPECT_NEAR(audio->CurrentSource->volume(), 0.5f, 1e-4f);
}

TEST_F(AudioManagerTest, AForcedRestartFadesTheSameTrackInOverAboutOnePointTwoSeconds) {
  AudioManager* audio = Boot();
  audio->PlayTrack(0, true);
  // The forced restart drops the volume to near zero at once.
  EXPECT_LT(audio->CurrentSource->volume(), 0.05f);
  RunSeconds(0.6f);
  EXPECT_EQ(Playing(audio), std::vector<int>{0});
  // Halfway through 1.2 s an even rise to 0.8 would stand at 0.4, the middle of this range.
  EXPECT_GT(audio->CurrentSource->volume(), 0.2f);
  EXPECT_LT(audio->CurrentSource->volume(), 0.6f);
  // 1.25 s in all, just past the fade's end.
  RunSeconds(0.65f);
  EXPECT_NEAR(audio->CurrentSource->volume(), 0.8f, 1e-4f);
}

TEST_F(AudioManagerTest, ATrackAskedForDuringAFadeLeavesOnlyTheOldAndTheNewPlaying) {
  AudioManager* audio = Boot();
  audio->PlayTrack(1, false);
  RunSeconds(0.4f);
  audio->PlayTrack(3, false);
  // The track that was fading in is the old one now; the first went.
  EXPECT_EQ(Playing(audio), (std::vector<int>{1, 3}));
  RunSeconds(0.5f);
  EXPECT_EQ(Playing(audio), (std::vector<int>{1, 3}));
  // 1.5 s after the second request, so that fade is over and track 1 has stopped too.
  RunSeconds(1.0f);
  EXPECT_EQ(Playing(audio), std::vector<int>{3});
  EXPECT_EQ(audio->CurrentIndex, 3);
  EXPECT_NEAR(audio->CurrentSource->volume(), 0.5f, 1e-4f);
}

TEST_F(AudioManagerTest, IndicesOutsideTheTrackListAreIgnored) {
  AudioManager* audio = Boot();
  // One below the first index and one past the last, which is 3.
  for (int index : {-1, 4}) {
    audio->PlayTrack(index, true);
    audio->SetTrackIndex(index);
    EXPECT_EQ(audio->TrackIndex(), 0) << index;
    EXPECT_EQ(audio->PendingIndex, 0) << index;
  }
  // Track 2 has no Unlocked flag in the scene, yet its index is accepted: the lock is not checked
  // here.
  audio->SetTrackIndex(2);
  EXPECT_EQ(audio->TrackIndex(), 2);
}

TEST_F(AudioManagerTest, NextAndPreviousSkipLockedTracksAndWrap) {
  AudioManager* audio = Boot();
  // The returned title is the index plus one, a dot and the track's title, so index 1 reads "2.
  // Junction".
  EXPECT_EQ(audio->NextTrack(), "2. Junction");
  EXPECT_EQ(audio->PendingIndex, 1);
  // Long enough for the fade to finish, so each step here starts from a settled track.
  RunSeconds(1.3f);
  // From index 1 the step passes over the locked index 2 and lands on 3.
  EXPECT_EQ(audio->NextTrack(), "4. Cruise");
  RunSeconds(1.3f);
  // Wraps from 3 to 0. The first track can be chosen although the scene gives it no Unlocked flag.
  EXPECT_EQ(audio->NextTrack(), "1. Menu");
  RunSeconds(1.3f);
  EXPECT_EQ(audio->PreviousTrack(), "4. Cruise");
  RunSeconds(1.3f);
  EXPECT_EQ(audio->TrackTitle(), "4. Cruise");
  // An unlock is saved and seen by the next start.
  audio->UnlockTrack(2);
  EXPECT_TRUE(GameState::SaveExists(AudioManager::TrackUnlockKey(2)));
  // Index 9 lies beyond the four tracks and has to be ignored.
  audio->UnlockTrack(9);
  RestartEngine();
  audio = Boot();
  EXPECT_TRUE(audio->Tracks[2].Unlocked);
  // The step starts from index 0: the unlock was saved, but the track that was playing was not.
  EXPECT_EQ(audio->NextTrack(), "2. Junction");
}

TEST_F(AudioManagerTest, WithOnlyTheFirstTrackUnlockedNextAndPreviousStayOnIt) {
  auto err = LoadSceneText(R"({"objects": [{"id": 1, "name": "Audio", "components": [{"type": "AudioManager",
    "Tracks": [{"Title": "A", "Clip": {"resource": "flow/music/menu"}},
               {"Title": "B", "Clip": {"resource": "flow/music/loop"}}]}]}]})");
  ASSERT_FALSE(err) << *err;
  RunFrames(1);
  AudioManager* audio = AudioManager::Instance();
  // The search goes round the locked track and ends where it began, so both directions return the
  // same title.
  EXPECT_EQ(audio->NextTrack(), "1. A");
  EXPECT_EQ(audio->PreviousTrack(), "1. A");
}

TEST_F(AudioManagerTest, MusicOffSurvivesARestartAndMusicOnBringsTheTrackBack) {
  AudioManager* audio = Boot();
  audio->MusicOffAndSave();
  EXPECT_TRUE(Playing(audio).empty());
  // While the music is off a new track only becomes the current one.
  audio->PlayTrack(1, false);
  EXPECT_TRUE(Playing(audio).empty());
  // With no fade to wait for, the index changes at once.
  EXPECT_EQ(audio->TrackIndex(), 1);
  EXPECT_EQ(audio->TrackTitle(), "2. Junction");

  RestartEngine();
  audio = Boot();
  EXPECT_TRUE(audio->MusicOff);
  EXPECT_TRUE(GameState::SaveExists(flow_config::kMusicOffKey));
  RunSeconds(1.0f);
  EXPECT_TRUE(Playing(audio).empty());
  // Lifting a pause must not bring back music that the player has switched off.
  audio->PauseMusic(false);
  EXPECT_TRUE(Playing(audio).empty());

  audio->MusicOn();
  EXPECT_FALSE(GameState::SaveExists(flow_config::kMusicOffKey));
  // Track 0 and not the 1 chosen before the restart, since the choice of track is not saved.
  EXPECT_EQ(Playing(audio), std::vector<int>{0});
  RunSeconds(1.3f);
  EXPECT_NEAR(audio->CurrentSource->volume(), 0.8f, 1e-4f);
}

TEST_F(AudioManagerTest, PressesDuringAFadeEachMoveOneTrackAndAskingAgainLeavesTheFadeAlone) {
  AudioManager* audio = Boot();
  EXPECT_EQ(audio->NextTrack(), "2. Junction");
  RunSeconds(0.3f);
  // The step counts from the pending track 1. Counted from the current track 0 it would return "2.
  // Junction" again.
  EXPECT_EQ(audio->NextTrack(), "4. Cruise");
  RunSeconds(1.3f);
  EXPECT_EQ(audio->TrackIndex(), 3);
  EXPECT_EQ(Playing(audio), std::vector<int>{3});
  // Back, during the fade, to the track that fades out: that track stays.
  EXPECT_EQ(audio->NextTrack(), "1. Menu");
  RunSeconds(0.3f);
  // Goes back from the pending 0 to 3, whose source is still fading out; it has to rise again and
  // not be stopped when the fade ends.
  EXPECT_EQ(audio->PreviousTrack(), "4. Cruise");
  RunSeconds(1.3f);
  EXPECT_EQ(audio->TrackIndex(), 3);
  EXPECT_EQ(Playing(audio), std::vector<int>{3});
  EXPECT_NEAR(audio->CurrentSource->volume(), 0.5f, 1e-4f);
  // The track that fades in, asked for again, neither restarts nor cuts the old one off.
  audio->PlayTrack(1, false);
  RunSeconds(0.6f);
  const float fadingIn = audio->Tracks[1].Source->volume();
  audio->PlayTrack(1, false);
  // No frame runs between the two readings, so they can be compared exactly; a restarted fade
  // would have dropped the volume.
  EXPECT_EQ(audio->Tracks[1].Source->volume(), fadingIn);
  EXPECT_EQ(Playing(audio), (std::vector<int>{1, 3}));
}

TEST_F(AudioManagerTest, DisabledMusicStaysSilentAcrossTrackSwitchesAndEnabledPlaysTheCurrentTrack) {
  AudioManager* audio = Boot();
  // Disabled during a fade: both tracks go, the one fading in is the current one.
  audio->PlayTrack(1, false);
  RunSeconds(0.4f);
  audio->SetMusicEnabled(false);
  EXPECT_TRUE(Playing(audio).empty());
  EXPECT_EQ(audio->TrackIndex(), 1);
  // While disabled, a request changes just the index, and lifting a pause starts nothing either.
  audio->PlayTrack(3, false);
  audio->PauseMusic(false);
  RunSeconds(1.3f);
  EXPECT_TRUE(Playing(audio).empty());
  EXPECT_EQ(audio->TrackIndex(), 3);
  // Starts the source at once and fades its volume in.
  audio->SetMusicEnabled(true);
  EXPECT_EQ(Playing(audio), std::vector<int>{3});
  RunSeconds(1.3f);
  EXPECT_NEAR(audio->CurrentSource->volume(), 0.5f, 1e-4f);

  // Away and back to the track that was playing when the music was disabled.
  audio->SetMusicEnabled(false);
  audio->PlayTrack(0, false);
  // Ends on the index that was current at the disabling. The source is stopped all the same, so
  // enabling has to start it again.
  audio->PlayTrack(3, false);
  EXPECT_TRUE(Playing(audio).empty());
  audio->SetMusicEnabled(true);
  EXPECT_EQ(Playing(audio), std::vector<int>{3});

  // The player's music-off wins over enabling; music on plays the track chosen meanwhile.
  audio->SetMusicEnabled(false);
  audio->MusicOffAndSave();
  audio->PlayTrack(1, false);
  // Two separate switches hold the music back, and both have to allow it before a track plays.
  audio->SetMusicEnabled(true);
  EXPECT_TRUE(Playing(audio).empty());
  audio->MusicOn();
  EXPECT_EQ(Playing(audio), std::vector<int>{1});
  // No step above may have tried to play a source that was disabled.
  EXPECT_EQ(log().Count(LogType::Warning, "disabled audio source"), 0);
}

TEST_F(AudioManagerTest, TheEffectsSwitchTheVolumeAndTheSoundTable) {
  AudioManager* audio = Boot();
  EXPECT_EQ(log().Count(LogType::Error, "sound id 1 is in the table twice"), 1);
  // The list from the scene is emptied once its entries have moved into the table keyed by id.
  EXPECT_TRUE(audio->Sounds.empty());
  ASSERT_EQ(audio->SoundTable.size(), 1u);

  float db = 0.0f;
  audio->SetEffectsOn(0.0f);
  ASSERT_TRUE(audio->Mixer->GetFloat(flow_config::kEffectsVolumeParameter, db));
  EXPECT_EQ(db, -80.0f);
  // 0.5 gives 0 dB and not half the volume: the number works as a switch, with 0 giving -80 dB.
  audio->SetEffectsOn(0.5f);
  audio->Mixer->GetFloat(flow_config::kEffectsVolumeParameter, db);
  EXPECT_EQ(db, 0.0f);

  auto* source = audio->GetComponent<AudioSource>();
  // kEntryValue takes pitch and volume from the table's entry, here 1.5 and 0.7.
  audio->PlaySound(1, AudioManager::kEntryValue, AudioManager::kEntryValue);
  ASSERT_EQ(source->history().size(), 1u);
  // The first entry of the repeated id is the one kept.
  EXPECT_EQ(source->history().back().clip->name(), "click");
  EXPECT_EQ(source->history().back().volume, 0.7f);
  EXPECT_EQ(source->history().back().pitch, 1.5f);
  // The pitch comes before the volume in the arguments.
  audio->PlaySound(1, 2.0f, 0.3f);
  EXPECT_EQ(source->history().back().volume, 0.3f);
  EXPECT_EQ(source->history().back().pitch, 2.0f);
  // Neither id is in the table, so nothing plays.
  for (int id : {0, 5}) audio->PlaySound(id, AudioManager::kEntryValue, AudioManager::kEntryValue);
  audio->SoundsOn = false;
  audio->PlaySound(1, AudioManager::kEntryValue, AudioManager::kEntryValue);
  // Still the two sounds from above: the unknown ids and the switched-off sounds added none.
  EXPECT_EQ(source->history().size(), 2u);
}

TEST_F(AudioManagerTest, ACopyInALaterSceneDeactivatesItself) {
  AudioManager* audio = Boot();
  auto err = LoadSceneText(kAudioScene);
  ASSERT_FALSE(err) << *err;
  RunFrames(1);
  // The first manager outlives the scene change and stays the instance, so its pointer is still
  // valid.
  EXPECT_EQ(AudioManager::Instance(), audio);
  EXPECT_EQ(Object::FindObjectsOfType<AudioManager>().size(), 1u);
}

}  // namespace
}  // namespace trackway::testing
