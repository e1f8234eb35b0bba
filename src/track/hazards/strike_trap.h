#pragma once
// An attacker that lives under a trap pickup. Armed, it looks for the craft every kCheckInterval seconds of
// fixed time; once the craft is within kStrikeRange it strikes, and when the strike lands (kPickupStrikeDelay
// or kOwnStrikeDelay later) it crashes the craft if the craft is still within kCrashRange and the game runs.
//
// Under a trap-arming pickup (kind 10) the pickup arms it and has already played the strike; any other trap
// (a trap released by a trap-trigger pickup, or one with no pickup above it) arms itself when enabled, plays
// its own strike and removes itself kStrikeLifetime seconds after striking, and kReleasedLifetime seconds
// after it was enabled in any case.
#include "platform/anim/animator.h"
#include "platform/core/fields.h"
#include "platform/core/mono_behaviour.h"

namespace trackway {

class CraftController;

class StrikeTrap : public MonoBehaviour {
  TRACKWAY_COMPONENT(StrikeTrap, MonoBehaviour)

 public:
  static constexpr float kCheckInterval = 0.01f;
  static constexpr float kStrikeRange = 15.0f;
  static constexpr float kCrashRange = 4.2f;
  static constexpr float kPickupStrikeDelay = 0.25f;
  static constexpr float kOwnStrikeDelay = 0.5f;
  static constexpr float kStrikeLifetime = 2.4f;
  static constexpr float kReleasedLifetime = 5.0f;

  Ref<trackway::Animator> Animator;
  Ref<CraftController> Craft;
  float Timer = 0.0f;
  bool Armed = false;
  bool FromPickup = false;

  void Reflect(Fields& f) override {
    Super::Reflect(f);
    f("Animator", Animator);
  }

  // Called by the trap-arming pickup when the craft collects it.
  void Arm() { Armed = true; }

  void Awake() override;
  void OnEnable() override;
  void FixedUpdate() override;

 private:
  float CraftDistance() const;
  void Play(const char* state);
};

}  // namespace trackway
