#pragma once
// The beam between two level nodes: its y axis spans from its anchor to the next node's connector.
#include "platform/core/mono_behaviour.h"
#include "platform/math/vector3.h"

namespace trackway {

class Transform;

class NodeConnector : public MonoBehaviour {
  TRACKWAY_COMPONENT(NodeConnector, MonoBehaviour)

 public:
  Ref<Transform> anchor;

  // Centres the beam between the anchor (its own position without one) and the target, turns its y axis
  // along the span and stretches its y scale to the span's length.
  void StretchTo(const Vector3& target);
  void Reflect(Fields& f) override;
};

}  // namespace trackway
