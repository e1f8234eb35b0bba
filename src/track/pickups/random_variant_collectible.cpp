/*
 * Moves a pickup between untaken and taken. Awake finds the sound on the effect object and Start
 * arms the pickup through Activate. A trigger contact with the player's collider during a run
 * leads to Collect and then to the run's item count. Collect sets Collected and Activate clears
 * it.
 */
#include "track/pickups/random_variant_collectible.h"

#include "flow/run/game_state.h"
#include "flow/run/run_stats.h"
#include "platform/audio/audio_source.h"
#include "platform/core/fields.h"
#include "platform/math/random.h"
#include "platform/physics/primitive_colliders.h"
#include "platform/render/renderer.h"
#include "track/track_config.h"

namespace trackway {

void RandomVariantCollectible::Reflect(Fields& f) {
  Super::Reflect(f);
  f("Variants", Variants);
  f("Effect", Effect);
  f("ExtraCollider", ExtraCollider);
}

void RandomVariantCollectible::Awake() { Sound = Effect ? Effect->GetComponent<AudioSource>() : nullptr; }

void RandomVariantCollectible::Start() { Activate(); }

void RandomVariantCollectible::Activate() {
  if (Effect) Effect->SetActive(false);
  if (Sound) {
    Sound->Stop();
    Sound->setPitch(Random::Range(kMinPitch, kMaxPitch));
  }
  if (auto* r = GetComponent<Renderer>()) r->setEnabled(true);
  if (auto* box = GetComponent<BoxCollider>()) box->setEnabled(true);
  if (ExtraCollider) ExtraCollider->setEnabled(true);
  for (const Ref<GameObject>& v : Variants)
    if (v) v->SetActive(false);
  Collected = false;
}

void RandomVariantCollectible::OnTriggerEnter(Collider* other) {
  // The Collected test lets further contacts before the next Activate pass without counting a
  // second item.
  if (Collected || !other || !other->CompareTag(track_config::kPlayerTag)) return;
  const GameState* state = GameState::Instance();
  if (!state || state->State != GameState::kRunning) return;
  Collect();
  if (RunStats* stats = RunStats::Instance()) stats->CollectItem();
}

void RandomVariantCollectible::Collect() {
  Collected = true;
  if (auto* r = GetComponent<Renderer>()) r->setEnabled(false);
  if (auto* box = GetComponent<BoxCollider>()) box->setEnabled(false);
  if (ExtraCollider) ExtraCollider->setEnabled(false);
  // The AudioSource sits on the Effect object, so that object is activated before Play is called.
  if (Effect) Effect->SetActive(true);
  if (Sound) Sound->Play();
  // With two variants, a draw of 0 or 1 shows that variant, while 2 or 3 fails the size test and
  // shows none.
  const size_t pick = static_cast<size_t>(Random::Range(0, kVariantDraws));
  if (pick < Variants.size() && Variants[pick]) Variants[pick]->SetActive(true);
}

}  // namespace trackway
