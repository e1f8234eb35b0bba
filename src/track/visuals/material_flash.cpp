/*
 * Fades out whichever of two looks is showing and then destroys the object. Start makes one
 * material copy per look and records its colour and alpha; SetHidden picks the look, and MarkDone
 * arms the fade that Update advances through FadeStep. Each look has its own alpha, so a switch
 * during the fade continues from the other look's value.
 */
#include "track/visuals/material_flash.h"

#include "platform/core/engine.h"
#include "platform/core/fields.h"
#include "platform/core/time.h"
#include "platform/render/material.h"
#include "platform/render/renderer.h"
#include "track/track_config.h"

namespace trackway {

namespace {
// The engine takes ownership of the copy, so colour writes leave the source material alone. A
// missing source gives null, which the later steps skip.
Material* CopyOf(const Ref<Material>& m) {
  return m ? Engine::Current().KeepAsset(std::make_unique<Material>(*m)) : nullptr;
}
void UseOn(const Ref<GameObject>& go, Material* m) {
  if (!go || !m) return;
  if (auto* r = go->GetComponent<Renderer>()) r->setSharedMaterial(m);
}
}  // namespace

void MaterialFlash::Reflect(Fields& f) {
  Super::Reflect(f);
  f("FadeSpeed", FadeSpeed);
  f("MainMaterial", MainMaterial);
  f("AltMaterial", AltMaterial);
  f("ObjectA", ObjectA);
  f("ObjectB", ObjectB);
  f("ObjectC", ObjectC);
}

void MaterialFlash::Start() {
  started_ = true;
  MainInstance = CopyOf(MainMaterial);
  if (MainInstance) {
    MainColour = MainInstance->GetColor(track_config::kEffectColorProperty);
    MainAlpha = MainColour.a;
  }
  AltInstance = CopyOf(AltMaterial);
  if (AltInstance) {
    AltColour = AltInstance->GetColor(track_config::kEffectColorProperty);
    AltAlpha = AltColour.a;
  }
  // A and B share one instance, so a single colour write fades both.
  UseOn(ObjectA, MainInstance.get());
  UseOn(ObjectB, MainInstance.get());
  UseOn(ObjectC, AltInstance.get());
}

void MaterialFlash::SetHidden(bool hidden) {
  Hidden = hidden;
  if (ObjectA) ObjectA->SetActive(!hidden);
  if (ObjectB) ObjectB->SetActive(!hidden);
  if (ObjectC) ObjectC->SetActive(hidden);
}

void MaterialFlash::MarkDone() {
  if (Done) return;
  Done = true;
  // Made and marked in one frame: the copies are taken first, so the fade starts from the real alphas.
  if (!started_) Start();
  const float alpha = Hidden ? AltAlpha : MainAlpha;
  if (alpha <= 0.0f) {
    // Cleared so that Update does not step the fade and request the destruction a second time.
    Done = false;
    Object::Destroy(gameObject());
  }
}

bool MaterialFlash::FadeStep(float dt) {
  Material* m = Hidden ? AltInstance.get() : MainInstance.get();
  const Color& c = Hidden ? AltColour : MainColour;
  // A reference, so the lowered value stays in the field for the next frame.
  float& alpha = Hidden ? AltAlpha : MainAlpha;
  // The write precedes the test: 0.01 less a step of 0.016 leaves -0.006, which the next call
  // writes before it reports the end.
  if (m) m->SetColor(track_config::kEffectColorProperty, {c.r, c.g, c.b, alpha});
  if (alpha > 0.0f) {
    alpha -= dt * FadeSpeed;
    return false;
  }
  return true;
}

void MaterialFlash::Update() {
  if (!Done || !FadeStep(Time::deltaTime())) return;
  Done = false;
  Object::Destroy(gameObject());
}

}  // namespace trackway
