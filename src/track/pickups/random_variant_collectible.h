#pragma once
// A run item that, taken by the craft in the running state, counts an item, hides itself, shows its effect
// (with a sound at a pitch drawn at each activation) and one of its first kVariantDraws variants. The draw is
// always over kVariantDraws, so the random stream does not depend on the variants given; an index past them
// shows no variant. Activate puts it back untaken.
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/mono_behaviour.h"

namespace trackway {

class AudioSource;
class Collider;
class Fields;

class RandomVariantCollectible : public MonoBehaviour {
  TRACKWAY_COMPONENT(RandomVariantCollectible, MonoBehaviour)

 public:
  static constexpr int kVariantDraws = 4;
  static constexpr float kMinPitch = 0.9f;
  static constexpr float kMaxPitch = 1.2f;

  std::vector<Ref<GameObject>> Variants;
  Ref<GameObject> Effect;
  Ref<Collider> ExtraCollider;
  Ref<AudioSource> Sound;
  bool Collected = false;

  void Reflect(Fields& f) override;
  void Awake() override;
  void Start() override;
  void OnTriggerEnter(Collider* other) override;

  void Activate();
  void Collect();
};

}  // namespace trackway
