#pragma once
// A water-like surface: while animated (either switch is enough), each frame every vertex of the object's own
// mesh moves up or down by a travelling sine along z plus Perlin noise, taken at its rest position in world
// space, and the normals are recalculated. With both switches off the mesh stays as it is.
#include <vector>

#include "platform/core/mono_behaviour.h"
#include "platform/math/vector3.h"

namespace trackway {

class Fields;
class Mesh;

class WaveMesh : public MonoBehaviour {
  TRACKWAY_COMPONENT(WaveMesh, MonoBehaviour)

 public:
  static constexpr float kNoiseDrift = 0.1f;

  float Amplitude = 0.1f;
  float Speed = 1.0f;
  float Length = 1.0f;
  float NoiseAmplitude = 1.0f;
  float NoiseOffset = 1.0f;
  bool Animate = false;
  bool AnimateSecondary = false;
  Ref<trackway::Mesh> Mesh;
  std::vector<Vector3> Vertices;
  std::vector<Vector3> BaseVertices;

  void Reflect(Fields& f) override;
  void Start() override;
  void Update() override;

  // The height offset at a world point now.
  float WaveHeight(float x, float z) const;
};

}  // namespace trackway
