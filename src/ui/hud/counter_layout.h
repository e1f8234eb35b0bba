#pragma once
// The continue offer's layout in the HUD, set once at start from the run's continues: with continues left
// the count and the continue button show, else the groups of the plain offer.
#include "platform/core/fields.h"
#include "platform/core/game_object.h"
#include "platform/core/mono_behaviour.h"

namespace trackway {

class Text;

class CounterLayout : public MonoBehaviour {
  TRACKWAY_COMPONENT(CounterLayout, MonoBehaviour)

 public:
  // The local x that the layout takes at start.
  static constexpr float kLayoutX = 452.0f;

  Ref<GameObject> offerHiddenGroup;
  Ref<GameObject> offerShownGroup;
  Ref<Text> continuesText;
  Ref<GameObject> continueButtonGroup;
  Ref<GameObject> extraGroup;
  // A behaviour on the layout's own object, enabled while continues are offered.
  Ref<Behaviour> offerBehaviour;

  void Reflect(Fields& f) override;
  void Start() override;
};

}  // namespace trackway
