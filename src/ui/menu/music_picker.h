#pragma once
// The music picker in its two faces: a flat panel (id 7) with the track title and previous, next and back
// buttons, and a 3-D music player spun by dragging and worked by tapping its parts (play, stop, open and
// close the rack of tracks, pick a track object). Both drive the audio manager, which owns the tracks, the
// current index and the music-off setting.
#include <array>
#include <string>
#include <vector>

#include "platform/anim/animator.h"
#include "platform/core/fields.h"
#include "platform/core/mono_behaviour.h"
#include "platform/render/camera.h"
#include "platform/ui/text.h"
#include "ui/menu/screen_panel.h"

namespace trackway {

class ColliderRendererToggle;

class MusicPickerScreen : public ScreenPanel {
  TRACKWAY_COMPONENT(MusicPickerScreen, ScreenPanel)

 public:
  static constexpr int kPanelId = 7;
  // Button actions.
  static constexpr int kBack = 1;
  static constexpr int kNextTrack = 2;
  static constexpr int kPreviousTrack = 3;

  Ref<GameObject> controlsRoot;
  Ref<GameObject> content;
  Ref<Text> trackLabel;

  void ButtonAction(int action);

  void Awake() override;
  void OnEnable() override;
  // Scene events: "ButtonAction" (int).
  bool OnMessage(const std::string& name, const std::any& arg) override;
  void Reflect(Fields& f) override {
    Super::Reflect(f);
    f("controlsRoot", controlsRoot);
    f("content", content);
    f("trackLabel", trackLabel);
  }
};

class MusicControl3D : public MonoBehaviour {
  TRACKWAY_COMPONENT(MusicControl3D, MonoBehaviour)

 public:
  // Modes: reading input, and the four actions.
  static constexpr int kIdle = 0;
  static constexpr int kPlay = 1;
  static constexpr int kStop = 2;
  static constexpr int kOpenRack = 3;
  static constexpr int kCloseRack = 4;
  // Seconds of an action; the spin speed below which the spin stops.
  static constexpr float kActionSeconds = 0.2f;
  static constexpr float kStopSpeed = 0.01f;

  MusicControl3D();

  Ref<Camera> rayCamera;
  float spinDamping = 0.9f;
  float spinFactor = 0.1f;
  Ref<Animator> playButton;
  Ref<Animator> stopButton;
  Ref<Animator> rackButton;
  Ref<Animator> rackAnimator;
  // The buttons that pick a track without a pointer (a controller's), shown while the rack is open.
  Ref<GameObject> rackControls;
  Vector3 pressPoint;
  Vector3 dragPoint;
  bool pressed = false;
  float spinSpeed = 0.0f;
  Vector3 spinAxis;
  bool rackOpen = false;
  float modeTimer = 0.0f;
  int mode = kIdle;
  int stateOn = 0;
  int stateOff = 0;
  int rackOpenState = 0;
  int rackClosedState = 0;
  std::vector<Ref<ColliderRendererToggle>> trackObjects;

  // Starts an action for the seconds; the action runs once at its start, then the mode waits out its time.
  void SetMode(int m, float seconds);
  // The play state, and the current track taken out of the rack, while music is on.
  void ShowCurrent();

  void Start() override;
  void OnEnable() override;
  void Update() override;
  // Takes the track out of the open rack, as a tap on it does: the rack closes and the track plays next.
  void PickTrack(ColliderRendererToggle& picked);
  // Scene events of the buttons that work the player without a pointer (a controller's): "SetMode" (int), the
  // action of the part a tap would hit, and "PickTrack" (int), the track of the index taken from the open
  // rack; taken only while the player reads input, as a tap is.
  bool OnMessage(const std::string& name, const std::any& arg) override;
  void Reflect(Fields& f) override {
    Super::Reflect(f);
    f("rayCamera", rayCamera);
    f("spinDamping", spinDamping);
    f("spinFactor", spinFactor);
    f("playButton", playButton);
    f("stopButton", stopButton);
    f("rackButton", rackButton);
    f("rackAnimator", rackAnimator);
    f("rackControls", rackControls);
  }

 private:
  void RunAction();
  void ReadInput();
  // The colliders of the three buttons and of the player itself on or off, and the rack's the other way.
  void SetButtonColliders(bool on);

  bool actionDone_ = false;
};

// A data component of the music screens: five ints and a string of fixed data.
class ScreenConfigComponent : public MonoBehaviour {
  TRACKWAY_COMPONENT(ScreenConfigComponent, MonoBehaviour)

 public:
  std::array<int, 5> values = {0, 1, 2, 3, 4};
  std::string text = "music";
};

}  // namespace trackway
