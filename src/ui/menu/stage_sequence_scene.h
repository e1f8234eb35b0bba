#pragma once
// A separate 3-D menu scene run in stages. Each stage has its camera, a root of objects, fog, an optional
// Animator state and a number of taps the player gives to tagged objects (tapped objects sound a step lower
// each time, and steps tint targets at given tap counts); a completed stage leads to the next after its
// delay, and the last one ends in the main menu, the intro panel or the second built-in level.
// MenuDragSpinner is an object of such a scene spun by dragging that completes its stage once spun up.
#include <string>
#include <vector>

#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/core/coroutine.h"
#include "platform/core/fields.h"
#include "platform/core/mono_behaviour.h"
#include "platform/math/color.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"

namespace trackway {

class FogSettings;

// A colour that a stage step tints; applied to the main colour of the renderer on its object.
class StageTint : public MonoBehaviour {
  TRACKWAY_COMPONENT(StageTint, MonoBehaviour)

 public:
  Color color = Color::white();

  void SetColor(const Color& c);
  void Reflect(Fields& f) override {
    Super::Reflect(f);
    f("color", color);
  }
};

class StageSequenceScene : public MonoBehaviour {
  TRACKWAY_COMPONENT(StageSequenceScene, MonoBehaviour)

 public:
  // What the last stage leads to.
  static constexpr int kEndMainMenu = 0;
  static constexpr int kEndIntro = 1;
  static constexpr int kEndSceneB = 2;
  // Tapped objects sound at this pitch, one step lower per tap done.
  static constexpr float kTapPitch = 0.8f;
  static constexpr float kTapPitchStep = 0.04f;
  // Screens narrower than this aspect widen every stage camera by kNarrowFovFactor.
  static constexpr float kWideAspect = 1.5f;
  static constexpr float kNarrowFovFactor = 1.2f;
  // Seconds between a stage's end and the next one's start; tint speed and its step.
  static constexpr float kStageGap = 0.6f;
  static constexpr float kTintSpeed = 1.5f;
  static constexpr float kTintWait = 0.02f;

  struct Step {
    int tapIndex = 0;
    Ref<StageTint> target;
    Color color;
    CoroutineHandle routine;

    void Reflect(Fields& f) {
      f("tapIndex", tapIndex);
      f("target", target);
      f("color", color);
    }
  };

  struct Stage {
    Ref<GameObject> root;
    Ref<Camera> camera;
    float delay = 0.0f;
    Ref<Animator> animator;
    std::string stateName;
    bool fog = false;
    float fogStart = 0.0f;
    float fogEnd = 0.0f;
    int tapsNeeded = 0;
    std::vector<Step> steps;
    int tapsDone = 0;

    void Reflect(Fields& f) {
      f("root", root);
      f("camera", camera);
      f("delay", delay);
      f("animator", animator);
      f("stateName", stateName);
      f("fog", fog);
      f("fogStart", fogStart);
      f("fogEnd", fogEnd);
      f("tapsNeeded", tapsNeeded);
      f("steps", steps);
    }
  };

  Ref<GameObject> sceneObject;
  bool applyFog = true;
  Ref<FogSettings> fogSettings;
  Ref<AudioSource> finishSound;
  std::vector<Stage> stages;
  int current = 0;
  int endAction = kEndMainMenu;
  Ref<GameObject> finalObject;
  // The component enabled when the scene runs as its own scene.
  Ref<Behaviour> ownSceneBehaviour;
  bool buttonReleased = true;

  bool flag() const { return flag_; }
  void setFlag(bool v) { flag_ = v; }

  // The main menu through the flow manager, when there is one.
  static void ExitToMenu();
  // Plays the stage's Animator state (when set) and starts the advance after the stage's delay.
  void StartStageAction();
  // Taps the collider: true while the stage needs more taps.
  bool Tap(Collider* collider);
  // Completes the current stage with the collider.
  void CompleteStage(Collider* collider);
  // The running stage, or null with no stages.
  Stage* CurrentStage();

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void Update() override;
  // Scene events: "StartStageAction", "ExitToMenu".
  bool OnMessage(const std::string& name, const std::any& arg) override;
  void Reflect(Fields& f) override;

 private:
  void StartStage();
  void RunSteps();
  // The pressed collider: a tap-tagged one is tapped and, with no taps left, completes the stage; a
  // pass-tagged one is passed over (false); any other completes the stage. True when the press was taken.
  bool Press(Collider* collider);
  Coroutine Tint(int stage, int step);
  Coroutine Advance(float delay);

  bool flag_ = false;
};

class MenuDragSpinner : public MonoBehaviour {
  TRACKWAY_COMPONENT(MenuDragSpinner, MonoBehaviour)

 public:
  // The progress past which the next drag frame completes the stage.
  static constexpr float kDoneProgress = 0.965f;
  static constexpr float kProgressRate = 3.0f;
  static constexpr float kStopSpeed = 0.01f;

  Ref<StageSequenceScene> scene;
  Ref<Camera> camera;
  float progress = 0.9f;
  float speedFactor = 0.1f;
  bool dragging = false;
  Vector3 grabVector;
  Vector3 dragVector;
  Vector3 axis;
  float spinSpeed = 0.0f;

  void Update() override;
  void Reflect(Fields& f) override {
    Super::Reflect(f);
    f("scene", scene);
    f("camera", camera);
    f("progress", progress);
    f("speedFactor", speedFactor);
  }
};

}  // namespace trackway
