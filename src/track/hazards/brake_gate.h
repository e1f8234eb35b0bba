#pragma once
// The brake mode's gate and its warning.
//
// ColliderMaterialToggle: a gate on the track. The craft passing it switches the brake mode on (an enabling
// gate) or off; then the gate's own collider goes off and SecondCollider on. An enabling gate is invisible
// until the mode is on: it then blinks with a clock that starts at kBlinkStart at each passage and grows by
// half of itself per second, so the blinking speeds up while the mode lasts.
//
// AudioVisualFade: the warning. On a normal level (not a distance or objective level, not built-in scene B)
// in the running game, a sound and a sprite fade in over 2 s when the brake mode comes on (and out over 2 s
// when it goes off); 0.2 s after the fade-in is complete the craft crashes. While the warning is complete
// its hint is asked for on every frame.
#include "flow/run/track_object.h"
#include "platform/core/fields.h"
#include "platform/math/color.h"

namespace trackway {

class AudioSource;
class Collider;
class CraftController;
class GameObject;
class Material;
class SpriteRenderer;

class ColliderMaterialToggle : public TrackObject {
  TRACKWAY_COMPONENT(ColliderMaterialToggle, TrackObject)

 public:
  static constexpr float kBlinkStart = 4.5f;

  bool EnablesBrake = false;
  Ref<Collider> SecondCollider;
  Ref<Collider> OwnCollider;
  Ref<trackway::Material> Material;
  Ref<CraftController> Craft;
  Color Colour;
  float Alpha = 0.0f;
  float BlinkClock = 0.0f;

  void Reflect(Fields& f) override;

  // The own collider as set again; an enabling gate invisible (the argument is ignored).
  void ResetState(bool keepProgress) override;

  void Start() override;
  void FixedUpdate() override;
  void OnTriggerEnter(Collider* other) override;

 private:
  void SetAlpha(float alpha);
};

class AudioVisualFade : public MonoBehaviour {
  TRACKWAY_COMPONENT(AudioVisualFade, MonoBehaviour)

 public:
  static constexpr float kFadeRate = 0.5f;  // of the fade clock per second: 2 s
  // The warning clock goes on from the fade clock (1 or a little more when the fade ends): the hint from
  // kHintDelay, the crash past kCrashDelay.
  static constexpr float kHintDelay = 0.1f;
  static constexpr float kCrashDelay = 1.2f;

  Ref<GameObject> Visual;
  Ref<MonoBehaviour> Hint;  // the HUD's one-time hint of the brake
  Ref<AudioSource> Sound;
  float BaseVolume = 0.0f;
  float Timer = 0.0f;
  float TargetVolume = 0.0f;
  Ref<CraftController> Craft;
  bool LastBrake = false;
  Ref<SpriteRenderer> Sprite;
  float BaseAlpha = 0.0f;
  float TargetAlpha = 0.0f;
  Color Colour;
  float Alpha = 0.0f;

  void Reflect(Fields& f) override;

  void Start() override;
  void Update() override;

 private:
  // Whether the warning runs: a normal level, in the running game.
  static bool Active();
  void Begin();
  void End();
  void SetSpriteAlpha(float alpha);
};

}  // namespace trackway
