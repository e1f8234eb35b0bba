#pragma once
// A life pickup of the level map that comes back kDefaultCooldownMs after it was collected, unless the
// player already holds more than kMaxLives lives. The moment its cooldown started is kept in the player
// preferences as decimal text of the clock's ticks, so the cooldown runs in real time, also while the game
// is closed. It does nothing until its map item is bought (Activate).
#include <cstdint>
#include <string>

#include "platform/core/mono_behaviour.h"

namespace trackway {

class Animator;
class AudioSource;

class TimedPickup : public MonoBehaviour {
  TRACKWAY_COMPONENT(TimedPickup, MonoBehaviour)

 public:
  static constexpr float kDefaultCooldownMs = 60000.0f;
  // With more lives than this the pickup never shows.
  static constexpr int kMaxLives = 9;
  static constexpr std::int64_t kTicksPerMillisecond = 10000;
  static constexpr double kTicksPerSecond = 1e7;

  float cooldownMs = kDefaultCooldownMs;
  Ref<GameObject> visual;
  Ref<AudioSource> showSound;
  Ref<AudioSource> collectSound;
  Ref<Animator> animator;
  std::string saveKey;
  std::int64_t storedTime = 0;
  float remainingSeconds = 0.0f;
  bool active = false;
  bool started = false;

  void Collect();
  void Activate();
  // Measures the cooldown against the clock; when it has run out (and lives allow) the pickup shows.
  void Refresh(bool withSound);
  // The stored time read back: decimal ticks; anything else (or nothing) is now.
  static std::int64_t ParseStoredTime(const std::string& text, std::int64_t now);

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void FixedUpdate() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override { SaveTime(); }
  // Scene events: "Collect".
  bool OnMessage(const std::string& name, const std::any& arg) override;
  void Reflect(Fields& f) override;

 private:
  void SaveTime();
};

}  // namespace trackway
