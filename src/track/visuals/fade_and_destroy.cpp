/*
 * Takes an effect from a silent start through idling to removal, one fixed step at a time. Start
 * makes a private material copy and reads the colour and alpha the fade begins from; BeginFade
 * just sets the flag and stops emission, leaving FixedUpdate to do the fading and request the
 * destruction.
 */
#include "track/visuals/fade_and_destroy.h"

#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/fields.h"
#include "platform/core/time.h"
#include "platform/render/material.h"
#include "platform/render/particle_system.h"
#include "platform/render/renderer.h"
#include "track/track_config.h"

namespace trackway {

void FadeAndDestroy::Reflect(Fields& f) {
  Super::Reflect(f);
  f("FadeSpeed", FadeSpeed);
  f("MaterialTemplate", MaterialTemplate);
  f("RendererObject", RendererObject);
  f("ParticlesA", ParticlesA);
  f("ParticlesB", ParticlesB);
  f("Sound", Sound);
}

void FadeAndDestroy::Start() {
  if (MaterialTemplate) {
    Material = Engine::Current().KeepAsset(std::make_unique<trackway::Material>(*MaterialTemplate));
    Colour = Material->GetColor(track_config::kEffectColorProperty);
    Alpha = Colour.a;
    if (RendererObject)
      if (auto* r = RendererObject->GetComponent<Renderer>()) r->setSharedMaterial(Material.get());
  }
  // Starting from silence, the idle branch adds 0.5 per second, so kIdleVolume is reached after
  // about one second.
  if (Sound) Sound->setVolume(0.0f);
}

void FadeAndDestroy::BeginFade() {
  Fading = true;
  for (const Ref<ParticleSystem>& ps : {ParticlesA, ParticlesB})
    if (ps) ps->setEmissionRate(0.0f);
}

void FadeAndDestroy::FixedUpdate() {
  const float dt = Time::fixedDeltaTime();
  if (!Fading) {
    if (Sound && Sound->volume() < kIdleVolume) Sound->setVolume(Sound->volume() + kVolumeRate * dt);
    return;
  }
  // Written before it is lowered: an alpha of 0.01 with a 0.02 step shows 0.01, drops to -0.01,
  // and the next step ends the fade.
  if (Material) Material->SetColor(track_config::kEffectColorProperty, {Colour.r, Colour.g, Colour.b, Alpha});
  if (Alpha <= 0.0f) {
    // The first request holds: the object goes kDestroyDelay after the alpha was gone.
    if (!destroyRequested_) Object::Destroy(gameObject(), kDestroyDelay);
    destroyRequested_ = true;
  } else {
    Alpha -= dt * FadeSpeed;
  }
  // Keeps running during the destroy delay, so a volume of 0.5 has time to reach silence.
  if (Sound && Sound->volume() > 0.0f) Sound->setVolume(Sound->volume() - kVolumeRate * dt);
}

}  // namespace trackway
