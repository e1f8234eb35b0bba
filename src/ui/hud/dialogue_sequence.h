#pragma once
// The tutorial level's dialogue: a character talks the player through six lines, each finished when the
// player has done what it asks (a lean, a lean to the left control, a stretch of the track, the first item,
// four items, a follower ride); the outro follows, and at the end the tutorial is saved as done. The
// character reacts to track objects (SetAnimatorStage). The sequence steps once per fixed step.
#include <string>
#include <vector>

#include "platform/core/fields.h"
#include "platform/core/mono_behaviour.h"
#include "platform/math/color.h"

namespace trackway {

class AudioSource;
class CraftController;
class GameObject;
class Graphic;
class Text;
class TypewriterText;

class DialogueSequence : public MonoBehaviour {
  TRACKWAY_COMPONENT(DialogueSequence, MonoBehaviour)

 public:
  // One line: done when progress reaches required; its object is hidden then.
  struct Line {
    int progress = 0;
    int required = 1;
    std::string textKey;
    Ref<GameObject> lineObject;
    void Reflect(Fields& f);
  };

  enum PhaseCode : int {
    kPhaseLines = 0,
    kPhaseOutro = 1,
    kPhaseFinished = 2,
  };
  // The lines, by index.
  enum LineCode : int {
    kLineLean = 0,
    kLineLeanLeft = 1,
    kLineDistance = 2,
    kLineFirstItem = 3,
    kLineFourItems = 4,
    kLineFollower = 5,
  };
  // Talk parameter values that the dialogue sets (typing is the typewriter's own).
  static constexpr int kTalkAlert = 2;
  static constexpr int kTalkLineDone = 3;

  static constexpr float kStartDelay = 8.5f;
  static constexpr float kIntroDelay = 3.8f;
  static constexpr float kLineDelay = 0.1f;
  static constexpr float kNextLineDelay = 0.3f;
  static constexpr float kLineTime = 1.0f;
  static constexpr float kTalkTime = 0.5f;
  static constexpr float kLinePause = 2.5f;
  static constexpr float kOutroTime = 8.0f;
  static constexpr float kFinishTime = 1.0f;
  // A lean beyond it counts; the track position the third line asks for; the follower ride of the last one.
  static constexpr float kLeanThreshold = 2.0f;
  static constexpr float kDistanceLine = 0.395f;
  static constexpr float kFollowerValue = 0.5f;
  static constexpr int kFourItems = 4;
  static constexpr float kBlinkWhileStill = 1.0f;
  static constexpr float kBlinkWhileLeaning = 0.4f;

  // ---- scene data ----
  Ref<Graphic> panelGraphic;
  Color highlightColour{1.0f, 1.0f, 1.0f, 1.0f};
  Color alertColour{1.0f, 0.3f, 0.3f, 1.0f};
  Ref<TypewriterText> typewriter;
  std::vector<Ref<Text>> labels;
  std::vector<std::string> labelKeys;
  std::vector<Line> lines;
  std::string introKey;
  std::string outroKey;
  Ref<GameObject> hintObject;
  // ---- state ----
  int lineIndex = 0;
  Color baseColour;
  float lineDoneTimer = 0.0f;
  float talkTimer = 0.0f;
  Ref<CraftController> craft;
  int phase = kPhaseLines;
  Ref<AudioSource> lineSound;
  float startDelay = kStartDelay;
  float lineTimer = 0.0f;
  // How many times the stage was set (read by tests and reports).
  int StageCalls = 0;

  void Reflect(Fields& f) override;

  // The character reacts: the alert talk value and the alert colour for half a second.
  void SetAnimatorStage();

  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  // One sequence step by dt seconds.
  void Step(float dt);

 private:
  void TypeLine(float delay);
  void TypeKey(const std::string& key, float delay);
  void SetPanelColour(const Color& c);
  void Finish();
  // Whether the current line's condition holds this step (and the markers' blink it asks for).
  bool LineCondition();
  static void BlinkMarkers(bool on, float seconds);
};

}  // namespace trackway
