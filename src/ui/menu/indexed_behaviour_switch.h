#pragma once
// Three rows of pips: pip i of each row is on while i is below the item's matching stat count.
#include <vector>

#include "flow/craft/item_model_applier.h"
#include "platform/core/fields.h"
#include "platform/core/mono_behaviour.h"

namespace trackway {

class IndexedBehaviourSwitch : public MonoBehaviour {
  TRACKWAY_COMPONENT(IndexedBehaviourSwitch, MonoBehaviour)

 public:
  std::vector<Ref<Behaviour>> firstRow;
  std::vector<Ref<Behaviour>> secondRow;
  std::vector<Ref<Behaviour>> thirdRow;

  // For each index of the first row (the other rows may be shorter: their missing pips are passed over).
  void Apply(const ItemModelApplier::Entry& item);

  void Reflect(Fields& f) override {
    Super::Reflect(f);
    f("firstRow", firstRow);
    f("secondRow", secondRow);
    f("thirdRow", thirdRow);
  }
};

// A component whose one operation does nothing.
class NoOpComponent : public MonoBehaviour {
  TRACKWAY_COMPONENT(NoOpComponent, MonoBehaviour)

 public:
  void DoNothing() {}
};

}  // namespace trackway
