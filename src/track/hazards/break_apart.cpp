/*
 * Shows one random set of wreck pieces, throws it and removes the wreck when its time is up.
 * Explode fills Lifetime, Colliders and Bodies; Update does nothing until then and afterwards
 * works only from these.
 */
#include "track/hazards/break_apart.h"

#include "platform/core/fields.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/math/random.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

namespace trackway {

void BreakApart::Reflect(Fields& f) {
  Super::Reflect(f);
  static constexpr const char* kNames[kVariantCount] = {"Variant0", "Variant1", "Variant2",
                                                        "Variant3", "Variant4", "Variant5"};
  for (size_t i = 0; i < Variants.size(); ++i) f(kNames[i], Variants[i]);
}

int BreakApart::VariantFor(float r) {
  // The shares are 50, 15, 15, 7, 10 and 3 percent for indexes 0, 1, 2, 4, 3 and 5; 0.85 gives 4
  // and 0.9 gives 3.
  if (r <= 0.5f) return 0;
  if (r < 0.65f) return 1;
  if (r < 0.8f) return 2;
  if (r <= 0.87f) return 4;
  if (r <= 0.97f) return 3;
  return 5;
}

GameObject* BreakApart::PickVariant() {
  GameObject* variant = Variants[static_cast<size_t>(VariantFor(Random::value()))].get();
  if (variant) variant->SetActive(true);
  return variant;
}

void BreakApart::Explode() {
  // Set before the pick, so a wreck whose set is missing still counts down and is destroyed.
  Lifetime = kLifetime;
  Colliders.clear();
  Bodies.clear();
  GameObject* variant = PickVariant();
  if (!variant) return;
  for (Collider* c : variant->GetComponentsInChildren<Collider>(true)) {
    Colliders.emplace_back(c);
    c->transform()->setLocalScale(c->transform()->localScale() * Random::Range(0.65f, 1.0f));
  }
  for (Rigidbody* b : variant->GetComponentsInChildren<Rigidbody>(true)) {
    Bodies.emplace_back(b);
    const float y = Random::Range(2.0f, 4.0f);
    const float x = Random::Range(-2.0f, 2.0f);
    const float z = Random::Range(-2.0f, 2.0f);
    b->AddForce(Vector3(x, y, z) * 2.5f, ForceMode::Impulse);
  }
}

void BreakApart::Update() {
  if (!(Lifetime > 0.0f)) return;
  Lifetime -= Time::deltaTime();
  // Settled lets this run once; a sleeping body would otherwise hang in place when its collider
  // goes.
  if (Lifetime < 1.0f && !Settled) {
    Settled = true;
    for (auto& c : Colliders)
      if (c) c->setEnabled(false);
    for (auto& b : Bodies)
      if (b) b->WakeUp();
  }
  if (Lifetime <= 0.0f) Object::Destroy(gameObject());
}

}  // namespace trackway
