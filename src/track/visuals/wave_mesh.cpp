/*
 * Moves a mesh like water, working from a copy of its rest vertices. Start takes the private mesh
 * and those vertices once, and Update builds every frame from them instead of from the last
 * result, so offsets do not add up over time. WaveHeight depends on world x, z and time alone, so
 * surfaces with equal settings agree where they meet.
 */
#include "track/visuals/wave_mesh.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/fields.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/math/mathf.h"
#include "platform/render/mesh.h"
#include "platform/render/renderer.h"

namespace trackway {

void WaveMesh::Reflect(Fields& f) {
  Super::Reflect(f);
  f("Amplitude", Amplitude);
  f("Speed", Speed);
  f("Length", Length);
  f("NoiseAmplitude", NoiseAmplitude);
  f("NoiseOffset", NoiseOffset);
  f("Animate", Animate);
  f("AnimateSecondary", AnimateSecondary);
}

void WaveMesh::Start() {
  // Without a filter or a mesh, Mesh stays empty and Update does nothing.
  auto* filter = GetComponent<MeshFilter>();
  if (!filter || !filter->mesh()) return;
  // The object's own copy, so that objects sharing the mesh asset do not move each other's vertices.
  Mesh = Engine::Current().KeepAsset(std::make_unique<trackway::Mesh>(*filter->mesh()));
  filter->setMesh(Mesh.get());
  BaseVertices = Mesh->vertices();
}

float WaveMesh::WaveHeight(float x, float z) const {
  const float t = Time::time();
  // Length must not be zero. With Speed 2 and Length 1 the phase is t * 2 + z, so a crest travels
  // 2 units a second towards lower z.
  return std::sin((t * Speed + z) / Length) * Amplitude +
         Mathf::PerlinNoise(NoiseOffset + x, std::sin(t * kNoiseDrift) + z) * NoiseAmplitude;
}

void WaveMesh::Update() {
  if (!(Animate || AnimateSecondary) || !Mesh) return;
  const Matrix4x4 toWorld = transform()->localToWorldMatrix();
  const Matrix4x4 toLocal = toWorld.inverse();
  Vertices.resize(BaseVertices.size());
  for (size_t i = 0; i < BaseVertices.size(); ++i) {
    const Vector3 w = toWorld.MultiplyPoint3x4(BaseVertices[i]);
    Vertices[i] = toLocal.MultiplyPoint3x4({w.x, w.y + WaveHeight(w.x, w.z), w.z});
  }
  Mesh->setVertices(Vertices);
  Mesh->RecalculateNormals();
}

}  // namespace trackway
