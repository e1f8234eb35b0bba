#pragma once
// The persistent screen and scene-flow singleton. It owns which full-screen panel is shown: panels register
// under an int id, and a switch to another id takes effect behind the transition overlay after a delay,
// while the mixer moves to a snapshot. The game itself (id 6) is a flow state that no panel registers
// under: switching to it begins the level, switching away unloads it. At Awake it loads the game's other
// scenes additively and tells whether the game started in the main scene, a built-in scene or a level
// scene; it pauses and resumes the game and holds the current level's name.
//
// One flow manager lives for the whole application; a second copy (its scene loaded again) removes itself
// when it wakes.
#include <array>
#include <map>
#include <string>
#include <vector>

#include "platform/audio/audio_mixer.h"
#include "platform/core/mono_behaviour.h"

namespace trackway {

class Fields;
class ScreenPanel;
class VisibilitySwitcher;

class GameFlowManager : public MonoBehaviour {
  TRACKWAY_COMPONENT(GameFlowManager, MonoBehaviour)

 public:
  // Panel ids.
  enum PanelId : int {
    kMainMenuPanel = 0,
    kIntroPanel = 5,
    kGamePanel = 6,  // the level is playing; never registered
    kMusicPanel = 7,
    kOverlayPanel = 8,  // overlay states: never registered; switching to them hides and shows nothing
    kMessagePanel = 9,
    kMoviePanel = 10,
    kOverlayPanelB = 11,
  };

  // Seconds from a ShowPanel to its switch; the music panel's time on screen before the asked-for switch
  // starts; the switch delay of EnterGame.
  static constexpr float kSwitchDelay = 1.8f;
  static constexpr float kMusicPanelTime = 2.5f;
  static constexpr float kEnterGameDelay = 0.1f;
  // Mixer transition seconds: to the transition snapshot, back to the normal one, and the entry to a level.
  static constexpr float kTransitionSnapshotTime = 0.1f;
  static constexpr float kNormalSnapshotTime = 0.2f;
  static constexpr float kEnterGameSnapshotTime = 0.4f;

  static GameFlowManager* Instance() { return instance_.get(); }
  // The neutral scene: started in it, the game is neither in the main scene nor in a level.
  static const std::string NeutralSceneName;

  // ---- fields (scene data: the two snapshots and the scene names) ----
  Ref<AudioMixerSnapshot> NormalSnapshot;
  Ref<AudioMixerSnapshot> TransitionSnapshot;
  bool IsPaused = false;
  // The current level's name; also the key of its leaderboard and of analytics events.
  std::string CurrentLevelName;
  // The player came back from a level to the menu (read and cleared by a menu).
  bool ReturnFlag = false;
  // The level left for the menu was an objective level (read and cleared by a menu).
  bool ObjectiveFlag = false;
  // The game started in a level scene rather than the main scene.
  bool LevelSceneLoaded = false;
  bool SceneAActive = false;
  bool SceneBActive = false;
  Ref<VisibilitySwitcher> Visibility;
  // The game (id 6) is current or being switched to.
  bool InGame = false;
  int CurrentPanel = kMainMenuPanel;
  int PendingPanel = kMainMenuPanel;
  int DeferredPanel = kMainMenuPanel;
  // The automatic leaderboard sign-in has been started, or is not wanted.
  bool SignInDone = false;
  std::vector<int> PanelStack;
  // The scenes of the game, the main scene first; an empty name loads nothing.
  std::array<std::string, 3> SceneNames;
  std::map<int, Ref<ScreenPanel>> Panels;
  float DeferredTimer = 0.0f;
  float SwitchTimer = 0.0f;

  GameFlowManager();
  void Reflect(Fields& f) override;

  // ---- getters and setters ----
  void SetCurrentLevelName(std::string name) { CurrentLevelName = std::move(name); }
  void SetReturnFlag(bool v) { ReturnFlag = v; }
  void SetObjectiveFlag(bool v) { ObjectiveFlag = v; }
  void SetSceneAActive(bool v) { SceneAActive = v; }
  void SetSceneBActive(bool v) { SceneBActive = v; }
  // The run is left for another scene (the scene-exit pickup).
  void ClearInGame() { InGame = false; }
  // The current panel is not the game (id 6).
  bool NotInGamePanel() const { return CurrentPanel != kGamePanel; }
  // The running switch goes to an overlay state (8 or 11).
  bool IsOverlayPending() const { return PendingPanel == kOverlayPanel || PendingPanel == kOverlayPanelB; }
  // The intro panel is registered (the boot sequence shows it only then).
  bool HasPanel5() const { return FindPanel(kIntroPanel) != nullptr; }

  // ---- panels ----
  // Adds a panel under its id and returns true; a second panel for an id is refused with an error line
  // (false), and the registry keeps its first panel.
  bool RegisterPanel(ScreenPanel* panel);
  // The registered panel of the id, or null.
  ScreenPanel* FindPanel(int id) const;
  // Starts a delayed switch to the id behind the cover; with viaMusicPanel the music panel (7) is shown
  // first and the switch to the id starts 2.5 s after it appeared. Of the unregistered ids only the game
  // (6) and the overlay states (8, 11) switch; any other does nothing.
  void ShowPanel(int id, bool viaMusicPanel);
  // The level is ready: the switch to the game starts with a short delay.
  void EnterGame();
  // Switches at once to a registered id (never to 6): no cover, no delay and no snapshot change.
  void SwitchPanelNow(int id, bool keepCurrent);
  // Opens a registered panel on top: null for an unregistered id; the panel itself when its id is already on
  // top; else the id is pushed and the panel activated.
  ScreenPanel* GetPanel(int id);
  // Pops the top id; unless it is the message screen (which closes itself), its panel is deactivated.
  void CloseTopPanel();
  // Empties the panel stack; an open message screen is closed.
  void HidePopups();
  // Deactivates a registered panel.
  void HidePanel(int id);

  // ---- transitions ----
  // Transition snapshot and the cover.
  void TransitionOut();
  // Normal snapshot and the reveal.
  void TransitionIn();
  // Covers the screen for the seconds, then reveals it (a running flash is replaced).
  void FlashTransition(float seconds);

  // ---- pause ----
  // Game state 6 and time stopped, only while in the game in game state 0 or 4.
  void PauseGame();
  // Back to the state before the pause, time running again; nothing unless paused.
  void ResumeGame(bool hideCurrent);

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;

 private:
  // The end of a switch: the current panel goes, the pending one comes.
  void CompleteSwitch();
  void SetPanelActive(int id, bool active);
  static void Transition(AudioMixerSnapshot* snapshot, float seconds);
  Coroutine FlashRoutine(float seconds);

  inline static Ref<GameFlowManager> instance_;
  bool duplicate_ = false;
  CoroutineHandle flash_;
};

}  // namespace trackway
