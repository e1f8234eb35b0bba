#pragma once
// The game-state singleton. Its static save operations keep every value that outlives a run; they forward to
// the progress save facade, which passes the key unchanged to the save storage.
//
// One instance lives in each level scene and holds the game-state code (StateCode) that every gameplay
// component polls. At Awake it prepares the craft avatar and makes the level's link marker; while the runner
// waits for the first steer it steps through the level's start hints.
#include <memory>
#include <string>
#include <vector>

#include "flow/run/tutorial_message.h"
#include "platform/core/mono_behaviour.h"
#include "progress/progress_save.h"

namespace trackway {

class CraftAvatar;
class Fields;
class LinkMarker;
class TrackRunner;
class TutorialTrigger;

class GameState : public MonoBehaviour {
  TRACKWAY_COMPONENT(GameState, MonoBehaviour)

 public:
  // Seconds between two start hints.
  static constexpr float kHintInterval = 0.01f;

  // The game-state codes of State and PreviousState.
  enum StateCode : int {
    kReady = 0,
    kCrashed = 1,
    kRespawning = 2,
    kReserved = 3,
    kRunning = 4,
    kRunOver = 5,
    kPaused = 6,    // paused or left
    kFinished = 7,  // finished and coasting
  };

  // The singleton of the current level scene, or null.
  static GameState* Instance() { return instance_.get(); }

  // ---- fields (scene data: the respawn height, the start speed, the distance speed-up, the avatar) ----
  int State = kReady;
  float RespawnHeight = 0.5f;
  float StartSpeed = 30.0f;
  bool DistanceSpeedup = false;
  Ref<CraftAvatar> Avatar;
  Ref<trackway::LinkMarker> LinkMarker;
  int PreviousState = kReady;
  std::vector<Ref<TutorialTrigger>> Hints;
  int HintIndex = 0;
  float HintTimer = -1.0f;
  Ref<TrackRunner> Runner;
  std::string HintKey;
  bool AutoStarted = false;
  std::shared_ptr<TutorialMessage> HintMessage;

  void Reflect(Fields& f) override;

  // Takes the code, keeping the replaced one in PreviousState, only when it differs.
  void SetState(int code);
  // Swaps the current and the previous code when they differ (the resume from a pause).
  void RevertState();
  // Marks the level's start hints as seen in the player preferences (when it has hints and a key).
  void MarkHintsSeen();

  void Awake() override;
  void Start() override;
  void Update() override;

  // The save operations of the records, forwarded to the progress save facade (see ProgressSave).
  static bool SaveExists(const std::string& key) { return ProgressSave::Exists(key); }
  static void SaveDelete(const std::string& key) { ProgressSave::Delete(key); }
  static std::string SaveKeepDamaged(const std::string& key) { return ProgressSave::KeepDamaged(key); }
  template <class T>
  static void Save(const T& value, const std::string& key) {
    ProgressSave::Save<T>(value, key);
  }
  template <class T>
  static T Load(const std::string& key) {
    return ProgressSave::Load<T>(key);
  }

 private:
  // Shows the start hint at HintIndex and moves on to the next one.
  void ShowNextHint();

  inline static Ref<GameState> instance_;
};

}  // namespace trackway
