#pragma once
// The persistent screen and scene-flow singleton: the flags the run reads (built-in scenes, taken from the
// active scene's name at Awake; started in a level scene; the current panel), the current level's name, the
// game's scene names, the panel registry with the panel stack that the message screen opens through, and
// pause and resume. It switches no panels, loads no scenes and drives no mixer.
#include <array>
#include <map>
#include <string>
#include <vector>

#include "platform/core/mono_behaviour.h"

namespace trackway {

class ScreenPanel;

class GameFlowManager : public MonoBehaviour {
  TRACKWAY_COMPONENT(GameFlowManager, MonoBehaviour)

 public:
  static constexpr int kGamePanel = 6;

  static GameFlowManager* Instance() { return instance_.get(); }

  bool IsPaused = false;
  // The current level's name; also the key of its leaderboard and of analytics events.
  std::string CurrentLevelName;
  bool LevelSceneLoaded = false;
  bool SceneAActive = false;
  bool SceneBActive = false;
  bool InGame = false;
  int CurrentPanel = 0;
  std::vector<int> PanelStack;
  std::map<int, Ref<ScreenPanel>> Panels;
  // The scenes of the game, the main scene first.
  std::array<std::string, 3> SceneNames;

  GameFlowManager();

  void SetCurrentLevelName(std::string name) { CurrentLevelName = std::move(name); }
  void SetSceneAActive(bool v) { SceneAActive = v; }
  // The run is left for another scene (the scene-exit pickup).
  void ClearInGame() { InGame = false; }
  void SetSceneBActive(bool v) { SceneBActive = v; }
  // The current panel is not the game (id 6).
  bool NotInGamePanel() const { return CurrentPanel != kGamePanel; }

  // Adds a panel under its id and returns true; a second panel for an id is refused with an error line
  // (false), and the registry keeps its first panel.
  bool RegisterPanel(ScreenPanel* panel);
  // Opens a registered panel on top: null for an unregistered id; the panel itself when its id is already on
  // top; else the id is pushed and the panel activated.
  ScreenPanel* GetPanel(int id);

  // Game state 6 and time stopped, only while in the game in game state 0 or 4.
  void PauseGame();
  // Back to the state before the pause, time running again; nothing unless paused.
  void ResumeGame(bool hideCurrent);

  // ---- what the run asks of the screen flow ----
  // The panel the run asked to switch to (the switch itself is the flow's), and the two flags the menus
  // read after a run: leave for the level's group, and whether the level was an objective level.
  int RequestedPanel = -1;
  bool ReturnFlag = false;
  bool ObjectiveFlag = false;
  void ShowPanel(int id, bool viaMusicPanel) {
    (void)viaMusicPanel;
    RequestedPanel = id;
  }
  void HidePopups() {}
  void SetReturnFlag(bool v) { ReturnFlag = v; }
  void SetObjectiveFlag(bool v) { ObjectiveFlag = v; }

  // Becomes the instance; the built-in scene flags follow the active scene's name.
  void Awake() override;

 private:
  inline static Ref<GameFlowManager> instance_;
};

}  // namespace trackway
