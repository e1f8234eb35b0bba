// Screen recording and sharing: the record and stop buttons by game state and recording, the panel's show and
// hide states, posts with a screenshot of the screen's exact size and no alpha, and the recorder's preview
// after a successful stop, with its subscriptions ending with the component.
#include <gtest/gtest.h>

#include "flow/run/game_state.h"
#include "flow/run/level_database.h"
#include "flow/run/run_controller.h"
#include "platform/anim/runtime_animator_controller.h"
#include "platform/core/device.h"
#include "platform/native/replay_kit.h"
#include "platform/native/social_sharing.h"
#include "platform/render/screen.h"
#include "progress/progress_config.h"
#include "progress/replay_recorder.h"
#include "support/game_fixture.h"
#include "ui/hud/share_panel.h"

namespace trackway {
namespace {

namespace share = progress_config::share;

// The scene is made object by object in Build, which each test calls for itself, so a test can
// first set what the components read while waking, such as the availability of ReplayKit.
class SharePanelTest : public testing::GameFixture {
 protected:
  // Creates the components in the order the panel needs them, with the recorder, level database,
  // game state and run controller in place before the panel is enabled. The level is set last,
  // after one frame. The default is a distance level because on another kind the panel keeps both
  // recording buttons hidden.
  void Build(bool distanceLevel = true) {
    recorder = Create("Recorder")->AddComponent<ReplayRecorder>();
    levels = Create("Levels")->AddComponent<LevelDatabase>();
    state = Create("Level")->AddComponent<GameState>();
    controller = Create("Run")->AddComponent<RunController>();
    GameObject* panelObject = Create("Share");
    animator = panelObject->AddComponent<Animator>();
    animator->setRuntimeAnimatorController(
        Resources::Load<RuntimeAnimatorController>("progress/share_panel"));
    record = Create("Record");
    stop = Create("Stop");
    options = Create("Options");
    // Held as a plain Behaviour, because the tests read nothing of it but its enabled flag.
    optionsComponent = options->AddComponent<StandaloneInputModule>();
    // Both buttons start active, so finding them inactive after Build shows that the panel itself
    // hid them.
    record->SetActive(true);
    stop->SetActive(true);
    panelObject->SetActive(false);  // wakes once its fields are set, as from scene data
    panel = panelObject->AddComponent<SharePanel>();
    panel->Controller = controller;
    panel->PanelAnimator = animator;
    panel->RecordButton = record;
    panel->StopButton = stop;
    panel->OptionsObject = options;
    panel->OptionsComponent = optionsComponent;
    panelObject->SetActive(true);
    RunFrames(1);
    auto level = std::make_shared<LevelDefinition>();
    level->DistanceLevel = distanceLevel;
    levels->SetCurrentLevel(level);
  }
  bool Playing(std::string_view name) { return animator->GetCurrentAnimatorStateInfo(0).IsName(name); }

  ReplayRecorder* recorder = nullptr;
  LevelDatabase* levels = nullptr;
  GameState* state = nullptr;
  RunController* controller = nullptr;
  Animator* animator = nullptr;
  SharePanel* panel = nullptr;
  GameObject *record = nullptr, *stop = nullptr, *options = nullptr;
  Behaviour* optionsComponent = nullptr;
};

// RefreshButtons has two ways to go: it sets both buttons from the recording state, or it leaves
// them as they are. While paused it sets them either way, at run over only while recording, and in
// the ready state not at all.
TEST_F(SharePanelTest, ButtonsByGameStateAndRecording) {
  Build();
  EXPECT_FALSE(record->activeSelf());  // both hidden when enabled
  EXPECT_FALSE(stop->activeSelf());
  // The before values are the opposite of the expected ones where a change is due, so a call that
  // does nothing fails. With paused and not recording, for example, record and stop go from off
  // and on to on and off.
  struct Case {
    int state;
    bool recording;
    bool recordBefore, stopBefore;
    bool recordAfter, stopAfter;
  } cases[] = {
      {GameState::kRunOver, true, true, false, false, true},
      {GameState::kRunOver, false, true, false, true, false},  // unchanged
      {GameState::kRunOver, false, false, true, false, true},  // unchanged
      {GameState::kPaused, true, true, false, false, true},
      {GameState::kPaused, false, false, true, true, false},
      {GameState::kReady, true, true, false, true, false},  // other states keep them
  };
  for (const Case& c : cases) {
    // Recording is switched only when it differs from the row's. The third row follows another row
    // without recording, so it makes no call.
    if (c.recording != ReplayKit::IsRecording())
      c.recording ? ReplayRecorder::StartRecording() : ReplayRecorder::StopRecording();
    state->SetState(c.state);
    // The buttons are set after the recording and the state, so whatever those changes did to them
    // is overwritten and only RefreshButtons acts before the checks.
    record->SetActive(c.recordBefore);
    stop->SetActive(c.stopBefore);
    panel->RefreshButtons();
    EXPECT_EQ(record->activeSelf(), c.recordAfter) << c.state << " " << c.recording;
    EXPECT_EQ(stop->activeSelf(), c.stopAfter) << c.state << " " << c.recording;
  }
}

// Follows one recording through the panel. ToggleRecording hides both buttons at once, and the
// stop button comes back only with the next SetVisible, which reads the recording state anew.
TEST_F(SharePanelTest, RecordingFromThePauseScreen) {
  Build();
  state->SetState(GameState::kPaused);
  panel->SetVisible(true);
  EXPECT_TRUE(Playing(share::kShowState));
  EXPECT_TRUE(record->activeSelf());
  EXPECT_FALSE(stop->activeSelf());
  panel->ToggleRecording(true);
  EXPECT_TRUE(recorder->IsRecording());
  EXPECT_FALSE(record->activeSelf());
  EXPECT_FALSE(stop->activeSelf());
  panel->SetVisible(true);
  EXPECT_TRUE(stop->activeSelf());
  // Stopping opens the preview once the stop's result arrives.
  panel->ToggleRecording(false);
  EXPECT_FALSE(stop->activeSelf());
  // The stop has been asked for but its result has not arrived, so the recording is still held.
  // The next frame delivers the result, which opens the preview and lets the recording go.
  EXPECT_TRUE(recorder->HasRecording());
  RunFrames(1);
  EXPECT_EQ(ReplayKit::previewsOpened(), 1);
  EXPECT_FALSE(recorder->HasRecording());
}

// The panel's buttons reach it through their scene events.
TEST_F(SharePanelTest, TheButtonsSceneEventsRecordStopAndPost) {
  Build();
  GameObject* panelObject = panel->gameObject();
  // The methods are reached by name, so renaming one without its message breaks the scene's
  // buttons while the compiler stays silent. These checks catch that.
  EXPECT_TRUE(panelObject->SendMessage("ToggleRecording", true));
  EXPECT_TRUE(recorder->IsRecording());
  EXPECT_TRUE(panelObject->SendMessage("ToggleRecording", false));
  EXPECT_FALSE(recorder->IsRecording());
  EXPECT_TRUE(panelObject->SendMessage("PostToFacebook"));
  EXPECT_TRUE(panelObject->SendMessage("PostToTwitter"));
  // Both posts were asked for in the same frame, and both are sent by its end in the order of the
  // calls.
  RunFrames(1);
  ASSERT_EQ(SocialSharing::posts().size(), 2u);
  EXPECT_EQ(SocialSharing::posts()[0].network, SocialNetwork::Facebook);
  EXPECT_EQ(SocialSharing::posts()[1].network, SocialNetwork::Twitter);
  state->SetState(GameState::kPaused);
  // Switched off first, so that its return can only come from RefreshButtons, which shows the
  // record button when paused without a recording.
  record->SetActive(false);
  EXPECT_TRUE(panelObject->SendMessage("RefreshButtons"));
  EXPECT_TRUE(record->activeSelf());
}

TEST_F(SharePanelTest, NoRecorderOrAnotherLevelKindShowsNoRecordButtons) {
  // Must come before Build, since the recorder reads availability as it is enabled and keeps the
  // answer in Supported.
  ReplayKit::SetAvailable(false);
  Build();
  EXPECT_FALSE(recorder->Supported);
  state->SetState(GameState::kPaused);
  panel->SetVisible(true);
  panel->ToggleRecording(true);
  EXPECT_FALSE(ReplayKit::IsRecording());
  EXPECT_FALSE(recorder->IsRecording());
  EXPECT_FALSE(record->activeSelf());
  ReplayKit::SetAvailable(true);
  recorder->setEnabled(false);
  recorder->setEnabled(true);  // availability is read when enabled
  EXPECT_TRUE(recorder->Supported);
  // The recorder is supported again and the game is still paused, so the level's kind is the one
  // reason left for hiding the buttons.
  levels->CurrentLevel()->DistanceLevel = false;
  panel->SetVisible(true);
  EXPECT_FALSE(record->activeSelf());
  EXPECT_FALSE(stop->activeSelf());
}

TEST_F(SharePanelTest, HidingTwicePlaysTheHideStateOnce) {
  Build();
  panel->SetVisible(false);
  EXPECT_TRUE(Playing("SharePanelHidden"));  // never shown: nothing played
  panel->SetVisible(true);
  panel->SetVisible(false);
  EXPECT_TRUE(Playing(share::kHideState));
  // Moves the hide state past its start. Playing it again would set the time back to zero, so an
  // unchanged time after the second hide shows that the call was ignored.
  RunFrames(3);
  float time = animator->GetCurrentAnimatorStateInfo(0).normalizedTime;
  EXPECT_GT(time, 0.0f);
  panel->SetVisible(false);
  EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, time);
}

TEST_F(SharePanelTest, PostFromRunOverHidesThePanelAndSendsAnRgbShotOfTheScreen) {
  Build();
  // Set before the post, because the picture takes the screen's size at the moment it is captured.
  Screen::SetResolution(320, 180);
  // The HUD state decides what happens to the panel: at run over it is hidden for the picture,
  // while on pause it stays.
  controller->SetHudState(RunController::kHudRunOver);
  panel->ShowShareOptions(true);
  EXPECT_TRUE(panel->Visible);
  panel->PostToTwitter();
  EXPECT_FALSE(panel->Visible);  // hidden before the screenshot
  EXPECT_FALSE(options->activeSelf());
  EXPECT_TRUE(SocialSharing::posts().empty());  // taken at the end of the frame
  RunFrames(1);
  ASSERT_EQ(SocialSharing::posts().size(), 1u);
  const SocialPost& post = SocialSharing::posts()[0];
  EXPECT_EQ(post.network, SocialNetwork::Twitter);
  EXPECT_EQ(post.text, SharePanel::ShareText());
  EXPECT_TRUE(post.url.empty());
  EXPECT_EQ(post.imageWidth, 320);
  EXPECT_EQ(post.imageHeight, 180);
  // Loading replaces the one by one size and the format with those of the PNG, so the checks below
  // read the encoded picture itself and not just the numbers sent with it.
  Texture2D png(1, 1);
  ASSERT_TRUE(png.LoadImage(post.png));
  EXPECT_EQ(png.width(), 320);
  EXPECT_EQ(png.height(), 180);
  EXPECT_EQ(png.format(), TextureFormat::RGB24);  // no alpha channel
  RunFrames(1);                                   // the post's result opens the options again
  EXPECT_TRUE(panel->Visible);
  EXPECT_TRUE(options->activeSelf());
  EXPECT_TRUE(optionsComponent->enabled());
}

TEST_F(SharePanelTest, PostWhilePausedLeavesThePanelInTheShot) {
  Build();
  controller->SetHudState(RunController::kHudPaused);
  panel->ShowShareOptions(true);
  panel->PostToFacebook();
  EXPECT_TRUE(panel->Visible);
  EXPECT_TRUE(options->activeSelf());
  // Here the options object stays active and only its component is disabled while the post is
  // under way.
  EXPECT_FALSE(optionsComponent->enabled());
  RunFrames(1);
  ASSERT_EQ(SocialSharing::posts().size(), 1u);
  EXPECT_EQ(SocialSharing::posts()[0].network, SocialNetwork::Facebook);
}

TEST_F(SharePanelTest, SubscriptionsEndWhenTheComponentsGo) {
  Build();
  NativeServices* native = NativeServices::Current();
  EXPECT_EQ(native->recorder.onRecordStop.subscriberCount(), 1u);
  EXPECT_EQ(native->social.onTwitterPostResult.subscriberCount(), 1u);
  ReplayRecorder::StartRecording();
  // Set before the stop, as it applies to the next stop asked for.
  ReplayKit::SetNextStopResult(NativeResult::Failure("no space"));
  ReplayRecorder::StopRecording();
  RunFrames(1);
  EXPECT_EQ(ReplayKit::previewsOpened(), 0);  // a failed stop opens nothing
  // Leaves a post under way when its panel is destroyed, so a late capture or result would have to
  // deal with a missing component.
  panel->PostToTwitter();
  // Destroyed immediately and not at the end of the frame, so the subscriber counts can be checked
  // on the next lines.
  Object::DestroyImmediate(recorder->gameObject());
  Object::DestroyImmediate(panel->gameObject());
  EXPECT_EQ(native->recorder.onRecordStop.subscriberCount(), 0u);
  EXPECT_EQ(native->social.onTwitterPostResult.subscriberCount(), 0u);
  ReplayKit::Interrupt("gone");
  // Two frames cover both steps of a post, the sending at the end of the first and the result in
  // the second.
  RunFrames(2);  // results reach no destroyed component
}

}  // namespace
}  // namespace trackway
