/*
 * Gives two ways to choose music: a screen whose buttons step through the tracks and show the
 * title, and a 3D player whose parts are clicked or dragged. In the player, ReadInput or a scene
 * message starts a mode through SetMode, Update runs that mode's action once through RunAction,
 * and a timer brings it back to idle. Input and messages start a mode only from idle, so actions
 * do not overlap. The turning runs beside this in whatever mode the player is.
 */
#include "ui/menu/music_picker.h"

#include "flow/audio/audio_manager.h"
#include "flow/screens/game_flow_manager.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "track/visuals/collider_renderer_toggle.h"
#include "ui/menu/panel_base.h"
#include "ui/ui_config.h"

namespace trackway {

namespace {

void PlayState(Animator* animator, int state) {
  if (animator) animator->Play(state);
}

void SetColliderOf(Component* part, bool on) {
  if (!part) return;
  if (Collider* collider = part->GetComponent<Collider>()) collider->setEnabled(on);
}

// rfind with position 0 tries the match only at the start, so "ab" is found in "abc" but not in
// "cab".
bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

}  // namespace

void MusicPickerScreen::Awake() {
  panelId = kPanelId;
  if (content) content->SetActive(false);
  Super::Awake();
  OpenInHomeScene(ui_config::kMusicPickerHomeScene);
}

void MusicPickerScreen::OnEnable() {
  if (content) content->SetActive(true);
  if (AudioManager* audio = AudioManager::Instance(); audio && trackLabel)
    trackLabel->setText(audio->TrackTitle());
  UnlockControls(controlsRoot.get());
  // The controls' sub-panel is shown too, so that a controller navigates the buttons (locking hides it).
  if (PanelBase* controls = controlsRoot ? controlsRoot->GetComponent<PanelBase>() : nullptr)
    controls->SetVisible(true);
  ApplyFog();
}

void MusicPickerScreen::ButtonAction(int action) {
  AudioManager* audio = AudioManager::Instance();
  switch (action) {
    case kPreviousTrack:
      // The track call sits inside the label test, so without a trackLabel the track stays the
      // same.
      if (audio && trackLabel) trackLabel->setText(audio->PreviousTrack());
      return;
    case kNextTrack:
      if (audio && trackLabel) trackLabel->setText(audio->NextTrack());
      return;
    case kBack:
      if (GameFlowManager* flow = GameFlowManager::Instance())
        flow->ShowPanel(GameFlowManager::kMainMenuPanel, false);
      LockControls(controlsRoot.get());
      return;
    default: return;
  }
}

bool MusicPickerScreen::OnMessage(const std::string& name, const std::any& arg) {
  if (name != "ButtonAction") return Super::OnMessage(name, arg);
  if (const int* action = std::any_cast<int>(&arg)) ButtonAction(*action);
  return true;
}

MusicControl3D::MusicControl3D()
    : stateOn(Animator::StringToHash(ui_config::kMusicStateOn)),
      stateOff(Animator::StringToHash(ui_config::kMusicStateOff)),
      rackOpenState(Animator::StringToHash(ui_config::kMusicRackOpenState)),
      rackClosedState(Animator::StringToHash(ui_config::kMusicRackClosedState)) {}

void MusicControl3D::Start() {
  pressed = false;
  mode = kIdle;
  spinSpeed = 0.0f;
  spinAxis = Vector3::zero();
  PlayState(stopButton.get(), stateOff);
  PlayState(rackButton.get(), stateOff);
  PlayState(playButton.get(), stateOff);
  PlayState(rackAnimator.get(), rackClosedState);
  if (rackControls) rackControls->SetActive(false);
  // The toggles are gathered once; ShowCurrent, the PickTrack message and PickTrack work from this
  // list, so a toggle created later is not known to them.
  trackObjects.clear();
  for (ColliderRendererToggle* toggle : Object::FindObjectsOfType<ColliderRendererToggle>())
    trackObjects.emplace_back(toggle);
}

void MusicControl3D::OnEnable() { ShowCurrent(); }

// With the music off nothing changes here. The current track's toggle is switched on, but the
// others are not switched off, as PickTrack does.
void MusicControl3D::ShowCurrent() {
  AudioManager* audio = AudioManager::Instance();
  if (!audio || audio->MusicOff) return;
  rackOpen = false;
  PlayState(playButton.get(), stateOn);
  PlayState(stopButton.get(), stateOff);
  PlayState(rackButton.get(), stateOff);
  for (const Ref<ColliderRendererToggle>& track : trackObjects)
    if (track && track->TrackIndex == audio->TrackIndex()) track->Set(true);
}

// Clearing actionDone_ makes the next Update run the action, and clearing pressed makes ReadInput
// register a new press before it acts again.
void MusicControl3D::SetMode(int m, float seconds) {
  mode = m;
  modeTimer = seconds;
  pressed = false;
  actionDone_ = false;
  if (AudioSource* click = GetComponent<AudioSource>()) click->Play();
}

bool MusicControl3D::OnMessage(const std::string& name, const std::any& arg) {
  if (name == "PickTrack") {
    const int* index = std::any_cast<int>(&arg);
    // A pick is ignored while an action runs or the rack is shut, but the message still counts as
    // handled.
    if (!index || mode != kIdle || !rackOpen) return true;
    for (const Ref<ColliderRendererToggle>& track : trackObjects)
      if (track && track->TrackIndex == *index) {
        PickTrack(*track);
        break;
      }
    return true;
  }
  if (name != "SetMode") return Super::OnMessage(name, arg);
  const int* action = std::any_cast<int>(&arg);
  if (!action || *action < kPlay || *action > kCloseRack || mode != kIdle) return true;
  SetMode(*action, kActionSeconds);
  if (*action == kOpenRack) rackOpen = true;
  return true;
}

// The rack's collider is set opposite to the others, so a ray can meet either the open rack or the
// player's body and buttons.
void MusicControl3D::SetButtonColliders(bool on) {
  SetColliderOf(rackAnimator.get(), !on);
  SetColliderOf(playButton.get(), on);
  SetColliderOf(stopButton.get(), on);
  SetColliderOf(rackButton.get(), on);
  SetColliderOf(this, on);
}

void MusicControl3D::RunAction() {
  AudioManager* audio = AudioManager::Instance();
  switch (mode) {
    case kPlay:
      PlayState(playButton.get(), stateOn);
      PlayState(stopButton.get(), stateOff);
      PlayState(rackButton.get(), stateOff);
      if (audio) audio->MusicOn();
      break;
    case kStop:
      if (audio) audio->MusicOffAndSave();
      PlayState(playButton.get(), stateOff);
      PlayState(stopButton.get(), stateOn);
      PlayState(rackButton.get(), stateOff);
      PlayState(rackAnimator.get(), rackClosedState);
      break;
    case kOpenRack:
      if (audio) audio->MusicOffAndSave();
      PlayState(playButton.get(), stateOff);
      PlayState(stopButton.get(), stateOff);
      PlayState(rackButton.get(), stateOn);
      PlayState(rackAnimator.get(), rackOpenState);
      SetButtonColliders(false);
      if (rackControls) rackControls->SetActive(true);
      break;
    case kCloseRack:
      SetButtonColliders(true);
      PlayState(rackAnimator.get(), rackClosedState);
      PlayState(playButton.get(), stateOff);
      PlayState(stopButton.get(), stateOff);
      PlayState(rackButton.get(), stateOff);
      if (rackControls) rackControls->SetActive(false);
      rackOpen = false;
      break;
    default: break;
  }
}

void MusicControl3D::Update() {
  if (mode == kIdle) {
    ReadInput();
  } else {
    // Each action runs once when its mode starts: the audio manager's saves are not repeated every frame.
    if (!actionDone_) {
      RunAction();
      actionDone_ = true;
    }
    modeTimer -= Time::deltaTime();
    // The action ran at the start of the mode; the timer only holds off new input until it falls
    // below 0.
    if (modeTimer < 0.0f) mode = kIdle;
  }
  if (spinSpeed > 0.0f) {
    transform()->Rotate(spinAxis, spinSpeed * Time::deltaTime());
    // Damping is applied per frame: with a spinDamping of 0.9, a speed of 100 would go to 90, then
    // 81, until it is at or below kStopSpeed and becomes 0.
    spinSpeed = spinSpeed > kStopSpeed ? spinSpeed * spinDamping : 0.0f;
  }
}

void MusicControl3D::ReadInput() {
  if (Input::GetMouseButtonUp(0)) pressed = false;
  if (!Input::GetMouseButton(0) || !rayCamera) return;
  RaycastHit hit;
  if (!Physics::Raycast(rayCamera->ScreenPointToRay(Input::mousePosition()), hit) || !hit.collider()) {
    pressed = false;
    return;
  }
  const Vector3 position = transform()->position();
  // The first frame of a press only stores where it hit, relative to the player; a part acts from
  // the next frame on, if the button is still held.
  if (!pressed) {
    pressPoint = hit.point - position;
    pressed = true;
    return;
  }
  GameObject* part = hit.collider()->gameObject();
  const std::string& name = part->name();
  if (name == ui_config::kMusicPlayPart) {
    SetMode(kPlay, kActionSeconds);
  } else if (name == ui_config::kMusicStopPart) {
    SetMode(kStop, kActionSeconds);
  } else if (name == ui_config::kMusicRackOpenPart) {
    SetMode(kOpenRack, kActionSeconds);
    rackOpen = true;
  } else if (name == ui_config::kMusicRackClosePart) {
    SetMode(kCloseRack, kActionSeconds);
    rackOpen = true;
  } else if (!StartsWith(name, ui_config::kMusicTrackPrefix)) {
    dragPoint = hit.point - position;
    // The sign of the cross product's y gives the turning direction and the angle gives the speed.
    // A press at (1, 0, 0) dragged to (0, 0, 1) gives the axis (0, -1, 0) and a speed of 90 times
    // spinFactor; a drag that has not moved gives speed 0.
    spinAxis = Vector3(0.0f, Vector3::Cross(pressPoint, dragPoint).y, 0.0f);
    spinSpeed = Vector3::Angle(pressPoint, dragPoint) * spinFactor;
  } else if (rackOpen) {
    // A part with the track prefix but no toggle closes the rack without a pick.
    if (ColliderRendererToggle* picked = part->GetComponent<ColliderRendererToggle>())
      PickTrack(*picked);
    else
      SetMode(kCloseRack, kActionSeconds);
  }
}

void MusicControl3D::PickTrack(ColliderRendererToggle& picked) {
  SetMode(kCloseRack, kActionSeconds);
  AudioManager* audio = AudioManager::Instance();
  if (!audio) return;
  // The toggles go off before the picked one goes on, since it may be in the list itself. Without
  // an audio manager the rack still closes and the toggles stay as they were.
  for (const Ref<ColliderRendererToggle>& track : trackObjects)
    if (track) track->Set(false);
  picked.Set(true);
  audio->SetTrackIndex(picked.TrackIndex);
}

}  // namespace trackway
