// The level's sound components: the craft's engine loop and event sounds, the event sound player, the
// Doppler setter and the two audio trigger zones.
#include <gtest/gtest.h>

#include "flow/audio/audio_manager.h"
#include "flow/audio/sound_components.h"
#include "flow/craft/craft_audio.h"
#include "flow/craft/craft_controller.h"
#include "flow/run/game_state.h"
#include "flow/run/run_controller.h"
#include "flow/run/track_runner.h"
#include "platform/audio/audio_mixer.h"
#include "platform/core/time.h"
#include "platform/physics/primitive_colliders.h"
#include "support/game_fixture.h"

namespace trackway::testing {
namespace {

// Builds the level's state, the hud, the runner and the craft by hand, so that a test can set each
// value CraftAudio reads and step frames without a real run.
class CraftAudioTest : public GameFixture {
 protected:
  void SetUp() override {
    gs_ = Create("Level")->AddComponent<GameState>();
    run_ = Create("Hud")->AddComponent<RunController>();
    GameObject* runnerObject = Create("Runner");
    // Stays inactive, so the runner's own code does not change the RunState the tests set.
    runnerObject->SetActive(false);
    runner_ = runnerObject->AddComponent<TrackRunner>();
    GameObject* craftObject = Create("Craft");
    // The craft's object is inactive while it is put together: CraftAudio must have its craft and
    // sources before it wakes.
    craftObject->SetActive(false);
    // The craft itself does not run: only its state and runner are read.
    craft_ = craftObject->AddComponent<CraftController>();
    craft_->setEnabled(false);
    craft_->Runner = runner_;
    audio_ = craftObject->AddComponent<CraftAudio>();
    audio_->Craft = craft_;
    // Nineteen looping sources, each with a clip.
    AudioClip* clip = Resources::Load<AudioClip>("flow/music/menu");
    for (int i = 0; i < 19; ++i) {
      auto* source = Create("Source" + std::to_string(i))->AddComponent<AudioSource>();
      source->setPlayOnAwake(false);
      source->setLoop(true);
      source->setClip(clip);
      audio_->Sources.push_back(source);
    }
    craftObject->SetActive(true);
    // The starting point of each test is a cruising run, the state in which the engine sounds.
    runner_->RunState = TrackRunner::kCruise;
    gs_->State = GameState::kRunning;
  }
  AudioSource* Source(int i) { return audio_->SourceAt(i); }

  GameState* gs_ = nullptr;
  RunController* run_ = nullptr;
  TrackRunner* runner_ = nullptr;
  CraftController* craft_ = nullptr;
  CraftAudio* audio_ = nullptr;
};

TEST_F(CraftAudioTest, TheEngineLoopIsSilentInTheCountdownAndWhilePaused) {
  struct Case {
    int state, runState;
    bool plays;
  };
  // Running and cruising must hold together; each later row breaks one of the two.
  for (const Case& c : {Case{GameState::kRunning, TrackRunner::kCruise, true},
                        Case{GameState::kRunning, TrackRunner::kCountdown, false},
                        Case{GameState::kRunning, TrackRunner::kIdle, false},
                        Case{GameState::kPaused, TrackRunner::kCruise, false},
                        Case{GameState::kCrashed, TrackRunner::kCruise, false},
                        Case{GameState::kRunOver, TrackRunner::kCruise, false}}) {
    gs_->State = c.state;
    runner_->RunState = c.runState;
    // Started by hand for each row, since a silent row before it has stopped the source.
    Source(CraftAudio::kFollowerSource)->Play();
    RunFrames(1);
    EXPECT_EQ(Source(CraftAudio::kEngineSource)->isPlaying(), c.plays) << c.state << " " << c.runState;
    EXPECT_EQ(Source(CraftAudio::kFollowerSource)->isPlaying(), c.plays) << c.state << " " << c.runState;
  }
}

TEST_F(CraftAudioTest, SteeringRaisesTheEngineAndReleasingBringsItBackToIdle) {
  AudioSource* engine = Source(CraftAudio::kEngineSource);
  // These become the idle values that the engine returns to when steering ends.
  engine->setPitch(0.3f);
  engine->setVolume(0.2f);
  run_->LeftPressed = true;
  RunFrames(3);
  // The pitch climbs by 5 a second while a steering button is held, here for three frames.
  EXPECT_NEAR(engine->pitch(), 0.3f + 5.0f * 3 * kFrame, 1e-3f);
  // From 0.3 to 1 takes 0.7 / 5 = 0.14 s, so 0.3 s is ample.
  RunSeconds(0.3f);
  // The rise stops once the pitch reaches 1.
  EXPECT_GE(engine->pitch(), 1.0f);
  // The limit is tested before a step is added, so the pitch may pass 1 by up to one frame's rise.
  EXPECT_LT(engine->pitch(), 1.0f + 5.0f * kFrame + 1e-4f);
  run_->LeftPressed = false;
  RunSeconds(0.5f);
  EXPECT_NEAR(engine->pitch(), 0.3f, 1e-4f);
  EXPECT_NEAR(engine->volume(), 0.2f, 1e-4f);
}

TEST_F(CraftAudioTest, EventSoundsPlayTheirSources) {
  // The slow-motion sound restarts also while it plays; others only start when silent.
  Source(14)->Play();
  // The time serves as a marker: a restart puts it back to 0, while a source left alone keeps 0.5.
  Source(14)->setTime(0.5f);
  audio_->PlaySound(CraftAudio::kSoundSlowMotion);
  EXPECT_EQ(Source(14)->time(), 0.0f);
  Source(7)->Play();
  Source(7)->setTime(0.5f);
  audio_->PlaySound(CraftAudio::kSoundWreck);
  // The wreck's source was already playing and was left where it stood.
  EXPECT_EQ(Source(7)->time(), 0.5f);
  // The launch stops the follower loop; a landing caps its pitch at 2.
  Source(CraftAudio::kFollowerSource)->Play();
  audio_->PlaySound(CraftAudio::kSoundLaunch);
  EXPECT_TRUE(Source(3)->isPlaying());
  EXPECT_FALSE(Source(CraftAudio::kFollowerSource)->isPlaying());
  // Above the cap on purpose, so that the landing has something to lower.
  Source(CraftAudio::kFollowerSource)->setPitch(3.5f);
  audio_->PlaySound(CraftAudio::kSoundLanding);
  EXPECT_EQ(Source(CraftAudio::kFollowerSource)->pitch(), 2.0f);
  EXPECT_TRUE(Source(4)->isPlaying());
  // Ids without a sound play nothing.
  for (AudioSource* s : {Source(3), Source(4), Source(7), Source(14)}) s->Stop();
  for (int id : {5, 21}) audio_->PlaySound(id);
  for (int i = 0; i < 19; ++i) EXPECT_FALSE(Source(i)->isPlaying()) << i;
}

TEST_F(CraftAudioTest, SoundIdsWhoseSourceIsMissingAreIgnored) {
  // Two ways for a source to be missing: index 7, the wreck's, is null, and those from 10 up lie
  // past the end of the list.
  audio_->Sources.resize(10);
  audio_->Sources[7] = nullptr;
  for (int id : {CraftAudio::kSoundWreck, CraftAudio::kSoundHit, CraftAudio::kSoundFollowerAttach}) {
    audio_->PlaySound(id);
    // The id is recorded even when there is no source to play.
    EXPECT_EQ(audio_->LastSound, id);
  }
  audio_->Sources.clear();
  // The update of each frame also has to cope with an empty list, and an exception there would be
  // logged.
  RunFrames(2);
  EXPECT_EQ(log().Count(LogType::Exception), 0);
}

TEST_F(CraftAudioTest, TheCraftsListenerTakesOverFromTheAudioManager) {
  auto err =
      LoadSceneText(R"({"objects": [{"id": 1, "name": "Audio", "components": [{"type": "AudioListener"},
    {"type": "AudioManager", "Listener": {"ref": 1, "type": "AudioListener"}}]}]})");
  ASSERT_FALSE(err) << *err;
  GameObject* craft = Create("Craft2");
  auto* listener = craft->AddComponent<AudioListener>();
  // Off at first, so that finding it on later proves CraftAudio enabled it. This object has
  // neither a craft nor sources, and the handover works without them.
  listener->setEnabled(false);
  auto* audio = craft->AddComponent<CraftAudio>();
  RunFrames(1);
  EXPECT_FALSE(AudioManager::Instance()->Listener->enabled());
  EXPECT_TRUE(listener->enabled());
  audio->DisableListener();
  EXPECT_FALSE(listener->enabled());
}

class SoundComponentsTest : public GameFixture {
 protected:
  void SetUp() override {
    auto err = LoadSceneText(R"({"objects": [{"id": 1, "name": "Audio", "components": [
      {"type": "AudioSource", "playOnAwake": false},
      {"type": "AudioManager", "Sounds": [{"Id": 3, "Clip": {"resource": "flow/music/click"}}]}]}]})");
    ASSERT_FALSE(err) << *err;
    RunFrames(1);
  }
  // Counts the sounds played since the scene was loaded. It is not reset between steps, so the
  // expected numbers below are running totals.
  size_t Played() { return AudioManager::Instance()->GetComponent<AudioSource>()->history().size(); }
  // Makes a new object with the given tag, so a repeated call stands for another collider
  // entering.
  Collider* Other(const std::string& tag) {
    GameObject* go = Create("Other" + tag);
    go->setTag(tag);
    return go->AddComponent<BoxCollider>();
  }
};

TEST_F(SoundComponentsTest, TheEventSoundPlayerFiltersByKindAndTag) {
  auto* player = Create("Player")->AddComponent<EventSoundPlayer>();
  player->SoundId = 3;
  player->Trigger = EventSoundTrigger{EventSoundTrigger::kTriggerEnter, std::vector<std::string>{"Player"}};
  // The right tag but the wrong kind of message; the next call has the right kind and the wrong
  // tag.
  player->OnTriggerExit(Other("Player"));
  EXPECT_EQ(Played(), 0u);
  player->OnTriggerEnter(Other("Ground"));
  EXPECT_EQ(Played(), 0u);
  player->OnTriggerEnter(Other("Player"));
  EXPECT_EQ(Played(), 1u);
  // The 3-D message has no cooldown; the 2-D one waits 0.3 s.
  player->OnTriggerEnter(Other("Player"));
  EXPECT_EQ(Played(), 2u);
  auto* flat = Create("Flat")->AddComponent<BoxCollider2D>();
  flat->gameObject()->setTag("Player");
  // Arrives in the same instant as the sounds above and is dropped by the cooldown; 0.34 s later
  // the same message plays. Both dimensions answer to the one trigger-enter kind.
  player->OnTriggerEnter2D(flat);
  EXPECT_EQ(Played(), 2u);
  RunSeconds(0.34f);
  player->OnTriggerEnter2D(flat);
  EXPECT_EQ(Played(), 3u);
  // Without a tag list every collider counts.
  player->Trigger->Tags.reset();
  player->OnTriggerEnter(Other("Ground"));
  EXPECT_EQ(Played(), 4u);
  // The argument-less kinds: enabling and disabling.
  player->Trigger->Kind = EventSoundTrigger::kDisable;
  player->setEnabled(false);
  EXPECT_EQ(Played(), 5u);
  player->Trigger->Kind = EventSoundTrigger::kEnable;
  player->setEnabled(true);
  EXPECT_EQ(Played(), 6u);
}

TEST_F(SoundComponentsTest, TheZonesReactToThePlayerEntering) {
  AudioMixer* mixer = Resources::Load<AudioMixer>("flow/game");
  GameObject* zoneObject = Create("SnapshotZone");
  auto* box = zoneObject->AddComponent<BoxCollider>();
  auto* zone = zoneObject->AddComponent<MixerSnapshotZone>();
  // Found in the mixer resource that the checks read, so the zone's transition shows up there.
  zone->Snapshot = mixer->FindSnapshot("Paused");
  zone->TransitionTime = 0.5f;
  zone->OnTriggerEnter(Other("Ground"));
  EXPECT_NE(mixer->currentSnapshot(), zone->Snapshot.get());
  zone->OnTriggerEnter(Other("Player"));
  EXPECT_EQ(mixer->currentSnapshot(), zone->Snapshot.get());
  EXPECT_EQ(mixer->transitions().back().seconds, 0.5f);
  // Once per life: the collider is off until the next reset.
  EXPECT_FALSE(box->enabled());
  // A reset of the level arms the zone again by turning its collider back on.
  zone->ResetState(true);
  EXPECT_TRUE(box->enabled());

  GameObject* soundObject = Create("SoundZone");
  auto* source = soundObject->AddComponent<AudioSource>();
  source->setPlayOnAwake(false);
  source->setClip(Resources::Load<AudioClip>("flow/music/click"));
  auto* sound = soundObject->AddComponent<SoundTriggerZone>();
  sound->OnTriggerEnter(Other("Player"));
  // Unlike the snapshot zone, this one plays at each entry of the player.
  sound->OnTriggerEnter(Other("Player"));
  EXPECT_EQ(source->history().size(), 2u);
  sound->OnTriggerEnter(Other("Ground"));
  EXPECT_EQ(source->history().size(), 2u);
}

TEST_F(SoundComponentsTest, TheDopplerSetterSetsEverySourceOnItsObject) {
  GameObject* go = Create("Doppler");
  // Held inactive until the level is set, so that the setter wakes with 0.25 in place.
  go->SetActive(false);
  auto* a = go->AddComponent<AudioSource>();
  // A second source on the object: a setter that took just the first one found would miss it.
  auto* b = go->AddComponent<AudioSource>();
  go->AddComponent<DopplerLevelSetter>()->DopplerLevel = 0.25f;
  go->SetActive(true);
  RunFrames(1);
  EXPECT_EQ(a->dopplerLevel(), 0.25f);
  EXPECT_EQ(b->dopplerLevel(), 0.25f);
}

}  // namespace
}  // namespace trackway::testing
