#pragma once
// The celebration of an unlocked map item: it shows the target of the entry whose id is its own (the item's
// kind), plays its Animator state and hides itself again kShowSeconds later.
#include <vector>

#include "platform/core/fields.h"
#include "platform/core/mono_behaviour.h"

namespace trackway {

class Animator;

class ItemActivatorById : public MonoBehaviour {
  TRACKWAY_COMPONENT(ItemActivatorById, MonoBehaviour)

 public:
  static constexpr float kShowSeconds = 2.5f;

  struct Entry {
    int id = 0;
    Ref<GameObject> target;
    void Reflect(Fields& f) {
      f("id", id);
      f("target", target);
    }
  };

  Ref<Animator> animator;
  std::vector<Entry> entries;
  int id = 0;

  void Play();
  void Reflect(Fields& f) override;
};

}  // namespace trackway
