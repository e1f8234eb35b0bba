#pragma once
// The level's one marker of an offered link, made by the game state at Awake. Shown at an obstacle, its
// visual bobs on two axes with amplitudes that shrink as the stunt slot grows; while the player holds both
// controls the bobbing runs faster and the marker counts as settled whenever the visual is within
// kSettleRadius of its origin (it then takes the near material and plays its reach sound once). Letting go
// freezes it where it is. A reset hides it back at the game state's object.
#include "flow/run/track_object.h"
#include "platform/core/fields.h"
#include "platform/math/vector3.h"

namespace trackway {

class Animator;
class AudioClip;
class AudioSource;
class GameObject;
class LocalBobbing;
class Material;
class Renderer;
class Transform;

class LinkMarker : public TrackObject {
  TRACKWAY_COMPONENT(LinkMarker, TrackObject)

 public:
  static constexpr float kSettleRadius = 2.5f;
  static constexpr float kBobSpeed = 150.0f;
  static constexpr float kShowPitch = 1.3f;

  Ref<GameObject> Visual;
  Ref<AudioClip> ReachClip;
  bool Settled = false;
  Ref<Material> FarMaterial;
  Vector3 StartPosition;
  Ref<trackway::Animator> Animator;
  Ref<AudioSource> Sound;
  bool Shown = false;
  Ref<Material> NearMaterial;
  Ref<trackway::Renderer> Renderer;
  bool WasSettled = false;
  Ref<LocalBobbing> Bobbing;
  Vector3 Amplitude;

  void Reflect(Fields& f) override;

  // The stunt slot that sizes the bobbing, never below 1 (the picker's, or 1 without a picker).
  static int BobSlot();
  // The amplitude divisor (slot + 3) x 0.25, never below 0.25.
  static float AmplitudeDivisor();

  // Placed at (and under) the transform, its object active, the visual hidden until the player holds the
  // link, with new amplitudes.
  void ShowAt(Transform* t);
  // Back at the game state's object, hidden and not settled (the argument is ignored).
  void ResetState(bool keepProgress) override;

  void Awake() override;
  void Update() override;
};

}  // namespace trackway
