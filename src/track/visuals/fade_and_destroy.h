#pragma once
// An effect that fades its sound in to about kIdleVolume while idle and, on request, stops its particles,
// fades its sound out and its material's alpha down at FadeSpeed per second, and is destroyed kDestroyDelay
// after the alpha is gone. Without a material template the material writes are skipped and the alpha counts
// as gone at once.
#include "platform/core/game_object.h"
#include "platform/core/mono_behaviour.h"
#include "platform/math/color.h"

namespace trackway {

class AudioSource;
class Fields;
class Material;
class ParticleSystem;

class FadeAndDestroy : public MonoBehaviour {
  TRACKWAY_COMPONENT(FadeAndDestroy, MonoBehaviour)

 public:
  static constexpr float kIdleVolume = 0.5f;
  static constexpr float kVolumeRate = 0.5f;
  static constexpr float kDestroyDelay = 2.0f;

  float FadeSpeed = 1.0f;
  Ref<trackway::Material> MaterialTemplate;
  Ref<trackway::Material> Material;
  Ref<GameObject> RendererObject;
  float Alpha = 0.0f;
  Color Colour;
  bool Fading = false;
  Ref<ParticleSystem> ParticlesA;
  Ref<ParticleSystem> ParticlesB;
  Ref<AudioSource> Sound;

  void Reflect(Fields& f) override;
  void Start() override;
  void FixedUpdate() override;

  void BeginFade();

 private:
  bool destroyRequested_ = false;
};

}  // namespace trackway
