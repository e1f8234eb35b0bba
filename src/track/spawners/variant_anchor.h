#pragma once
// A part of an obstacle group that is snapped onto the track spline whenever the group is shown: to the
// nearest point of the spline with the spline's orientation there, then lowered by Drop along its local y.
#include "platform/core/mono_behaviour.h"

namespace trackway {

class Fields;
class TrackSpline;

class VariantAnchor : public MonoBehaviour {
  TRACKWAY_COMPONENT(VariantAnchor, MonoBehaviour)

 public:
  float Drop = 10.4f;

  void Reflect(Fields& f) override;
  // A null or unsampled spline leaves the anchor where it is.
  void Place(const TrackSpline* spline);
};

}  // namespace trackway
