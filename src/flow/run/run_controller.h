#pragma once
// The level's run and HUD controller. It holds the two steering flags that every gameplay component reads
// (with the swap option and the game-controller steering), turns the pause button, the R key and the
// continue buttons into run actions, switches the HUD between its seven states (HudStateCode) and carries out
// the HUD's buttons: pause, resume, options, restart, continue, next level and exit to the menu.
//
// Each frame it also drives the run's HUD texts and flow (run_hud.cpp): the distance, record and objective
// texts, the friend-score milestones, the crash wait that leads to a respawn or to the continue offer, the
// respawn and running mixer snapshots and the coast after the finish that ends the run; and it starts a level
// (BeginLevel): the camera's fly-in, the runner's countdown, the level's fog and the texts of its kind.
#include <optional>
#include <string>
#include <vector>

#include "platform/anim/animator.h"
#include "platform/core/mono_behaviour.h"
#include "platform/ui/text.h"
#include "ui/hud/life_icon_row.h"

namespace trackway {

class AchievementPopup;
class AudioClip;
class AudioMixerSnapshot;
class CheckpointManager;
class CraftController;
class Fields;
class HudModeLayout;
class ObjectShower;
class OneTimeHint;
class PopupText;
class Renderer;
struct LevelDefinition;

// A friend's score still ahead in this run.
class ScoreMilestone {
 public:
  float Score = 0.0f;
  std::string Label;  // the score's player

  bool IsPassed(float distance) const { return Score < distance; }
};

class RunController : public MonoBehaviour {
  TRACKWAY_COMPONENT(RunController, MonoBehaviour)

 public:
  // The behaviour kind that the level load switches off under the level's root and BeginLevel on again.
  using LevelStartBehaviour = Animator;

  // The level kind (group) whose exit to the menu plays the second map's track.
  static constexpr int kSecondGroupKind = 1;

  // The HUD-state codes of HudState.
  enum HudStateCode : int {
    kHudMenu = 1,
    kHudRunning = 2,
    kHudPaused = 3,
    kHudCrashed = 4,
    kHudRunOver = 5,
    kHudOptions = 6,
    kHudContinueOffer = 7,
  };
  // The crash wait, and the finish prompt and the run's end in units of the fixed step per frame.
  static constexpr float kCrashWait = 2.0f;
  static constexpr float kFinishPromptAt = 1.0f;
  static constexpr float kFinishEndAt = 3.0f;
  // The crash clock's fall per second of running.
  static constexpr float kCrashClockFall = 0.3f;

  static RunController* Instance() { return instance_.get(); }
  static void SetInstance(RunController* controller) { instance_ = controller; }

  // ---- scene data ----
  Ref<GameObject> RunGroup;
  Ref<GameObject> PausePanel;
  Ref<GameObject> NormalResultPanel;
  Ref<GameObject> DistanceResultPanel;
  Ref<GameObject> ObjectiveResultPanel;  // optional
  Ref<GameObject> OptionsGroup;
  Ref<GameObject> ContinuePanel;
  Ref<GameObject> ObjectiveStartPanel;  // optional
  Ref<Text> LevelNameText;
  Ref<Text> LevelNameTextB;
  Ref<PopupText> PopupMessage;
  Ref<ObjectShower> OptionsPopup;
  Ref<HudModeLayout> HudLayout;
  // Its object is shown while running on normal levels.
  Ref<Transform> NormalLevelMarker;
  Ref<AudioMixerSnapshot> SnapshotRun;
  Ref<AudioMixerSnapshot> SnapshotPause;
  Ref<AudioMixerSnapshot> SnapshotCrash;
  Ref<AudioMixerSnapshot> SnapshotRespawn;

  // ---- steering ----
  bool LeftPressed = false;
  bool RightPressed = false;
  bool SwapControls = false;

  // Its parent object is hidden at Awake.
  Ref<Transform> HiddenAtStart;
  Ref<Text> DistanceText;
  Ref<Text> BestText;
  Ref<Behaviour> AuxBehaviour;
  // The HUD's row of shield icons; hazards take one instead of crashing the craft while any is shown.
  Ref<LifeIconRow> LifeIcons;
  Ref<AchievementPopup> UnlockPopup;
  Ref<Animator> HudAnimator;
  Ref<Text> ObjectiveText;
  Ref<Text> ObjectiveBestText;
  Ref<GameObject> FinishPrompt;
  Ref<AudioClip> ContinueClip;
  Ref<OneTimeHint> CrashHint;
  // The start-hint text element.
  Ref<Text> HintText;
  Ref<Renderer> KindRenderer;  // optional
  Ref<GameObject> KindObject;  // optional

  // ---- state ----
  Ref<CheckpointManager> Checkpoints;
  Ref<CraftController> Craft;
  float CrashClock = 0.0f;
  float PreviousAxis = 0.0f;
  int HudState = 0;
  // Absent until a level start finds a leaderboard entry with friends ahead.
  std::optional<std::vector<ScoreMilestone>> Milestones;
  bool RecordShown = false;
  float FinishClock = 0.0f;

  void Reflect(Fields& f) override;

  // ---- steering ----
  // Writes v into the left flag, or into the right one when the controls are swapped; only on a change.
  void SetLeftPressed(bool v);
  // Writes v into the right flag, or into the left one when the controls are swapped; only on a change.
  void SetRightPressed(bool v);

  // ---- engine messages ----
  void Awake() override;
  // The start-up placement of the controller's object.
  void Start() override { PlaceRoot(); }
  void Update() override;
  void PlaceRoot();

  // The per-frame input step: the pause button, the R key, the continue tap after the finish, then the
  // game-controller steering in the frames that let it through.
  void ReadInput();
  // The stick on the named horizontal axis sets the flags while it moves outward or rests at full deflection.
  void ControllerSteering();

  // ---- HUD ----
  // Switches the HUD groups of the state (nothing when it is current).
  void SetHudState(int state);
  // HUD state 2 while the pause panel shows, else 3.
  void RefreshPauseHud();
  // The distance text turns yellow while a distance bonus runs (n at least 1), else white.
  void SetBonusColour(int n);
  // The collect animation restarts once the current HUD animation is past its first tenth.
  void OnItemCollected();
  // The level's best distance (or the placeholder without one) on distance levels.
  void ShowBestDistance();

  // ---- run flow (run_hud.cpp) ----
  // The HUD texts, then the flow by game state; every frame.
  void UpdateRunHud();
  // The level start, called as the game panel opens.
  void BeginLevel();

  // ---- run actions (button targets) ----
  void Pause();
  void Resume();
  // flag 0 also brings the start-hint objects back.
  void ResumeFromMenu(int flag);
  void OpenOptions();
  void Restart();
  // Uses one of the run's continues, when any is left, and goes on from the last checkpoint.
  void UseContinue();
  void ContinueRun();
  // The next unlocked level of the group, else back to the menu.
  void NextLevel();
  void ExitToMenu();
  void ExitWithClick();
  void PlayClickSound();
  void SetAuxEnabled(bool v);
  int GetHudState() const { return HudState; }
  // Under the game state's object: the start-hint objects shown (show) or their counterparts.
  static void ShowTutorialObjects(bool show);

  // Scene events: every button target by name ("Pause", "Resume", "ResumeFromMenu" (int), ...).
  bool OnMessage(const std::string& name, const std::any& arg) override;

 private:
  // The current level, or null.
  static const LevelDefinition* Level();
  static bool IsDistanceLevel();
  static bool IsObjectiveLevel();
  static bool SceneA();
  static bool SceneB();
  static void Transition(AudioMixerSnapshot* snapshot, float seconds);
  // A run is over or left: slow motion and a held link end, so the time scale is 1 again.
  void EndSlowTime();
  // Shows the HUD texts of the current frame.
  void UpdateDistanceHud();
  void UpdateObjectiveHud();
  // The milestones from the level's leaderboard entry, when it qualifies.
  void LoadMilestones();

  inline static Ref<RunController> instance_;
};

}  // namespace trackway
