#pragma once
// A launch pad: the craft touching it (enter or stay) is thrown into the air through CraftController::Launch
// from a jump surface, unless it is in the air already; either way the pad is used up for kCooldown seconds.
// A blocking pad launches nothing: it uses up its partner instead (and stays usable itself).
#include "platform/core/fields.h"
#include "platform/core/mono_behaviour.h"

namespace trackway {

class LaunchTrigger : public MonoBehaviour {
  TRACKWAY_COMPONENT(LaunchTrigger, MonoBehaviour)

 public:
  static constexpr float kCooldown = 0.3f;

  bool BlockPartner = false;
  Ref<LaunchTrigger> Partner;
  bool Used = false;
  float Cooldown = 0.0f;

  void Reflect(Fields& f) override;

  // Used up for kCooldown seconds; a blocking pad does the same to its partner (when it has one).
  void Block();

  void Start() override { Used = false; }
  void FixedUpdate() override;
  void OnTriggerEnter(Collider* other) override { Touch(other); }
  void OnTriggerStay(Collider* other) override { Touch(other); }

 private:
  void Touch(Collider* other);
  void UseUp() {
    Used = true;
    Cooldown = kCooldown;
  }
};

}  // namespace trackway
