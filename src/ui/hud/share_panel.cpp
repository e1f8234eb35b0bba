/*
 * Button events arrive by name in OnMessage and go on to the posting and recording methods. A post
 * closes the options and starts a coroutine that captures the frame and passes it to
 * SocialSharing; the result returns through the subscriptions made in OnEnable and dropped in
 * OnDisable. Visible keeps the hide animation from being played twice, while the two recording
 * buttons are matched to the game state and the recorder whenever RefreshButtons runs.
 */
#include "ui/hud/share_panel.h"

#include <fmt/format.h>

#include "flow/run/game_state.h"
#include "flow/run/level_database.h"
#include "flow/run/run_controller.h"
#include "platform/core/fields.h"
#include "platform/core/game_object.h"
#include "platform/native/social_sharing.h"
#include "platform/render/screen.h"
#include "platform/render/texture_2d.h"
#include "progress/progress_config.h"
#include "progress/replay_recorder.h"

namespace trackway {

namespace share = progress_config::share;

namespace {
void ShowPart(const Ref<GameObject>& go, bool active) {
  if (go) go->SetActive(active);
}
// True implies that the recorder instance exists, which is why RefreshButtons can use Instance()
// later without another null check.
bool RecorderSupported() {
  ReplayRecorder* recorder = ReplayRecorder::Instance();
  return recorder && recorder->Supported;
}
}  // namespace

void SharePanel::Reflect(Fields& f) {
  Super::Reflect(f);
  f("Controller", Controller);
  f("OptionsComponent", OptionsComponent);
  f("PanelAnimator", PanelAnimator);
  f("OptionsObject", OptionsObject);
  f("RecordButton", RecordButton);
  f("StopButton", StopButton);
}

bool SharePanel::OnMessage(const std::string& name, const std::any& arg) {
  if (name == "PostToFacebook") {
    PostToFacebook();
  } else if (name == "PostToTwitter") {
    PostToTwitter();
  } else if (name == "ToggleRecording") {
    // The pointer form of any_cast gives null instead of throwing, so a missing argument or one of
    // another type counts as a request to stop.
    const bool* start = std::any_cast<bool>(&arg);
    ToggleRecording(start && *start);
  } else if (name == "RefreshButtons") {
    RefreshButtons();
  } else {
    return Super::OnMessage(name, arg);
  }
  return true;
}

void SharePanel::OnEnable() {
  twitterSub_ =
      SocialSharing::OnPostResult(SocialNetwork::Twitter, [this](NativeResult r) { OnPostResult(r); });
  facebookSub_ =
      SocialSharing::OnPostResult(SocialNetwork::Facebook, [this](NativeResult r) { OnPostResult(r); });
  // Both buttons start hidden on each enable; SetVisible(true) brings back the fitting one through
  // RefreshButtons.
  ShowPart(RecordButton, false);
  ShowPart(StopButton, false);
}

void SharePanel::OnDisable() {
  twitterSub_.reset();
  facebookSub_.reset();
}

void SharePanel::SetVisible(bool visible) {
  // Showing replays the animation even if the panel is already visible, whereas hiding acts only
  // on a visible panel.
  if (visible) {
    Visible = true;
    if (PanelAnimator) PanelAnimator->Play(share::kShowState, -1, 0.0f);
    RefreshButtons();
  } else if (Visible) {
    Visible = false;
    if (PanelAnimator) PanelAnimator->Play(share::kHideState, -1, 0.0f);
  }
}

void SharePanel::RefreshButtons() {
  if (!RecorderSupported()) return;
  LevelDatabase* levels = LevelDatabase::Instance();
  auto level = levels ? levels->CurrentLevel() : nullptr;
  if (!level || (!level->DistanceLevel && !level->ObjectiveLevel)) return;
  GameState* state = GameState::Instance();
  if (!state) return;
  bool recording = ReplayRecorder::Instance()->IsRecording();
  // At run over only a recording still in progress matters, as it can be stopped but no new one
  // started. Without one, and in states other than these two, the buttons stay as they are.
  if (state->State == GameState::kRunOver && recording) {
    ShowPart(StopButton, true);
    ShowPart(RecordButton, false);
  } else if (state->State == GameState::kPaused) {
    ShowPart(StopButton, recording);
    ShowPart(RecordButton, !recording);
  }
}

void SharePanel::ShowShareOptions(bool show) {
  if (show) {
    ShowPart(OptionsObject, true);
    if (OptionsComponent) OptionsComponent->setEnabled(true);
    SetVisible(true);
    return;
  }
  bool paused = Controller && Controller->HudState == RunController::kHudPaused;
  // In the pause only the options component is switched off and the panel stays up. Otherwise the
  // component stays enabled, and the panel and the options object are hidden instead.
  if (OptionsComponent) OptionsComponent->setEnabled(!paused);
  if (!paused) {
    SetVisible(false);
    ShowPart(OptionsObject, false);
  }
}

// The result is not examined, so the options come back whatever the outcome.
void SharePanel::OnPostResult(const NativeResult&) { ShowShareOptions(true); }

void SharePanel::PostToFacebook() {
  // Comes before the coroutine so that the capture at the end of the frame is taken with the
  // options already closed or switched off.
  ShowShareOptions(false);
  StartCoroutine(PostRoutine(SocialNetwork::Facebook));
}

void SharePanel::PostToTwitter() {
  ShowShareOptions(false);
  StartCoroutine(PostRoutine(SocialNetwork::Twitter));
}

void SharePanel::ToggleRecording(bool start) {
  if (!RecorderSupported()) return;
  if (start) {
    ReplayRecorder::StartRecording();
    // Hides just the button that was pressed; its counterpart appears at the next RefreshButtons.
    ShowPart(RecordButton, false);
  } else {
    ReplayRecorder::StopRecording();
    ShowPart(StopButton, false);
  }
}

std::string SharePanel::ShareText() {
  // The format is checked only at run time: a placeholder beyond the two arguments makes fmt
  // throw.
  return fmt::format(fmt::runtime(share::kShareFormat), share::kShareArgument0, share::kShareArgument1);
}

Coroutine SharePanel::PostRoutine(SocialNetwork network) {
  // The pixels are read from the rendered frame, so the read has to wait until drawing is done.
  co_await WaitForEndOfFrame{};
  int width = Screen::width();
  int height = Screen::height();
  auto shot = std::make_unique<Texture2D>(width, height, TextureFormat::RGB24, false);
  shot->ReadPixels(Rect(0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)), 0, 0);
  shot->Apply();
  // The texture stays owned by this coroutine and is freed right after the call, so the pointer is
  // valid only while Post runs.
  SocialSharing::Post(network, ShareText(), std::string(), shot.get());
  shot.reset();
}

}  // namespace trackway
