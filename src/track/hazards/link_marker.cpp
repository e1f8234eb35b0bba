/*
 * Shows the marker of an offered link and decides when it counts as settled. ShowAt places it and
 * draws new amplitudes, Update moves and tests it only between ShowAt and ResetState, and Settled
 * is the result that a link obstacle reads.
 */
#include "track/hazards/link_marker.h"

#include <algorithm>

#include "flow/craft/stunt_picker.h"
#include "flow/run/game_state.h"
#include "flow/run/run_controller.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/math/random.h"
#include "platform/render/material.h"
#include "platform/render/renderer.h"
#include "track/scenery/local_bobbing.h"
#include "track/track_config.h"

namespace trackway {

void LinkMarker::Reflect(Fields& f) {
  Super::Reflect(f);
  f("Visual", Visual);
  f("ReachClip", ReachClip);
  f("FarMaterial", FarMaterial);
}

int LinkMarker::BobSlot() {
  StuntPicker* picker = StuntPicker::Instance();
  const int slot = picker ? picker->SlotA : 1;
  return slot > 0 ? slot : 1;
}

float LinkMarker::AmplitudeDivisor() {
  StuntPicker* picker = StuntPicker::Instance();
  // Slot 1 gives (1 + 3) x 0.25 = 1 and slot 5 gives 2, which halves the amplitudes; the fallback
  // keeps a slot of -3 or less from dividing by zero or turning them negative.
  const float k = (static_cast<float>(picker ? picker->SlotA : 1) + 3.0f) * 0.25f;
  return k > 0.0f ? k : 0.25f;
}

void LinkMarker::Awake() {
  StartPosition = transform()->position();
  Sound = GetComponent<AudioSource>();
  Animator = GetComponent<trackway::Animator>();
  if (!Visual) return;
  Bobbing = Visual->GetComponent<LocalBobbing>();
  if (Bobbing) {
    Bobbing->Speed = kBobSpeed;
    Bobbing->RandomPhase = true;
  }
  Renderer = Visual->GetComponentInChildren<trackway::Renderer>(true);
  // Read before ShowAt puts the far material on the same renderer, or the near look would be lost.
  if (Renderer) NearMaterial = Renderer->sharedMaterial();
  Visual->SetActive(false);
}

void LinkMarker::ShowAt(Transform* t) {
  if (!t) return;
  transform()->SetPositionAndRotation(t->position(), t->rotation());
  transform()->SetParent(t);
  // The game state keeps the marker's object inactive until a first offer: it must run from here on.
  gameObject()->SetActive(true);
  if (Visual) Visual->SetActive(false);
  if (Animator) Animator->Play(track_config::kLinkMarkerShowState, -1, 0.0f);
  const float k = AmplitudeDivisor();
  Amplitude.z = Random::Range(6.0f, 12.0f) / k;
  Amplitude.y = Random::Range(7.0f, 10.0f) / k;
  if (Renderer) Renderer->setSharedMaterial(FarMaterial.get());
  if (Visual) {
    Transform* v = Visual->transform();
    // The start is off centre: with a divisor of 1 it is at least 3.5 down and 3 back, about 4.6
    // from the origin and so outside kSettleRadius.
    v->setLocalPosition(Vector3(v->localPosition().x, -0.5f * Amplitude.y, -0.5f * Amplitude.z));
  }
  if (Bobbing)
    Bobbing->Configure(Amplitude.magnitude() * Random::Range(2.0f, 5.0f) / k, Amplitude.x, Amplitude.y,
                       Amplitude.z);
  if (Sound) {
    Sound->setPitch(kShowPitch);
    Sound->Play();
  }
  Settled = false;
  Shown = true;
}

void LinkMarker::Update() {
  if (!Shown) return;
  RunController* rc = RunController::Instance();
  const bool held = rc && rc->LeftPressed && rc->RightPressed;
  // Returning here leaves Settled as it was, so a marker frozen within the radius still counts as
  // settled after the controls are let go.
  if (!held) {
    if (Bobbing) Bobbing->setEnabled(false);
    return;
  }
  if (Bobbing) {
    // The speed builds up for as long as both controls are held: by 300 a second at slot 1, by 75
    // at slot 4.
    Bobbing->Speed += Time::deltaTime() * (kBobSpeed / (static_cast<float>(BobSlot()) * 0.5f));
    Bobbing->setEnabled(true);
  }
  if (Visual) Visual->SetActive(true);
  WasSettled = Settled;
  Settled = Visual && Visual->transform()->localPosition().magnitude() < kSettleRadius;
  if (Settled && !WasSettled) {
    if (Renderer) Renderer->setSharedMaterial(NearMaterial.get());
    if (Sound && ReachClip) {
      Sound->setPitch(1.0f);
      Sound->PlayOneShot(ReachClip.get(), 1.0f);
    }
  } else if (!Settled && WasSettled) {
    if (Renderer) Renderer->setSharedMaterial(FarMaterial.get());
  }
}

void LinkMarker::ResetState(bool keepProgress) {
  (void)keepProgress;
  transform()->setPosition(StartPosition);
  GameState* state = GameState::Instance();
  transform()->SetParent(state ? state->transform() : nullptr);
  if (Visual) Visual->SetActive(false);
  Shown = false;
  // An obstacle breaks on this flag, so it must not carry over to the next offer.
  Settled = false;
}

}  // namespace trackway
