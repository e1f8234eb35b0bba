#pragma once
// A member of a formation: a rider that moves only while its activator has set it moving, whatever the
// game state. The member marked as leader closes the formation's window when it reaches the end of its
// spline moving forward.
#include "track/spline/spline_rider.h"

namespace trackway {

class SplineFormationRider : public SplineRider {
  TRACKWAY_COMPONENT(SplineFormationRider, SplineRider)

 public:
  // ---- fields (scene data: the rider's; the two flags are set by the activator) ----
  bool Moving = false;
  bool Leader = false;

  SplineFormationRider() { PositionMode = kByFraction; }
  void Reflect(Fields& f) override;

  bool Initialize() override;

  // Back to the start fraction; the object is moved there only while this rider component is enabled.
  void ResetToStart();
  // Switches off the first spinning child on a low-end device.
  void DisableOnLowEnd();

  void Awake() override;

 protected:
  bool Gate() override { return Moving; }
  void BeforeStart() override;

 private:
  // The along-the-length move, then the leader's end check.
  void MoveAlongLengthToEnd();
};

}  // namespace trackway
