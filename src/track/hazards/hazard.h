#pragma once
// A crash zone along the track. Touched by the craft while running it takes a shield icon from the HUD's row
// when one is shown (the craft then recovers for 2 s, during which hazards leave it alone), and otherwise
// crashes the craft through its checkpoint manager.
//   Kind 0: an ordinary hazard; 1: an ordinary hazard whose crashes count as hazard hits of the run;
//   2: a hazard that no shield absorbs.
#include "platform/core/mono_behaviour.h"
#include "platform/math/color.h"

namespace trackway {

class Fields;

class HazardTrigger : public MonoBehaviour {
  TRACKWAY_COMPONENT(HazardTrigger, MonoBehaviour)

 public:
  enum HazardKind { kOrdinary = 0, kCounted = 1, kUnshieldable = 2 };

  int Kind = kOrdinary;

  void Reflect(Fields& f) override;

  // The editor colour of its collider.
  const Color& GizmoColor() const { return gizmoColor_; }
  // The trigger reacts only while armed: from Start on, unless a link obstacle clears it.
  bool Armed() const { return armed_; }
  void SetArmed(bool armed) { armed_ = armed; }

  void Start() override { armed_ = true; }
  void OnTriggerEnter(Collider* other) override;

 private:
  Color gizmoColor_{1.0f, 1.0f, 0.0f, 0.5f};
  bool armed_ = false;
};

}  // namespace trackway
