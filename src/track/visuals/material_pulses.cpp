/*
 * Animates materials and renderer visibility from Update in independent components. The three that
 * change a material fetch it from their renderer at Start and stay idle without one. The pulse is
 * computed from the clock and a fixed base alpha, so it cannot drift, whereas the flicker blends
 * from the material's present colour and so depends on the frames before it. The texture switcher
 * counts time up to an interval, and the blink follows a sine of the clock.
 */
#include "track/visuals/material_pulses.h"

#include <cmath>

#include "flow/device_settings.h"
#include "platform/core/debug.h"
#include "platform/core/fields.h"
#include "platform/core/time.h"
#include "platform/math/mathf.h"
#include "platform/math/random.h"
#include "platform/render/material.h"
#include "platform/render/renderer.h"
#include "platform/render/texture_2d.h"
#include "track/track_config.h"

namespace trackway {

namespace {
trackway::Material* OwnMaterial(const Component& c) {
  auto* r = c.GetComponent<trackway::Renderer>();
  return r ? r->material() : nullptr;
}
}  // namespace

void MaterialPulse::Reflect(Fields& f) {
  Super::Reflect(f);
  f("Range", Range);
  f("Speed", Speed);
}

void MaterialPulse::Start() {
  Material = OwnMaterial(*this);
  if (!Material) return;
  Colour = Material->GetColor(track_config::kEffectColorProperty);
  BaseAlpha = Colour.a;
}

void MaterialPulse::Update() {
  const DeviceSettings* device = DeviceSettings::Instance();
  if (!device || !device->MaterialAnimation() || !Material) return;
  // Runs from 0 to Range and back, so alpha never falls below BaseAlpha. With a range of 0.2 and a
  // speed of 0.1 the rise takes two seconds and the fall two more.
  Pulse = Mathf::PingPong(Time::time() * Speed, Range);
  Material->SetColor(track_config::kEffectColorProperty, {Colour.r, Colour.g, Colour.b, BaseAlpha + Pulse});
}

void MaterialColorFlicker::Reflect(Fields& f) {
  Super::Reflect(f);
  f("RestColour", RestColour);
  f("GlowColour", GlowColour);
}

void MaterialColorFlicker::Start() { Material = OwnMaterial(*this); }

// A call during play restarts the delay with the new mode. The mode also multiplies each blend in
// Update, so a higher one changes colour faster and mode 0 leaves the colour still.
void MaterialColorFlicker::Play(int mode) {
  Active = true;
  Mode = mode;
  Timer = kStartDelay;
}

bool MaterialColorFlicker::OnMessage(const std::string& name, const std::any& arg) {
  if (name != kPlayMessage) return Super::OnMessage(name, arg);
  if (const int* mode = std::any_cast<int>(&arg))
    Play(*mode);
  else
    Debug::LogWarning("MaterialColorFlicker {}: {} needs an int mode; not started", this->name(), name);
  // The message counts as handled even when its argument was refused.
  return true;
}

void MaterialColorFlicker::Update() {
  if (!Active || !Material) return;
  const float dt = Time::deltaTime();
  const float m = static_cast<float>(Mode);
  const Color c = Material->color();
  Timer += dt;
  // The timer starts at -0.12, so the colour eases towards rest for that long before the glow
  // begins.
  if (Timer < 0.0f) {
    Material->setColor(Color::Lerp(c, RestColour, dt * m * 0.05f));
    return;
  }
  // A fraction of the remaining distance: mode 10 with a 0.02 second frame moves 2 percent of the
  // way.
  Color now = Color::Lerp(c, GlowColour, dt * m * 0.1f);
  if (Mode <= kHalfRestMode) {
    if (Timer > kRestInterval) {
      Timer = 0.0f;
      // A single-frame drop: with a 0.02 second frame, mode 10 goes 20 percent of the way to rest
      // and mode 11 goes 11 percent.
      now = Color::Lerp(now, RestColour, Mode <= kSlowRestMode ? dt * m : dt * m * 0.5f);
    }
  } else if (Mode <= kFlickerLastMode) {
    if (Timer > kFlickerInterval) {
      Timer = 0.0f;
      if (Random::Range(0, kFlickerDraws) <= kFlickerHits) now = Color::Lerp(now, RestColour, dt * m * 0.09f);
    }
  }
  Material->setColor(now);
}

void RandomTextureSwitcher::Reflect(Fields& f) {
  Super::Reflect(f);
  f("Textures", Textures);
  f("Interval", Interval);
  f("Random", Random);
}

void RandomTextureSwitcher::Start() {
  auto* r = GetComponent<Renderer>();
  Material = r ? r->material() : nullptr;
  if (r && Material) r->setSharedMaterial(Material.get());
  Count = static_cast<int>(Textures.size());
}

void RandomTextureSwitcher::Update() {
  // Without textures there is nothing to switch to.
  if (Count <= 0 || !Material) return;
  Timer += Time::deltaTime();
  if (Timer < Interval) return;
  Timer = 0.0f;
  // The step comes before the write, so with three textures the order is 1, 2, 0.
  Index = Index + 1 >= Count ? 0 : Index + 1;
  // The draw replaces the step and may pick the same texture again.
  if (Random) Index = trackway::Random::Range(0, Count);
  // Count is fixed at Start, so this guards against a list that has become shorter since.
  if (Index < static_cast<int>(Textures.size()))
    Material->setMainTexture(Textures[static_cast<size_t>(Index)].get());
}

void RandomBlink::Reflect(Fields& f) {
  Super::Reflect(f);
  f("Renderer", Renderer);
  f("Randomize", Randomize);
  f("Frequency", Frequency);
}

void RandomBlink::Start() { BaseFrequency = Frequency; }

void RandomBlink::Update() {
  if (!Renderer) return;
  Renderer->setEnabled(std::sin(Time::time() * Frequency) >= 0.0f);
  // Redrawn on each hidden frame from the current rate, not just the base: with a base of 20 and
  // two draws of 0.5, 20 becomes 30 and then 35.
  if (Randomize && !Renderer->enabled()) Frequency = BaseFrequency + trackway::Random::value() * Frequency;
}

}  // namespace trackway
