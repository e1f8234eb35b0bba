#pragma once
// The HUD's coin odometer: its wheels show the coin balance. When the balance changes the wheels roll to it
// for one second with a ticking sound whose pitch rises; a change during a roll waits for the roll to end.
// The counter steps once per fixed step.
#include <vector>

#include "platform/core/fields.h"
#include "platform/core/mono_behaviour.h"

namespace trackway {

class AudioSource;
class Transform;

class CoinCounter : public MonoBehaviour {
  TRACKWAY_COMPONENT(CoinCounter, MonoBehaviour)

 public:
  static constexpr float kRollTime = 1.0f;
  // Below this screen aspect ratio the counter moves back to kNarrowDepth.
  static constexpr float kNarrowAspect = 1.5f;
  static constexpr float kNarrowDepth = 93.0f;
  static constexpr float kAltLayoutShift = 30.0f;

  // ---- scene data ----
  Ref<Transform> layoutRoot;
  std::vector<Ref<Transform>> wheels;  // ones digit first
  std::vector<int> wheelSpeeds;        // degrees per second per wheel during a roll
  Ref<AudioSource> tickSound;
  Ref<AudioSource> endSound;
  // ---- state ----
  int shownValue = 0;
  float rollTimer = 0.0f;
  float pitchSpread = 0.5f;

  void Reflect(Fields& f) override;

  void Start() override;
  void FixedUpdate() override;

  // One step of the counter by dt seconds.
  void Step(float dt);

 private:
  static int Balance();
};

}  // namespace trackway
