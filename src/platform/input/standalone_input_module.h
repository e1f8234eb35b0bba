#pragma once
// The event system's standalone input module, as far as the game touches it: the switch that forces the
// module to run even without a pointer or a controller moving.
#include "platform/core/mono_behaviour.h"

namespace trackway {

class StandaloneInputModule : public MonoBehaviour {
  TRACKWAY_COMPONENT(StandaloneInputModule, MonoBehaviour)

 public:
  bool forceModuleActive = false;

  void Reflect(Fields& f) override;
};

}  // namespace trackway
