/*
 * Steps a fraction along a spline and writes the resulting place to a Transform; the caller keeps
 * the fraction and the direction flag between steps.
 */
#include "track/spline/spline_walk.h"

#include "platform/core/time.h"
#include "platform/core/transform.h"

namespace trackway {

void SplineWalk::Step(const TrackSpline& spline, Transform& transform, float& fraction, bool& forward,
                      float speed) const {
  int dir = forward ? 1 : -1;
  const float d = speed * Time::deltaTime();
  const SplineClamping c = SplineClampingFromCode(clamping);
  Vector3 p = byDistance ? spline.MoveByDistance(fraction, dir, d, c, fastMove)
                         : spline.MoveByFraction(fraction, dir, d, c, fastMove);
  transform.setPosition(p);
  // Read after the move, so that the rotation belongs to the new fraction.
  if (orient) transform.setRotation(spline.OrientationAt(fraction));
  // A turn comes back through dir; without storing it, the next step would set off in the old
  // direction.
  forward = dir >= 0;
}

void SplineWalk::PlaceAt(const TrackSpline& spline, Transform& transform, float fraction, bool orient) {
  const Vector3 p = spline.ExactPositionAt(fraction);
  if (transform.position() != p) transform.setPosition(p);
  if (!orient) return;
  const Quaternion q = spline.OrientationAt(fraction);
  if (!(transform.rotation() == q)) transform.setRotation(q);
}

}  // namespace trackway
