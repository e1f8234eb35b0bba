/*
 * Lays one object as a straight beam between two points by setting its midpoint, rotation and
 * length in a single call.
 */
#include "ui/map/node_connector.h"

#include "platform/core/fields.h"
#include "platform/core/transform.h"

namespace trackway {

void NodeConnector::Reflect(Fields& f) {
  Super::Reflect(f);
  f("anchor", anchor);
}

void NodeConnector::StretchTo(const Vector3& target) {
  Transform* t = transform();
  // Read before the beam moves, since without an anchor its own position is the starting end.
  const Vector3 from = anchor ? anchor->position() : t->position();
  const Vector3 d = target - from;
  t->setPosition(from + d / 2.0f);
  t->setRotation(Quaternion::FromToRotation(Vector3::up(), d));
  const Vector3 scale = t->localScale();
  t->setLocalScale(Vector3(scale.x, d.magnitude(), scale.z));
}

}  // namespace trackway
