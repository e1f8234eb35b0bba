#pragma once
// A trigger zone under a link obstacle that offers the obstacle to the craft while the craft is inside it
// (in the running game) and shows the level's link marker at the obstacle. Leaving the zone withdraws the
// offer unless the craft has taken the link.
#include "platform/core/mono_behaviour.h"

namespace trackway {

class CraftController;
class LinkObstacle;

class LinkOfferTrigger : public MonoBehaviour {
  TRACKWAY_COMPONENT(LinkOfferTrigger, MonoBehaviour)

 public:
  Ref<CraftController> Craft;
  Ref<LinkObstacle> Target;

  void Awake() override;
  void OnTriggerEnter(Collider* other) override;
  void OnTriggerExit(Collider* other) override;
};

}  // namespace trackway
