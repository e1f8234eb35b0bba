#pragma once
// Values drawn from a system's random source over shapes: a box between two corners, a sphere shell, a
// sector of it, a range; and the offset that spreads a source's points along their normals lap by lap.
#include "particles/particle_random.h"
#include "platform/math/vector3.h"

namespace trackway {

class ParticleRandomShapes {
 public:
  static Vector3 RandomVector3(ParticleRandom& random, Vector3 min, Vector3 max);
  static Vector3 RandomInSphere(ParticleRandom& random, float min, float max);
  static Vector3 RandomInSphereLinear(ParticleRandom& random, float min, float max, float t);
  static Vector3 RandomInSphereSector(ParticleRandom& random, float min, float max, float azimuth,
                                      float height);
  static Vector3 RandomInSphereSectorLinear(ParticleRandom& random, float min, float max, float azimuth,
                                            float height, float t);
  static Vector3 OffsetAlongNormal(int p, int pointCount, Vector3 offset, Vector3 normal);
  static void RandomValues(float* out, int count, ParticleRandom& random, float min, float max);
  static float RandomRange(ParticleRandom& random, float min, float max) {
    return min + (max - min) * random.NextFloat();
  }
};

}  // namespace trackway
