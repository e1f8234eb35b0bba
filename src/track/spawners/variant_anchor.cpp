/*
 * Snaps an anchor to the spline point nearest to where it stands at the time of the call, so the
 * group has to be moved first.
 */
#include "track/spawners/variant_anchor.h"

#include "platform/core/fields.h"
#include "platform/core/transform.h"
#include "platform/spline/track_spline.h"

namespace trackway {

void VariantAnchor::Reflect(Fields& f) {
  Super::Reflect(f);
  f("Drop", Drop);
}

void VariantAnchor::Place(const TrackSpline* spline) {
  if (!spline || !spline->isInitialized()) return;
  Transform* t = transform();
  const float at = spline->NearestFraction(t->position());
  t->setPosition(spline->PositionAt(at));
  t->setRotation(spline->OrientationAt(at));
  // Read after the snap, which changed it; the drop follows the parent's y axis.
  Vector3 local = t->localPosition();
  local.y -= Drop;
  t->setLocalPosition(local);
}

}  // namespace trackway
