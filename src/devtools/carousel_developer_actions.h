#pragma once
// The developer's reset button of an item carousel, built into the player only with the TRACKWAY_DEVELOPER
// switch: every item of the carousel on its object (or the one pointed at) locked again and the selection
// back to the first item.
#include "platform/core/mono_behaviour.h"

namespace trackway {

class CarouselBase;

class CarouselDeveloperActions : public MonoBehaviour {
  TRACKWAY_COMPONENT(CarouselDeveloperActions, MonoBehaviour)

 public:
  // The carousel: this one, else the one on this object.
  Ref<CarouselBase> carousel;

  void ResetAll();

  // Scene events: "ResetAll".
  bool OnMessage(const std::string& name, const std::any& arg) override;
  void Reflect(Fields& f) override;
};

}  // namespace trackway
