#pragma once
// A box or sphere region bound to a transform that acts on the particles inside it. This holds the region,
// its binding and the switches a system reads; the forces, properties and tracking are not part of it.
#include "particles/transform_snapshot.h"
#include "platform/math/bounds.h"

namespace trackway {

// Manipulator types used here (`type`), and the mask of every layer.
enum ParticleManipulatorType : int { kManipulatorAttract = 1 };
inline constexpr int kAllLayers = -1;

class ParticleManipulator {
 public:
  int type = kManipulatorAttract;
  int layerMask = kAllLayers;
  bool enabled = true;
  float radius = 1.0f;
  float strength = 1.0f;
  Bounds bounds;
  TransformSnapshot transformSnapshot;
  bool trackParticles = false;
  bool sendBirthEvents = false;
  bool sendDeathEvents = false;

  // Refreshes the transform snapshot (main thread).
  void Update() { transformSnapshot.Refresh(); }
  ParticleManipulator Clone() const {
    ParticleManipulator c = *this;
    c.transformSnapshot = transformSnapshot.Clone();
    return c;
  }
};

}  // namespace trackway
