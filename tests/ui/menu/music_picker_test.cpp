#include <gtest/gtest.h>

#include "flow/audio/audio_manager.h"
#include "flow/flow_config.h"
#include "flow/run/game_state.h"
#include "flow/screens/game_flow_manager.h"
#include "platform/render/screen.h"
#include "support/game_fixture.h"
#include "track/visuals/collider_renderer_toggle.h"
#include "ui/menu/music_picker.h"
#include "ui/ui_config.h"

namespace trackway::testing {
namespace {

// Three unlocked tracks; a camera looking at the 3-D player (a wide body) with its play part in front of the
// centre, its stop part to the left, and two track objects.
constexpr const char* kMusicScene = R"({"objects": [
  {"id": 1, "name": "Audio", "components": [{"type": "AudioManager", "Mixer": {"resource": "flow/game"},
    "Tracks": [{"Title": "Menu", "Clip": {"resource": "flow/music/menu"}, "Unlocked": true},
      {"Title": "Junction", "Clip": {"resource": "flow/music/junction"}, "Unlocked": true},
      {"Title": "Loop", "Clip": {"resource": "flow/music/loop"}, "Unlocked": true}]}]},
  {"id": 2, "name": "Eye", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
  {"id": 3, "name": "Player", "components": [{"type": "BoxCollider", "size": [10, 10, 1]},
    {"type": "AudioSource", "playOnAwake": false},
    {"type": "MusicControl3D", "rayCamera": {"ref": 2, "type": "Camera"},
     "playButton": {"ref": 4, "type": "Animator"}, "stopButton": {"ref": 5, "type": "Animator"}}]},
  {"id": 4, "name": "PlayPart", "position": [0, 0, -2], "components": [{"type": "BoxCollider"}, {"type": "Animator"}]},
  {"id": 5, "name": "StopPart", "position": [-3, 0, -2], "components": [{"type": "BoxCollider"}, {"type": "Animator"}]},
  {"id": 6, "name": "Track0", "position": [20, 0, 0], "components": [{"type": "BoxCollider"},
    {"type": "MeshRenderer"}, {"type": "ColliderRendererToggle", "TrackIndex": 0}]},
  {"id": 7, "name": "Track1", "position": [3, 0, -2], "components": [{"type": "BoxCollider"},
    {"type": "MeshRenderer"}, {"type": "ColliderRendererToggle", "TrackIndex": 1}]}]})";

class MusicPickerTest : public GameFixture {
 protected:
  void Load() {
    Screen::SetResolution(800, 600);
    auto err = LoadSceneText(kMusicScene);
    ASSERT_FALSE(err) << *err;
    RunFrames(1);
    audio = AudioManager::Instance();
    player = Object::FindObjectOfType<MusicControl3D>();
  }
  // Presses at one screen point, moves to another and lets go.
  void Tap(Vector3 at, Vector3 to) {
    input().SetMousePosition(at);
    input().SetMouseButton(0, true);
    RunFrames(1);
    input().SetMousePosition(to);
    RunFrames(1);
    input().SetMouseButton(0, false);
    RunFrames(1);
  }
  bool Playing() {
    AudioSource* source = audio->Tracks[static_cast<size_t>(audio->TrackIndex())].Source.get();
    return source && source->isPlaying();
  }

  AudioManager* audio = nullptr;
  MusicControl3D* player = nullptr;
};

TEST_F(MusicPickerTest, TheFlatPickerStepsThroughTheTitlesAndGoesBackToTheMenu) {
  Load();
  Create("Flow")->AddComponent<GameFlowManager>();
  GameObject* go = Create("Picker");
  go->SetActive(false);
  auto* screen = go->AddComponent<MusicPickerScreen>();
  screen->trackLabel = go->AddComponent<Text>();
  go->SetActive(true);  // wakes hidden and registered
  go->SetActive(true);  // shown, as the flow manager shows it
  EXPECT_EQ(screen->trackLabel->text(), audio->TrackTitle());
  screen->ButtonAction(MusicPickerScreen::kNextTrack);
  EXPECT_EQ(screen->trackLabel->text(), flow_config::TrackTitle(2, "Junction"));
  RunSeconds(2.0f);  // the track changes once its fade is done
  screen->ButtonAction(MusicPickerScreen::kPreviousTrack);
  RunSeconds(2.0f);
  screen->ButtonAction(MusicPickerScreen::kPreviousTrack);
  EXPECT_EQ(screen->trackLabel->text(), flow_config::TrackTitle(3, "Loop")) << "wraps";
  for (int other : {0, 4}) screen->ButtonAction(other);
  EXPECT_EQ(screen->trackLabel->text(), flow_config::TrackTitle(3, "Loop"));
  screen->ButtonAction(MusicPickerScreen::kBack);
  EXPECT_EQ(GameFlowManager::Instance()->PendingPanel, GameFlowManager::kMainMenuPanel);
}

TEST_F(MusicPickerTest, StopRunsOnceAndPlayAfterStopPlaysTheMusicAgain) {
  Load();
  const Vector3 centre(400, 300, 0);
  const Vector3 left = Vector3(400, 300, 0) + Vector3(-160, 0, 0);  // over the stop part
  ASSERT_TRUE(Playing());
  Tap(left, left);
  ASSERT_EQ(player->mode, MusicControl3D::kStop);
  EXPECT_TRUE(audio->MusicOff);
  EXPECT_FALSE(Playing());
  // The action ran once: a save removed meanwhile stays removed for the rest of the action's time.
  GameState::SaveDelete(flow_config::kMusicOffKey);
  RunFrames(3);
  EXPECT_FALSE(GameState::SaveExists(flow_config::kMusicOffKey));
  RunSeconds(0.3f);
  EXPECT_EQ(player->mode, MusicControl3D::kIdle);
  Tap(centre, centre);
  RunSeconds(0.3f);
  EXPECT_FALSE(audio->MusicOff);
  EXPECT_TRUE(Playing());
}

// Without a pointer (a controller's buttons), the scene event starts the action a tap on the part would, and
// only while the player reads input; the open rack is marked open as a tap marks it.
TEST_F(MusicPickerTest, TheSetModeEventWorksThePlayerAsATapOnItsPartDoes) {
  Load();
  GameObject* go = player->gameObject();
  EXPECT_TRUE(go->SendMessage("SetMode", MusicControl3D::kStop));
  EXPECT_EQ(player->mode, MusicControl3D::kStop);
  RunFrames(1);
  EXPECT_TRUE(audio->MusicOff);
  EXPECT_TRUE(go->SendMessage("SetMode", MusicControl3D::kPlay));  // busy: not taken
  EXPECT_EQ(player->mode, MusicControl3D::kStop);
  RunSeconds(0.3f);
  EXPECT_TRUE(go->SendMessage("SetMode", MusicControl3D::kOpenRack));
  EXPECT_TRUE(player->rackOpen);
  RunSeconds(0.3f);
  EXPECT_TRUE(go->SendMessage("SetMode", 9));  // no such part: nothing starts
  EXPECT_EQ(player->mode, MusicControl3D::kIdle);
}

TEST_F(MusicPickerTest, ADragSpinsThePlayerAboutTheVerticalAxisAndTheSpinDies) {
  Load();
  Tap(Vector3(500, 300, 0), Vector3(560, 340, 0));
  EXPECT_GT(player->spinSpeed, 0.0f);
  EXPECT_EQ(player->spinAxis.x, 0.0f);
  EXPECT_EQ(player->spinAxis.z, 0.0f);
  EXPECT_NE(player->spinAxis.y, 0.0f);
  RunSeconds(5.0f);
  EXPECT_EQ(player->spinSpeed, 0.0f);
}

TEST_F(MusicPickerTest, ATrackObjectPicksItsTrackOnlyWhileTheRackIsOpen) {
  Load();
  const Vector3 right(560, 300, 0);  // over the track object of index 1
  Tap(right, right);
  EXPECT_EQ(player->mode, MusicControl3D::kIdle) << "rack closed: nothing";
  EXPECT_EQ(audio->TrackIndex(), 0);
  player->rackOpen = true;
  Tap(right, right);
  EXPECT_EQ(player->mode, MusicControl3D::kCloseRack);
  EXPECT_EQ(audio->TrackIndex(), 1);
  auto* picked = GameObject::Find("Track1")->GetComponent<ColliderRendererToggle>();
  EXPECT_FALSE(picked->GetComponent<Collider>()->enabled()) << "the picked track leaves the rack";
  EXPECT_TRUE(GameObject::Find("Track0")->GetComponent<Collider>()->enabled());
}

}  // namespace
}  // namespace trackway::testing
