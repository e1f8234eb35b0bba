#pragma once
// The game's 13 achievements: which are unlocked (saved, one flag each), their current values compared with
// their targets every frame, and the unlock the first time a value reaches its target: reported to Game
// Center as complete, all flags saved, and the popup shown on the HUD when in a level. When Game Center has
// loaded the player's achievements, every one unlocked here that it does not hold as complete is reported
// again.
//
// Without the leaderboard service an unlock is still saved and shown (its report follows with the re-report
// after the next sign-in); a frame in which one of the value sources is absent evaluates nothing.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/mono_behaviour.h"
#include "platform/native/native_result.h"

namespace trackway {

class Achievement {
 public:
  std::string Id;
  std::string GameCenterId;
  bool Unlocked = false;
  std::string DescriptionKey;
  float Progress = 0.0f;
  float Target = 0.0f;
  std::string TitleKey;
};

class AchievementManager : public MonoBehaviour {
  TRACKWAY_COMPONENT(AchievementManager, MonoBehaviour)

 public:
  static AchievementManager* Instance() { return instance_.get(); }

  std::vector<Achievement> Achievements;
  std::vector<std::function<void()>> Checks;

  // The saved flag's key of an achievement id.
  static std::string FlagKey(const std::string& id);

  void DefineAchievements();
  void LoadUnlockedFlags();
  // Every achievement's value from its source, in definition order.
  void EvaluateAll();
  // Sets the achievement's progress and unlocks it when it reaches the target.
  void UpdateProgress(std::string_view id, float value);
  // Reports the achievement as complete; skipped without the leaderboard service.
  static void ReportAchievement(const Achievement& achievement);
  void SaveUnlockedFlags();
  // Locks every achievement again and deletes the saved flags.
  void ResetAll();
  // Re-reports the locally unlocked achievements that Game Center holds below 100 percent.
  void SyncWithGameCenter(const NativeResult& result);
  Achievement* FindById(std::string_view id);
  Achievement* FindByGameCenterId(std::string_view id);

  void Awake() override;
  void Update() override;

 private:
  inline static Ref<AchievementManager> instance_;
};

}  // namespace trackway
