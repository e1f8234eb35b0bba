#pragma once
// The walk shared by the spline movers that do without the rider base: one move by distance or by fraction
// with the direction kept as a forward flag, and the placement at a start fraction that touches the
// Transform only where it differs.
#include "platform/spline/track_spline.h"

namespace trackway {

class Transform;

struct SplineWalk {
  bool orient = true;
  bool fastMove = false;
  bool byDistance = false;
  int clamping = 0;

  // Moves the fraction by speed x Time.deltaTime and places the Transform; forward follows a ping-pong turn.
  void Step(const TrackSpline& spline, Transform& transform, float& fraction, bool& forward,
            float speed) const;
  // The Transform at the spline's exact point of the fraction (and its orientation when orient is set), each
  // set only when it differs from the current one.
  static void PlaceAt(const TrackSpline& spline, Transform& transform, float fraction, bool orient);
};

}  // namespace trackway
