/*
 * Switches the craft's brake mode from gates on the track and turns that mode into a timed warning
 * that ends in a crash. The two components never call each other: a gate calls ToggleBrake, and
 * both then read Craft->BrakeEnabled for themselves, the gate in FixedUpdate to blink and the
 * warning in Update to spot a change. Both read their colour in Start, since later writes replace
 * only the alpha.
 */
#include "track/hazards/brake_gate.h"

#include "flow/craft/craft_controller.h"
#include "flow/run/checkpoint_manager.h"
#include "flow/run/game_state.h"
#include "flow/run/level_database.h"
#include "flow/screens/game_flow_manager.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/math/mathf.h"
#include "platform/physics/collider.h"
#include "platform/render/material.h"
#include "platform/render/renderer.h"
#include "platform/render/sprite_renderer.h"
#include "track/hazards/hazard_hud.h"
#include "track/triggers/craft_contact.h"

namespace trackway {

void ColliderMaterialToggle::Reflect(Fields& f) {
  Super::Reflect(f);
  f("EnablesBrake", EnablesBrake);
  f("SecondCollider", SecondCollider);
}

void ColliderMaterialToggle::Start() {
  Craft = Object::FindObjectOfType<CraftController>();
  OwnCollider = GetComponent<Collider>();
  // A gate that switches the mode off starts with its collider off and cannot be touched until
  // something enables it, such as another gate that names it as SecondCollider.
  if (OwnCollider) OwnCollider->setEnabled(EnablesBrake);
  if (!EnablesBrake) return;
  if (auto* renderer = GetComponent<Renderer>()) {
    Material = renderer->material();
    renderer->setMaterial(Material.get());
  }
  if (Material) Colour = Material->color();
  SetAlpha(0.0f);
}

void ColliderMaterialToggle::SetAlpha(float alpha) {
  Alpha = alpha;
  if (Material) Material->setColor(Color(Colour.r, Colour.g, Colour.b, alpha));
}

void ColliderMaterialToggle::OnTriggerEnter(Collider* other) {
  if (!IsPlayer(other)) return;
  BlinkClock = kBlinkStart;
  CraftController* craft = Craft.get();
  if (!craft || EnablesBrake == craft->BrakeEnabled) return;
  craft->ToggleBrake();
  if (OwnCollider) OwnCollider->setEnabled(false);
  if (SecondCollider) SecondCollider->setEnabled(true);
}

void ColliderMaterialToggle::FixedUpdate() {
  if (!EnablesBrake) return;
  GameState* state = GameState::Instance();
  const bool crashed = state && state->State == GameState::kCrashed;
  if (Craft && Craft->BrakeEnabled && !crashed) {
    // Growth is proportional to the clock, so it needs the non-zero start from OnTriggerEnter: a
    // gate not yet touched stays at 0 and unseen even while the mode is on. At 4.5 PingPong gives
    // 0.5, and after one second the clock is near 7.4.
    BlinkClock += Time::fixedDeltaTime() * 0.5f * BlinkClock;
    SetAlpha(Mathf::PingPong(BlinkClock, 1.0f));
  } else if (Alpha != 0.0f) {
    SetAlpha(0.0f);
  }
}

void ColliderMaterialToggle::ResetState(bool keepProgress) {
  (void)keepProgress;
  if (OwnCollider) OwnCollider->setEnabled(EnablesBrake);
  if (EnablesBrake) SetAlpha(0.0f);
}

void AudioVisualFade::Reflect(Fields& f) {
  Super::Reflect(f);
  f("Visual", Visual);
  f("Hint", Hint);
}

void AudioVisualFade::Start() {
  Sprite = GetComponent<SpriteRenderer>();
  if (Sprite) {
    // Base alpha and volume are read before both are set to 0 below; they are what Begin fades
    // back to.
    Colour = Sprite->color();
    BaseAlpha = Colour.a;
  }
  SetSpriteAlpha(0.0f);
  Craft = Object::FindObjectOfType<CraftController>();
  Sound = GetComponent<AudioSource>();
  if (Sound) {
    BaseVolume = Sound->volume();
    Sound->setVolume(0.0f);
    Sound->setPitch(1.0f);
    Sound->Stop();
  }
  if (Sprite) Sprite->setEnabled(false);
  if (Visual) Visual->SetActive(false);
}

void AudioVisualFade::SetSpriteAlpha(float alpha) {
  Alpha = alpha;
  if (Sprite) Sprite->setColor(Color(Colour.r, Colour.g, Colour.b, alpha));
}

bool AudioVisualFade::Active() {
  GameState* state = GameState::Instance();
  LevelDatabase* levels = LevelDatabase::Instance();
  auto level = levels ? levels->CurrentLevel() : nullptr;
  GameFlowManager* flow = GameFlowManager::Instance();
  return level && state && state->State == GameState::kRunning && !level->DistanceLevel &&
         !level->ObjectiveLevel && !(flow && flow->SceneBActive);
}

void AudioVisualFade::Begin() {
  if (Sound) {
    Sound->setVolume(0.0f);
    Sound->Play();
  }
  if (Sprite) Sprite->setEnabled(true);
  Timer = 0.0f;
  TargetVolume = BaseVolume;
  TargetAlpha = BaseAlpha;
  if (Visual) Visual->SetActive(true);
}

void AudioVisualFade::End() {
  Timer = 0.0f;
  TargetVolume = 0.0f;
  TargetAlpha = 0.0f;
  if (Visual) Visual->SetActive(false);
}

void AudioVisualFade::Update() {
  if (!Active()) return;
  const bool brake = Craft && Craft->BrakeEnabled;
  // LastBrake changes only past the Active check, so a switch made while the warning is suspended
  // is acted on when it resumes, if it still holds.
  if (brake != LastBrake) {
    LastBrake = brake;
    if (brake)
      Begin();
    else
      End();
  }
  const float dt = Time::deltaTime();
  if (Timer < 1.0f) {
    Timer += dt * kFadeRate;
    // The blend starts from the current value each frame, so the fade is not linear: at Timer 0.5
    // one frame covers half of what is left.
    if (Sound) Sound->setVolume(Mathf::Lerp(Sound->volume(), TargetVolume, Timer));
    SetSpriteAlpha(Mathf::Lerp(Alpha, TargetAlpha, Timer));
    return;
  }
  const bool spriteOn = Sprite && Sprite->enabled();
  if (TargetAlpha == 0.0f) {
    if (spriteOn) {
      if (Sound) Sound->Stop();
      Sprite->setEnabled(false);
    }
    return;
  }
  if (TargetAlpha != BaseAlpha || !spriteOn) return;
  Timer += dt;
  if (Timer > kHintDelay && Hint)
    if (HazardHud* hud = HazardHud::Current()) hud->ShowHint(*Hint, 0.0f);
  if (!(Timer > kCrashDelay)) return;
  // Setting the targets to 0 first keeps the crash from repeating on the next frame; LastBrake
  // stays true, so a new warning needs the mode to go off and on again.
  End();
  if (Sound) Sound->Stop();
  Sprite->setEnabled(false);
  if (Craft && Craft->Checkpoints) Craft->Checkpoints->OnCrash();
}

}  // namespace trackway
