#pragma once
// Scenery or an obstacle that belongs to a spline: it glides along the spline while the run is on, returns
// to its start once each time the game stops to place or respawn the craft, and can be put once at the
// spline point nearest to a position. With FastMove it circulates through a range of fractions.
#include "track/spline/spline_rider.h"

namespace trackway {

class SplineAttachedObject : public SplineRider {
  TRACKWAY_COMPONENT(SplineAttachedObject, SplineRider)

 public:
  // ---- fields (scene data: the free-run switch and the wrap range, beside the rider's) ----
  bool FreeRun = false;
  float RangeStart = 0.0f;
  float RangeEnd = 1.0f;
  bool Placed = false;

  SplineAttachedObject() { PositionMode = kByDistance; }
  void Reflect(Fields& f) override;

  bool Initialize() override;

  // Back to the start fraction (only when ready).
  void SetPosition();
  // SetPosition once initialised.
  void Replace();
  // Onto the spline at the point nearest to a world position; the start fraction stays.
  void Place(const Vector3& worldPosition);

 protected:
  bool Gate() override;

 private:
  void WrapMove();
};

}  // namespace trackway
