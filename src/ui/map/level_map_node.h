#pragma once
// One level on the level map: a marker with the level's name, its best result, a progress meter, a lock or
// requirement plate, a rank badge and a few sounds. Selecting it highlights it; selecting the highlighted
// node again starts its level (or opens its leaderboard). A distance level shows its best distance and rank,
// and while locked how much of its opening requirement has been paid into the map's items; any other level
// shows its best count against its target. A locked ordinary level cannot be started: the second selection
// shows its locked hint.
#include <memory>
#include <string>

#include "platform/core/mono_behaviour.h"
#include "platform/math/vector3.h"
#include "ui/menu/activity_spinner_wait.h"

namespace trackway {

class Animator;
class AudioSource;
class RendererBlink;
class TextMesh;
class Transform;
class TutorialTrigger;
struct LevelDefinition;

class LevelMapNode : public MonoBehaviour {
  TRACKWAY_COMPONENT(LevelMapNode, MonoBehaviour)

 public:
  using LevelPtr = std::shared_ptr<LevelDefinition>;
  // The pivot's and the badges' turn toward the map camera.
  static constexpr float kPivotPitch = 28.0f;
  static constexpr float kPivotYaw = 336.0f;
  static constexpr float kSpinnerSeconds = 1.0f;

  Ref<Transform> pivot;
  Ref<Animator> animator;
  Ref<TextMesh> nameLabel;
  Ref<TextMesh> bestLabel;
  Ref<RendererBlink> progressMeter;
  Ref<AudioSource> unlockSound;
  Ref<AudioSource> selectSound;
  Ref<AudioSource> deselectSound;
  Ref<AudioSource> playSound;
  Ref<GameObject> decoration;
  Ref<TextMesh> awardLabel;
  Ref<GameObject> requirementPlate;
  Ref<TextMesh> requirementLabel;
  Ref<GameObject> rankBadge;
  Ref<TextMesh> rankLabel;
  Ref<Animator> rankAnimator;
  Ref<GameObject> unlockEffect;
  Ref<GameObject> leaderboardButton;
  // Shown through the map when a locked ordinary level is selected again.
  Ref<TutorialTrigger> lockedHint;
  bool selected = false;
  LevelPtr level;
  int index = 0;
  Vector3 position;
  int remaining = 0;
  bool readyToOpen = false;
  // The value last given to the progress meter.
  float meterValue = 0.0f;

  void Setup(const LevelPtr& boundLevel, int pathIndex, float x, float y, float z);
  void Refresh() { Setup(level, index, position.x, position.y, position.z); }
  void Select(bool value);
  void ShowLeaderboard();
  void Play(bool withSound);
  void LoadLevel();
  void ShowAwards();
  void UpdateRank();
  void PlayUnlock();
  bool Unlocked() const;

  void Start() override;
  void OnDisable() override;
  void OnDestroy() override;
  // Scene events: "ShowLeaderboard", "Select" (bool).
  bool OnMessage(const std::string& name, const std::any& arg) override;
  void Reflect(Fields& f) override;

 private:
  void PlayState(const char* state);
  void SetMeter(float value);
  std::string DisplayNameUpper() const;
  void ShowRankBadge();
  ActivitySpinnerWait spinner_;
};

}  // namespace trackway
