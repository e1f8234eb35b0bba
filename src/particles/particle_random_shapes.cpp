// Values drawn from a system's random source over shapes.
#include "particles/particle_random_shapes.h"

#include <algorithm>
#include <cmath>

#include "platform/math/mathf.h"

namespace trackway {

// The three draws go into named locals because C++ leaves the evaluation order of call arguments
// open; drawn inside the constructor call, the same seed could give x, y and z swapped values on
// another build.
Vector3 ParticleRandomShapes::RandomVector3(ParticleRandom& random, Vector3 min, Vector3 max) {
  const float r1 = random.NextFloat();
  const float r2 = random.NextFloat();
  const float r3 = random.NextFloat();
  return Vector3(min.x + (max.x - min.x) * r1, min.y + (max.y - min.y) * r2, min.z + (max.z - min.z) * r3);
}

namespace {

// A point at azimuth 2·pi·azimuth·r1 and latitude asin(2·height·r2 - 1) (height 1: the whole sphere) at
// distance m, or at a distance drawn between min and max (r3) when drawDistance is set.
Vector3 SpherePoint(ParticleRandom& random, float azimuth, float height, float m, bool drawDistance,
                    float min, float max) {
  // Azimuth is drawn first, then latitude, then distance if wanted; changing this order changes
  // what a given seed produces.
  const float phi = 2.0f * Mathf::PI * azimuth * random.NextFloat();
  // The sine runs from -1 to 2·height - 1, so height 0.5 keeps to the half with z at or below 0.
  // The clamp matters for a height above 1, where asin would otherwise return NaN.
  const float lambda =
      std::asin(Mathf::Clamp(2.0f * std::max(height, 0.0f) * random.NextFloat() - 1.0f, -1.0f, 1.0f));
  if (drawDistance) m = min + (max - min) * random.NextFloat();
  return Vector3(std::cos(lambda) * std::sin(phi) * m, std::cos(lambda) * std::cos(phi) * m,
                 std::sin(lambda) * m);
}

}  // namespace

Vector3 ParticleRandomShapes::RandomInSphere(ParticleRandom& random, float min, float max) {
  return SpherePoint(random, 1.0f, 1.0f, 0.0f, true, min, max);
}

// The distance is fixed by t, so this takes two numbers from the source where RandomInSphere takes
// three.
Vector3 ParticleRandomShapes::RandomInSphereLinear(ParticleRandom& random, float min, float max, float t) {
  return SpherePoint(random, 1.0f, 1.0f, Mathf::Lerp(min, max, t), false, min, max);
}

Vector3 ParticleRandomShapes::RandomInSphereSector(ParticleRandom& random, float min, float max,
                                                   float azimuth, float height) {
  return SpherePoint(random, azimuth, height, 0.0f, true, min, max);
}

Vector3 ParticleRandomShapes::RandomInSphereSectorLinear(ParticleRandom& random, float min, float max,
                                                         float azimuth, float height, float t) {
  return SpherePoint(random, azimuth, height, Mathf::Lerp(min, max, t), false, min, max);
}

Vector3 ParticleRandomShapes::OffsetAlongNormal(int p, int pointCount, Vector3 offset, Vector3 normal) {
  // The integer division counts whole laps: with 3 points, p = 7 gives k = 2, while p = 0 to 2
  // stay unmoved.
  const float k = pointCount > 0 ? static_cast<float>(p / pointCount) : 0.0f;
  return Vector3(offset.x * normal.x * k, offset.y * normal.y * k, offset.z * normal.z * k);
}

void ParticleRandomShapes::RandomValues(float* out, int count, ParticleRandom& random, float min, float max) {
  for (int i = 0; i < count; ++i) out[i] = min + (max - min) * random.NextFloat();
}

}  // namespace trackway
