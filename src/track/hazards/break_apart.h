#pragma once
// The wreck a crash leaves behind. The checkpoint manager breaks it apart: one of six sets of pieces is
// picked at random and shown, the pieces shrink a little at random and are thrown up and outwards; in the
// wreck's last second the pieces' colliders go off and the bodies are woken so that they drop away, and
// kLifetime seconds after breaking apart the wreck removes itself.
#include <array>
#include <vector>

#include "platform/core/mono_behaviour.h"

namespace trackway {

class Collider;
class Fields;
class GameObject;
class Rigidbody;

class BreakApart : public MonoBehaviour {
  TRACKWAY_COMPONENT(BreakApart, MonoBehaviour)

 public:
  // Seconds a wreck stays after breaking apart.
  static constexpr float kLifetime = 6.0f;
  static constexpr int kVariantCount = 6;

  // The six sets of pieces (scene data; any may be missing).
  std::array<Ref<GameObject>, kVariantCount> Variants;
  // Seconds left; the wreck idles while it is 0.
  float Lifetime = 0.0f;
  std::vector<Ref<Collider>> Colliders;
  std::vector<Ref<Rigidbody>> Bodies;
  bool Settled = false;

  void Reflect(Fields& f) override;

  // Which set of pieces a random value in 0..1 picks: up to 0.5 the first, then 0.65, 0.8, 0.87 and 0.97
  // mark the second, third, fifth and fourth; above 0.97 the sixth.
  static int VariantFor(float r);
  // Shows the set that a random value picks and returns it (null when that set is missing).
  GameObject* PickVariant();
  // Breaks the wreck apart; it goes kLifetime seconds later.
  void Explode();

  void Update() override;
};

}  // namespace trackway
