/*
 * Holds four text components that run from their own Update. Two of them form a chain:
 * ScreenPositionFade writes the Colour of a TextMeshColorFade, which notices the difference from
 * LastColour and passes it to its text or material. The copier compares source and target each
 * frame and writes on a difference, while the pulse is computed directly from the time.
 */
#include "track/visuals/text_fades.h"

#include "platform/core/fields.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/math/mathf.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/renderer.h"
#include "platform/ui/gui_text.h"
#include "platform/ui/text.h"
#include "platform/ui/text_mesh.h"
#include "track/track_config.h"

namespace trackway {

void TextMeshColorFade::Reflect(Fields& f) {
  Super::Reflect(f);
  f("Colour", Colour);
}

void TextMeshColorFade::Start() {
  Renderer = GetComponent<trackway::Renderer>();
  TextMesh = GetComponent<trackway::TextMesh>();
  const Material* m = Renderer ? Renderer->sharedMaterial() : nullptr;
  HasColourProperty = m && m->HasColor(track_config::kEffectColorProperty);
}

void TextMeshColorFade::Update() {
  // The default LastColour is transparent black, so a white Colour is pushed on the first Update.
  // After that, unchanged frames cost one comparison.
  if (Colour == LastColour) return;
  LastColour = Colour;
  if (TextMesh) {
    TextMesh->setColor(Colour);
    return;
  }
  Material* m = Renderer ? Renderer->material() : nullptr;
  if (!m) return;
  if (HasColourProperty)
    m->SetColor(track_config::kEffectColorProperty, Colour);
  else
    m->setColor(Colour);
}

float ScreenPositionFade::AlphaAt(float x) {
  // The 1.2 equals 0.5 * kSlope, which makes the two halves meet at the centre, so the two must
  // change together. At 0.75 the result is 0.25 + 1.2 - 0.6 = 0.85. Nothing is clamped: the centre
  // exceeds 1, and positions off screen can fall below 0.
  return kEdgeAlpha + (x <= 0.5f ? x * kSlope : 1.2f - (x - 0.5f) * kSlope);
}

void ScreenPositionFade::Reflect(Fields& f) {
  Super::Reflect(f);
  f("Target", Target);
  f("Camera", Camera);
}

void ScreenPositionFade::Start() {
  if (Target) BaseColour = Target->Colour;
}

void ScreenPositionFade::Update() {
  if (!Target || !Camera || !Camera->enabled()) return;
  const float x = Camera->WorldToViewportPoint(transform()->position()).x;
  BaseColour.a = AlphaAt(x);
  // The step covers a share of the remaining gap: at 60 frames a second about 2 / 60, or 3.3
  // percent. Red, green and blue are eased too, back towards the colour read at Start.
  Target->Colour = Color::Lerp(Target->Colour, BaseColour, Time::deltaTime() * kEaseRate);
}

void TextMeshStyleCopier::Reflect(Fields& f) {
  Super::Reflect(f);
  f("SourceText", SourceText);
  f("SourceMesh", SourceMesh);
}

void TextMeshStyleCopier::Awake() {
  // The mode is settled once, before the first Copy in Start: a SourceText selects UI text, and
  // its absence selects the 3-D text pair.
  MeshMode = !SourceText;
  if (MeshMode)
    TargetMesh = GetComponent<trackway::TextMesh>();
  else
    TargetText = GetComponent<Text>();
}

void TextMeshStyleCopier::Copy() {
  if (MeshMode) {
    if (!SourceMesh || !TargetMesh) return;
    // A difference in text or font triggers the copy; the font size and the material's texture are
    // then carried over with it.
    const bool changed = TargetMesh->text() != SourceMesh->text() || TargetMesh->font() != SourceMesh->font();
    if (!changed) return;
    TargetMesh->setText(SourceMesh->text());
    TargetMesh->setFont(SourceMesh->font());
    TargetMesh->setFontSize(SourceMesh->fontSize());
    auto* to = TargetMesh->GetComponent<trackway::Renderer>();
    auto* from = SourceMesh->GetComponent<trackway::Renderer>();
    if (to && from && to->material() && from->material())
      to->material()->setMainTexture(from->material()->mainTexture());
    return;
  }
  if (!SourceText || !TargetText) return;
  if (TargetText->text() == SourceText->text() && TargetText->font() == SourceText->font()) return;
  TargetText->setText(SourceText->text());
  TargetText->setFont(SourceText->font());
}

void GuiTextFade::Start() {
  GuiText = GetComponent<trackway::GuiText>();
  if (!GuiText) return;
  // The text's colour is read once here, and Update overwrites the text from it each frame, so a
  // later change of colour has to go through Colour and FadedColour.
  Colour = GuiText->color();
  FadedColour = Colour;
  FadedColour.a = kFadedAlpha;
}

void GuiTextFade::Update() {
  // PingPong climbs from 0 to 1 in half a second and falls back in the next: an opaque text has
  // alpha 0.75 at 0.25 s, 0.5 at 0.5 s and 1 again at 1 s.
  if (GuiText)
    GuiText->setColor(Color::Lerp(Colour, FadedColour, Mathf::PingPong(Time::time() * 2.0f, 1.0f)));
}

}  // namespace trackway
