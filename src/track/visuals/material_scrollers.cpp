/*
 * Moves texture offsets on a renderer's material frame by frame. Two scrollers build on a shared
 * base that fetches the material and its start offset; they set Current and then call WriteOffset.
 * The other two stand alone: one writes a different texture property, and one is given a material,
 * copies it and fades it while scrolling.
 */
#include "track/visuals/material_scrollers.h"

#include "platform/core/engine.h"
#include "platform/core/fields.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/render/material.h"
#include "platform/render/renderer.h"
#include "track/track_config.h"

namespace trackway {

namespace {
constexpr const char* kMainTexture = "_MainTex";

Material* ScrolledMaterial(const Component& c) {
  auto* r = c.GetComponent<Renderer>();
  return r ? r->material() : nullptr;
}
}  // namespace

void UvScroller::Reflect(Fields& f) {
  Super::Reflect(f);
  f("Speed", Speed);
}

void UvScroller::Update() {
  // Advances even while the renderer is disabled, so the texture reappears where it would have
  // been by then.
  Offset = Offset + Speed * Time::deltaTime();
  auto* r = GetComponent<Renderer>();
  if (r && r->enabled())
    if (trackway::Material* m = r->material())
      m->SetTextureOffset(track_config::kScrolledTextureProperty, Offset);
}

void MainTextureOffsetBase::Start() {
  Material = ScrolledMaterial(*this);
  // Sets both offsets, so Current is right even if OnEnable ran earlier with StartOffset still
  // zero.
  if (Material) StartOffset = Current = Material->GetTextureOffset(kMainTexture);
}

// Changes only the stored value; the material shows it at the next WriteOffset.
void MainTextureOffsetBase::OnEnable() { Current = StartOffset; }

// Does not test Material, so callers must do so first.
void MainTextureOffsetBase::WriteOffset() { Material->SetTextureOffset(kMainTexture, Current); }

void MaterialOffsetScroller::Reflect(Fields& f) {
  Super::Reflect(f);
  f("OffsetV", OffsetV);
  f("OffsetU", OffsetU);
}

void MaterialOffsetScroller::Update() {
  if (!Material) return;
  // Replaces the whole offset, so nothing accumulates between frames.
  Current = {OffsetU, OffsetV};
  WriteOffset();
}

void TimedOffsetScroller::Reflect(Fields& f) {
  Super::Reflect(f);
  f("SpeedV", SpeedV);
  f("SpeedU", SpeedU);
}

void TimedOffsetScroller::Update() {
  if (!Material) return;
  const float dt = Time::deltaTime();
  Current.x += dt * SpeedU;
  Current.y += dt * SpeedV;
  WriteOffset();
  // A component above 1 is shown for this frame and starts again from 0.
  if (Current.x > 1.0f) Current.x = 0.0f;
  // The overshoot is dropped: 1.02 restarts at 0, not at 0.02.
  if (Current.y > 1.0f) Current.y = 0.0f;
}

void FadingTextureScroller::Reflect(Fields& f) {
  Super::Reflect(f);
  f("Speed", Speed);
  f("Material", Material);
  f("StartAlpha", StartAlpha);
}

void FadingTextureScroller::Start() {
  if (!Material) return;
  Colour = Material->GetColor(track_config::kEffectColorProperty);
  // From here the field holds the copy in place of the material it was given, so the fade leaves
  // that one unchanged.
  Material = Engine::Current().KeepAsset(std::make_unique<trackway::Material>(*Material));
  if (auto* r = GetComponent<Renderer>()) r->setSharedMaterial(Material.get());
}

void FadingTextureScroller::Update() {
  if (!Material) return;
  if (Offset.y < 1.0f) {
    Offset.y += Time::deltaTime() * Speed;
    // With a StartAlpha of 0.2, alpha is 0.1 halfway and 0 at the end.
    const float alpha = StartAlpha - kFadePerProgress * Offset.y;
    Material->SetColor(track_config::kEffectColorProperty, {Colour.r, Colour.g, Colour.b, alpha});
    Material->SetTextureOffset(kMainTexture, Offset);
  }
  if (Offset.y >= 1.0f) {
    // Reset before deactivating, so the next activation plays the scroll from its beginning.
    Offset.y = 0.0f;
    gameObject()->SetActive(false);
  }
}

}  // namespace trackway
